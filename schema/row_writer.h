#pragma once
// Writes the rows that come with a new database, one bound insert each, on the current data
// module inside the caller's transaction. The first failure stops all further writes and
// is kept, so a long list of rows needs one check at the end.
#include "core/dmmain.h"
#include "schema/tables.h"

class RowWriter {
public:
    void insert(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        exec(InsertStatement(table, columns), values, table);
    }
    void exec(const QString &sql, const QVariantList &values, const QString &what)
    {
        if (!result_)
            return;
        if (auto done = QueryExec(sql, values); !done) {
            Error error = done.error();
            error.text = QStringLiteral("%1: %2").arg(what, error.text);
            result_ = Forward(error);
        }
    }
    // Stops further writes with a failure of the caller's own.
    void fail(const QString &cause)
    {
        if (result_)
            result_ = DatabaseFailure(cause);
    }
    const Result<> &result() const { return result_; }

private:
    Result<> result_;
};
