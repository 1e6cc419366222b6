#pragma once
// The data module: the desk's one database connection and the routines through which every
// window reaches the database. Statements are portable SQL with bound values ("?").
#include "core/money.h"
#include "core/result.h"
#include "core/sql_dialect.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

// Where the connection goes. For SQLite only `sqliteFile` matters.
struct ConnectionTarget {
    Engine engine = Engine::SQLite;
    QString sqliteFile;
    QString host;      // PostgreSQL: host name, optionally "host:port"
    QString user;
    QString password;
    QString database;
    int connectTimeoutSeconds = 4;
};

class TDMMain {
public:
    // Makes itself the current data module of this thread when none is.
    TDMMain();
    ~TDMMain();
    TDMMain(const TDMMain &) = delete;
    TDMMain &operator=(const TDMMain &) = delete;

    // The connection text ("Provider=…;Password=…;User ID=…;Initial Catalog=…;Data Source=…")
    // that open() uses; set at login from files/system.ini.
    void setConnectionString(const QString &text);
    QString connectionString() const { return connectionString_; }
    // Target described by a connection text: SQLite → data/<catalog>.db in the program folder.
    static ConnectionTarget targetFromConnectionString(const QString &text);

    Result<> open();                                   // from the connection string
    Result<> open(const ConnectionTarget &target);
    void close();
    bool isOpen() const;
    Engine engine() const { return engine_; }
    const SqlDialect &dialect() const { return DialectOf(engine_); }
    QSqlDatabase database() const;

    // How long this desk waits for another desk's write, and (PostgreSQL) how long it may sit
    // idle inside a write before the server drops it: put on the open connection at once
    // (call it outside a write sequence) and on every later open.
    Result<> setWaitLimits(const WaitLimits &limits);
    const WaitLimits &waitLimits() const { return waitLimits_; }

    bool inTransaction() const { return !levels_.isEmpty(); }
    Result<> beginTransaction();
    Result<> commitTransaction();
    void rollbackTransaction();

    // A statement prepared once on this connection and reused (PostgreSQL plans a new
    // prepared statement again each time). A statement still being read is never handed
    // out twice: a second user of the same text gets a second prepared copy.
    Result<std::shared_ptr<QSqlQuery>> preparedStatement(const QString &sql);
    // Whether the connection still answers; used to tell a lost connection from a failed
    // statement.
    bool answers();
    // A statement failed inside the open transaction: its commit must not report success.
    void noteStatementFailure();
    // A statement found the connection gone (the server ended it).
    void noteConnectionLost() { lost_ = true; }

    void makeCurrent();

private:
    QString connectionName_;
    QString connectionString_;
    Engine engine_ = ConnectionTarget().engine;  // until opened, the engine a target has by default
    WaitLimits waitLimits_;
    QList<bool> levels_;  // one per open level (outermost first): did a statement fail in it?
    bool lost_ = false;   // a statement was told the connection is gone
    QHash<QString, std::vector<std::shared_ptr<QSqlQuery>>> prepared_;
};

// The current data module of this thread (each thread works on its own connection).
TDMMain &DMMain();
bool HasDMMain();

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

// A fresh query on the current connection.
QSqlQuery NewQuery();

// The rows of a reading statement. Reads like a forward-only QSqlQuery; the statement goes
// back to the connection's prepared statements when the rows are dropped. Drop them before
// writing: open rows hold SQLite's read snapshot, and a write from an old snapshot fails at
// once when another desk has written since.
class Rows {
public:
    explicit Rows(std::shared_ptr<QSqlQuery> query) : query_(std::move(query)) {}
    Rows(Rows &&) = default;
    Rows &operator=(Rows &&) = default;
    ~Rows();
    bool next() { return query_->next(); }
    QVariant value(int column) const { return query_->value(column); }
    QVariant value(const QString &field) const { return query_->value(field); }
    bool isNull(int column) const { return query_->isNull(column); }
    QSqlRecord record() const;
    // For readers that take a query row (e.g. a time-charge scheme at a column).
    const QSqlQuery &query() const { return *query_; }
private:
    std::shared_ptr<QSqlQuery> query_;
};

// The data module's statements. Values are bound in order to the "?" of the text; a failed
// statement inside a write sequence spoils the sequence (its commit then fails). Errors:
// ConnectionLost when the database no longer answers, Conflict when another desk holds or
// took what the statement needs (a unique key it hit; a lock it waited on past the bound,
// whose text is then OtherDeskBusyMessage), DatabaseFailure with the engine's text
// otherwise. The cause is logged.
Result<Rows> QueryOpen(const QString &sql, const QVariantList &args = {});
// A statement that returns no rows; the number of rows it changed.
Result<int> QueryExec(const QString &sql, const QVariantList &args = {});
// True when the statement returns at least one row.
Result<bool> QueryExists(const QString &sql, const QVariantList &args = {});
// First column of the first row; an invalid QVariant when there is none.
Result<QVariant> QueryValue(const QString &sql, const QVariantList &args = {});

// A write sequence on the current connection; one begun inside another is a savepoint.
Result<> TransBegin();
// Commits (or releases the savepoint); a sequence in which a statement failed is rolled back
// and reported as failed, so nothing half-done is ever taken for done.
Result<> TransCommit();
void TransRollback();

// One write sequence: begins on construction, rolls back on any exit that did not commit.
//   TransactionGuard guard;
//   if (!guard.begun()) return Forward(guard.begun().error());
//   ... if (auto done = QueryExec(...); !done) return Forward(done.error());
//   return guard.commit();
class TransactionGuard {
public:
    TransactionGuard();
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;
    const Result<> &begun() const { return begun_; }
    Result<> commit();
private:
    Result<> begun_;
    bool done_ = false;
};

// The value of a time-charged span under a scheme (mode 'S' units, 'J' amount).
Result<Money> CalcTurnMoney(const QString &schemeCode, QChar mode, const QDateTime &start, const QDateTime &end);
