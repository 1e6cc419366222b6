#pragma once
// The lines of open bills, as the board, the consumption window and the cash desk read them:
// running time charges valued at the moment given.
#include "core/money.h"
#include "core/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The statements of a place's bill head and of its lines (bound value: the code or paying tag).
QString BoardHeadSql(bool room);
QString BoardLinesSql(bool byPayingTag);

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

// The paying tag of the bill that holds the room's running charge; empty when none.
Result<QString> PayingTagOfRoom(const QString &roomCode);
// The tag whose open bill row holds the written line; empty when the line is gone or its bill
// is closed.
Result<QString> TagOfOpenLine(int lineId);
