#include "schema/installer.h"

#include "schema/tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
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

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString quotedDatabaseName(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QStringList sqliteCompanions(const QString &file)
{
    return {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal")};
}

bool removeSqliteFiles(const QString &file, QString *error, bool companionsOnly = false)
{
    const QStringList paths = sqliteCompanions(file);
    for (const QString &path : companionsOnly ? paths.mid(1) : paths) {
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            setError(error, QStringLiteral("无法删除文件：%1").arg(QDir::toNativeSeparators(path)));
            return false;
        }
    }
    return true;
}

// Runs `work` on a connection to the server's maintenance database "postgres".
template <typename Work>
bool withMaintenanceConnection(const ConnectionTarget &target, QString *error, Work work)
{
    ConnectionTarget maintenance = target;
    maintenance.database = QStringLiteral("postgres");
    TDMMain module;
    if (auto opened = module.open(maintenance); !opened) {
        setError(error, QStringLiteral("无法连接数据库服务器：%1").arg(opened.error().text));
        return false;
    }
    bool ok = false;
    {
        QSqlQuery query(module.database());
        ok = work(query, error);
    }
    module.close();
    return ok;
}

bool runOn(QSqlQuery &query, const QString &sql, const QVariantList &args, QString *error)
{
    const QString failure = LegacyQueryOpen(query, sql, args);
    if (!failure.isEmpty())
        setError(error, failure);
    return failure.isEmpty();
}

bool postgresDatabaseExists(QSqlQuery &query, const QString &name, bool *exists, QString *error)
{
    if (!runOn(query, QStringLiteral("select 1 from pg_database where datname=?"), {name}, error))
        return false;
    *exists = query.next();
    query.finish();
    return true;
}

// Schema, built-in rows and demo data on the current data module, in one transaction.
bool fillDatabase(const InstallOptions &options, QString *error)
{
    LegacyTransactionGuard transaction;
    if (!transaction.ok()) {
        setError(error, transaction.error());
        return false;
    }
    report(options, QStringLiteral("正在创建数据表"), 20);
    if (!CreateSchema(error))
        return false;
    report(options, QStringLiteral("正在写入系统数据"), 50);
    if (!WriteBuiltInRows(error))
        return false;
    if (options.demoData) {
        report(options, QStringLiteral("正在写入演示数据"), 70);
        if (!WriteDemoData(error))
            return false;
    }
    report(options, QStringLiteral("正在提交"), 90);
    QString failure;
    if (!transaction.commit(&failure)) {
        setError(error, failure);
        return false;
    }
    return true;
}

// Folds the write-ahead log into the file and ends WAL mode, so the finished database is
// the one file that gets renamed (the program turns WAL on again when it opens it).
bool leaveWriteAheadLog(TDMMain &module, QString *error)
{
    QSqlQuery query(module.database());
    if (query.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && query.next()
        && query.value(0).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
        return true;
    setError(error, QStringLiteral("无法完成数据库文件：%1").arg(SqlErrorText(query.lastError())));
    return false;
}

InstallResult installSqlite(const ConnectionTarget &target, const InstallOptions &options, QString *error)
{
    const QString file = target.sqliteFile;
    if (file.trimmed().isEmpty()) {
        setError(error, QStringLiteral("未指定数据库文件"));
        return InstallResult::Failed;
    }
    const QFileInfo info(file);
    if (info.exists() && !options.replaceExisting) {
        setError(error, QStringLiteral("数据库已存在：%1").arg(QDir::toNativeSeparators(file)));
        return InstallResult::AlreadyExists;
    }
    report(options, QStringLiteral("正在创建数据库文件"), 5);
    if (!QDir().mkpath(info.absolutePath())) {
        setError(error, QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(info.absolutePath())));
        return InstallResult::Failed;
    }

    // Built under a temporary name beside the target and renamed when complete, so that a
    // failed installation leaves nothing behind and never a half-filled database.
    const QString temporaryPath = info.absoluteFilePath() + QStringLiteral(".installing-")
        + QUuid::createUuid().toString(QUuid::Id128).left(12);
    {
        QFile temporary(temporaryPath);
        if (!temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            setError(error, QStringLiteral("无法创建文件：%1").arg(temporary.errorString()));
            return InstallResult::Failed;
        }
    }
    ConnectionTarget building = target;
    building.sqliteFile = temporaryPath;

    bool filled = false;
    {
        TDMMain module;
        if (auto opened = module.open(building); !opened) {
            setError(error, opened.error().text);
        } else {
            CurrentModuleScope current(module);
            filled = fillDatabase(options, error) && leaveWriteAheadLog(module, error);
        }
        module.close();
    }
    if (!filled) {
        removeSqliteFiles(temporaryPath, nullptr);
        return InstallResult::Failed;
    }

    report(options, QStringLiteral("正在替换数据库文件"), 95);
    // The old database's journal files must go: left beside the new file they would be
    // replayed into it. The file itself is replaced by the rename, in one step.
    if (!removeSqliteFiles(info.absoluteFilePath(), error, /*companionsOnly*/ true)) {
        removeSqliteFiles(temporaryPath, nullptr);
        return InstallResult::Failed;
    }
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporaryPath).toStdString()),
                            std::filesystem::path(QFile::encodeName(info.absoluteFilePath()).toStdString()), code);
    if (code) {
        setError(error, QStringLiteral("无法写入数据库文件：%1").arg(QString::fromStdString(code.message())));
        removeSqliteFiles(temporaryPath, nullptr);
        return InstallResult::Failed;
    }
    removeSqliteFiles(temporaryPath, nullptr);
    report(options, QStringLiteral("安装完成"), 100);
    return InstallResult::Installed;
}

InstallResult installPostgres(const ConnectionTarget &target, const InstallOptions &options, QString *error)
{
    const QString name = target.database;
    if (!IsValidDatabaseName(name)) {
        setError(error, QStringLiteral("数据库名称只能由字母、数字和下划线组成：%1").arg(name));
        return InstallResult::Failed;
    }
    // Built under a temporary name and renamed when complete, so that a failed installation
    // leaves nothing behind and a database being replaced stays as it was until then.
    ConnectionTarget building = target;
    building.database = name + QStringLiteral("_installing_") + QUuid::createUuid().toString(QUuid::Id128).left(8);

    report(options, QStringLiteral("正在创建数据库"), 5);
    bool existed = false;
    const bool created = withMaintenanceConnection(target, error, [&](QSqlQuery &query, QString *failure) {
        if (!postgresDatabaseExists(query, name, &existed, failure))
            return false;
        if (existed && !options.replaceExisting) {
            setError(failure, QStringLiteral("数据库已存在：%1").arg(name));
            return false;
        }
        // UTF-8 whatever the server's default, and byte order for sorting, as the embedded
        // engine sorts: codes such as "001" and "A010" list the same on both.
        return runOn(query,
                     QStringLiteral("create database %1 encoding 'UTF8' lc_collate 'C' lc_ctype 'C' template template0")
                         .arg(quotedDatabaseName(building.database)),
                     {}, failure);
    });
    if (!created)
        return existed && !options.replaceExisting ? InstallResult::AlreadyExists : InstallResult::Failed;

    bool filled = false;
    {
        TDMMain module;
        if (auto opened = module.open(building); !opened) {
            setError(error, QStringLiteral("无法连接新数据库：%1").arg(opened.error().text));
        } else {
            CurrentModuleScope current(module);
            filled = fillDatabase(options, error);
        }
        module.close();
    }
    if (filled) {
        report(options, QStringLiteral("正在替换数据库"), 95);
        // Desks still connected to a database being replaced are disconnected.
        filled = withMaintenanceConnection(target, error, [&](QSqlQuery &query, QString *failure) {
            return runOn(query, QStringLiteral("drop database if exists %1 with (force)").arg(quotedDatabaseName(name)),
                         {}, failure)
                && runOn(query,
                         QStringLiteral("alter database %1 rename to %2")
                             .arg(quotedDatabaseName(building.database), quotedDatabaseName(name)),
                         {}, failure);
        });
    }
    if (!filled) {
        DropDatabase(building, nullptr);
        return InstallResult::Failed;
    }
    report(options, QStringLiteral("安装完成"), 100);
    return InstallResult::Installed;
}

bool execSchemaStatement(const QString &sql, QString *error)
{
    const QString failure = LegacyQueryExec(sql);
    if (!failure.isEmpty())
        setError(error, QStringLiteral("%1: %2").arg(sql.section(QLatin1Char('('), 0, 0).trimmed(), failure));
    return failure.isEmpty();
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

InstallResult InstallDatabaseWithResult(const ConnectionTarget &target, const InstallOptions &options,
                                        QString *error)
{
    return target.engine == Engine::SQLite ? installSqlite(target, options, error)
                                           : installPostgres(target, options, error);
}

bool InstallDatabase(const ConnectionTarget &target, const InstallOptions &options, QString *error)
{
    return InstallDatabaseWithResult(target, options, error) == InstallResult::Installed;
}

bool DropDatabase(const ConnectionTarget &target, QString *error)
{
    if (target.engine == Engine::SQLite) {
        if (target.sqliteFile.trimmed().isEmpty()) {
            setError(error, QStringLiteral("未指定数据库文件"));
            return false;
        }
        return removeSqliteFiles(target.sqliteFile, error);
    }
    if (!IsValidDatabaseName(target.database)) {
        setError(error, QStringLiteral("数据库名称只能由字母、数字和下划线组成：%1").arg(target.database));
        return false;
    }
    // Other desks still connected are disconnected: dropping is always a deliberate act.
    return withMaintenanceConnection(target, error, [&](QSqlQuery &query, QString *failure) {
        return runOn(query,
                     QStringLiteral("drop database if exists %1 with (force)").arg(quotedDatabaseName(target.database)),
                     {}, failure);
    });
}

bool DatabaseExists(const ConnectionTarget &target, QString *error)
{
    if (target.engine == Engine::SQLite)
        return !target.sqliteFile.trimmed().isEmpty() && QFileInfo::exists(target.sqliteFile);
    bool exists = false;
    withMaintenanceConnection(target, error, [&](QSqlQuery &query, QString *failure) {
        return postgresDatabaseExists(query, target.database, &exists, failure);
    });
    return exists;
}

bool CreateSchema(QString *error)
{
    if (!HasDMMain() || !DMMain().isOpen()) {
        setError(error, QStringLiteral("CONNFAIL"));
        return false;
    }
    for (const QString &statement : SchemaStatements(DMMain().engine()))
        if (!execSchemaStatement(statement, error))
            return false;
    return true;
}
