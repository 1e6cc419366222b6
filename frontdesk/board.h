#pragma once
// The front-desk board: every hand tag and room with its state, the totals, the open bill of
// a selected place with its lines valued at this moment.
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

// A line's goods name as every list shows it: a return (xfstatus 1) marked "(退)", a gift (2)
// "(赠)".
QString MarkedLineName(const QString &name, int xfstatus);

// One line of an open bill as the board shows it.
struct BoardLine {
    QString brandcode, brandname;
    Money zkrate = Money::fromInt(1);
    Money number, price, xfmny;
    QString servername;
    int remaintime = 0;
    QDateTime starttime;
    QString tallymen;
    int overflag = 0;
    QString servercode;
    int roomflag = 0, serverflag = 0;
    bool timed = false;        // charged by time (a room or a timed goods type)
    int xfstatus = 0;          // 1 returned, 2 gifted
    int id = 0;                // csm_tmpdetail key
    QString romhandcode;       // the tag whose bill row holds the line
    QDateTime tallytime;
    Money zkmny;               // as stored (a gift keeps its amount here)
};

// The open bill behind a selected tag or room.
struct PlaceBill {
    bool found = false;        // an open bill (tag) or a running room line (room) exists
    QDateTime started;         // opening time of the tag, or start of the room's charge
    int persons = 0;           // open tags paying with the same paying tag
    QString payingTag;         // rooms: the paying tag of the running room line
    QList<BoardLine> lines;    // a tag: its own lines; a room: every line of its paying group
    Money receivable;          // sum of the lines' amounts; MoneyLimit when outOfRange
    bool outOfRange = false;   // a line or the sum lies beyond ±MoneyLimit
};
// Reads the bill of a hand tag or a room; running time-charged lines are valued from their
// start to `now` (the server clock).
Result<PlaceBill> ReadPlaceBill(const QString &code, bool room, const QDateTime &now);

// Every line of the open bill rows paying with `payingTag`, by tag and line key, running time
// charges valued at `now`: one statement whatever the bill's size.
Result<QList<BoardLine>> ReadBillGroupLines(const QString &payingTag, const QDateTime &now);

// True when the tag or room is being checked out at some desk.
Result<bool> PlaceInCheckout(const QString &code);
// The paying tag of the bill that holds the room's running charge; empty when none.
Result<QString> PayingTagOfRoom(const QString &roomCode);
// The tag whose open bill row holds the written line; empty when the line is gone or its bill
// is closed.
Result<QString> TagOfOpenLine(int lineId);
