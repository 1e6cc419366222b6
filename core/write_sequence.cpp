/*
 * Runs statements through QueryExec and forwards its errors; ExecOne also turns a row count other
 * than one, such as zero or two, into a conflict.
 */
#include "core/write_sequence.h"

Result<> Exec(const QString &sql, const QVariantList &args)
{
    const Result<int> done = QueryExec(sql, args);
    if (!done)
        return Forward(done.error());
    return {};
}

Result<> ExecOne(const QString &sql, const QVariantList &args, const QString &conflict, ErrorReason reason)
{
    const Result<int> done = QueryExec(sql, args);
    if (!done)
        return Forward(done.error());
    if (*done != 1)
        return ConflictError(conflict, reason);
    return {};
}
