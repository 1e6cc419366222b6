#pragma once
// What differs between the two engines, in one place: statement forms, the clock, date
// grouping, row locking and what an engine's error means. Code that needs an engine's own
// form asks the current connection's dialect (DMMain().dialect()) instead of testing the
// engine itself, so a new difference is a new method here, not a branch at each caller.
#include "core/result.h"

#include <QString>

enum class Engine { SQLite, PostgreSQL };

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

class SqlDialect {
public:
    virtual ~SqlDialect() = default;
    virtual Engine engine() const = 0;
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
    virtual bool readsRowsAsTheyCome() const { return engine() == Engine::SQLite; }
};

// The engine's text of an error (database text, else driver text), never empty.
QString SqlErrorText(const QSqlError &error);

const SqlDialect &DialectOf(Engine engine);
