#pragma once
// The front-desk board: every hand tag and room with its state, the totals, the open bill of
// a selected place with its lines valued at this moment, bookings and stopping a room.
#include "core/money.h"
#include "core/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// States of a tag or room (csm_romhandinfo.status), also the icon index on the board.
enum PlaceStatus { StatusFree = 0, StatusOccupied = 1, StatusCheckout = 2, StatusBooked = 3, StatusDisabled = 4 };
inline constexpr int AllStates = 5;
// Caption of a state in the state panel ("可供", "占用", …); empty for other values.
QString PlaceStatusCaption(int status);

// A zone is a room zone when its nature is "002"; everything else holds hand tags.
inline constexpr const char *RoomZoneType = "002";
inline constexpr const char *TagZoneType = "001";
bool IsRoomZoneType(const QString &typecode);

struct BoardZone {
    QString itemcode, itemname, typecode;
};
// Every zone, ordered by code.
Result<QList<BoardZone>> ReadBoardZones();

struct BoardPlace {
    QString code;     // trimmed romhandcode
    int status = 0;
    QString itemcode; // zone of the place (may name no zone)
    QString typecode; // nature of its zone (empty when the zone does not exist)
    bool zoneExists = false; // its zone is a row of csm_iteminfo
};
// The board's statements (bound values: the state for a filter, the code or paying tag).
QString BoardPlacesSql(bool filtered);
QString BoardHeadSql(bool room);
QString BoardLinesSql(bool byPayingTag);

// Every tag and room, ordered by code, in one statement; filter 0..4 keeps one state,
// AllStates keeps all.
Result<QList<BoardPlace>> ReadBoardPlaces(int filter = AllStates);

struct BoardTotals {
    std::array<int, 5> tags{};   // hand tags per state
    std::array<int, 5> rooms{};  // rooms per state
    int tagTotal = 0;            // hand tags in states 0 to 4
    int roomTotal = 0;
};
BoardTotals CountBoardTotals(const QList<BoardPlace> &places);

// One line of an open bill as the board shows it.
struct BoardLine {
    QString brandcode, brandname;
    Money zkrate = Money::fromInt(1);
    Money number, price, xfmny;
    QString servername;
    int remaintime = 0;
    QDateTime starttime;
    QString tallymen;
    QDateTime overtime;
    int overflag = 0;
    QString servercode;
    int roomflag = 0, serverflag = 0;
};

// The open bill behind a selected tag or room.
struct PlaceBill {
    bool found = false;        // an open bill (tag) or a running room line (room) exists
    QDateTime started;         // opening time of the tag, or start of the room's charge
    int persons = 0;           // open tags paying with the same paying tag
    QString payingTag;         // rooms: the paying tag of the running room line
    QList<BoardLine> lines;    // a tag: its own lines; a room: every line of its paying group
    Money receivable;          // sum of the lines' amounts
};
// Reads the bill of a hand tag or a room; running time-charged lines are valued from their
// start to `now` (the server clock).
Result<PlaceBill> ReadPlaceBill(const QString &code, bool room, const QDateTime &now);

// True when the tag or room is being checked out at some desk.
Result<bool> PlaceInCheckout(const QString &code);
// The paying tag of the bill that holds the room's running charge; empty when none.
Result<QString> PayingTagOfRoom(const QString &roomCode);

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
// TakeBooking in a write sequence of its own, for an opening that has already committed.
Result<> DeleteBooking(const PendingBooking &booking);
// The text a desk is shown when the booking it looked at is gone.
inline const QString BookingGoneMessage = QStringLiteral("此预订已被其他操作员处理！");
// Cancels the booking and frees the place if it is still booked, in one transaction. A
// Conflict when another desk cancelled or used the booking meanwhile.
Result<> CancelBooking(const QString &code, const PendingBooking &booking);

// The running time charge of a room.
struct RunningRoomLine {
    int id = 0;
    QString brandcode;
    QDateTime starttime;
};
Result<std::optional<RunningRoomLine>> FindRunningRoomLine(const QString &roomCode);
// The text a desk is shown when another desk stopped the room first.
inline const QString RoomAlreadyStoppedMessage = QStringLiteral("此房间已被其他操作员停止计费！");
// Frees the room and, when its goods is charged by time, fixes the line's quantity, amount
// and price at `now`, in one transaction; the room must still be occupied and the line still
// running when written, otherwise a Conflict (RoomAlreadyStoppedMessage). Without a valid
// server clock: a DatabaseFailure, nothing written.
Result<> StopRoomCharge(const QString &roomCode, const RunningRoomLine &line, const QDateTime &now);

// Ends every pending booking whose arrival time has passed and frees the places still held
// by one (state 3), in one transaction.
Result<> ExpireBookings(const QDateTime &now);
