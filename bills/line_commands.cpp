#include "bills/line_commands.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "places/place_states.h"
#include "places/place_moves.h"
#include "bills/checkout_claim.h"
#include "bills/room_stop.h"
#include "schema/tables.h"
#include "stock/stock_moves.h"

#include <algorithm>

Result<> GiftAllowed(const BillLine &line)
{
    if (line.xfstatus == LineGifted)
        return Refusal(AlreadyGiftedMessage);
    if (line.xfstatus == LineReturned || line.returned > Money())
        return Refusal(AlreadyReturnedMessage);
    if (line.chargeRunning())
        return Refusal(GiftRunningChargeMessage);
    return {};
}

Result<> ReturnAllowed(const BillLine &line)
{
    if (line.xfstatus == LineReturned)
        return Refusal(AlreadyReturnedMessage);
    if (line.xfstatus == LineGifted)
        return Refusal(AlreadyGiftedMessage);
    if (line.chargeRunning())
        return Refusal(ReturnRunningChargeMessage);
    // Everything of it has gone back already.
    if (ReturnableQuantity(line) <= Money())
        return Refusal(AlreadyReturnedMessage);
    return {};
}

Money ReturnableQuantity(const BillLine &line) { return line.number - line.returned; }

namespace {

// A written line of an open bill, held by this transaction, with what has been returned of
// it; a Conflict (LineChangedMessage) when it is gone, its bill closed, or it is itself a
// return, and (BillAtCashDeskMessage) while its bill is at a cash desk.
struct HeldLine {
    BillLine line;
    Money returnedAmount;  // positive
};

Result<HeldLine> holdLine(int lineId)
{
    // Nothing changes a bill a cash desk is pricing; the place held here keeps it from going
    // to one until this change commits.
    if (Result<> bill = HoldBillOfLine(lineId, LineChangedMessage); !bill)
        return Forward(bill.error());
    if (Result<> held = ExecOne(QStringLiteral("update csm_tmpdetail set xfstatus=xfstatus where id=? and coalesce(tdid,0)=0 "
                                               "and DPK in (select MPK from csm_tmpmaster where coalesce(status,0)=0)"),
                                {lineId}, LineChangedMessage);
        !held)
        return Forward(held.error());
    Result<QList<BillLine>> lines = ReadBillLines(LinesOf::Line, lineId);
    if (!lines)
        return Forward(lines.error());
    const auto line = std::find_if(lines->cbegin(), lines->cend(), [lineId](const BillLine &l) { return l.id == lineId; });
    if (line == lines->cend())
        return ConflictError(LineChangedMessage);
    return HeldLine{*line, line->returnedAmount};
}

} // namespace

Result<> GiftLine(int lineId)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    const Result<HeldLine> held = holdLine(lineId);
    if (!held)
        return Forward(held.error());
    if (Result<> allowed = GiftAllowed(held->line); !allowed)
        return allowed;
    // The gifted amount is kept as the line's discount.
    if (Result<> gifted = ExecOne(
            QStringLiteral("update csm_tmpdetail set zkmny=xfmny,xfmny=0,xfstatus=? where id=? and coalesce(xfstatus,0)=0"),
            {int(LineGifted), lineId}, LineChangedMessage);
        !gifted)
        return gifted;
    return transaction.commit();
}

Result<> ReturnLine(const LineReturn &request, const QString &warehouse, const QString &operatorName)
{
    if (request.quantity <= Money())
        return Refusal(ReturnQuantityMissingMessage);
    if (Result<> fits = CheckColumnWidth(QStringLiteral("csm_tmpdetail"), QStringLiteral("tdreason"),
                                         request.reason.trimmed(), QStringLiteral("退单原因"));
        !fits)
        return fits;
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    const Result<HeldLine> held = holdLine(request.lineId);
    if (!held)
        return Forward(held.error());
    const BillLine &line = held->line;
    if (Result<> allowed = ReturnAllowed(line); !allowed)
        return allowed;
    const Money left = ReturnableQuantity(line);
    if (request.quantity > left)
        return Refusal(ReturnQuantityTooLargeMessage);
    // What is left of the amount goes back whole with the last units; a part at the price,
    // never more than what is left (a product beyond the money range is more).
    const Money amountLeft = line.xfmny - held->returnedAmount;
    Money amount = request.quantity == left ? amountLeft : line.price.checkedTimes(request.quantity).value_or(amountLeft);
    if (amount > amountLeft)
        amount = amountLeft;

    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    const Result<int> written = QueryExec(
        QStringLiteral("insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,zkrate,starttime,overtime,servercode,"
                       "tallymen,tallytime,remaintime,stopflag,roundflag,overflag,xfstatus,tdid,tdreason) "
                       "values (?,?,?,?,?,1,?,?,?,?,?,0,0,0,1,?,?,?)"),
        {line.dpk, line.brandcode, (-request.quantity).toSql(), line.price.toSql(), (-amount).toSql(),
         SqlDateTime(*now), SqlDateTime(*now), line.servercode, operatorName, SqlDateTime(*now), int(LineReturned),
         request.lineId, request.reason.trimmed()});
    if (!written)
        return Forward(written.error());

    if (Result<> restocked = GiveBackStock(warehouse, {{line.brandcode, line.brandname, request.quantity, line.kcflag}});
        !restocked)
        return restocked;
    return transaction.commit();
}

Result<> StopLineCharge(int lineId, const QDateTime &now)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    if (Result<> room = HoldRoomOfLine(lineId); !room)
        return room;
    const Result<HeldLine> held = holdLine(lineId);
    if (!held)
        return Forward(held.error());
    const BillLine &line = held->line;
    if (!line.chargeRunning())
        return ConflictError(ChargeAlreadyStoppedMessage);
    const Result<bool> fixed = FixRunningCharge(RunningRoomLine{lineId, line.brandcode, line.starttime}, now);
    if (!fixed)
        return Forward(fixed.error());
    if (!*fixed)
        return ConflictError(ChargeAlreadyStoppedMessage);
    if (line.roomflag) {
        // The room is free for the next guest.
        if (Result<> freed = FreePlaceIfOccupied(line.brandcode); !freed)
            return freed;
    }
    return transaction.commit();
}
