/*
 * Opens a room, or joins hand tags to one already open. ReadRoomForOpening and HandTagsForRoom
 * read what the window shows, and OpenRoom writes the choice in one transaction. A room is open
 * when it has a paying tag, and its group is the open bills that name that paying tag. OpenRoom
 * checks again what was read: an open room must still carry the same paying tag, and a closed one
 * is taken from the status it was read with. Each new tag either joins its own open bill or is
 * taken from free or booked and given a new bill, and a new room's line starts on its paying tag's
 * bill.
 */
#include "bills/room_opening.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "bills/bill_opening.h"
#include "bills/bill_lines.h"
#include "places/place_moves.h"

QString RoomTakenMessage(const QString &room)
{
    return QStringLiteral("房间“") + room + QStringLiteral("”已被其他操作员开出或预订！");
}

QString RoomChangedMessage(const QString &room)
{
    return QStringLiteral("房间“") + room + QStringLiteral("”的状态已被其他操作员改变，请重新开房！");
}

QString TagNotJoinableMessage(const QString &code)
{
    return QStringLiteral("手牌【") + code + QStringLiteral("】正在结账或已停用，不能开房！");
}

// Reads in two steps: the room's status with its item's persons and last-consume figure, then
// every open bill of its group when it has a paying tag. A room with no row keeps RoomForOpening's
// defaults, and a room without a paying tag returns with no bill tags and no deposit.
Result<RoomForOpening> ReadRoomForOpening(const QString &room)
{
    RoomForOpening found;
    found.room = room.trimmed();
    {
        Result<Rows> rows = QueryOpen(QStringLiteral("select a.status,b.persons,b.lastconsume from csm_romhandinfo a "
                                                     "left join csm_iteminfo b on a.itemcode=b.itemcode where a.romhandcode=?"),
                                      {found.room});
        if (!rows)
            return Forward(rows.error());
        if (rows->next()) {
            found.roomStatus = IntValue(rows->value(0));
            found.persons = IntValue(rows->value(1));
            found.lastconsume = MoneyValue(rows->value(2));
        }
    }
    const Result<QString> payingTag = PayingTagOfRoom(found.room);
    if (!payingTag)
        return Forward(payingTag.error());
    found.payingTag = *payingTag;
    if (found.payingTag.isEmpty())
        return found;
    Result<Rows> rows = QueryOpen(QStringLiteral("select romhandcode,deposit from csm_tmpmaster "
                                                 "where coalesce(status,0)=0 and mromhandcode=? order by romhandcode"),
                                  {found.payingTag});
    if (!rows)
        return Forward(rows.error());
    // The deposits of all the group's open bills add up: two bills holding 100 and 50 give 150.
    while (rows->next()) {
        found.billTags << TextValue(rows->value(0)).trimmed();
        found.deposit += MoneyValue(rows->value(1));
    }
    return found;
}

// Lists only tags of the hand-tag zone type, in code order, with the status they have at the read;
// OpenRoom checks that status again when it takes one.
Result<QList<RoomTagChoice>> HandTagsForRoom()
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select a.romhandcode,a.status from csm_romhandinfo a "
                                                 "join csm_iteminfo b on a.itemcode=b.itemcode "
                                                 "where b.typecode=? order by a.romhandcode"),
                                  {QString::fromLatin1(TagZoneType)});
    if (!rows)
        return Forward(rows.error());
    QList<RoomTagChoice> tags;
    while (rows->next())
        tags << RoomTagChoice{TextValue(rows->value(0)).trimmed(), IntValue(rows->value(1))};
    return tags;
}

namespace {

// The room read as open must still run its line on the same paying tag's bill, and stay
// occupied (not in checkout) until this transaction ends: the state write holds the row.
Result<bool> roomStillOpen(const RoomForOpening &room)
{
    // The hold comes first, so the paying tag read next cannot change before the commit. The
    // result is false, not an error, when the room now runs on another paying tag or none.
    if (Result<> held = HoldPlace(room.room, RoomChangedMessage(room.room)); !held)
        return Forward(held.error());
    const Result<QString> payingTag = PayingTagOfRoom(room.room);
    if (!payingTag)
        return Forward(payingTag.error());
    return *payingTag == room.payingTag;
}

// The open bill row of a tag, if it has one.
Result<QString> openBillOf(const QString &tag)
{
    // When a tag has several open bills, this takes the earliest by bill date, then by row key.
    const Result<QVariant> mpk = QueryValue(
        QStringLiteral("select MPK from csm_tmpmaster where romhandcode=? and coalesce(status,0)=0 order by billdate,MPK"),
        {tag});
    if (!mpk)
        return Forward(mpk.error());
    return TextValue(*mpk);
}

} // namespace

Result<> OpenRoom(const RoomOpening &opening, const QString &operatorName, const Money &deposit)
{
    const RoomForOpening &room = opening.room;
    // A room needs at least one tag: either new ones or the bills it already has.
    if (opening.newTags.isEmpty() && room.billTags.isEmpty())
        return Refusal(NoRoomTagMessage);
    const QString payingTag = opening.payingTag.trimmed();
    bool payingTagAdded = false;
    for (const RoomTagChoice &tag : opening.newTags)
        payingTagAdded = payingTagAdded || tag.code == payingTag;
    // A room that is not yet open needs its paying tag among the new tags, because that tag's bill
    // carries the room line and the deposit. New tags A and B with paying tag C are refused.
    if (!room.alreadyOpen() && (payingTag.isEmpty() || !payingTagAdded))
        return Refusal(NoRoomPayingTagMessage);
    if (Result<> allowed = CheckDeposit(deposit); !allowed)
        return allowed;

    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    // The time is read inside the transaction, and it dates every new bill row and the room line.
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());

    if (room.alreadyOpen()) {
        const Result<bool> open = roomStillOpen(room);
        if (!open)
            return Forward(open.error());
        if (!*open)
            return ConflictError(RoomChangedMessage(room.room));
    } else {
        // TakePlace is given the status read with the room, with RoomTakenMessage for its refusal.
        if (Result<> taken = TakePlace(room.room, room.roomStatus, RoomTakenMessage(room.room)); !taken)
            return taken;
    }
    // Tags joining an open room pay with its paying tag.
    const QString groupPayingTag = room.alreadyOpen() ? room.payingTag : payingTag;

    for (const RoomTagChoice &tag : opening.newTags) {
        Result<QString> mpk = openBillOf(tag.code);
        if (!mpk)
            return Forward(mpk.error());
        // A tag with an open bill keeps that bill: only its place is held, and no bill row is
        // written for it here.
        if (!mpk->isEmpty()) {
            // Joins with the bill it has; it must stay open (not go into checkout) meanwhile.
            if (Result<> held = HoldPlace(tag.code, TagNotJoinableMessage(tag.code)); !held)
                return held;
        } else {
            // A tag without a bill must be free or booked. An occupied one has changed since it
            // was listed, and any other status is refused as not joinable.
            if (tag.status != StatusFree && tag.status != StatusBooked)
                return ConflictError(tag.status == StatusOccupied ? TagChangedMessage(tag.code)
                                                                  : TagNotJoinableMessage(tag.code));
            if (Result<> taken = TakePlace(tag.code, tag.status, TagChangedMessage(tag.code)); !taken)
                return taken;
            *mpk = NewGuid();
            // The deposit of a new room sits on its paying tag alone.
            const Money tagDeposit = !room.alreadyOpen() && tag.code == payingTag ? deposit : Money();
            // With a new room, tags A and B, paying tag A and a deposit of 100, A's bill gets 100
            // and B's gets 0, and both name A as their paying tag.
            if (Result<> opened = WriteOpenBillRow(*mpk, tag.code, groupPayingTag, tagDeposit, operatorName, *now,
                                                   opening.memo);
                !opened)
                return opened;
        }
        // Only a room being opened gets a line, on its paying tag's bill, whether new or already
        // open: quantity 1, price and amount 0, started now, with the remind minutes as its
        // remaining time. Joining an open room adds no line.
        if (!room.alreadyOpen() && tag.code == payingTag) {
            const Result<int> line = QueryExec(
                QStringLiteral("insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,zkrate,starttime,servercode,"
                               "tallymen,tallytime,remaintime,stopflag,overflag,xfstatus) "
                               "values (?,?,1,0,0,1,?,NULL,?,?,?,0,0,0)"),
                {*mpk, room.room, SqlDateTime(*now), operatorName, SqlDateTime(*now), opening.remindMinutes});
            if (!line)
                return Forward(line.error());
        }
    }
    // Every refusal and failure above returns before this commit.
    return transaction.commit();
}
