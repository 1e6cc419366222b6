#include "support/database_templates.h"

#include "schema/installer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlError>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Template {
    bool tried = false;
    ConnectionTarget target;
    QString error;  // why installing it failed; every test of the variant reports it
};

struct Templates {
    QMutex mutex;
    Template variants[2];  // without, with the demo data
    std::unique_ptr<QTemporaryDir> sqliteFolder;
    bool cleanupRegistered = false;
};

Templates &templates()
{
    static Templates instance;
    return instance;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString variantName(bool demoData) { return demoData ? QStringLiteral("demo") : QStringLiteral("plain"); }

// Drops the templates while the program still runs (called as the application object goes):
// static destructors would come after the SQL drivers are gone.
void dropTemplates()
{
    Templates &all = templates();
    QMutexLocker lock(&all.mutex);
    for (Template &each : all.variants) {
        if (each.tried && each.error.isEmpty() && each.target.engine == Engine::PostgreSQL)
            (void)DropDatabase(each.target);  // best effort: the test cluster is thrown away anyway
        each = Template();
    }
    all.sqliteFolder.reset();
    all.cleanupRegistered = false;
}

// Runs statements without values (database names cannot be bound) on the server's
// maintenance database.
bool runOnServer(const ConnectionTarget &target, const QStringList &statements, QString *error)
{
    ConnectionTarget maintenance = target;
    maintenance.database = QStringLiteral("postgres");
    TDMMain module;
    if (auto opened = module.open(maintenance); !opened) {
        setError(error, QStringLiteral("cannot reach the test server: %1").arg(opened.error().text));
        return false;
    }
    bool ok = true;
    {
        QSqlQuery query(module.database());
        for (const QString &sql : statements) {
            if (!query.exec(sql)) {
                setError(error, QStringLiteral("%1: %2").arg(sql, SqlErrorText(query.lastError())));
                ok = false;
                break;
            }
        }
    }
    module.close();
    return ok;
}

QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Installs the variant's template on the caller's engine and server. Called with the lock held.
bool installTemplate(Templates &all, Template &tpl, const ConnectionTarget &like, bool demoData)
{
    tpl.tried = true;
    tpl.target = like;
    if (like.engine == Engine::SQLite) {
        if (!all.sqliteFolder) {
            all.sqliteFolder = std::make_unique<QTemporaryDir>();
            if (!all.sqliteFolder->isValid()) {
                tpl.error = QStringLiteral("cannot make a folder for the template databases: %1")
                                .arg(all.sqliteFolder->errorString());
                return false;
            }
        }
        tpl.target.sqliteFile = QDir(all.sqliteFolder->path()).filePath(variantName(demoData) + QStringLiteral(".db"));
    } else {
        // Unique per process, so parallel test programs on one server never meet, and a
        // crashed program's leftovers are replaced rather than in the way.
        tpl.target.database = QStringLiteral("velmora_tpl_%1_%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(variantName(demoData));
    }
    InstallOptions options;
    options.demoData = demoData;
    options.replaceExisting = true;
    if (auto installed = InstallDatabase(tpl.target, options); !installed) {
        tpl.error = QStringLiteral("installing the template database failed: %1").arg(installed.error().text);
        return false;
    }
    if (like.engine == Engine::SQLite) {
        // The installer leaves a file without a write-ahead log and closes it; a log beside
        // the template would hold rows that a copy of the file alone would miss.
        const QString file = tpl.target.sqliteFile;
        for (const QString &companion : {file + QStringLiteral("-wal"), file + QStringLiteral("-journal")}) {
            if (QFileInfo::exists(companion)) {
                tpl.error = QStringLiteral("the template database has a pending journal: %1").arg(companion);
                return false;
            }
        }
    }
    return true;
}

bool copySqlite(const Template &tpl, const ConnectionTarget &target, QString *error)
{
    const QFileInfo info(target.sqliteFile);
    if (!QDir().mkpath(info.absolutePath())) {
        setError(error, QStringLiteral("cannot make the folder %1").arg(info.absolutePath()));
        return false;
    }
    if (!QFile::copy(tpl.target.sqliteFile, target.sqliteFile)) {
        setError(error, QStringLiteral("cannot copy the template database to %1").arg(target.sqliteFile));
        return false;
    }
    return true;
}

bool copyPostgres(const Template &tpl, const ConnectionTarget &target, QString *error)
{
    if (!IsValidDatabaseName(target.database) || !IsValidDatabaseName(tpl.target.database)) {
        setError(error, QStringLiteral("not a plain database name: %1").arg(target.database));
        return false;
    }
    // Process ids come round again and a crashed program leaves its copies: one of the same
    // name is an old one. The template has no open connection (the installer closed its
    // own), as copying needs.
    return runOnServer(target,
                       {QStringLiteral("drop database if exists %1 with (force)").arg(quoted(target.database)),
                        QStringLiteral("create database %1 template %2")
                            .arg(quoted(target.database), quoted(tpl.target.database))},
                       error);
}

} // namespace

bool CreateDatabaseFromTemplate(const ConnectionTarget &target, bool demoData, QString *error)
{
    Templates &all = templates();
    QMutexLocker lock(&all.mutex);
    if (!all.cleanupRegistered) {
        qAddPostRoutine(dropTemplates);
        all.cleanupRegistered = true;
    }
    Template &tpl = all.variants[demoData ? 1 : 0];
    if (!tpl.tried)
        installTemplate(all, tpl, target, demoData);
    if (!tpl.error.isEmpty()) {
        setError(error, tpl.error);
        return false;
    }
    return target.engine == Engine::SQLite ? copySqlite(tpl, target, error) : copyPostgres(tpl, target, error);
}
