#include "frontdesk/checkout_claim.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "frontdesk/board.h"

namespace {
// Puts one place into checkout if it is in a state that allows a checkout.
Result<> claimPlace(const QString &code, CheckoutClaim &claim)
{
    for (int state : CheckoutStates()) {
        const Result<int> claimed =
            QueryExec(QStringLiteral("update csm_romhandinfo set status=? where romhandcode=? and status=?"),
                      {int(StatusCheckout), code, state});
        if (!claimed)
            return Forward(claimed.error());
        if (*claimed == 1) {
            claim.places.append({code, state});
            return {};
        }
    }
    const Result<bool> inCheckout = PlaceInCheckout(code);
    if (!inCheckout)
        return Forward(inCheckout.error());
    return ConflictError(*inCheckout ? InCheckoutMessage : PlaceChangedMessage);
}

bool claimed(const CheckoutClaim &claim, const QString &code)
{
    for (const ClaimedPlace &p : claim.places)
        if (p.code == code)
            return true;
    return false;
}

Result<QString> payingTagOfTag(const QString &tag)
{
    const Result<QVariant> payer = QueryValue(QStringLiteral("select mromhandcode from csm_tmpmaster "
                                                             "where coalesce(status,0)=0 and romhandcode=? order by MPK"),
                                              {tag});
    if (!payer)
        return Forward(payer.error());
    const QString code = TextValue(*payer).trimmed();
    return code.isEmpty() ? tag : code;
}

Result<QStringList> groupOf(const QString &payingTag)
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select romhandcode from csm_tmpmaster "
                                                 "where coalesce(status,0)=0 and mromhandcode=? order by romhandcode"),
                                  {payingTag});
    if (!rows)
        return Forward(rows.error());
    QStringList codes;
    while (rows->next())
        codes.append(TextValue(rows->value(0)).trimmed());
    return codes;
}
} // namespace

Result<CheckoutClaim> ClaimCheckout(const QString &code, PlaceKind kind)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    CheckoutClaim claim;
    // The place the desk chose first: its state is what the desk decided by.
    if (Result<> own = claimPlace(code, claim); !own)
        return Forward(own.error());
    const Result<QString> payer = kind == PlaceKind::Room ? PayingTagOfRoom(code) : payingTagOfTag(code);
    if (!payer)
        return Forward(payer.error());
    // A room whose charge was stopped meanwhile has no bill: nothing to check out, nothing kept.
    if (payer->isEmpty())
        return CheckoutClaim();
    // Every tag paying together: a second desk must not check out the same bill from another tag.
    const Result<QStringList> group = groupOf(*payer);
    if (!group)
        return Forward(group.error());
    for (const QString &member : *group) {
        if (claimed(claim, member))
            continue;
        if (Result<> taken = claimPlace(member, claim); !taken)
            return Forward(taken.error());
    }
    claim.payingTag = *payer;
    if (Result<> committed = transaction.commit(); !committed)
        return Forward(committed.error());
    return claim;
}

Result<> ReleaseCheckout(const CheckoutClaim &claim)
{
    if (claim.places.isEmpty())
        return {};
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    for (const ClaimedPlace &p : claim.places) {
        // A place no longer in checkout was settled or changed by someone else: it stays so.
        const Result<int> released =
            QueryExec(QStringLiteral("update csm_romhandinfo set status=? where romhandcode=? and status=?"),
                      {p.previousStatus, p.code, int(StatusCheckout)});
        if (!released)
            return Forward(released.error());
    }
    return transaction.commit();
}
