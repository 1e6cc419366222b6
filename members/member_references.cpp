/*
 * Gives the message for a duplicate code and deletes a row that members may carry.
 * DeleteUnlessCarried runs the caller's conditional delete inside one transaction and reads
 * afterwards only to tell why nothing was deleted. It deletes dependent rows only after the main
 * row is gone.
 */
#include "members/member_references.h"

#include "schema/references.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/write_sequence.h"

QString DuplicateCodeMessage(const QString &code)
{
    return QStringLiteral("编号: ") + code + QStringLiteral(" 重复，请检查！！");
}

Result<> DeleteUnlessCarried(const QString &deleteUncarried, const QString &carried, const QString &code,
                             const QStringList &alsoDelete)
{
    return InTransaction([&]() -> Result<> {
        // The delete decides: a member registered by another desk after any check made
        // before it keeps the row.
        const Result<int> deleted = QueryExec(deleteUncarried, {code});
        if (!deleted)
            return Forward(deleted.error());
        // Zero rows deleted means either a member carries the row, which is refused, or the row no
        // longer exists, which is a Conflict. Any positive count goes on to the dependent deletes.
        if (*deleted == 0) {
            const Result<bool> isCarried = QueryExists(carried, {code});
            if (!isCarried)
                return Forward(isCarried.error());
            if (*isCarried)
                return Refusal(ReferencedRowRefusal);
            return ConflictError(RowGoneConflict);
        }
        // Stops at the first failing statement and returns its error from the transaction.
        for (const QString &sql : alsoDelete)
            if (const Result<int> done = QueryExec(sql, {code}); !done)
                return Forward(done.error());
        return {};
    });
}
