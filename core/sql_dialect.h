#pragma once
// What differs between the two engines, in one place: statement forms, the clock, date
// grouping, row locking and what an engine's error means. Code that needs an engine's own
// form asks the current connection's dialect (DMMain().dialect()) instead of testing the
// engine itself, so a new difference is a new method here, not a branch at each caller.
#include "core/result.h"

#include <QString>

enum class Engine { SQLite, PostgreSQL };

class QSqlError;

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
    // The cause as the user reads it: the engine's text, with a plain word where the engine's
    // own is misleading.
    virtual QString describe(const QSqlError &error) const;
};

// The engine's text of an error (database text, else driver text), never empty.
QString SqlErrorText(const QSqlError &error);

const SqlDialect &DialectOf(Engine engine);
