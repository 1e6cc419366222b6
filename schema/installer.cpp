#include "schema/installer.h"

#include "schema/tables.h"
#include "schema/upgrades.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace {

// Makes a data module the thread's current one for a scope and puts the previous one back.
class CurrentModuleScope {
public:
    explicit CurrentModuleScope(TDMMain &module) : previous_(HasDMMain() ? &DMMain() : nullptr)
    {
        module.makeCurrent();
    }
    ~CurrentModuleScope()
    {
        if (previous_)
            previous_->makeCurrent();
    }
    CurrentModuleScope(const CurrentModuleScope &) = delete;
    CurrentModuleScope &operator=(const CurrentModuleScope &) = delete;

private:
    TDMMain *previous_;
};

void report(const InstallOptions &options, const QString &text, int percent)
{
    if (options.progress)
        options.progress(text, percent);
}

int versionToInstall(const InstallOptions &options)
{
    return options.schemaVersion > 0 ? options.schemaVersion : CurrentSchemaVersion();
}

QString quotedDatabaseName(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

std::unexpected<Error> invalidName(const QString &name)
{
    return Refusal(QStringLiteral("数据库名称只能由字母、数字和下划线组成：%1").arg(name));
}

QStringList sqliteCompanions(const QString &file)
{
    return {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal")};
}

Result<> removeSqliteFiles(const QString &file, bool companionsOnly = false)
{
    const QStringList paths = sqliteCompanions(file);
    for (const QString &path : companionsOnly ? paths.mid(1) : paths)
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return DatabaseFailure(QStringLiteral("无法删除文件：%1").arg(QDir::toNativeSeparators(path)));
    return {};
}

// Runs `work` with a connection to the server's maintenance database "postgres" as the
// current data module.
Result<> withMaintenanceConnection(const ConnectionTarget &target, const std::function<Result<>()> &work)
{
    ConnectionTarget maintenance = target;
    maintenance.database = QStringLiteral("postgres");
    TDMMain module;
    if (auto opened = module.open(maintenance); !opened) {
        Error error = opened.error();
        error.text = QStringLiteral("无法连接数据库服务器：%1").arg(error.text);
        module.close();
        return Forward(error);
    }
    Result<> done;
    {
        CurrentModuleScope current(module);
        done = work();
    }
    module.close();
    return done;
}

Result<bool> postgresDatabaseExists(const QString &name)
{
    return QueryExists(QStringLiteral("select 1 from pg_database where datname=?"), {name});
}

// Schema, built-in rows, demo data and version on the current data module, in one
// transaction.
Result<> fillDatabase(const InstallOptions &options)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return transaction.begun();
    const int version = versionToInstall(options);
    report(options, QStringLiteral("正在创建数据表"), 20);
    if (auto created = CreateSchema(version); !created)
        return created;
    report(options, QStringLiteral("正在写入系统数据"), 50);
    if (auto written = WriteBuiltInRows(); !written)
        return written;
    if (options.demoData) {
        report(options, QStringLiteral("正在写入演示数据"), 70);
        if (auto written = WriteDemoData(); !written)
            return written;
    }
    // Version 1 had no place for its version: its databases are known by that.
    if (version > 1)
        if (auto written = WriteSchemaVersion(version); !written)
            return written;
    report(options, QStringLiteral("正在提交"), 90);
    return transaction.commit();
}

// Folds the write-ahead log into the file and ends WAL mode, so the finished database is
// the one file that gets renamed (the program turns WAL on again when it opens it).
Result<> leaveWriteAheadLog()
{
    auto mode = QueryValue(QStringLiteral("PRAGMA journal_mode=DELETE"));
    if (!mode)
        return Forward(mode.error());
    if (mode->toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        return {};
    return DatabaseFailure(QStringLiteral("无法完成数据库文件：journal mode %1").arg(mode->toString()));
}

Result<InstallOutcome> installSqlite(const ConnectionTarget &target, const InstallOptions &options)
{
    const QString file = target.sqliteFile;
    if (file.trimmed().isEmpty())
        return Refusal(QStringLiteral("未指定数据库文件"));
    const QFileInfo info(file);
    if (info.exists() && !options.replaceExisting)
        return InstallOutcome::AlreadyExists;
    report(options, QStringLiteral("正在创建数据库文件"), 5);
    if (!QDir().mkpath(info.absolutePath()))
        return DatabaseFailure(QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(info.absolutePath())));

    // Built under a temporary name beside the target and renamed when complete, so that a
    // failed installation leaves nothing behind and never a half-filled database.
    const QString temporaryPath = info.absoluteFilePath() + QStringLiteral(".installing-")
        + QUuid::createUuid().toString(QUuid::Id128).left(12);
    {
        QFile temporary(temporaryPath);
        if (!temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return DatabaseFailure(QStringLiteral("无法创建文件：%1").arg(temporary.errorString()));
    }
    ConnectionTarget building = target;
    building.sqliteFile = temporaryPath;

    Result<> filled;
    {
        TDMMain module;
        filled = module.open(building);
        if (filled) {
            CurrentModuleScope current(module);
            filled = fillDatabase(options);
            if (filled)
                filled = leaveWriteAheadLog();
        }
        module.close();
    }
    if (!filled) {
        (void)removeSqliteFiles(temporaryPath);
        return Forward(filled.error());
    }

    report(options, QStringLiteral("正在替换数据库文件"), 95);
    // The old database's journal files must go: left beside the new file they would be
    // replayed into it. The file itself is replaced by the rename, in one step.
    if (auto removed = removeSqliteFiles(info.absoluteFilePath(), /*companionsOnly*/ true); !removed) {
        (void)removeSqliteFiles(temporaryPath);
        return Forward(removed.error());
    }
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporaryPath).toStdString()),
                            std::filesystem::path(QFile::encodeName(info.absoluteFilePath()).toStdString()), code);
    if (code) {
        (void)removeSqliteFiles(temporaryPath);
        return DatabaseFailure(QStringLiteral("无法写入数据库文件：%1").arg(QString::fromStdString(code.message())));
    }
    (void)removeSqliteFiles(temporaryPath);
    report(options, QStringLiteral("安装完成"), 100);
    return InstallOutcome::Installed;
}

Result<InstallOutcome> installPostgres(const ConnectionTarget &target, const InstallOptions &options)
{
    const QString name = target.database;
    if (!IsValidDatabaseName(name))
        return invalidName(name);
    // Built under a temporary name and renamed when complete, so that a failed installation
    // leaves nothing behind and a database being replaced stays as it was until then.
    ConnectionTarget building = target;
    building.database = name + QStringLiteral("_installing_") + QUuid::createUuid().toString(QUuid::Id128).left(8);

    report(options, QStringLiteral("正在创建数据库"), 5);
    bool existed = false;
    auto created = withMaintenanceConnection(target, [&]() -> Result<> {
        auto exists = postgresDatabaseExists(name);
        if (!exists)
            return Forward(exists.error());
        existed = *exists;
        if (existed && !options.replaceExisting)
            return {};
        // UTF-8 whatever the server's default, and byte order for sorting, as the embedded
        // engine sorts: codes such as "001" and "A010" list the same on both.
        auto done = QueryExec(
            QStringLiteral("create database %1 encoding 'UTF8' lc_collate 'C' lc_ctype 'C' template template0")
                .arg(quotedDatabaseName(building.database)));
        return done ? Result<>() : Forward(done.error());
    });
    if (!created)
        return Forward(created.error());
    if (existed && !options.replaceExisting)
        return InstallOutcome::AlreadyExists;

    Result<> filled;
    {
        TDMMain module;
        filled = module.open(building);
        if (!filled) {
            Error error = filled.error();
            error.text = QStringLiteral("无法连接新数据库：%1").arg(error.text);
            filled = Forward(error);
        } else {
            CurrentModuleScope current(module);
            filled = fillDatabase(options);
        }
        module.close();
    }
    if (filled) {
        report(options, QStringLiteral("正在替换数据库"), 95);
        // Desks still connected to a database being replaced are disconnected.
        filled = withMaintenanceConnection(target, [&]() -> Result<> {
            if (auto dropped = QueryExec(
                    QStringLiteral("drop database if exists %1 with (force)").arg(quotedDatabaseName(name)));
                !dropped)
                return Forward(dropped.error());
            auto renamed = QueryExec(QStringLiteral("alter database %1 rename to %2")
                                         .arg(quotedDatabaseName(building.database), quotedDatabaseName(name)));
            return renamed ? Result<>() : Forward(renamed.error());
        });
    }
    if (!filled) {
        (void)DropDatabase(building);
        return Forward(filled.error());
    }
    report(options, QStringLiteral("安装完成"), 100);
    return InstallOutcome::Installed;
}

} // namespace

// A database name goes into CREATE/DROP DATABASE as text (it cannot be bound), so only plain
// names are accepted; they are then quoted, so the name keeps its case. Room is left for the
// suffix of the name a database is built under.
bool IsValidDatabaseName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,40}$"));
    return plain.match(name).hasMatch();
}

Result<InstallOutcome> InstallDatabase(const ConnectionTarget &target, const InstallOptions &options)
{
    const int version = versionToInstall(options);
    if (version > CurrentSchemaVersion())
        return Refusal(NewerDatabaseRefusal(version, CurrentSchemaVersion()));
    return target.engine == Engine::SQLite ? installSqlite(target, options) : installPostgres(target, options);
}

Result<> DropDatabase(const ConnectionTarget &target)
{
    if (target.engine == Engine::SQLite) {
        if (target.sqliteFile.trimmed().isEmpty())
            return Refusal(QStringLiteral("未指定数据库文件"));
        return removeSqliteFiles(target.sqliteFile);
    }
    if (!IsValidDatabaseName(target.database))
        return invalidName(target.database);
    // Other desks still connected are disconnected: dropping is always a deliberate act.
    return withMaintenanceConnection(target, [&]() -> Result<> {
        auto dropped = QueryExec(
            QStringLiteral("drop database if exists %1 with (force)").arg(quotedDatabaseName(target.database)));
        return dropped ? Result<>() : Forward(dropped.error());
    });
}

Result<bool> DatabaseExists(const ConnectionTarget &target)
{
    if (target.engine == Engine::SQLite)
        return !target.sqliteFile.trimmed().isEmpty() && QFileInfo::exists(target.sqliteFile);
    bool exists = false;
    auto asked = withMaintenanceConnection(target, [&]() -> Result<> {
        auto found = postgresDatabaseExists(target.database);
        if (!found)
            return Forward(found.error());
        exists = *found;
        return {};
    });
    if (!asked)
        return Forward(asked.error());
    return exists;
}

Result<> CreateSchema(int schemaVersion)
{
    if (!HasDMMain() || !DMMain().isOpen())
        return ConnectionLostError(QStringLiteral("the database is not open"));
    const int version = schemaVersion > 0 ? schemaVersion : CurrentSchemaVersion();
    for (const QString &statement : SchemaStatements(DMMain().engine(), version))
        if (auto done = QueryExec(statement); !done) {
            Error error = done.error();
            error.text = QStringLiteral("%1: %2").arg(statement.section(QLatin1Char('('), 0, 0).trimmed(), error.text);
            return Forward(error);
        }
    return {};
}
