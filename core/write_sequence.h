#pragma once
// The two shapes every write takes: a conditional statement that must change exactly the one
// row it names (otherwise another desk changed it first), and a sequence of statements run as
// one transaction.
#include "core/dmmain.h"
#include "core/result.h"

#include <QString>
#include <QVariantList>
#include <type_traits>

// Runs the statement; its row count does not matter.
Result<> Exec(const QString &sql, const QVariantList &args = {});
// Runs a statement whose condition re-checks the state it changes; when it changes no row (or
// more than one) the state was not what the caller read: a Conflict with `conflict`, the
// user's message (and `reason`, for a caller that acts on it).
Result<> ExecOne(const QString &sql, const QVariantList &args, const QString &conflict,
                 ErrorReason reason = ErrorReason::None);

// Runs `steps` (returning a Result of any value) as one write sequence: committed when the
// steps succeed and the commit does, rolled back on any failure. Inside another sequence it is
// a savepoint.
template <typename Steps>
std::invoke_result_t<Steps> InTransaction(Steps &&steps)
{
    TransactionGuard guard;
    if (!guard.begun())
        return Forward(guard.begun().error());
    std::invoke_result_t<Steps> result = steps();
    if (!result)
        return result;
    if (Result<> committed = guard.commit(); !committed)
        return Forward(committed.error());
    return result;
}
