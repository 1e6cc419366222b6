// The embedded engine: one database file per centre, one writer at a time.
#include "core/dmmain.h"
#include "core/sql_dialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <filesystem>
#include <system_error>

namespace {

// The file with the journal files SQLite keeps beside it.
QStringList companions(const QString &file)
{
    return {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), file + QStringLiteral("-journal")};
}

Result<> removeFiles(const QString &file, bool companionsOnly = false)
{
    const QStringList paths = companions(file);
    for (const QString &path : companionsOnly ? paths.mid(1) : paths)
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return DatabaseFailure(QStringLiteral("无法删除文件：%1").arg(QDir::toNativeSeparators(path)));
    return {};
}

class Sqlite final : public SqlDialect {
public:
    Engine engine() const override { return Engine::SQLite; }

    bool hasServer() const override { return false; }
    QString databaseFile(const QString &dataFolder, const QString &name) const override
    {
        return QDir(dataFolder).filePath(name + QStringLiteral(".db"));
    }
    QString placeOf(const ConnectionTarget &target) const override
    {
        return QDir::toNativeSeparators(target.sqliteFile);
    }

    Result<> open(const QString &connectionName, const ConnectionTarget &target,
                  const WaitLimits &limits) const override
    {
        // Opening a missing file would silently create an empty database.
        if (target.sqliteFile.isEmpty() || !QFileInfo::exists(target.sqliteFile))
            return ConnectionLostError(QStringLiteral("数据库文件不存在：%1").arg(target.sqliteFile));
        // SQLite writes its journal beside the file: a read-only folder or file would only
        // show later as a failed save.
        const QFileInfo file(target.sqliteFile);
        if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable())
            return DatabaseFailure(QStringLiteral("数据库文件或其所在文件夹是只读的：%1").arg(file.absolutePath()));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(target.sqliteFile);
        if (!db.open())
            return ConnectionLostError(SqlErrorText(db.lastError()));
        // Writers wait for each other, up to the bound.
        QString failure = applyWaitLimits(db, limits);
        // WAL lets other desks read while one writes.
        execDirect(db, QStringLiteral("PRAGMA journal_mode=WAL"));
        execDirect(db, QStringLiteral("PRAGMA synchronous=NORMAL"));
        QSqlQuery probe(db);
        if (failure.isEmpty() && !probe.exec(QStringLiteral("select count(*) from sqlite_master")))
            failure = SqlErrorText(probe.lastError());
        if (!failure.isEmpty())
            return ConnectionLostError(failure);
        return {};
    }

    Result<> checkInstallable(const ConnectionTarget &target) const override
    {
        if (target.sqliteFile.trimmed().isEmpty())
            return Refusal(QStringLiteral("未指定数据库文件"));
        return {};
    }
    Result<bool> databaseExists(const ConnectionTarget &target) const override
    {
        return !target.sqliteFile.trimmed().isEmpty() && QFileInfo::exists(target.sqliteFile);
    }
    ConnectionTarget buildingTarget(const ConnectionTarget &target) const override
    {
        // Beside the target, so that the finished file is put in place by a rename.
        ConnectionTarget building = target;
        building.sqliteFile = QFileInfo(target.sqliteFile).absoluteFilePath() + QStringLiteral(".installing-")
            + QUuid::createUuid().toString(QUuid::Id128).left(12);
        return building;
    }
    Result<> createDatabase(const ConnectionTarget &target) const override
    {
        const QFileInfo info(target.sqliteFile);
        if (!QDir().mkpath(info.absolutePath()))
            return DatabaseFailure(QStringLiteral("无法创建文件夹：%1").arg(QDir::toNativeSeparators(info.absolutePath())));
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return DatabaseFailure(QStringLiteral("无法创建文件：%1").arg(file.errorString()));
        return {};
    }
    Result<> finishBuilding() const override
    {
        // Folds the write-ahead log into the file and ends WAL mode, so the finished database
        // is the one file that gets renamed (it is turned on again whenever a desk opens it).
        auto mode = QueryValue(QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (!mode)
            return Forward(mode.error());
        if (mode->toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) == 0)
            return {};
        return DatabaseFailure(QStringLiteral("无法完成数据库文件：journal mode %1").arg(mode->toString()));
    }
    Result<> replaceDatabase(const ConnectionTarget &built, const ConnectionTarget &target) const override
    {
        const QString file = QFileInfo(target.sqliteFile).absoluteFilePath();
        // The old database's journal files must go: left beside the new file they would be
        // replayed into it. The file itself is replaced by the rename, in one step.
        if (auto removed = removeFiles(file, /*companionsOnly*/ true); !removed)
            return removed;
        std::error_code code;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(built.sqliteFile).toStdString()),
                                std::filesystem::path(QFile::encodeName(file).toStdString()), code);
        if (code)
            return DatabaseFailure(QStringLiteral("无法写入数据库文件：%1").arg(QString::fromStdString(code.message())));
        (void)removeFiles(built.sqliteFile);
        return {};
    }
    Result<> dropDatabase(const ConnectionTarget &target) const override
    {
        if (auto checked = checkInstallable(target); !checked)
            return checked;
        return removeFiles(target.sqliteFile);
    }

    QString columnType(ColumnKind kind, int) const override
    {
        switch (kind) {
        case ColumnKind::Str:
        case ColumnKind::Text:
        case ColumnKind::DateTime:
            return QStringLiteral("TEXT");
        case ColumnKind::Money:
            return QStringLiteral("NUMERIC");
        case ColumnKind::Int:
            return QStringLiteral("integer");
        case ColumnKind::SmallInt:
        case ColumnKind::Flag:
            return QStringLiteral("smallint");
        case ColumnKind::Identity:
            return QStringLiteral("integer primary key autoincrement");
        }
        return {};
    }
    QString tableExistsQuery() const override
    {
        return QStringLiteral("select 1 from sqlite_master where type='table' and name=?");
    }
    QString foreignKeyStatement(const QString &, const QString &, const QStringList &, const QString &,
                                const QStringList &) const override
    {
        return {};
    }
    bool failedOnForeignKey(const Error &) const override { return false; }  // it declares none
    QString sequenceLockQuery() const override { return {}; }

    QString beginWrite() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    QString serverNowQuery() const override { return QStringLiteral("select datetime('now','localtime')"); }
    QString lockRowsClause() const override { return QString(); }
    QString connectionIdQuery() const override { return QString(); }
    QString connectionAliveQuery() const override { return QString(); }
    QString dateText(const QString &column, DatePart part) const override
    {
        const int length = part == DatePart::Day ? 10 : part == DatePart::Month ? 7 : 4;
        return QStringLiteral("substr(%1,1,%2)").arg(column).arg(length);
    }
    ErrorKind classify(const QSqlError &error) const override
    {
        const int code = error.nativeErrorCode().toInt() & 0xff;
        const QString text = error.databaseText();
        if (waitedTooLong(error))
            return ErrorKind::Conflict;
        if (code == 19 && (text.contains(QLatin1String("UNIQUE")) || text.contains(QLatin1String("FOREIGN KEY"))))
            return ErrorKind::Conflict;
        if (code == 10 || code == 14 || code == 26)  // I/O error, cannot open, not a database
            return ErrorKind::ConnectionLost;
        return ErrorKind::DatabaseFailure;
    }
    bool waitedTooLong(const QSqlError &error) const override
    {
        // busy (also a write from a read snapshot another desk has written past), locked
        const int code = error.nativeErrorCode().toInt() & 0xff;
        return code == 5 || code == 6;
    }
    QString applyWaitLimits(const QSqlDatabase &db, const WaitLimits &limits) const override
    {
        // A pragma takes no bound values; the number is the program's own, never input.
        return execDirect(db, QStringLiteral("PRAGMA busy_timeout=%1").arg(qMax(0, limits.lockWaitMs)));
    }
    QString describe(const QSqlError &error) const override
    {
        // "attempt to write a readonly database" says nothing about the folder's rights.
        if ((error.nativeErrorCode().toInt() & 0xff) == 8)
            return QStringLiteral("数据库文件或其所在文件夹是只读的，无法写入（%1）").arg(SqlErrorText(error));
        return SqlErrorText(error);
    }
    bool readsRowsAsTheyCome() const override { return true; }
};

} // namespace

const SqlDialect &SqliteDialect()
{
    static const Sqlite dialect;
    return dialect;
}
