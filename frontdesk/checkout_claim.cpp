#include "frontdesk/checkout_claim.h"

#include "core/basic_services.h"
#include "core/computer_name.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "frontdesk/board.h"

namespace {

enum class PlaceClaim { Claimed, InCheckout };

// Puts one place into checkout if it is in a state that allows a checkout; a place already in
// checkout is reported as such (the caller decides by the bill's hold), any other state is a
// Conflict.
Result<PlaceClaim> claimPlace(const QString &code, CheckoutClaim &claim)
{
    for (int state : CheckoutStates()) {
        if (state == StatusCheckout)
            continue;
        const Result<int> claimed =
            QueryExec(QStringLiteral("update csm_romhandinfo set status=? where romhandcode=? and status=?"),
                      {int(StatusCheckout), code, state});
        if (!claimed)
            return Forward(claimed.error());
        if (*claimed == 1) {
            claim.places.append({code, state});
            return PlaceClaim::Claimed;
        }
    }
    const Result<bool> inCheckout = PlaceInCheckout(code);
    if (!inCheckout)
        return Forward(inCheckout.error());
    if (!*inCheckout)
        return ConflictError(PlaceChangedMessage);
    return PlaceClaim::InCheckout;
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

Result<QStringList> codesOf(const QString &sql, const QString &payingTag)
{
    Result<Rows> rows = QueryOpen(sql, {payingTag});
    if (!rows)
        return Forward(rows.error());
    QStringList codes;
    while (rows->next())
        codes.append(TextValue(rows->value(0)).trimmed());
    return codes;
}

Result<QStringList> groupOf(const QString &payingTag)
{
    return codesOf(QStringLiteral("select romhandcode from csm_tmpmaster "
                                  "where coalesce(status,0)=0 and mromhandcode=? order by romhandcode"),
                   payingTag);
}

// Rooms whose charge runs on the bill and that a lapsed checkout left in checkout.
Result<QStringList> roomsLeftInCheckout(const QString &payingTag)
{
    return codesOf(QStringLiteral("select distinct a.brandcode from csm_tmpdetail a join csm_tmpmaster b on a.DPK=b.MPK "
                                  "join csm_romhandinfo r on r.romhandcode=a.brandcode "
                                  "where coalesce(b.status,0)=0 and coalesce(a.overflag,0)=0 and r.status=2 "
                                  "and b.mromhandcode=? order by a.brandcode"),
                   payingTag);
}

struct Hold {
    bool exists = false;
    QString token;
    QDateTime until;
    QVariant connection;
};

Result<Hold> readHold(const QString &payingTag)
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select token,leaseuntil,backendpid from csm_checkoutlease "
                                                 "where mromhandcode=?")
                                      + DMMain().dialect().lockRowsClause(),
                                  {payingTag});
    if (!rows)
        return Forward(rows.error());
    Hold hold;
    if (rows->next())
        hold = {true, TextValue(rows->value(0)), DateTimeValue(rows->value(1)), rows->value(2)};
    return hold;
}

// A hold is live until its time has passed or, where the server knows connections, until
// the connection that took it is gone.
Result<bool> holdLive(const Hold &hold, const QDateTime &now)
{
    if (!hold.exists || !hold.until.isValid() || hold.until < now)
        return false;
    const QString aliveQuery = DMMain().dialect().connectionAliveQuery();
    if (aliveQuery.isEmpty() || hold.connection.isNull())
        return true;
    return QueryExists(aliveQuery, {hold.connection});
}

Result<QVariant> thisConnection()
{
    const QString query = DMMain().dialect().connectionIdQuery();
    if (query.isEmpty())
        return QVariant();
    return QueryValue(query);
}

QString deskName(const QString &desk)
{
    if (!desk.isEmpty())
        return desk;
    return LocalComputerName();
}

} // namespace

Result<CheckoutClaim> ClaimCheckout(const QString &code, PlaceKind kind, const QString &desk)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    CheckoutClaim claim;
    // The places another desk's checkout holds; the hold decides whether they are taken over.
    QStringList leftInCheckout;
    // The place the desk chose first: its state is what the desk decided by.
    const Result<PlaceClaim> own = claimPlace(code, claim);
    if (!own)
        return Forward(own.error());
    if (*own == PlaceClaim::InCheckout)
        leftInCheckout << code;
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
        if (member == code || claimed(claim, member))
            continue;
        const Result<PlaceClaim> taken = claimPlace(member, claim);
        if (!taken)
            return Forward(taken.error());
        if (*taken == PlaceClaim::InCheckout)
            leftInCheckout << member;
    }

    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    const Result<Hold> hold = readHold(*payer);
    if (!hold)
        return Forward(hold.error());
    if (!leftInCheckout.isEmpty()) {
        // Another desk has the bill at its cash desk, unless its hold has lapsed.
        const Result<bool> live = holdLive(*hold, *now);
        if (!live)
            return Forward(live.error());
        if (*live)
            return ConflictError(InCheckoutMessage);
        const Result<QStringList> rooms = roomsLeftInCheckout(*payer);
        if (!rooms)
            return Forward(rooms.error());
        leftInCheckout << *rooms;
        for (const QString &place : std::as_const(leftInCheckout))
            if (!claimed(claim, place))
                claim.places.append({place, StatusOccupied});
        claim.takenOver = true;
    }

    const Result<QVariant> connection = thisConnection();
    if (!connection)
        return Forward(connection.error());
    claim.token = NewGuid();
    const QVariantList values{claim.token, deskName(desk), SqlDateTime(now->addSecs(CheckoutHoldSeconds)), *connection};
    Result<int> held = 0;
    if (hold->exists) {
        // Taken over from exactly the hold read: two desks taking over at once, one wins.
        held = QueryExec(QStringLiteral("update csm_checkoutlease set token=?,desk=?,leaseuntil=?,backendpid=? "
                                        "where mromhandcode=? and token=?"),
                         values + QVariantList{*payer, hold->token});
    } else {
        held = QueryExec(QStringLiteral("insert into csm_checkoutlease (token,desk,leaseuntil,backendpid,mromhandcode) "
                                        "values (?,?,?,?,?)"),
                         values + QVariantList{*payer});
    }
    if (!held)
        return Forward(held.error());
    if (*held != 1)
        return ConflictError(InCheckoutMessage);
    claim.payingTag = *payer;
    if (Result<> committed = transaction.commit(); !committed)
        return Forward(committed.error());
    return claim;
}

Result<> RenewCheckout(const CheckoutClaim &claim)
{
    if (claim.empty())
        return {};
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    const Result<int> renewed =
        QueryExec(QStringLiteral("update csm_checkoutlease set leaseuntil=? where mromhandcode=? and token=?"),
                  {SqlDateTime(now->addSecs(CheckoutHoldSeconds)), claim.payingTag, claim.token});
    if (!renewed)
        return Forward(renewed.error());
    if (*renewed != 1)
        return ConflictError(CheckoutTakenOverMessage);
    return {};
}

Result<> EndCheckoutHold(const CheckoutClaim &claim)
{
    if (!HasDMMain() || !DMMain().inTransaction())
        return DatabaseFailure(QStringLiteral("a checkout hold is ended only inside the settling write sequence"));
    const Result<int> ended = QueryExec(
        QStringLiteral("delete from csm_checkoutlease where mromhandcode=? and token=?"), {claim.payingTag, claim.token});
    if (!ended)
        return Forward(ended.error());
    if (*ended != 1)
        return ConflictError(CheckoutTakenOverMessage);
    return {};
}

Result<> ReleaseCheckout(const CheckoutClaim &claim)
{
    if (claim.places.isEmpty())
        return {};
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    const Result<int> ended = QueryExec(
        QStringLiteral("delete from csm_checkoutlease where mromhandcode=? and token=?"), {claim.payingTag, claim.token});
    if (!ended)
        return Forward(ended.error());
    // Another desk took the bill over: its places are that desk's now.
    if (*ended != 1)
        return transaction.commit();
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
