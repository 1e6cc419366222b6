/*
 * Prepares statements on the data module's connection in its fetch mode and runs them, turning any
 * SQL error into a BenchFailure that carries the error text.
 */
#include "bare_statement.h"

#include "bench_steps.h"
#include "core/dmmain.h"
#include "core/sql_dialect.h"

#include <QSqlError>

void FetchAsTheDeskDoes(QSqlQuery &query) { query.setForwardOnly(DMMain().dialect().readsRowsAsTheyCome()); }

std::unique_ptr<QSqlQuery> prepareOnce(const QString &sql)
{
    auto q = std::make_unique<QSqlQuery>(DMMain().database());
    // The fetch mode goes in before prepare, since Qt only honours it on a query not yet run.
    FetchAsTheDeskDoes(*q);
    if (!q->prepare(sql))
        throw BenchFailure(SqlErrorText(q->lastError()));
    return q;
}

void execute(QSqlQuery &query)
{
    if (!query.exec())
        throw BenchFailure(SqlErrorText(query.lastError()));
}
