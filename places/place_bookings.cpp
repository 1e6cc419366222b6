/*
 * Reads and writes the bookings in csm_bookinfo and pairs each booking write with the matching
 * move of the place's state from place_moves, so the booking row and the place change within one
 * transaction. A row is pending while its status is null or 0; cancelling or expiring sets status
 * 1, while taking or deleting removes the row. Writes on a single booking repeat the status they
 * expect in their WHERE clause and turn a row count other than one into a Conflict with
 * BookingGoneMessage. TakeBooking runs inside the caller's open transaction; the other writes open
 * their own through TransactionGuard or InTransaction.
 */
#include "places/place_bookings.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "places/place_moves.h"
#include "core/write_sequence.h"

namespace {
QString placeWord(bool room) { return room ? QStringLiteral("此房间“") : QStringLiteral("此手牌“"); }

// Builds the two lines both questions share (place, guest, expected arrival), each ending in a
// newline so the caller's question starts on a line of its own.
QString bookingSentence(const QString &code, bool room, const PendingBooking &booking)
{
    return placeWord(room) + code + QStringLiteral("”已被“") + booking.name + QStringLiteral("”预订") + QLatin1Char('\n')
        + QStringLiteral("预计在") + DateTimeText(booking.cometime) + QStringLiteral("到达。") + QLatin1Char('\n');
}
} // namespace

Result<std::optional<PendingBooking>> EarliestPendingBooking(const QString &code)
{
    // coalesce counts a null status as pending; ordering by booktime and then ID picks the
    // earliest booked, with ID settling bookings made at the same moment.
    Result<Rows> rows = QueryOpen(QStringLiteral("select ID,name,booktime,cometime from csm_bookinfo "
                                                 "where coalesce(status,0)=0 and handcode=? order by booktime, ID limit 1"),
                                  {code});
    if (!rows)
        return Forward(rows.error());
    // No pending booking is an empty optional, not an error, so TakePlace can still open a booked
    // place that has none.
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
    // The delete repeats the pending check, so a booking another desk cancelled (status 1) or
    // already took (row gone) deletes 0 rows and becomes the Conflict below.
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
    // Commits only after both the booking's status and the place's state have been written.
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
    // The row count is not checked: a call with nothing to expire changes 0 rows and still
    // commits.
    const Result<int> ended =
        QueryExec(QStringLiteral("update csm_bookinfo set status=1 where coalesce(status,0)=0 and cometime<?"), {t});
    if (!ended)
        return Forward(ended.error());
    return transaction.commit();
}

QString PlaceNotFreeMessage(const QString &code)
{
    return QStringLiteral("项目【") + code.trimmed() + QStringLiteral("】状态为已占用，请重设！");
}

Result<> CheckBookingEntry(const BookingEntry &entry, const QDateTime &now)
{
    // Checks run in this order and only the first failure's message is returned.
    if (entry.name.trimmed().isEmpty())
        return Refusal(QStringLiteral("客人姓名不能为空！"));
    if (entry.phone.trimmed().isEmpty())
        return Refusal(QStringLiteral("联系电话不能为空！"));
    if (entry.handcode.trimmed().isEmpty())
        return Refusal(QStringLiteral("预订项目编码不能为空！"));
    // The expiry ends a booking whose arrival has passed: one not in the future would free
    // the place again within seconds of being booked.
    if (!entry.cometime.isValid() || entry.cometime <= now)
        return Refusal(ArrivalNotFutureMessage);
    return {};
}

namespace {
// The place goes from free to booked; not free (booked already, in use, or taken by another
// desk a moment ago) it is refused with the user's message.
Result<> bookFreePlace(const QString &code)
{
    // The same text serves as the move's conflict message and as the mark that tells its own
    // Conflict apart from other failures.
    const QString refused = PlaceNotFreeMessage(code);
    if (Result<> booked = BookPlace(code, refused); !booked) {
        // A lost move becomes a Refusal carrying the user's message; any other failure, such as a
        // failed statement, is passed on unchanged.
        if (PlaceMoveLost(booked.error(), refused))
            return Refusal(refused);
        return booked;
    }
    return {};
}
} // namespace

Result<int> AddBooking(const BookingEntry &entry, const QDateTime &now, const QString &bookmen)
{
    if (Result<> checked = CheckBookingEntry(entry, now); !checked)
        return Forward(checked.error());
    // The trimmed code is both booked and stored, so the row matches csm_romhandinfo.romhandcode
    // as CancelPlaceBooking and ExpireBookedPlaces look it up.
    const QString code = entry.handcode.trimmed();
    return InTransaction([&]() -> Result<int> {
        // The place is moved from free to booked before the row is inserted, in the same
        // InTransaction.
        if (Result<> booked = bookFreePlace(code); !booked)
            return Forward(booked.error());
        const Result<int> stored = QueryExec(
            QStringLiteral("insert into csm_bookinfo (name,phone,itemcode,handcode,booktime,cometime,status,bookmen,bmemo) "
                           "values (?,?,?,?,?,?,0,?,?)"),
            {entry.name.trimmed(), entry.phone.trimmed(), entry.itemcode, code, SqlDateTime(now),
             SqlDateTime(entry.cometime), bookmen, entry.bmemo});
        if (!stored)
            return Forward(stored.error());
        // The row just stored: the newest pending booking of the place, which this sequence holds.
        const Result<QVariant> id = QueryValue(
            QStringLiteral("select max(ID) from csm_bookinfo where handcode=? and coalesce(status,0)=0"), {code});
        if (!id)
            return Forward(id.error());
        return IntValue(*id);
    });
}

Result<> ChangeBooking(int id, const QString &seenHandcode, const BookingEntry &entry, const QDateTime &now)
{
    if (Result<> checked = CheckBookingEntry(entry, now); !checked)
        return checked;
    const QString code = entry.handcode.trimmed();
    return InTransaction([&]() -> Result<> {
        // seenHandcode is the code as the desk read it from the row, and it also guards the update
        // below.
        const bool moved = code != seenHandcode;
        if (moved) {
            // Both places in the order every sequence takes them, so two desks moving bookings
            // between the same two places wait for each other instead of locking each other out.
            if (Result<> held = HoldPlaces({QStringLiteral("romhandcode in (?,?)"), {code, seenHandcode}}); !held)
                return held;
            if (Result<> booked = bookFreePlace(code); !booked)
                return booked;
        }
        // handcode=seenHandcode catches a booking another desk moved meanwhile, and the status
        // test catches one cancelled or taken; either way 0 rows change and ExecOne gives
        // BookingGoneMessage.
        if (Result<> changed = ExecOne(
                QStringLiteral("update csm_bookinfo set name=?,phone=?,itemcode=?,handcode=?,cometime=?,bmemo=? "
                               "where ID=? and handcode=? and coalesce(status,0)=0"),
                {entry.name.trimmed(), entry.phone.trimmed(), entry.itemcode, code, SqlDateTime(entry.cometime),
                 entry.bmemo, id, seenHandcode},
                BookingGoneMessage);
            !changed)
            return changed;
        // The old place is released only after the row has moved away: before that,
        // CancelPlaceBooking's not-exists test would still find this booking pending there and
        // leave the place booked.
        if (moved)
            return CancelPlaceBooking(seenHandcode);
        return {};
    });
}

Result<> DeleteBooking(int id, bool seenPending)
{
    return InTransaction([&]() -> Result<> {
        // The code is read before the delete because the row is gone afterwards. The bound status
        // is 0 for a pending booking and 1 for a cancelled one, so seenPending=false only matches
        // a row already ended.
        const Result<QVariant> code = QueryValue(
            QStringLiteral("select handcode from csm_bookinfo where ID=? and coalesce(status,0)=?"), {id, seenPending ? 0 : 1});
        if (!code)
            return Forward(code.error());
        if (Result<> deleted = ExecOne(QStringLiteral("delete from csm_bookinfo where ID=? and coalesce(status,0)=?"),
                                       {id, seenPending ? 0 : 1}, BookingGoneMessage);
            !deleted)
            return deleted;
        // Runs after the delete so that CancelPlaceBooking no longer sees this booking as pending
        // on the place.
        if (seenPending)
            return CancelPlaceBooking(TextValue(*code));
        return {};
    });
}

Result<QString> PlaceNature(const QString &code)
{
    // The left join gives a null type for a place whose item is missing or has no typecode.
    const Result<QVariant> nature =
        QueryValue(QStringLiteral("select b.typecode from csm_romhandinfo a left join csm_iteminfo b on a.itemcode=b.itemcode "
                                  "where a.romhandcode=?"),
                   {code});
    if (!nature)
        return Forward(nature.error());
    return TextValue(*nature);
}

// The column aliases are the picker's headers; FreePlaceCodeField must equal the alias of the code
// column. status=0 limits the list to free places.
const QString FreePlacePickerSql = QStringLiteral(
    "select a.romhandcode as 手牌编码,a.romhandname as 手牌名称 from csm_romhandinfo a "
    "left join csm_iteminfo b on a.itemcode=b.itemcode where a.status=0 and b.typecode=? order by a.romhandcode");
const QString FreePlacePickerCaption = QStringLiteral("手牌参照");
const QString FreePlaceCodeField = QStringLiteral("手牌编码");

Result<QString> FirstPlaceOfNature(const QString &nature)
{
    // No status filter: min is taken over every place of the nature, free or not.
    const Result<QVariant> code =
        QueryValue(QStringLiteral("select min(a.romhandcode) from csm_romhandinfo a left join csm_iteminfo b "
                                  "on a.itemcode=b.itemcode where b.typecode=?"),
                   {nature});
    if (!code)
        return Forward(code.error());
    return TextValue(*code);
}
