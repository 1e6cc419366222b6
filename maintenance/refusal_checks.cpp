/*
 * Turns lookups into refusals: each check runs its query, forwards a failure to read unchanged,
 * and refuses with a message only when a matching row, a set flag or a referring row is found;
 * otherwise it succeeds with no value.
 */
#include "maintenance/refusal_checks.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "schema/references.h"

QString CodeTakenMessage(const QString &code)
{
    return QStringLiteral("编号: ") + code + QStringLiteral(" 重复，请检查！！");
}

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
    // Only a flag value of 1 refuses; any other value lets the action go on.
    if (FlagValue(*flag) == 1)
        return Refusal(message);
    return {};
}

Result<> RefuseIfReferenced(const QString &masterTable, const QVariantList &keyValues)
{
    const Result<bool> referred = IsReferenced(masterTable, keyValues);
    if (!referred)
        return Forward(referred.error());
    // The refusal text is the one declared for the master table among the references.
    if (*referred)
        return Refusal(FindReferences(masterTable)->refusal);
    return {};
}
