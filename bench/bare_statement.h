#pragma once
// The bare statements the benchmarks time the logic against: prepared once on the current
// connection, their rows fetched as the data module fetches them (as they come on SQLite,
// whole on PostgreSQL), so that a base costs what reading costs the desk and no less.
#include <QSqlQuery>
#include <QString>
#include <memory>

// Sets the fetching of a query not yet run to the data module's.
void FetchAsTheDeskDoes(QSqlQuery &query);
// A statement prepared once on the current connection (a BenchFailure when it cannot be).
std::unique_ptr<QSqlQuery> prepareOnce(const QString &sql);
// Runs a prepared statement with its bound values (a BenchFailure when it fails).
void execute(QSqlQuery &query);
