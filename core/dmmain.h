#pragma once
// The data module: the desk's one database connection and the routines through which every
// window reaches the database. Statements are portable SQL with bound values ("?").
#include "core/money.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <stdexcept>

enum class Engine { SQLite, PostgreSQL };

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

// A database error that the data-access routines let through (QueryExists, CalcTurnMoney,
// WriteOperationLog): it reaches the caller, and uncaught the main window's error display.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }
private:
    QString message_;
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

    bool open(QString *error = nullptr);                     // from the connection string
    bool open(const ConnectionTarget &target, QString *error = nullptr);
    void close();
    bool isOpen() const;
    Engine engine() const { return engine_; }
    QSqlDatabase database() const;

    // The shared scratch query for short look-ups; valid until its next use.
    QSqlQuery &publicQuery();

    bool inTransaction() const { return !levels_.isEmpty(); }
    bool beginTransaction(QString *error);
    bool commitTransaction(QString *error);
    void rollbackTransaction();
    // A statement failed inside the open transaction: its commit must not report success.
    void noteStatementFailure();

    void makeCurrent();

private:
    QString connectionName_;
    QString connectionString_;
    Engine engine_ = Engine::SQLite;
    QList<bool> levels_;  // one per open level (outermost first): did a statement fail in it?
    QSqlQuery *publicQuery_ = nullptr;
};

// The current data module of this thread (each thread works on its own connection).
TDMMain &DMMain();
bool HasDMMain();

// A fresh query on the current connection.
QSqlQuery NewQuery();

// Prepares `sql` on `query`, binds `args` in order and runs it. Returns the error text, empty
// on success; never throws for database errors. With ownTransaction the statement runs in
// its own transaction, rolled back on error.
QString QueryOpen(QSqlQuery &query, const QString &sql, const QVariantList &args = {},
                  bool ownTransaction = false);
// Runs a statement that returns no rows; the error text as QueryOpen. rowsAffected, when
// given, receives the number of rows changed (for writes that re-check a state).
QString QueryExec(const QString &sql, const QVariantList &args = {}, bool ownTransaction = false,
                  int *rowsAffected = nullptr);
// Runs a reading statement and hands back its rows; throws DatabaseError on an error.
QSqlQuery QueryOpenOrThrow(const QString &sql, const QVariantList &args = {});
// True when the statement returns at least one row. Throws DatabaseError.
bool QueryExists(const QString &sql, const QVariantList &args = {});
// First column of the first row, or an invalid QVariant when there is none. Throws DatabaseError.
QVariant QueryValue(const QString &sql, const QVariantList &args = {});

bool TransBegin(QString *error = nullptr);
// Commits when a transaction is open; false with the error text when the commit failed
// (the transaction is then rolled back).
bool TransCommit(QString *error = nullptr);
void TransRollback();

// One write sequence: begins on construction, rolls back on any exit that did not commit.
class TransactionGuard {
public:
    TransactionGuard();
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;
    bool ok() const { return began_; }
    QString error() const { return error_; }
    bool commit(QString *error = nullptr);
private:
    bool began_ = false;
    bool done_ = false;
    QString error_;
};

// The value of a time-charged span under a scheme (mode 'S' units, 'J' amount). Throws
// DatabaseError when the scheme cannot be read.
Money CalcTurnMoney(const QString &schemeCode, QChar mode, const QDateTime &start, const QDateTime &end);

QString SqlErrorText(const class QSqlError &error);
