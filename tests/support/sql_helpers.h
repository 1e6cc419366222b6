#pragma once
// Short forms for tests that set up rows or read them back through the data module: the
// statement's failure becomes its text (empty on success) so that a QCOMPARE shows it.
#include "core/dmmain.h"

#include <QSqlError>
#include <QSqlQuery>

// Runs a statement; empty text on success, else the cause.
inline QString SqlExec(const QString &sql, const QVariantList &args = {}, int *changed = nullptr)
{
    auto result = QueryExec(sql, args);
    if (changed)
        *changed = result ? *result : 0;
    return result ? QString() : result.error().text;
}

// First column of the first row; invalid when there is none or the statement failed.
inline QVariant SqlValue(const QString &sql, const QVariantList &args = {})
{
    return QueryValue(sql, args).value_or(QVariant());
}

// Whether the statement returns a row (false when it failed).
inline bool SqlExists(const QString &sql, const QVariantList &args = {})
{
    return QueryExists(sql, args).value_or(false);
}

// Opens a statement on a query of the test's own (to walk several rows); empty text on
// success, else the cause.
inline QString SqlOpen(QSqlQuery &query, const QString &sql, const QVariantList &args = {})
{
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return query.lastError().text();
    for (int i = 0; i < args.size(); ++i)
        query.bindValue(i, args.at(i));
    return query.exec() ? QString() : query.lastError().text();
}
