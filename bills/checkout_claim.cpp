#include "bills/checkout_claim.h"

#include "core/basic_services.h"
#include "core/computer_name.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "bills/bill_lines.h"
#include "places/place_moves.h"

#include <algorithm>
#include <optional>

namespace {

// Puts one place into checkout if it is occupied; a place already in checkout is reported as
// such (the caller decides by the bill's hold), any other state is a Conflict.
Result<PlaceClaim> claimPlace(const QString &code, CheckoutClaim &claim)
{
    const Result<PlaceClaim> taken = ClaimPlaceForCheckout(code, PlaceChangedMessage);
    if (taken && *taken == PlaceClaim::Claimed)
        claim.places.append({code, StatusOccupied});
    return taken;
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

// A place another desk's checkout left in checkout is taken over only while it is still there
// once that desk's own write has committed: a desk that gave the bill back or settled it
// meanwhile has the last word. False when it had.
Result<bool> retakePlace(const QString &code)
{
    const Result<> kept = RetakePlaceInCheckout(code, PlaceChangedMessage);
    if (kept)
        return true;
    if (PlaceMoveLost(kept.error(), PlaceChangedMessage))
        return false;
    return Forward(kept.error());
}

// One attempt at a claim, in a transaction of its own. No claim (nullopt) when the desk lost
// the race for a place left in checkout: the other desk just gave it back or settled it.
Result<std::optional<CheckoutClaim>> claimOnce(const QString &code, PlaceKind kind, const QString &desk)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    CheckoutClaim claim;
    // The places another desk's checkout holds; the hold decides whether they are taken over.
    QStringList leftInCheckout;
    const auto claimEach = [&](const QString &place) -> Result<> {
        if (claimed(claim, place) || leftInCheckout.contains(place))
            return {};
        const Result<PlaceClaim> taken = claimPlace(place, claim);
        if (!taken)
            return Forward(taken.error());
        if (*taken == PlaceClaim::InCheckout)
            leftInCheckout << place;
        return {};
    };
    // Every write sequence takes a room before the tags, and tags in one order, so that two
    // desks never wait for each other.
    QString payer;
    if (kind == PlaceKind::Room) {
        if (Result<> room = claimEach(code); !room)
            return Forward(room.error());
        const Result<QString> roomPayer = PayingTagOfRoom(code);
        if (!roomPayer)
            return Forward(roomPayer.error());
        // A room whose charge was stopped meanwhile has no bill: nothing to check out, nothing kept.
        if (roomPayer->isEmpty())
            return std::optional<CheckoutClaim>(CheckoutClaim());
        payer = *roomPayer;
    } else {
        const Result<QString> tagPayer = payingTagOfTag(code);
        if (!tagPayer)
            return Forward(tagPayer.error());
        payer = *tagPayer;
    }
    // Every tag paying together: a second desk must not check out the same bill from another tag.
    Result<QStringList> group = groupOf(payer);
    if (!group)
        return Forward(group.error());
    if (kind == PlaceKind::Tag && !group->contains(code))
        group->append(code);
    std::sort(group->begin(), group->end());
    for (const QString &tag : std::as_const(*group))
        if (Result<> taken = claimEach(tag); !taken)
            return Forward(taken.error());

    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    const Result<Hold> hold = readHold(payer);
    if (!hold)
        return Forward(hold.error());
    // Holds are exclusive: a live one is another desk's, whatever the places say.
    if (hold->exists) {
        const Result<bool> live = holdLive(*hold, *now);
        if (!live)
            return Forward(live.error());
        if (*live)
            return ConflictError(InCheckoutMessage);
    }
    if (!leftInCheckout.isEmpty()) {
        const Result<QStringList> rooms = roomsLeftInCheckout(payer);
        if (!rooms)
            return Forward(rooms.error());
        for (const QString &room : *rooms)
            if (!leftInCheckout.contains(room) && !claimed(claim, room))
                leftInCheckout << room;
        for (const QString &place : std::as_const(leftInCheckout)) {
            const Result<bool> retaken = retakePlace(place);
            if (!retaken)
                return Forward(retaken.error());
            if (!*retaken)
                return std::optional<CheckoutClaim>();
            claim.places.append({place, StatusOccupied});
        }
        claim.takenOver = true;
    }

    const Result<QVariant> connection = thisConnection();
    if (!connection)
        return Forward(connection.error());
    claim.token = NewGuid();
    const QVariantList values{claim.token, deskName(desk), SqlDateTime(now->addSecs(CheckoutHoldSeconds)), *connection};
    Result<> held;
    if (hold->exists) {
        // Taken over from exactly the hold read: two desks taking over at once, one wins.
        held = ExecOne(QStringLiteral("update csm_checkoutlease set token=?,desk=?,leaseuntil=?,backendpid=? "
                                      "where mromhandcode=? and token=?"),
                       values + QVariantList{payer, hold->token}, InCheckoutMessage);
    } else {
        // Two desks taking over places left without a hold: the first hold written wins.
        held = ExecOne(QStringLiteral("insert into csm_checkoutlease (token,desk,leaseuntil,backendpid,mromhandcode) "
                                      "values (?,?,?,?,?) on conflict (mromhandcode) do nothing"),
                       values + QVariantList{payer}, InCheckoutMessage);
    }
    if (!held)
        return Forward(held.error());
    claim.payingTag = payer;
    if (Result<> committed = transaction.commit(); !committed)
        return Forward(committed.error());
    return std::optional<CheckoutClaim>(claim);
}

} // namespace

Result<CheckoutClaim> ClaimCheckout(const QString &code, PlaceKind kind, const QString &desk)
{
    // A lost race for a place left in checkout is not the cashier's business: one more attempt
    // sees the place as the other desk left it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Result<std::optional<CheckoutClaim>> claim = claimOnce(code, kind, desk);
        if (!claim)
            return Forward(claim.error());
        if (*claim)
            return **claim;
    }
    return ConflictError(PlaceChangedMessage);
}

Result<HoldRenewal> RenewCheckoutHold(const CheckoutClaim &claim)
{
    if (claim.empty())
        return HoldRenewal::Renewed;
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    const Result<int> renewed =
        QueryExec(QStringLiteral("update csm_checkoutlease set leaseuntil=? where mromhandcode=? and token=?"),
                  {SqlDateTime(now->addSecs(CheckoutHoldSeconds)), claim.payingTag, claim.token});
    if (!renewed)
        return Forward(renewed.error());
    return *renewed == 1 ? HoldRenewal::Renewed : HoldRenewal::TakenOver;
}

Result<> RenewCheckout(const CheckoutClaim &claim)
{
    const Result<HoldRenewal> renewed = RenewCheckoutHold(claim);
    if (!renewed)
        return Forward(renewed.error());
    if (*renewed == HoldRenewal::TakenOver)
        return ConflictError(CheckoutTakenOverMessage, ErrorReason::CheckoutTakenOver);
    return {};
}

Result<> EndCheckoutHold(const CheckoutClaim &claim)
{
    if (!HasDMMain() || !DMMain().inTransaction())
        return DatabaseFailure(QStringLiteral("a checkout hold is ended only inside the settling write sequence"));
    return ExecOne(QStringLiteral("delete from csm_checkoutlease where mromhandcode=? and token=?"),
                   {claim.payingTag, claim.token}, CheckoutTakenOverMessage, ErrorReason::CheckoutTakenOver);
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
        if (Result<> released = ReleasePlaceFromCheckout(p.code, p.previousStatus); !released)
            return released;
    }
    return transaction.commit();
}

Result<> HoldBillOfLine(int lineId, const QString &goneMessage)
{
    const Result<QString> tag = TagOfOpenLine(lineId);
    if (!tag)
        return Forward(tag.error());
    if (tag->isEmpty())
        return ConflictError(goneMessage);
    return HoldBillForChange(*tag);
}

Result<> HoldRoomOfLine(int lineId)
{
    return HoldPlaces({QStringLiteral("romhandcode in "
                                      "(select a.brandcode from csm_tmpdetail a join csm_brandinfo b on a.brandcode=b.brandcode "
                                      "join csm_brandtype t on b.brandtypecode=t.brandtypecode "
                                      "where a.id=? and coalesce(t.roomflag,0)=1)"),
                       {lineId}});
}

Result<> HoldBillForChange(const QString &tag)
{
    if (!HasDMMain() || !DMMain().inTransaction())
        return DatabaseFailure(QStringLiteral("a bill is held for a change only inside the change's write sequence"));
    return HoldPlace(tag, PlaceChangedMessage, BillAtCashDeskMessage);
}
