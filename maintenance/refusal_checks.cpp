#include "maintenance/refusal_checks.h"

#include "core/dmmain.h"
#include "core/sql_values.h"

Result<> RefuseIfExists(const QString &sql, const QVariantList &args, const QString &message)
{
    const Result<bool> found = QueryExists(sql, args);
    if (!found)
        return Forward(found.error());
    if (*found)
        return Refusal(message);
    return {};
}

Result<> RefuseIfFlagSet(const QString &sql, const QVariantList &args, const QString &message)
{
    const Result<QVariant> flag = QueryValue(sql, args);
    if (!flag)
        return Forward(flag.error());
    if (FlagValue(*flag) == 1)
        return Refusal(message);
    return {};
}
