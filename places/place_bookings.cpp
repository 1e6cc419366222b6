#include "places/place_bookings.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "places/place_moves.h"

namespace {
QString placeWord(bool room) { return room ? QStringLiteral("此房间“") : QStringLiteral("此手牌“"); }

QString bookingSentence(const QString &code, bool room, const PendingBooking &booking)
{
    return placeWord(room) + code + QStringLiteral("”已被“") + booking.name + QStringLiteral("”预订") + QLatin1Char('\n')
        + QStringLiteral("预计在") + DateTimeText(booking.cometime) + QStringLiteral("到达。") + QLatin1Char('\n');
}
} // namespace

Result<std::optional<PendingBooking>> EarliestPendingBooking(const QString &code)
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select ID,name,booktime,cometime from csm_bookinfo "
                                                 "where coalesce(status,0)=0 and handcode=? order by booktime, ID limit 1"),
                                  {code});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next())
        return std::optional<PendingBooking>();
    return std::optional<PendingBooking>(PendingBooking{IntValue(rows->value(0)), TextValue(rows->value(1)),
                                                        DateTimeValue(rows->value(2)), DateTimeValue(rows->value(3))});
}

QString OpenBookedPlaceQuestion(const QString &code, bool room, const PendingBooking &booking)
{
    return bookingSentence(code, room, booking)
        + (room ? QStringLiteral("确认要开出房间吗？") : QStringLiteral("确认要开单吗？"));
}

QString CancelBookingQuestion(const QString &code, bool room, const PendingBooking &booking)
{
    return bookingSentence(code, room, booking)
        + (room ? QStringLiteral("确认要取消预订吗？") : QStringLiteral("确认要取消吗预订？"));
}

Result<> TakeBooking(const PendingBooking &booking)
{
    // Alone it would use the booking up whether or not the opening is kept.
    if (!HasDMMain() || !DMMain().inTransaction())
        return DatabaseFailure(QStringLiteral("a booking is taken only inside the opening's write sequence"));
    const Result<int> taken =
        QueryExec(QStringLiteral("delete from csm_bookinfo where ID=? and coalesce(status,0)=0"), {booking.id});
    if (!taken)
        return Forward(taken.error());
    if (*taken != 1)
        return ConflictError(BookingGoneMessage);
    return {};
}

Result<> CancelBooking(const QString &code, const PendingBooking &booking)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    const Result<int> cancelled =
        QueryExec(QStringLiteral("update csm_bookinfo set status=1 where ID=? and coalesce(status,0)=0"), {booking.id});
    if (!cancelled)
        return Forward(cancelled.error());
    if (*cancelled != 1)
        return ConflictError(BookingGoneMessage);
    // Only a place still held by the booking is freed: one opened meanwhile keeps its bill.
    if (Result<> freed = CancelPlaceBooking(code); !freed)
        return freed;
    return transaction.commit();
}

Result<> ExpireBookings(const QDateTime &now)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    // A place stays booked while another of its bookings is still to come.
    if (Result<> freed = ExpireBookedPlaces(now); !freed)
        return freed;
    const QVariant t = SqlDateTime(now);
    const Result<int> ended =
        QueryExec(QStringLiteral("update csm_bookinfo set status=1 where coalesce(status,0)=0 and cometime<?"), {t});
    if (!ended)
        return Forward(ended.error());
    return transaction.commit();
}
