#include "core/sql_dialect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

QString SqlErrorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("数据库错误") : text;
}

QString SqlDialect::describe(const QSqlError &error) const { return SqlErrorText(error); }

namespace {
class SQLiteDialect final : public SqlDialect {
public:
    Engine engine() const override { return Engine::SQLite; }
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
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(qMax(0, limits.lockWaitMs))))
            return QString();
        return SqlErrorText(q.lastError());
    }
    QString describe(const QSqlError &error) const override
    {
        // "attempt to write a readonly database" says nothing about the folder's rights.
        if ((error.nativeErrorCode().toInt() & 0xff) == 8)
            return QStringLiteral("数据库文件或其所在文件夹是只读的，无法写入（%1）").arg(SqlErrorText(error));
        return SqlErrorText(error);
    }
};

class PostgreSQLDialect final : public SqlDialect {
public:
    Engine engine() const override { return Engine::PostgreSQL; }
    QString beginWrite() const override { return QStringLiteral("BEGIN"); }
    QString serverNowQuery() const override
    {
        return QStringLiteral("select to_char(localtimestamp,'YYYY-MM-DD HH24:MI:SS')");
    }
    QString lockRowsClause() const override { return QStringLiteral(" for update"); }
    QString connectionIdQuery() const override { return QStringLiteral("select pg_backend_pid()"); }
    QString connectionAliveQuery() const override
    {
        return QStringLiteral("select 1 from pg_stat_activity where pid=?");
    }
    QString dateText(const QString &column, DatePart part) const override
    {
        const char *format = part == DatePart::Day ? "YYYY-MM-DD" : part == DatePart::Month ? "YYYY-MM" : "YYYY";
        return QStringLiteral("to_char(%1,'%2')").arg(column, QLatin1String(format));
    }
    ErrorKind classify(const QSqlError &error) const override
    {
        const QString state = error.nativeErrorCode();
        // unique and foreign keys
        static const QStringList conflicts{QStringLiteral("23505"), QStringLiteral("23503")};
        if (conflicts.contains(state) || waitedTooLong(error))
            return ErrorKind::Conflict;
        // 25P03: the server ended this desk's connection after it sat idle inside a write
        if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"))
            || state == QLatin1String("25P03"))
            return ErrorKind::ConnectionLost;
        return ErrorKind::DatabaseFailure;
    }
    bool waitedTooLong(const QSqlError &error) const override
    {
        // lock not available (the lock timeout), deadlock, serialization failure
        static const QStringList waits{QStringLiteral("55P03"), QStringLiteral("40P01"), QStringLiteral("40001")};
        return waits.contains(error.nativeErrorCode());
    }
    QString applyWaitLimits(const QSqlDatabase &db, const WaitLimits &limits) const override
    {
        // Session settings (not local to a transaction), in milliseconds.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (q.prepare(QStringLiteral("select set_config('lock_timeout',?,false),"
                                     "set_config('idle_in_transaction_session_timeout',?,false)"))) {
            q.addBindValue(QString::number(qMax(0, limits.lockWaitMs)));
            q.addBindValue(QString::number(qMax(0, limits.idleInWriteMs)));
            if (q.exec())
                return QString();
        }
        return SqlErrorText(q.lastError());
    }
};
} // namespace

const SqlDialect &DialectOf(Engine engine)
{
    static const SQLiteDialect sqlite;
    static const PostgreSQLDialect postgresql;
    if (engine == Engine::PostgreSQL)
        return postgresql;
    return sqlite;
}
