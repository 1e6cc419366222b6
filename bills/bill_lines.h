#pragma once
// The lines of open bills: one line type and one reader for everybody who lists them (the
// board, the consumption window, the cash desk and its receipt, the counted-card choice and
// the commands on a written line). The reader runs one statement with one column list, in the
// variant the caller needs, and can value running time charges at a given moment.
#include "core/money.h"
#include "core/result.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// xfstatus of a line.
enum LineState { LineNormal = 0, LineReturned = 1, LineGifted = 2 };

// A line's goods name as every list shows it: a return (xfstatus 1) marked "(退)", a gift (2)
// "(赠)".
QString MarkedLineName(const QString &name, int xfstatus);

// One line of an open bill (a row of csm_tmpdetail with what the lists show of its bill row,
// goods, goods type and technician), or a new line not written yet.
struct BillLine {
    // csm_tmpdetail, as stored
    int id = 0;                 // 0 for a line not written yet
    QString dpk;                // the bill row it belongs to (csm_tmpmaster.MPK)
    QString brandcode;
    Money number, price, xfmny;
    Money zkrate = Money::fromInt(1);
    Money zkmny;                // a gift keeps its amount here
    QDateTime starttime, overtime, tallytime;
    bool overflag = false;      // the time charge has stopped (or never runs)
    QString servercode, tallymen;
    int xfstatus = LineNormal;
    int tdid = 0;               // a return: the line it returns from
    // A new line's terms of service, noted with its technician and written with it; nothing
    // lists them, so no read takes them back.
    int remaintime = 0;
    bool stopflag = false, roundflag = false;

    // its bill row, goods, goods type and technician
    QString romhandcode;        // the tag whose bill row holds the line
    QString brandname;
    bool kcflag = false;        // stock-managed goods
    bool clflag = false, serverflag = false, roomflag = false;
    QString servername;
    QString brandtypecode;      // the goods' type ("002": a package)

    // Worked out by the reader from the lines it read: what has been returned of this line
    // (positive), by the return lines pointing at it.
    Money returned, returnedAmount;
    // A line charged by time as a read valued it at a moment: listed at its scheme's price,
    // and while the charge runs with the quantity and amount up to that moment. Empty for
    // other lines and for reads that value nothing.
    struct Valued {
        Money number, price, amount;
    };
    std::optional<Valued> valued;
    // A new line of a consumption draft.
    bool added = false;

    // Charged by time: a room or goods of a timed type.
    bool timed() const { return clflag || roomflag; }
    // A line charged by time whose charge still runs.
    bool chargeRunning() const { return !overflag && timed(); }
    // The name as the lists show it, with the return or gift mark.
    QString shownName() const { return MarkedLineName(brandname, xfstatus); }
    // The quantity, price and amount as the board and the cash desk list them: valued when the
    // read valued the line, as stored otherwise.
    Money valuedNumber() const { return valued ? valued->number : number; }
    Money valuedPrice() const { return valued ? valued->price : price; }
    Money valuedAmount() const { return valued ? valued->amount : xfmny; }
    // What is left of the line once its returns are taken off.
    Money numberLeft() const { return number - returned; }
    Money amountLeft() const { return xfmny - returnedAmount; }
};

// Whose lines a read lists: always the lines of open bill rows that name goods, by tag and
// line key.
enum class LinesOf {
    Tag,          // the tag's own bill row (bound value: the tag)
    PayingGroup,  // every bill row paying with the tag (bound value: the paying tag)
    Line,         // one line and its returns (bound value: the line key)
};
// The reader's statement for a variant.
QString BillLinesSql(LinesOf of);
// The lines of `key` (see LinesOf), each with what has been returned of it; a running time
// charge is valued at `valuedAt` when that is a valid time.
Result<QList<BillLine>> ReadBillLines(LinesOf of, const QVariant &key, const QDateTime &valuedAt = {});
// Every line of the open bill rows paying with `payingTag`, by tag and line key, running time
// charges valued at `now`: one statement whatever the bill's size.
Result<QList<BillLine>> ReadBillGroupLines(const QString &payingTag, const QDateTime &now);

// The one statement of a place's bill: the head row (part 0) and the lines (part 1) of the
// paying group of a tag or a room (bound value: the tag, or the room's code).
QString PlaceBillSql(bool room);

// The open bill behind a selected tag or room.
struct PlaceBill {
    bool found = false;        // an open bill (tag) or a running room line (room) exists
    QDateTime started;         // opening time of the tag, or start of the room's charge
    int persons = 0;           // open tags paying with the same paying tag
    QString payingTag;         // rooms: the paying tag of the running room line
    QList<BillLine> lines;     // a tag: its own lines; a room: every line of its paying group
    Money receivable;          // sum of the lines' valued amounts; MoneyLimit when outOfRange
    bool outOfRange = false;   // a line or the sum lies beyond ±MoneyLimit
    // What the cash desk will ask of the paying group: the valued amounts of every line of the
    // open bill rows paying with the same tag (a room's receivable, or more than a tag's own).
    Money groupReceivable;     // MoneyLimit when groupOutOfRange
    bool groupOutOfRange = false;
};
// Reads the bill of a hand tag or a room; running time-charged lines are valued from their
// start to `now` (the server clock).
Result<PlaceBill> ReadPlaceBill(const QString &code, bool room, const QDateTime &now);

// What the board tells of an open bill at a glance (the tool tip of an occupied place): since
// when it runs and what it comes to so far, as the state panel shows it when selected.
struct BillGlance {
    QDateTime started;         // a tag's opening, or the start of a room's running charge
    Money amount;              // a tag: its own lines; a room: its paying group's; MoneyLimit when outOfRange
    bool outOfRange = false;
};
struct BillGlances {
    QHash<QString, BillGlance> tags;   // every tag with an open bill row
    // by the code of each goods item whose time charge runs, the first by paying tag: a room's
    // goods code is the room's code
    QHash<QString, BillGlance> rooms;
};
// The statement of every open bill at a glance: per open bill row (part 0) the sum of its
// stored amounts, then (part 1) the running time charges to be valued.
QString BillGlancesSql();
// Every open bill at a glance in one statement, whatever the number of places: stored amounts
// summed by the database, running time charges valued here at `now` (the server clock).
Result<BillGlances> ReadBillGlances(const QDateTime &now);

// The paying tag of the bill that holds the room's running charge; empty when none.
Result<QString> PayingTagOfRoom(const QString &roomCode);
// The tag whose open bill row holds the written line; empty when the line is gone or its bill
// is closed.
Result<QString> TagOfOpenLine(int lineId);
