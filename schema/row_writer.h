#pragma once
// Writes the rows that come with a new database, one bound insert each, on the current data
// module inside the caller's transaction. The first failure stops all further writes and
// keeps its text, so a long list of rows needs one check at the end.
#include "core/dmmain.h"
#include "schema/tables.h"

class RowWriter {
public:
    explicit RowWriter(QString *error) : error_(error) {}

    void insert(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        exec(InsertStatement(table, columns), values, table);
    }
    void exec(const QString &sql, const QVariantList &values, const QString &what)
    {
        if (!ok_)
            return;
        const QString failure = LegacyQueryExec(sql, values);
        if (failure.isEmpty())
            return;
        ok_ = false;
        if (error_)
            *error_ = QStringLiteral("%1: %2").arg(what, failure);
    }
    // Stops further writes with a failure of the caller's own.
    void fail(const QString &message)
    {
        if (!ok_)
            return;
        ok_ = false;
        if (error_)
            *error_ = message;
    }
    bool ok() const { return ok_; }

private:
    QString *error_;
    bool ok_ = true;
};
