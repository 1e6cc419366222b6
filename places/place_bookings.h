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

// Ends every pending booking whose arrival time has passed and frees the places still held
// by one (state 3), in one transaction.
Result<> ExpireBookings(const QDateTime &now);
