/*
 * Moves consumption and bills between places: a line or a share of it to another tag, whole bills
 * merged under one paying tag or tags split off, and a bill or a room's running charge moved to a
 * free tag or room. Each change runs in one transaction and follows the same order: check the
 * request, hold every place involved with takeInOrder and holdTags, read the rows again under that
 * hold, then write with conditions that refuse a row another desk changed in the meantime. Places
 * are always taken in code order. The helpers in the anonymous namespace read open csm_tmpmaster
 * rows, where status 0 marks an open row.
 */
#include "bills/bill_moves.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "places/place_moves.h"
#include "places/place_states.h"
#include "bills/checkout_claim.h"
#include "bills/line_commands.h"
#include "technicians/technician_moves.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <functional>

namespace {

// What a move does to a place it holds; `conflict` is the message when the place is no longer
// in the state the step needs.
struct PlaceStep {
    // The default Hold only keeps the place. Free and Take change its state, and Take first
    // requires it to be StatusFree.
    enum Kind { Hold, Free, Take } kind = Hold;
    QString conflict = BillMovedMessage;
};
// By code: a QMap walks its keys in the order every write sequence takes places.
using PlaceSteps = QMap<QString, PlaceStep>;

// Applies each step in key order and stops at the first failure, returning that error. Steps
// already applied are left as they are, so the enclosing transaction is what undoes them.
Result<> takeInOrder(const PlaceSteps &steps)
{
    for (auto it = steps.cbegin(); it != steps.cend(); ++it) {
        Result<> done;
        switch (it->kind) {
        case PlaceStep::Hold: done = HoldPlace(it.key(), it->conflict, BillAtCashDeskMessage); break;
        case PlaceStep::Free: done = FreePlace(it.key(), it->conflict, BillAtCashDeskMessage); break;
        case PlaceStep::Take: done = TakePlace(it.key(), StatusFree, it->conflict); break;
        }
        if (!done)
            return done;
    }
    return {};
}

// Runs a query on open bills and returns its first column, trimmed, one entry per row. No rows
// gives an empty list.
Result<QStringList> codes(const QString &sql, const QVariantList &args)
{
    Result<Rows> rows = QueryOpen(sql, args);
    if (!rows)
        return Forward(rows.error());
    QStringList out;
    while (rows->next())
        out << TextValue(rows->value(0)).trimmed();
    return out;
}

// The paying tag of the tag's open bill row; empty when it has none.
Result<QString> payingTagOf(const QString &tag)
{
    // A tag with several open rows gives the paying tag of the row with the lowest MPK.
    const Result<QStringList> payer = codes(QStringLiteral("select mromhandcode from csm_tmpmaster "
                                                           "where coalesce(status,0)=0 and romhandcode=? order by MPK"),
                                            {tag});
    if (!payer)
        return Forward(payer.error());
    return payer->isEmpty() ? QString() : payer->first();
}

// The tags of the open bill paying with `payingTag`, by code.
Result<QStringList> tagsPayingWith(const QString &payingTag)
{
    return codes(QStringLiteral("select romhandcode from csm_tmpmaster "
                                "where coalesce(status,0)=0 and mromhandcode=? order by romhandcode"),
                 {payingTag});
}

// The open bill row of a tag.
Result<QString> openRowOf(const QString &tag)
{
    // With several open rows, the earliest by billdate, then MPK, is the one that receives
    // transferred lines.
    const Result<QStringList> row = codes(QStringLiteral("select MPK from csm_tmpmaster "
                                                         "where coalesce(status,0)=0 and romhandcode=? order by billdate,MPK"),
                                          {tag});
    if (!row)
        return Forward(row.error());
    return row->isEmpty() ? QString() : row->first();
}

// How a place looks before a move: whether csm_romhandinfo knows it, its status, and whether its
// item type is a room zone.
struct PlaceSeen {
    bool exists = false;
    int status = 0;
    bool room = false;
};
Result<PlaceSeen> placeSeen(const QString &code)
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select a.status,b.typecode from csm_romhandinfo a "
                                                 "left join csm_iteminfo b on a.itemcode=b.itemcode where a.romhandcode=?"),
                                  {code});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next())
        return PlaceSeen{};
    // A place whose item has no type row still exists; its typecode reads as empty and is given to
    // IsRoomZoneType.
    return PlaceSeen{true, IntValue(rows->value(0)), IsRoomZoneType(TextValue(rows->value(1)))};
}

// Holds the tags `involved` names (with the steps `special` sets for some of them), then
// reads them again: a bill that gained a tag between the look and the hold was changed by
// another desk, and the move must not go on with a tag it does not hold.
Result<> holdTags(const std::function<Result<QStringList>()> &involved, const PlaceSteps &special = {})
{
    // First look: every tag the move touches, as it stands before anything is held.
    const Result<QStringList> seen = involved();
    if (!seen)
        return Forward(seen.error());
    // A tag named in both lists keeps its special step; the others get a plain Hold with
    // BillMovedMessage.
    PlaceSteps steps = special;
    for (const QString &tag : *seen)
        if (!steps.contains(tag))
            steps.insert(tag, PlaceStep{});
    if (Result<> held = takeInOrder(steps); !held)
        return held;
    // Second look, now that the places are held. Tags that dropped out since the first look are
    // harmless; only one that is not held aborts the move.
    const Result<QStringList> now = involved();
    if (!now)
        return Forward(now.error());
    for (const QString &tag : *now)
        if (!steps.contains(tag))
            return ConflictError(BillMovedMessage);
    return {};
}

// Concatenates the open tags of each paying group in the order of `payingTags`. A tag can appear
// twice, which the PlaceSteps map absorbs.
Result<QStringList> tagsOfBills(const QStringList &payingTags)
{
    QStringList all;
    for (const QString &payer : payingTags) {
        const Result<QStringList> tags = tagsPayingWith(payer);
        if (!tags)
            return Forward(tags.error());
        all += *tags;
    }
    return all;
}

// `condition` is pasted into the statement text. Only the fixed conditions of this file are
// passed, with their values bound through `args`.
Result<QList<OpenBillRow>> billRows(const QString &condition, const QVariantList &args)
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select romhandcode,billdate,billbody from csm_tmpmaster "
                                                 "where coalesce(status,0)=0 and ")
                                      + condition + QStringLiteral(" order by romhandcode"),
                                  args);
    if (!rows)
        return Forward(rows.error());
    QList<OpenBillRow> out;
    while (rows->next())
        out << OpenBillRow{TextValue(rows->value(0)).trimmed(), DateTimeValue(rows->value(1)), TextValue(rows->value(2))};
    return out;
}

// Keeps the first occurrence of each trimmed code and drops empty ones. For example, " A1", "A1",
// "" and "B2" give A1, B2.
QStringList uniqueTrimmed(const QStringList &list)
{
    QStringList out;
    for (const QString &s : list)
        if (const QString t = s.trimmed(); !t.isEmpty() && !out.contains(t))
            out << t;
    return out;
}

// What is left of the line on its bill, by the database: its quantity with its returns
// (stored negative) taken off.
const QString QuantityLeftSql = QStringLiteral(
    "round(number+coalesce((select sum(r.number) from csm_tmpdetail r where r.tdid=csm_tmpdetail.id),0),4)");

} // namespace

// --- Transferring consumption ---------------------------------------------------------------

Money TransferableQuantity(const BillLine &line) { return line.number - line.returned; }

// Refuses a return line (by its status or by pointing at another line through tdid), and any line
// already returned in full.
Result<> TransferAllowed(const BillLine &line)
{
    if (line.xfstatus == LineReturned || line.tdid != 0 || TransferableQuantity(line) <= Money())
        return Refusal(AlreadyReturnedMessage);
    return {};
}

// Example: number 3 with 1 returned leaves 2 movable. A quantity of 1 passes for a normal line, 3
// is too large, and 0 or less is invalid.
Result<> CheckTransferQuantity(const BillLine &line, const Money &quantity)
{
    if (quantity <= Money())
        return Refusal(TransferQuantityInvalidMessage);
    const Money movable = TransferableQuantity(line);
    if (quantity > movable)
        return Refusal(TransferQuantityTooLargeMessage);
    // A gift or a running time charge cannot be cut, so for these only the whole remainder may
    // move.
    if ((line.xfstatus == LineGifted || line.chargeRunning()) && quantity != movable)
        return Refusal(TransferOnlyWholeMessage);
    return {};
}

// Moves `transfer.quantity` of a written line from its tag's open bill row to the open row of
// `transfer.target`. The whole remainder moves the line itself; a part splits off a new line.
Result<> TransferLine(const LineTransfer &transfer)
{
    const QString target = transfer.target.trimmed();
    if (target.isEmpty())
        return Refusal(TransferTargetMissingMessage);
    if (transfer.quantity <= Money())
        return Refusal(TransferQuantityInvalidMessage);
    // Everything inside is checked again under the hold. The checks made before it only give early
    // refusals.
    return InTransaction([&]() -> Result<> {
        const Result<QString> source = TagOfOpenLine(transfer.lineId);
        if (!source)
            return Forward(source.error());
        // The line must still sit on an open bill of the tag the caller saw. An empty tag means
        // the line is gone or its bill has closed.
        if (source->isEmpty() || *source != transfer.source.trimmed())
            return ConflictError(LineChangedMessage);
        if (*source == target)
            return Refusal(TransferSameTagMessage);
        const Result<PlaceSeen> place = placeSeen(target);
        if (!place)
            return Forward(place.error());
        // Only an occupied place or one at checkout can receive lines.
        if (!place->exists || (place->status != StatusOccupied && place->status != StatusCheckout))
            return Refusal(TransferTargetNotOpenMessage);
        const Result<QString> targetRow = openRowOf(target);
        if (!targetRow)
            return Forward(targetRow.error());
        if (targetRow->isEmpty())
            return Refusal(TransferTargetNoBillMessage);

        // Both bills, every tag of each, in code order.
        const auto involved = [&]() -> Result<QStringList> {
            const Result<QString> from = TagOfOpenLine(transfer.lineId);
            if (!from)
                return Forward(from.error());
            if (*from != *source)
                return ConflictError(LineChangedMessage);
            QStringList payers;
            // The paying groups of both the source and the target. The two tags themselves are
            // added after, in case either has no paying tag.
            for (const QString &tag : {*from, target}) {
                const Result<QString> payer = payingTagOf(tag);
                if (!payer)
                    return Forward(payer.error());
                if (!payer->isEmpty())
                    payers << *payer;
            }
            Result<QStringList> tags = tagsOfBills(payers);
            if (tags)
                *tags << *from << target;
            return tags;
        };
        // Both ends are held with their own messages, so a target that stopped being open reports
        // TransferTargetNotOpenMessage rather than BillMovedMessage.
        if (Result<> held = holdTags(involved, {{target, {PlaceStep::Hold, TransferTargetNotOpenMessage}},
                                                {*source, {PlaceStep::Hold, LineChangedMessage}}});
            !held)
            return held;
        // Held now: the line and the target row as they are.
        const Result<QString> heldSource = TagOfOpenLine(transfer.lineId);
        if (!heldSource)
            return Forward(heldSource.error());
        if (*heldSource != *source)
            return ConflictError(LineChangedMessage);
        const Result<QString> toRow = openRowOf(target);
        if (!toRow)
            return Forward(toRow.error());
        if (toRow->isEmpty())
            return ConflictError(TransferTargetNoBillMessage);
        // The Line variant returns the line together with its returns, so `returned` and
        // `returnedAmount` are worked out from the rows as they are now.
        const Result<QList<BillLine>> lines = ReadBillLines(LinesOf::Line, transfer.lineId);
        if (!lines)
            return Forward(lines.error());
        const auto it = std::find_if(lines->cbegin(), lines->cend(),
                                     [&](const BillLine &l) { return l.id == transfer.lineId; });
        if (it == lines->cend())
            return ConflictError(LineChangedMessage);
        const BillLine &line = *it;
        if (Result<> allowed = TransferAllowed(line); !allowed)
            return allowed;
        if (Result<> fits = CheckTransferQuantity(line, transfer.quantity); !fits)
            return fits;

        // The line must still be on the source row, not a return, with enough left.
        const QString stillThere = QStringLiteral(" where id=? and DPK=? and coalesce(tdid,0)=0 and coalesce(xfstatus,0)<>? and ")
            + QuantityLeftSql + QStringLiteral(">=cast(? as numeric)");
        const QVariantList lineArgs{transfer.lineId, line.dpk, int(LineReturned), transfer.quantity.toSql()};
        // Whole move, for example 2 asked with 2 left. The bill row is swapped and no quantity or
        // amount is rewritten.
        if (transfer.quantity == TransferableQuantity(line)) {
            // The line itself moves, and its returns with it.
            if (Result<> moved = ExecOne(QStringLiteral("update csm_tmpdetail set DPK=?") + stillThere,
                                         QVariantList{*toRow} + lineArgs, LineChangedMessage);
                !moved)
                return moved;
            // The return lines follow, so `returned` stays paired with the line on its new row.
            // Having none is not an error.
            if (Result<> returns = Exec(QStringLiteral("update csm_tmpdetail set DPK=? where tdid=? and DPK=?"),
                                        {*toRow, transfer.lineId, line.dpk});
                !returns)
                return returns;
            // A technician still at work for this line serves the target tag now, unless he
            // has running work left on the source tag.
            if (!line.overflag && !line.servercode.isEmpty()) {
                // This query runs after the line has left line.dpk, so it finds only other running
                // lines of the same technician still on the source row.
                const Result<bool> busyHere = QueryExists(
                    QStringLiteral("select 1 from csm_tmpdetail where DPK=? and servercode=? and coalesce(overflag,0)=0"),
                    {line.dpk, line.servercode});
                if (!busyHere)
                    return Forward(busyHere.error());
                if (!*busyHere) {
                    if (Result<> moved = MoveTechnicianServiceOf(line.servercode, *source, target); !moved)
                        return moved;
                }
            }
            return {};
        }

        // A share: at the line's price, never more than what is left of its amount.
        const Money amountLeft = line.amountLeft();
        // If price times quantity cannot be formed, the share takes everything left of the amount.
        // Example: price 20, 1 of 3 moved, xfmny 60 with 20 returned: amountLeft is 40, so the
        // share is 20. The source keeps number 2 and xfmny 40.
        Money amount = line.price.checkedTimes(transfer.quantity).value_or(amountLeft);
        if (amount > amountLeft)
            amount = amountLeft;
        // The source line is reduced by the share before the new line is written. The returns stay
        // on the source line.
        if (Result<> kept = ExecOne(QStringLiteral("update csm_tmpdetail set number=?,xfmny=?") + stillThere,
                                    QVariantList{(line.number - transfer.quantity).toSql(), (line.xfmny - amount).toSql()}
                                        + lineArgs,
                                    LineChangedMessage);
            !kept)
            return kept;
        // What the line list does not carry is copied from the row as stored.
        Result<Rows> terms = QueryOpen(QStringLiteral("select remaintime,stopflag,roundflag from csm_tmpdetail where id=?"),
                                       {transfer.lineId});
        if (!terms)
            return Forward(terms.error());
        if (!terms->next())
            return ConflictError(LineChangedMessage);
        // An invalid time is written as NULL.
        const auto time = [](const QDateTime &t) { return t.isValid() ? SqlDateTime(t) : QVariant(); };
        // The new line copies the source's price, discount rate, times, technician and terms. It
        // is written as a normal line with zkmny 0 and no tdid.
        const Result<int> written = QueryExec(
            QStringLiteral("insert into csm_tmpdetail(DPK,brandcode,number,price,zkrate,zkmny,xfmny,starttime,overtime,"
                           "overflag,servercode,tallymen,tallytime,remaintime,stopflag,roundflag,xfstatus) "
                           "values (?,?,?,?,?,0,?,?,?,?,?,?,?,?,?,?,?)"),
            {*toRow, line.brandcode, transfer.quantity.toSql(), line.price.toSql(), line.zkrate.toSql(), amount.toSql(),
             time(line.starttime), time(line.overtime), line.overflag ? 1 : 0, line.servercode, line.tallymen,
             time(line.tallytime), IntValue(terms->value(0)), FlagValue(terms->value(1)), FlagValue(terms->value(2)),
             int(LineNormal)});
        if (!written)
            return Forward(written.error());
        return {};
    });
}

// --- Merging and splitting -------------------------------------------------------------------

Result<MergeChoice> ReadMergeChoice(const QString &startingTag)
{
    // startingMain stays empty when the starting tag has no open bill.
    MergeChoice choice;
    const Result<QString> main = payingTagOf(startingTag.trimmed());
    if (!main)
        return Forward(main.error());
    choice.startingMain = *main;
    // Master rows are those whose tag pays for itself. Each one stands for a whole bill, and they
    // are split into the starting tag's bill and all the others.
    const QString masters = QStringLiteral("romhandcode=mromhandcode and mromhandcode");
    Result<QList<OpenBillRow>> starting = billRows(masters + QStringLiteral("=?"), {*main});
    if (!starting)
        return Forward(starting.error());
    Result<QList<OpenBillRow>> others = billRows(masters + QStringLiteral("<>?"), {*main});
    if (!others)
        return Forward(others.error());
    choice.starting = *starting;
    choice.others = *others;
    return choice;
}

Result<> MergeBills(const QStringList &billsChosen, const QString &mainTag)
{
    const QString main = mainTag.trimmed();
    const QStringList bills = uniqueTrimmed(billsChosen);
    // The main bill must be among those chosen. After duplicates and blanks are dropped, at least
    // two bills must remain.
    if (main.isEmpty() || !bills.contains(main))
        return Refusal(MergeMainMissingMessage);
    if (bills.size() < 2)
        return Refusal(MergeTooFewMessage);
    return InTransaction([&]() -> Result<> {
        // Every tag of every chosen bill is held, so no tag joins or leaves a bill while it is
        // being repointed.
        if (Result<> held = holdTags([&] { return tagsOfBills(bills); }); !held)
            return held;
        // The main bill must still be one; every other changes at least its own master row.
        const Result<bool> mainOpen = QueryExists(
            QStringLiteral("select 1 from csm_tmpmaster where coalesce(status,0)=0 and mromhandcode=?"), {main});
        if (!mainOpen)
            return Forward(mainOpen.error());
        if (!*mainOpen)
            return ConflictError(BillMovedMessage);
        // Repointing a bill moves all its open rows, the master row included, so the merged rows
        // form one paying group under `main`.
        for (const QString &bill : bills) {
            if (bill == main)
                continue;
            const Result<int> moved = QueryExec(
                QStringLiteral("update csm_tmpmaster set mromhandcode=? where coalesce(status,0)=0 and mromhandcode=?"),
                {main, bill});
            if (!moved)
                return Forward(moved.error());
            // No row changed means that bill was closed or already repointed after the hold.
            if (*moved < 1)
                return ConflictError(BillMovedMessage);
        }
        return {};
    });
}

Result<SplitChoice> ReadSplitChoice(const QString &startingTag)
{
    // An empty paying tag returns a choice with no tags, without reading any bill rows.
    SplitChoice choice;
    const Result<QString> main = payingTagOf(startingTag.trimmed());
    if (!main)
        return Forward(main.error());
    choice.payingTag = *main;
    // An empty payingTag returns the choice without reading tags.
    if (main->isEmpty())
        return choice;
    Result<QList<OpenBillRow>> tags = billRows(QStringLiteral("mromhandcode=?"), {*main});
    if (!tags)
        return Forward(tags.error());
    choice.tags = *tags;
    return choice;
}

Result<> SplitBill(const QString &payingTagIn, const QStringList &tagsChosen, const QString &mainTag)
{
    const QString payingTag = payingTagIn.trimmed();
    const QString main = mainTag.trimmed();
    const QStringList tags = uniqueTrimmed(tagsChosen);
    // The paying tag's own row stays with the old bill. The chosen tags form a new group paying
    // with `main`, which is one of them.
    if (tags.isEmpty())
        return Refusal(SplitNothingMessage);
    if (tags.contains(payingTag))
        return Refusal(SplitMasterStaysMessage);
    if (main.isEmpty() || !tags.contains(main))
        return Refusal(SplitMainMissingMessage);
    return InTransaction([&]() -> Result<> {
        // Only the old group is held. The chosen tags are all in it, and the tags left behind keep
        // paying with payingTag.
        if (Result<> held = holdTags([&] { return tagsPayingWith(payingTag); }); !held)
            return held;
        for (const QString &tag : tags) {
            // Each chosen tag must still be open in the old group, or the whole split is rolled
            // back.
            if (Result<> moved = ExecOne(QStringLiteral("update csm_tmpmaster set mromhandcode=? "
                                                        "where coalesce(status,0)=0 and romhandcode=? and mromhandcode=?"),
                                         {main, tag, payingTag}, BillMovedMessage);
                !moved)
                return moved;
        }
        return {};
    });
}

// --- Changing a hand tag or a room ---------------------------------------------------------

QString AskTagChangeMessage(const QString &from, const QString &to)
{
    // The confirmation text for a tag change, with both codes inside the brackets.
    return QStringLiteral("确认要更换手牌【") + from + QStringLiteral("】到【") + to + QStringLiteral("】吗？");
}

QString AskRoomChangeMessage(const QString &from, const QString &to)
{
    return QStringLiteral("确认要更换房间【") + from + QStringLiteral("】到【") + to + QStringLiteral("】吗？");
}

// The new tag must be trimmed and non-empty, known, not a room, and free.
Result<> CheckTagChangeTarget(const QString &toIn)
{
    const QString to = toIn.trimmed();
    if (to.isEmpty())
        return Refusal(TagTargetMissingMessage);
    const Result<PlaceSeen> target = placeSeen(to);
    if (!target)
        return Forward(target.error());
    if (!target->exists)
        return Refusal(TagTargetUnknownMessage);
    if (target->room)
        return Refusal(TagTargetNotTagMessage);
    if (target->status != StatusFree)
        return Refusal(TagTargetTakenMessage);
    return {};
}

// Moves a tag's open bill row to a free tag. If the old tag paid for the group, the group pays
// with the new tag from then on.
Result<> ChangeHandTag(const QString &fromIn, const QString &toIn)
{
    const QString from = fromIn.trimmed();
    const QString to = toIn.trimmed();
    if (Result<> allowed = CheckTagChangeTarget(to); !allowed)
        return allowed;
    return InTransaction([&]() -> Result<> {
        // A tag without an open bill has nothing to move, and the change is refused before any
        // place is held.
        const Result<QString> payer = payingTagOf(from);
        if (!payer)
            return Forward(payer.error());
        if (payer->isEmpty())
            return Refusal(TagNoBillMessage);
        const auto involved = [&]() -> Result<QStringList> {
            const Result<QString> payerNow = payingTagOf(from);
            if (!payerNow)
                return Forward(payerNow.error());
            if (*payerNow != *payer)
                return ConflictError(BillMovedMessage);
            return tagsPayingWith(*payer);
        };
        // The old tag is freed and the new one taken in the same ordered pass as the group's other
        // tags, each with its own message. If the paying tag changed between the looks, `involved`
        // itself fails.
        if (Result<> held = holdTags(involved, {{from, {PlaceStep::Free, BillMovedMessage}},
                                                {to, {PlaceStep::Take, TagTargetTakenMessage}}});
            !held)
            return held;
        // Only the open row is renamed; closed rows of the old tag keep their code.
        if (Result<> moved = ExecOne(QStringLiteral("update csm_tmpmaster set romhandcode=? "
                                                    "where coalesce(status,0)=0 and romhandcode=?"),
                                     {to, from}, BillMovedMessage);
            !moved)
            return moved;
        // When the old tag was the paying tag, every row of its group is repointed. At least its
        // own renamed row must match.
        if (*payer == from) {
            // The bill pays with the new tag: the old one is free for a guest of his own.
            const Result<int> repointed = QueryExec(
                QStringLiteral("update csm_tmpmaster set mromhandcode=? where coalesce(status,0)=0 and mromhandcode=?"),
                {to, from});
            if (!repointed)
                return Forward(repointed.error());
            if (*repointed < 1)
                return ConflictError(BillMovedMessage);
        }
        // The technician service noted on the old tag follows it to the new tag.
        return MoveTechnicianService(from, to);
    });
}

// The new room must be trimmed and non-empty, known, a room zone place, and free. It must also
// have goods under its own code whose type has roomflag set and whose scheme exists in
// csm_feeproject.
Result<> CheckRoomChangeTarget(const QString &toIn)
{
    const QString to = toIn.trimmed();
    if (to.isEmpty())
        return Refusal(RoomTargetMissingMessage);
    const Result<PlaceSeen> target = placeSeen(to);
    if (!target)
        return Forward(target.error());
    if (!target->exists)
        return Refusal(RoomTargetUnknownMessage);
    if (!target->room)
        return Refusal(RoomTargetNotRoomMessage);
    if (target->status != StatusFree)
        return Refusal(RoomTargetTakenMessage);
    // The running charge is valued by the room it names: the new room needs a room's goods
    // with a time-charge scheme.
    const Result<bool> priced = QueryExists(
        QStringLiteral("select 1 from csm_brandinfo a join csm_brandtype t on a.brandtypecode=t.brandtypecode "
                       "join csm_feeproject f on a.prjcode=f.prjcode where a.brandcode=? and coalesce(t.roomflag,0)=1"),
        {to});
    // The new room must have goods under its own code, of a room type, that join a scheme in
    // csm_feeproject.
    if (!priced)
        return Forward(priced.error());
    if (!*priced)
        return Refusal(RoomTargetNoSchemeMessage);
    return {};
}

// Moves the running time charge of one room to a free room by renaming the goods code on the
// running line.
Result<> ChangeRoom(const QString &fromIn, const QString &toIn)
{
    const QString from = fromIn.trimmed();
    const QString to = toIn.trimmed();
    if (Result<> allowed = CheckRoomChangeTarget(to); !allowed)
        return allowed;
    // Only a room's charge moves to a room: a tag is never freed as one.
    const Result<PlaceSeen> source = placeSeen(from);
    if (!source)
        return Forward(source.error());
    // A source that does not exist or is not a room zone is refused before the transaction starts.
    if (!source->exists || !source->room)
        return Refusal(RoomNotRunningMessage);
    return InTransaction([&]() -> Result<> {
        // Rooms first, in code order, then the tags of the bill the charge runs on.
        PlaceSteps rooms{{from, {PlaceStep::Free, RoomNotRunningMessage}}, {to, {PlaceStep::Take, RoomTargetTakenMessage}}};
        // The rooms are held before the bill's tags, since the running line can only be found by
        // the room's code.
        if (Result<> held = takeInOrder(rooms); !held)
            return held;
        // The first open running line naming the room, by id, is the one that moves, together with
        // the paying tag of its bill.
        Result<Rows> running = QueryOpen(
            QStringLiteral("select a.id,b.mromhandcode from csm_tmpdetail a join csm_tmpmaster b on a.DPK=b.MPK "
                           "where coalesce(b.status,0)=0 and coalesce(a.overflag,0)=0 and a.brandcode=? order by a.id"),
            {from});
        if (!running)
            return Forward(running.error());
        if (!running->next())
            return ConflictError(RoomNotRunningMessage);
        // Its id and paying tag come from the first row; any further running line on the same room
        // is not moved.
        const int lineId = IntValue(running->value(0));
        const QString payer = TextValue(running->value(1)).trimmed();
        // The paying group is held before its line is written. An empty paying tag yields no tags
        // to hold.
        if (Result<> held = holdTags([&] { return tagsPayingWith(payer); }); !held)
            return held;
        // The rename repeats every condition, so a line that stopped, moved or whose bill closed
        // since the read is refused with RoomNotRunningMessage.
        return ExecOne(QStringLiteral("update csm_tmpdetail set brandcode=? where id=? and brandcode=? "
                                      "and coalesce(overflag,0)=0 "
                                      "and DPK in (select MPK from csm_tmpmaster where coalesce(status,0)=0)"),
                       {to, lineId, from}, RoomNotRunningMessage);
    });
}
