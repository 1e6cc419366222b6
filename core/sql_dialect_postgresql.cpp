// The server engine: one database on a PostgreSQL server shared by every desk.
#include "core/dmmain.h"
#include "core/sql_dialect.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <functional>

namespace {

// Used when the host text carries no ":port".
constexpr int DefaultPort = 5432;

// A name goes into a database statement as text (it cannot be bound): only a plain name,
// within the server's limit for names, and quoted, so that it keeps its case. The check comes
// again here, whatever the caller checked, as the last guard before the text.
Result<QString> quotedName(const QString &name)
{
    // 63 characters is the server's limit for names. IsValidDatabaseName allows only 40, which
    // leaves room for the 20-character "_installing_xxxxxxxx" suffix of a building target: 40 + 20
    // = 60.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,63}$"));
    if (!plain.match(name).hasMatch())
        return Refusal(QStringLiteral("数据库名称只能由字母、数字和下划线组成：%1").arg(name));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Runs `work` with a connection to the server's maintenance database "postgres" as the
// current data module.
Result<> withMaintenanceConnection(const ConnectionTarget &target, const std::function<Result<>()> &work)
{
    // A database cannot be created, renamed or dropped from a connection to that database, so this
    // work runs against "postgres" on the same server, with the same credentials.
    ConnectionTarget maintenance = target;
    maintenance.database = QStringLiteral("postgres");
    TDMMain module;
    if (auto opened = module.open(maintenance); !opened) {
        Error error = opened.error();
        error.text = QStringLiteral("无法连接数据库服务器：%1").arg(error.text);
        // The module is closed on failure as well, since open may already have registered the
        // connection.
        module.close();
        return Forward(error);
    }
    Result<> done;
    {
        // The scope ends before close, so the module stops being current before its connection
        // goes.
        CurrentModuleScope current(module);
        done = work();
    }
    module.close();
    return done;
}

Result<> exec(const QString &sql)
{
    // QueryExec runs on whichever module is current, which inside withMaintenanceConnection is the
    // maintenance one.
    auto done = QueryExec(sql);
    return done ? Result<>() : Forward(done.error());
}

class Postgres final : public SqlDialect {
public:
    Engine engine() const override { return Engine::PostgreSQL; }

    bool hasServer() const override { return true; }
    QString databaseFile(const QString &, const QString &) const override { return {}; }
    QString placeOf(const ConnectionTarget &target) const override
    {
        // Shown to people only, e.g. "shop on server1:6543"; it is never parsed.
        return QStringLiteral("%1 on %2").arg(target.database, target.host);
    }

    Result<> open(const QString &connectionName, const ConnectionTarget &target,
                  const WaitLimits &limits) const override
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        // "host" or "host:port"
        QString host = target.host.trimmed();
        int port = DefaultPort;
        // "server1:6543" gives host "server1" and port 6543. "server1:abc" fails toInt, so the
        // whole text stays the host on port 5432. A colon at position 0 is not treated as a port
        // separator.
        const int colon = host.lastIndexOf(QLatin1Char(':'));
        if (colon > 0) {
            bool ok = false;
            const int p = host.mid(colon + 1).toInt(&ok);
            if (ok) {
                port = p;
                host.truncate(colon);
            }
        }
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(target.user);
        db.setPassword(target.password);
        db.setDatabaseName(target.database);
        // qMax makes a timeout of 0 or less into 1 second rather than passing it through.
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(1, target.connectTimeoutSeconds)));
        QString failure;
        if (!db.open()) {
            failure = SqlErrorText(db.lastError());
        } else {
            // This call's result is ignored; only the wait limits decide whether open fails.
            execDirect(db, QStringLiteral("SET client_min_messages TO warning"));
            failure = applyWaitLimits(db, limits);
        }
        // numeric comes back as text and is parsed exactly, never through a double.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!failure.isEmpty())
            return ConnectionLostError(failure);
        return {};
    }

    Result<> checkInstallable(const ConnectionTarget &target) const override
    {
        if (!IsValidDatabaseName(target.database))
            return Refusal(QStringLiteral("数据库名称只能由字母、数字和下划线组成：%1").arg(target.database));
        return {};
    }
    Result<bool> databaseExists(const ConnectionTarget &target) const override
    {
        bool exists = false;
        auto asked = withMaintenanceConnection(target, [&]() -> Result<> {
            auto found = QueryExists(QStringLiteral("select 1 from pg_database where datname=?"), {target.database});
            if (!found)
                return Forward(found.error());
            exists = *found;
            return {};
        });
        if (!asked)
            return Forward(asked.error());
        return exists;
    }
    ConnectionTarget buildingTarget(const ConnectionTarget &target) const override
    {
        ConnectionTarget building = target;
        // Id128 gives 32 hex digits with no braces; the first 8 make the name unique enough for
        // one build.
        building.database = target.database + QStringLiteral("_installing_")
            + QUuid::createUuid().toString(QUuid::Id128).left(8);
        return building;
    }
    Result<> createDatabase(const ConnectionTarget &target) const override
    {
        auto name = quotedName(target.database);
        if (!name)
            return Forward(name.error());
        // UTF-8 whatever the server's default, and byte order for sorting, as the embedded
        // engine sorts: codes such as "001" and "A010" list the same on both.
        return withMaintenanceConnection(target, [&] {
            return exec(QStringLiteral("create database %1 encoding 'UTF8' lc_collate 'C' lc_ctype 'C' template template0")
                            .arg(*name));
        });
    }
    // Nothing is needed: the built database is already complete once its statements are done.
    Result<> finishBuilding() const override { return {}; }
    Result<> replaceDatabase(const ConnectionTarget &built, const ConnectionTarget &target) const override
    {
        auto from = quotedName(built.database);
        if (!from)
            return Forward(from.error());
        auto to = quotedName(target.database);
        if (!to)
            return Forward(to.error());
        // The target is dropped first because the rename needs its name to be free. "with (force)"
        // ends the sessions that desks still hold on it.
        return withMaintenanceConnection(target, [&]() -> Result<> {
            if (auto dropped = exec(QStringLiteral("drop database if exists %1 with (force)").arg(*to)); !dropped)
                return dropped;
            return exec(QStringLiteral("alter database %1 rename to %2").arg(*from, *to));
        });
    }
    Result<> dropDatabase(const ConnectionTarget &target) const override
    {
        auto name = quotedName(target.database);
        if (!name)
            return Forward(name.error());
        return withMaintenanceConnection(target, [&] {
            return exec(QStringLiteral("drop database if exists %1 with (force)").arg(*name));
        });
    }

    QString columnType(ColumnKind kind, int length) const override
    {
        switch (kind) {
        case ColumnKind::Str:
            return QStringLiteral("varchar(%1)").arg(length);
        case ColumnKind::Text:
            return QStringLiteral("text");
        case ColumnKind::Money:
            return QStringLiteral("numeric(19,4)");
        case ColumnKind::Int:
            return QStringLiteral("integer");
        case ColumnKind::SmallInt:
        case ColumnKind::Flag:
            return QStringLiteral("smallint");
        case ColumnKind::DateTime:
            return QStringLiteral("timestamp(0)");
        case ColumnKind::Identity:
            // "by default" lets an insert give the key explicitly; otherwise the database numbers
            // it.
            return QStringLiteral("integer generated by default as identity primary key");
        }
        return {};
    }
    QString tableExistsQuery() const override
    {
        return QStringLiteral(
            "select 1 from information_schema.tables where table_schema=current_schema() and table_name=?");
    }
    QString foreignKeyStatement(const QString &name, const QString &table, const QStringList &columns,
                                const QString &master, const QStringList &key) const override
    {
        return QStringLiteral("alter table %1 add constraint %2 foreign key (%3) references %4 (%5) "
                              "on delete no action")
            .arg(table, name, columns.join(QLatin1Char(',')), master, key.join(QLatin1Char(',')));
    }
    // 23503 is the SQLSTATE for a foreign key violation.
    bool failedOnForeignKey(const Error &error) const override { return error.code == QLatin1String("23503"); }
    QString sequenceLockQuery() const override
    {
        // The advisory lock lasts until the transaction ends. The outer select turns its void
        // result into one row holding 1.
        return QStringLiteral("select 1 from (select pg_advisory_xact_lock(?)) l");
    }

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
        // Any part other than Day or Month gives the year.
        const char *format = part == DatePart::Day ? "YYYY-MM-DD" : part == DatePart::Month ? "YYYY-MM" : "YYYY";
        return QStringLiteral("to_char(%1,'%2')").arg(column, QLatin1String(format));
    }
    ErrorKind classify(const QSqlError &error) const override
    {
        // For the QPSQL driver this is the SQLSTATE, e.g. "23505" for a duplicate unique key.
        const QString state = error.nativeErrorCode();
        // unique and foreign keys
        static const QStringList conflicts{QStringLiteral("23505"), QStringLiteral("23503")};
        // A foreign-key failure counts as a Conflict here too, along with a duplicate unique key.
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
        // The third argument, false, makes each setting last for the session rather than only the
        // current transaction. The values are bound as text, which set_config requires.
        if (q.prepare(QStringLiteral("select set_config('lock_timeout',?,false),"
                                     "set_config('idle_in_transaction_session_timeout',?,false)"))) {
            // Negative limits are clamped to 0, which PostgreSQL reads as no timeout at all.
            q.addBindValue(QString::number(qMax(0, limits.lockWaitMs)));
            q.addBindValue(QString::number(qMax(0, limits.idleInWriteMs)));
            if (q.exec())
                return QString();
        }
        return SqlErrorText(q.lastError());
    }
    // Results are always fetched whole, since the server streams forward-only rows, as the base
    // class notes.
    bool readsRowsAsTheyCome() const override { return false; }
};

} // namespace

const SqlDialect &PostgresDialect()
{
    // One shared instance: the class holds no state, so every caller gets the same object.
    static const Postgres dialect;
    return dialect;
}
