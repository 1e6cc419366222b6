#pragma once
// What differs between the two engines, in one place: how a connection is opened; how a
// database is created, found, put in place and dropped; the column types of the schema, how
// a table is looked up and how references are enforced; statement forms, the clock, date
// grouping, row locking and what an engine's error means. Backing a database up and
// restoring it belong here as well. Code that needs an engine's own form asks the current
// connection's dialect (DMMain().dialect()), or DialectOf(target.engine) before a
// connection exists, instead of testing the engine itself, so a new difference is a new
// method here, not a branch at each caller. Each engine's dialect lives in a file of its own
// (sql_dialect_sqlite.cpp, sql_dialect_postgresql.cpp).
#include "core/result.h"

#include <QString>
#include <QStringList>

enum class Engine { SQLite, PostgreSQL };

struct ConnectionTarget;  // core/dmmain.h
class QSqlDatabase;
class QSqlError;

// How long a desk waits for another desk's write before it gives up (a Conflict with
// OtherDeskBusyMessage, nothing written), and how long a desk may sit idle inside a write
// before the server ends its connection, so that the locks of a desk that died or stalled
// mid-write go (PostgreSQL; on SQLite the file lock goes with the process). A live desk never
// waits for the user inside a write, so the second bound only ever ends a dead one.
struct WaitLimits {
    int lockWaitMs = 5000;
    int idleInWriteMs = 30000;
};

enum class DatePart { Day, Month, Year };

// The kinds of column the schema is described in; each engine spells them its own way.
enum class ColumnKind {
    Str,       // short text of at most `length` characters
    Text,      // unbounded text
    Money,     // exact, four decimals
    Int,
    SmallInt,
    Flag,      // 0/1, may be NULL (read as 0); smallint on both engines
    DateTime,  // whole seconds
    Identity,  // integer numbered by the database; the table's key
};

class SqlDialect {
public:
    virtual ~SqlDialect() = default;
    virtual Engine engine() const = 0;

    // ---- Connections and databases

    // Whether the database is reached through a server, with a host, a user and a password;
    // else it is a file on this computer.
    virtual bool hasServer() const = 0;
    // The file of the database of that name in a data folder, for an engine that keeps its
    // database in a file; empty for a server's.
    virtual QString databaseFile(const QString &dataFolder, const QString &name) const = 0;
    // Where the target's database is, as a person reads it: its file, or its name on the
    // server.
    virtual QString placeOf(const ConnectionTarget &target) const = 0;
    // Opens the connection of that name, added here with the engine's driver, on the target's
    // database, with the limits put on it. A missing database is never created on the way.
    // Errors: ConnectionLost with the cause, DatabaseFailure when the database can be read
    // but not written.
    virtual Result<> open(const QString &connectionName, const ConnectionTarget &target,
                          const WaitLimits &limits) const = 0;

    // Refused when the target names no database the installer may create or drop.
    virtual Result<> checkInstallable(const ConnectionTarget &target) const = 0;
    virtual Result<bool> databaseExists(const ConnectionTarget &target) const = 0;
    // The target of a database to be built beside the target's under a name of its own, and
    // put in its place when complete, so that a failed installation leaves nothing behind.
    virtual ConnectionTarget buildingTarget(const ConnectionTarget &target) const = 0;
    // Creates the target's database, empty.
    virtual Result<> createDatabase(const ConnectionTarget &target) const = 0;
    // On the current connection, to a database just built: makes it ready to be moved.
    virtual Result<> finishBuilding() const = 0;
    // Puts the database built at `built` in the place of the target's, replacing that one
    // whole (desks still connected to it are disconnected).
    virtual Result<> replaceDatabase(const ConnectionTarget &built, const ConnectionTarget &target) const = 0;
    // Removes the target's database, also while desks are connected to it.
    virtual Result<> dropDatabase(const ConnectionTarget &target) const = 0;

    // ---- Schema

    // The column type as the engine spells it, e.g. "numeric(19,4)" or "TEXT"; `length` is
    // the width of a Str column.
    virtual QString columnType(ColumnKind kind, int length) const = 0;
    // A row when the connection's database has a table of that name (one bound value).
    virtual QString tableExistsQuery() const = 0;
    // "alter table … add constraint … foreign key …" for a reference of `columns` of `table`
    // to `key` of `master`, which the database then enforces; empty where the engine needs
    // none (the single writer orders a referring desk's own check and any delete).
    virtual QString foreignKeyStatement(const QString &name, const QString &table, const QStringList &columns,
                                        const QString &master, const QStringList &key) const = 0;
    // Whether a statement failed on a foreign key: a row refers to what it changed.
    virtual bool failedOnForeignKey(const Error &error) const = 0;
    // Takes a lock named by one bound number until the write sequence ends, so that desks
    // doing the same work one at a time (upgrading the schema) wait for each other; empty
    // where a write sequence keeps every other writer out already.
    virtual QString sequenceLockQuery() const = 0;

    // ---- Statements

    // Begins a write sequence. SQLite takes its writer lock at once, so two desks cannot both
    // read a state and then both fail to upgrade their lock.
    virtual QString beginWrite() const = 0;
    // The database clock as "YYYY-MM-DD HH:MM:SS" text (one column, one row).
    virtual QString serverNowQuery() const = 0;
    // Appended to a select that reads rows about to be changed: PostgreSQL locks them until
    // the sequence ends; SQLite's writer lock already keeps other desks out.
    virtual QString lockRowsClause() const = 0;
    // A time column cut to a day, month or year as text ("2026-12-12", "2026-12", "2026"),
    // for grouping in reports.
    virtual QString dateText(const QString &column, DatePart part) const = 0;
    // The server's number of this connection (one column, one row); empty where the engine
    // has no server connections (SQLite).
    virtual QString connectionIdQuery() const = 0;
    // A row when the connection of that number (one bound value) is still there; empty where
    // the engine has none.
    virtual QString connectionAliveQuery() const = 0;
    // What kind of failure an engine error is: another desk got there first (a unique key,
    // a lock waited on too long), the connection is gone, or the statement failed.
    virtual ErrorKind classify(const QSqlError &error) const = 0;
    // Whether the error only says that another desk's write was in the way for longer than
    // the bound (or the two desks' writes crossed): nothing was written, try again.
    virtual bool waitedTooLong(const QSqlError &error) const = 0;
    // Puts the limits on an open connection, outside a write sequence; the engine's text
    // on failure, empty on success.
    virtual QString applyWaitLimits(const QSqlDatabase &db, const WaitLimits &limits) const = 0;
    // The cause as the user reads it: the engine's text, with a plain word where the engine's
    // own is misleading.
    virtual QString describe(const QSqlError &error) const;
    // Whether a statement's rows may be read as they come (forward only). PostgreSQL then
    // streams them row by row, and another statement run on the connection meanwhile drops
    // the rest of them unseen: there, every result is fetched whole.
    virtual bool readsRowsAsTheyCome() const = 0;

protected:
    // Runs a statement without values directly on a connection; the engine's text on
    // failure, empty on success.
    static QString execDirect(const QSqlDatabase &db, const QString &sql);
};

// The engine's text of an error (database text, else driver text), never empty.
QString SqlErrorText(const QSqlError &error);

const SqlDialect &DialectOf(Engine engine);
// The engine of a name as the settings file and the install tool write it ("sqlite",
// "postgresql", in any case); SQLite for any other.
Engine EngineNamed(const QString &name);

// Letters, digits and underscore, at most 40: the names a database (PostgreSQL) or a
// database file (SQLite, data/<name>.db) may have.
bool IsValidDatabaseName(const QString &name);
