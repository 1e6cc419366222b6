#pragma once
// Bookings of a tag or room as the board meets them: the earliest pending one, the questions
// asked about it, using it up when the guest arrives, cancelling it, and ending those whose
// arrival time has passed.
#include "core/result.h"

#include <QDateTime>
#include <QString>
#include <optional>

struct PendingBooking {
    int id = 0;
    QString name;
    QDateTime booktime;
    QDateTime cometime;
};
// The earliest pending booking of a place.
Result<std::optional<PendingBooking>> EarliestPendingBooking(const QString &code);
// The question asked before opening a booked place ("确认要开单吗？" / "确认要开出房间吗？").
QString OpenBookedPlaceQuestion(const QString &code, bool room, const PendingBooking &booking);
// The question asked before cancelling a booking.
QString CancelBookingQuestion(const QString &code, bool room, const PendingBooking &booking);
// The guest of the booking has arrived: the booking is used up. Runs inside the caller's
// write sequence (the opening of the place), so that the place is opened and the booking
// taken together or not at all. A booking another desk cancelled or used meanwhile is a
// Conflict, and the caller's sequence must not commit.
Result<> TakeBooking(const PendingBooking &booking);
// The text a desk is shown when the booking it looked at is gone.
inline const QString BookingGoneMessage = QStringLiteral("此预订已被其他操作员处理！");
// Cancels the booking and frees the place if it is still booked, in one transaction. A
// Conflict when another desk cancelled or used the booking meanwhile.
Result<> CancelBooking(const QString &code, const PendingBooking &booking);

// A booking as the desk enters it: the guest, what is booked (its nature, '001' tag or '002'
// room, and its code), the expected arrival and a remark.
struct BookingEntry {
    QString name;
    QString phone;
    QString itemcode;
    QString handcode;
    QDateTime cometime;
    QString bmemo;
};
// The nature of a place ('001' tag, '002' room): its item's type; empty for an unknown place.
Result<QString> PlaceNature(const QString &code);
// The picker of the free places of a nature: its statement (one bound value, the nature's
// code), caption and the column that holds the code.
extern const QString FreePlacePickerSql;
extern const QString FreePlacePickerCaption;
extern const QString FreePlaceCodeField;
// The smallest code of a nature whatever its state, proposed when a nature is chosen in the
// booking list (saving refuses it when it is not free); empty when the nature has no place.
Result<QString> FirstPlaceOfNature(const QString &nature);
// The message for a place that is not free to book: booked already or in use.
QString PlaceNotFreeMessage(const QString &code);
// An arrival that is not after `now` would be ended by the board's expiry at once.
inline const QString ArrivalNotFutureMessage = QStringLiteral("预抵时间必须晚于当前时间！");
// The checks of an entry before anything is written: name, phone and code given (trimmed),
// the arrival after `now`. A Refusal with the user's message.
Result<> CheckBookingEntry(const BookingEntry &entry, const QDateTime &now);
// Books the place for the guest in one transaction: the place goes from free to booked
// (a Refusal with PlaceNotFreeMessage when it is not free, also when another desk took it
// first) and the pending booking row is stored, taken at `now` by `bookmen`. Returns its ID.
Result<int> AddBooking(const BookingEntry &entry, const QDateTime &now, const QString &bookmen);
// Changes a pending booking, by its ID, in one transaction. Moved to another code, the new
// place goes from free to booked first (refused as above) and the old one is freed unless
// another booking of it is still pending. A booking no longer pending, or moved by another
// desk since it was read as `seenHandcode`, is a Conflict with BookingGoneMessage.
Result<> ChangeBooking(int id, const QString &seenHandcode, const BookingEntry &entry, const QDateTime &now);
// Deletes a booking by its ID in the status the desk read it in (`seenPending`). A pending one
// frees its place unless another booking of it is still pending; a cancelled one leaves the
// place alone. A booking another desk used, cancelled or deleted meanwhile is a Conflict with
// BookingGoneMessage.
Result<> DeleteBooking(int id, bool seenPending);

// Ends every pending booking whose arrival time has passed and frees the places still held
// by one (state 3), in one transaction.
Result<> ExpireBookings(const QDateTime &now);
