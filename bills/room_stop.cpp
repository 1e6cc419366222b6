#include "bills/room_stop.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/turnmny.h"
#include "places/place_moves.h"
#include "bills/checkout_claim.h"

Result<std::optional<RunningRoomLine>> FindRunningRoomLine(const QString &roomCode)
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select ID,brandcode,starttime from csm_tmpdetail "
                                                 "where coalesce(overflag,0)=0 and brandcode=? order by ID limit 1"),
                                  {roomCode});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next())
        return std::optional<RunningRoomLine>();
    return std::optional<RunningRoomLine>(
        RunningRoomLine{IntValue(rows->value(0)), TextValue(rows->value(1)), DateTimeValue(rows->value(2))});
}

QString TimeChargeOutOfRangeMessage()
{
    return QStringLiteral("计时消费金额超出范围（不能超过%1），不能停止计费！").arg(MoneyLimitText());
}

Result<bool> FixRunningCharge(const RunningRoomLine &line, const QDateTime &now)
{
    // Without the server's clock the charge cannot be fixed.
    if (!now.isValid() || now.date().year() < 1900)
        return DatabaseFailure(QStringLiteral("the server's clock cannot be read"));
    bool timed = false;
    std::optional<TimeChargeScheme> scheme;
    {
        Result<Rows> rows = QueryOpen(QStringLiteral("select b.roomflag,b.clflag,%1 from csm_brandinfo a "
                                                     "left join csm_brandtype b on a.brandtypecode=b.brandtypecode "
                                                     "left join csm_feeproject f on a.prjcode=f.prjcode where a.brandcode=?")
                                          .arg(TimeChargeSchemeColumns(QStringLiteral("f"))),
                                      {line.brandcode});
        if (!rows)
            return Forward(rows.error());
        if (rows->next()) {
            timed = FlagValue(rows->value(0)) == 1 || FlagValue(rows->value(1)) == 1;
            scheme = TimeChargeSchemeAt(rows->query(), 2);
        }
    }
    if (!timed)
        return true;
    const Money amount = TURNMNY(line.starttime, now, scheme, QLatin1Char('J'));
    const Money units = TURNMNY(line.starttime, now, scheme, QLatin1Char('S'));
    if (!amount.withinLimit() || !units.withinLimit())
        return Refusal(TimeChargeOutOfRangeMessage());
    const Result<int> stopped =
        QueryExec(QStringLiteral("update csm_tmpdetail set overflag=1,overtime=?,xfmny=?,number=?,price=? "
                                 "where ID=? and coalesce(overflag,0)=0"),
                  {SqlDateTime(now), amount.toSql(), units.toSql(),
                   (scheme ? scheme->prjprice : Money()).toSql(), line.id});
    if (!stopped)
        return Forward(stopped.error());
    return *stopped == 1;
}

Result<> StopRoomCharge(const QString &roomCode, const RunningRoomLine &line, const QDateTime &now)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    // Only an occupied room is freed: one another desk has put into checkout stays there. The
    // room comes first, as in every write sequence that takes rooms and tags.
    if (Result<> freed = FreePlace(roomCode, RoomAlreadyStoppedMessage, BillAtCashDeskMessage); !freed)
        return freed;
    // The bill the charge runs on must not be at a cash desk, which prices the room as running.
    if (Result<> held = HoldBillOfLine(line.id, RoomAlreadyStoppedMessage); !held)
        return held;
    const Result<bool> fixed = FixRunningCharge(line, now);
    if (!fixed)
        return Forward(fixed.error());
    // Another desk stopped it between our look and our write.
    if (!*fixed)
        return ConflictError(RoomAlreadyStoppedMessage);
    return transaction.commit();
}
