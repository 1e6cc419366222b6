/*
 * Fills an empty bench database with one consistent picture of a busy floor, inside a single
 * transaction. The picture has a catalogue of fee schemes, goods types, goods and technicians,
 * then extra zones, tags and rooms, open bills grouped under a paying tag, and their lines. Every
 * insert goes through one RowWriter whose result is checked once at the end. The transaction is
 * then committed, and statistics are refreshed on PostgreSQL. Optionally it reports the place
 * counts and one sample tag and room for the board to be checked against.
 */
#include "board_data.h"

#include "bench_steps.h"

#include "core/basic_services.h"
#include "core/money.h"
#include "core/sql_values.h"
#include "schema/row_writer.h"

#include <QStringList>
#include <vector>

namespace {

// Prices are given as decimal text and turned into the SQL form of Money, so catalogue and line
// amounts share one representation.
QVariant money(const char *text) { return Money::fromText(QString::fromLatin1(text)).toSql(); }

const QStringList PlaceColumns{QStringLiteral("romhandcode"), QStringLiteral("romhandname"),
                               QStringLiteral("itemcode"), QStringLiteral("status")};
const QStringList GoodsColumns{QStringLiteral("brandcode"), QStringLiteral("brandname"),
                               QStringLiteral("brandtypecode"), QStringLiteral("bdprice"),
                               QStringLiteral("brandUnit"), QStringLiteral("prjcode")};
const QStringList BillColumns{QStringLiteral("MPK"), QStringLiteral("romhandcode"), QStringLiteral("mromhandcode"),
                              QStringLiteral("deposit"), QStringLiteral("billbody"), QStringLiteral("billdate"),
                              QStringLiteral("status")};
const QStringList LineColumns{QStringLiteral("DPK"), QStringLiteral("brandcode"), QStringLiteral("number"),
                              QStringLiteral("price"), QStringLiteral("zkrate"), QStringLiteral("zkmny"),
                              QStringLiteral("xfmny"), QStringLiteral("starttime"), QStringLiteral("overtime"),
                              QStringLiteral("overflag"), QStringLiteral("servercode"), QStringLiteral("tallymen"),
                              QStringLiteral("tallytime"), QStringLiteral("remaintime"), QStringLiteral("stopflag"),
                              QStringLiteral("roundflag"), QStringLiteral("xfstatus")};

// Tags per group, repeated over the open bills: mostly single guests, some parties.
const int GroupSizes[] = {1, 3, 1, 2, 1, 4, 1, 1, 2};

struct Drink {
    const char *code, *name, *price;
};
const Drink Drinks[] = {
    {"G101", "矿泉水", "5"},  {"G102", "可口可乐", "6"}, {"G103", "红牛", "10"},    {"G104", "青岛啤酒", "12"},
    {"G105", "绿茶", "8"},    {"G106", "中华香烟", "65"}, {"G107", "玉溪香烟", "30"}, {"G108", "水果拼盘", "38"},
    {"G109", "扬州炒饭", "25"}, {"G110", "果汁", "15"},
};
struct Service {
    const char *code, *name, *price;
};
const Service Services[] = {{"G201", "足疗", "98"}, {"G202", "全身按摩", "168"}, {"G203", "泰式按摩", "198"}};
constexpr int Technicians = 10;

// Writes three time-fee schemes and four goods types. It then writes the bath fee, the drinks and
// services, and a chess room charged by the B3 scheme. Last come the technicians that service
// lines name.
void catalogue(RowWriter &w)
{
    const QStringList schemeColumns{QStringLiteral("prjcode"), QStringLiteral("prjname"), QStringLiteral("prjunit"),
                                    QStringLiteral("prjprice"), QStringLiteral("minminute"),
                                    QStringLiteral("maxconsume"), QStringLiteral("notype"),
                                    QStringLiteral("lateminute"), QStringLiteral("minunit"), QStringLiteral("minmny")};
    w.insert(QStringLiteral("csm_feeproject"), schemeColumns,
             {QStringLiteral("B1"), u("标准包间计时"), 60, money("80"), 30, money("480"), 0, 10, 1, money("0")});
    w.insert(QStringLiteral("csm_feeproject"), schemeColumns,
             {QStringLiteral("B2"), u("豪华包间计时"), 60, money("128"), 30, money("800"), 0, 10, 1, money("0")});
    w.insert(QStringLiteral("csm_feeproject"), schemeColumns,
             {QStringLiteral("B3"), u("棋牌室计时"), 60, money("30"), 15, money("0"), 1, 5, 0, money("0")});

    const QStringList typeColumns{QStringLiteral("brandtypecode"), QStringLiteral("brandtypename"),
                                  QStringLiteral("clflag"), QStringLiteral("serverflag")};
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("101"), u("浴资"), 0, 0});
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("104"), u("酒水小吃"), 0, 0});
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("106"), u("按摩足疗"), 0, 1});
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("107"), u("休闲计时"), 1, 0});

    w.insert(QStringLiteral("csm_brandinfo"), GoodsColumns,
             {QStringLiteral("G001"), u("浴资"), QStringLiteral("101"), money("38"), u("位"), QVariant()});
    for (const Drink &d : Drinks)
        w.insert(QStringLiteral("csm_brandinfo"), GoodsColumns,
                 {u(d.code), u(d.name), QStringLiteral("104"), money(d.price), u("份"), QVariant()});
    for (const Service &s : Services)
        w.insert(QStringLiteral("csm_brandinfo"), GoodsColumns,
                 {u(s.code), u(s.name), QStringLiteral("106"), money(s.price), u("钟"), QVariant()});
    w.insert(QStringLiteral("csm_brandinfo"), GoodsColumns,
             {QStringLiteral("G301"), u("棋牌室"), QStringLiteral("107"), money("30"), u("小时"), QStringLiteral("B3")});

    for (int n = 1; n <= Technicians; ++n)
        w.insert(QStringLiteral("csm_serverinfo"),
                 {QStringLiteral("servercode"), QStringLiteral("servername"), QStringLiteral("status"),
                  QStringLiteral("sortid")},
                 {code("J", n, 2), u("技师") + QString::number(n), 0, n});
}

// lines counts the detail rows written for the bill, including a room line written onto a paying
// bill; the sample reports these counts.
struct Bill {
    QString mpk, tag, payer;
    QDateTime opened;
    int lines = 0;
};

class LineWriter {
public:
    explicit LineWriter(RowWriter &w) : w_(w) {}
    // A line whose amount is fixed (goods, services, stopped time charges).
    void fixed(Bill &bill, const QString &goods, const char *number, const char *price, const QDateTime &start,
               const QVariant &technician = QVariant())
    {
        const Money n = Money::fromText(QString::fromLatin1(number));
        const Money p = Money::fromText(QString::fromLatin1(price));
        write(bill, goods, n, p, n * p, start, start, 1, technician);
    }
    // A time charge still running: valued at the moment the board looks at it.
    void running(Bill &bill, const QString &goods, const char *price, const QDateTime &start)
    {
        write(bill, goods, Money(), Money::fromText(QString::fromLatin1(price)), Money(), start, QDateTime(), 0,
              QVariant());
    }

private:
    void write(Bill &bill, const QString &goods, Money number, Money price, Money amount, const QDateTime &start,
               const QDateTime &end, int overflag, const QVariant &technician)
    {
        // Discount rate 1 and discount amount 0 keep the amount undiscounted. The tally time is
        // the line's start.
        w_.insert(QStringLiteral("csm_tmpdetail"), LineColumns,
                  {bill.mpk, goods, number.toSql(), price.toSql(), money("1"), money("0"), amount.toSql(),
                   SqlDateTime(start), SqlDateTime(end), overflag, technician, u("收银员"), SqlDateTime(start), 0, 0,
                   0, 0});
        ++bill.lines;
    }
    RowWriter &w_;
};

} // namespace

bool WriteBoardData(const BoardDataShape &shape, const QDateTime &now, BoardSample *sample, QString *error)
{
    // Every row below is written in this one transaction, so a failure at any point leaves no
    // partial data once the guard goes out of scope uncommitted.
    TransactionGuard transaction;
    if (!transaction.begun()) {
        if (error)
            *error = transaction.begun().error().text;
        return false;
    }
    RowWriter w;
    catalogue(w);

    // Zones: the built-in 001 (tags) and 002 (rooms), then the others numbered on.
    QStringList tagZones{QStringLiteral("001")}, roomZones{QStringLiteral("002")};
    // Extra zones continue the numbering after 002. With shape.tagZones 3 and shape.roomZones 2,
    // the extra tag zones get numbers 3 and 4, and the extra room zone gets 5. Only these extra
    // zones are written; 001 and 002 are not.
    int next = 3;
    const QStringList zoneColumns{QStringLiteral("itemcode"), QStringLiteral("itemname"), QStringLiteral("typecode")};
    while (tagZones.size() < shape.tagZones) {
        tagZones << code("", next++, 3);
        w.insert(QStringLiteral("csm_iteminfo"), zoneColumns, {tagZones.last(), u("手牌区") + tagZones.last(), u("001")});
    }
    while (roomZones.size() < shape.roomZones) {
        roomZones << code("", next++, 3);
        w.insert(QStringLiteral("csm_iteminfo"), zoneColumns, {roomZones.last(), u("包间区") + roomZones.last(), u("002")});
    }

    // Open bills on tags spread over every zone, grouped under the group's first tag.
    std::vector<Bill> bills;
    // Indexed by tag number from 1, so slot 0 is unused. A tag keeps the status of the last bill
    // placed on it.
    std::vector<int> tagStatus(size_t(shape.tags) + 1, 0);
    std::vector<std::pair<size_t, size_t>> groups;  // first bill, bill count
    for (int i = 0; i < shape.openBills;) {
        const int size = std::min(GroupSizes[groups.size() % std::size(GroupSizes)], shape.openBills - i);
        groups.emplace_back(size_t(i), size_t(size));
        for (int k = 0; k < size; ++k, ++i) {
            // Spreads bills evenly over the tags, using 64-bit arithmetic to avoid overflow. With
            // 1000 tags and 400 bills, bills 0, 1 and 2 land on tags 1, 3 and 6. With more bills
            // than tags, several bills share a tag.
            const int tag = int(qint64(i) * shape.tags / shape.openBills) + 1;
            Bill b;
            b.mpk = NewGuid();
            b.tag = code("H", tag, 4);
            // The group's first bill pays for itself. Every later bill in the group names the
            // first bill's tag as payer.
            b.payer = k == 0 ? b.tag : bills[groups.back().first].tag;
            // Opened between one hour and just under eleven hours ago. For i = 2, (14 % 600) gives
            // 14 minutes, so the bill opened 4440 seconds before now.
            b.opened = now.addSecs(-3600 - 60 * ((i * 7) % 600));
            tagStatus[size_t(tag)] = i % 50 == 49 ? 2 : 1;  // a few are at the cash desk
            bills.push_back(b);
        }
    }

    // Tags without a bill: mostly free, some booked, a few out of service.
    int occupied = 0;
    for (int n = 1; n <= shape.tags; ++n) {
        int &s = tagStatus[size_t(n)];
        if (s == 0)
            s = n % 97 == 0 ? 4 : n % 41 == 0 ? 3 : 0;
        // occupied counts status 1 only, so tags at the cash desk (status 2) are not counted.
        occupied += s == 1;
        w.insert(QStringLiteral("csm_romhandinfo"), PlaceColumns,
                 {code("H", n, 4), u("手牌") + QString::number(n), tagZones[int(qint64(n - 1) * shape.tagZones / shape.tags)], s});
    }

    // Rooms: the first ones charged by time on the groups' paying bills, the next ones
    // stopped on later groups' bills, a few out of service.
    const int running = std::min<int>(shape.runningRooms, int(groups.size()));
    // Running and stopped rooms each need their own group, so together they never exceed the
    // number of groups.
    const int stopped = std::min<int>(shape.stoppedRooms, int(groups.size()) - running);
    for (int n = 1; n <= shape.rooms; ++n) {
        const QString room = code("R", n, 3);
        const bool deluxe = n % 4 == 0;
        // Rooms 1..running are occupied. The stopped rooms that follow keep status 0 unless their
        // number is a multiple of 50.
        const int s = n <= running ? 1 : n % 50 == 0 ? 4 : 0;
        occupied += s == 1;
        w.insert(QStringLiteral("csm_romhandinfo"), PlaceColumns,
                 {room, u("包间") + room, roomZones[int(qint64(n - 1) * shape.roomZones / shape.rooms)], s});
        // Each room is also a goods item, so its time charge can be a bill line. Every fourth room
        // is deluxe, at price 128 with scheme B2; the others cost 80 with scheme B1.
        w.insert(QStringLiteral("csm_brandinfo"), GoodsColumns,
                 {room, u("包间") + room, QStringLiteral("003"), deluxe ? money("128") : money("80"), u("小时"),
                  deluxe ? QStringLiteral("B2") : QStringLiteral("B1")});
    }

    // About five lines a bill: bath fee, two drinks, a service, and a running time charge or
    // a third drink; plus the rooms.
    LineWriter lines(w);
    for (size_t i = 0; i < bills.size(); ++i) {
        Bill &b = bills[i];
        w.insert(QStringLiteral("csm_tmpmaster"), BillColumns,
                 {b.mpk, b.tag, b.payer, money("0"), u("收银员"), SqlDateTime(b.opened), 0});
        // The drinks and service are picked from the bill index. For i = 4, d1 is G105, d2 is
        // Drinks[13 % 10] = G104, and the service is Services[1].
        const Drink &d1 = Drinks[i % std::size(Drinks)];
        const Drink &d2 = Drinks[(i * 3 + 1) % std::size(Drinks)];
        const Service &sv = Services[i % std::size(Services)];
        lines.fixed(b, QStringLiteral("G001"), "1", "38", b.opened);
        lines.fixed(b, u(d1.code), "2", d1.price, b.opened.addSecs(600));
        lines.fixed(b, u(d2.code), "1", d2.price, b.opened.addSecs(1200));
        lines.fixed(b, u(sv.code), "1", sv.price, b.opened.addSecs(1500), code("J", int(i % Technicians) + 1, 2));
        // Every third bill gets a running chess-room charge; the others get a third drink. Each
        // bill therefore has exactly five lines before any room line.
        if (i % 3 == 0)
            lines.running(b, QStringLiteral("G301"), "30", b.opened.addSecs(1800));
        else
            lines.fixed(b, u(d1.code), "1", d1.price, b.opened.addSecs(2400));
    }
    for (int g = 0; g < running + stopped; ++g) {
        Bill &payer = bills[groups[size_t(g)].first];
        const QString room = code("R", g + 1, 3);
        // (g+1) % 4 matches the deluxe rule used for room g+1 above, so the line price agrees with
        // the room's catalogue price.
        const char *price = (g + 1) % 4 == 0 ? "128" : "80";
        if (g < running)
            lines.running(payer, room, price, payer.opened.addSecs(600));
        else
            lines.fixed(payer, room, "2", price, payer.opened.addSecs(600));
    }

    // Checked once after all inserts, because each insert above is left unchecked and RowWriter
    // carries any failure.
    if (!w.result()) {
        if (error)
            *error = w.result().error().text;
        return false;
    }
    if (const Result<> committed = transaction.commit(); !committed) {
        if (error)
            *error = committed.error().text;
        return false;
    }
    // The plans a server settles on once autovacuum has seen the rows, not those for empty tables.
    if (DMMain().engine() == Engine::PostgreSQL) {
        if (const Result<int> analyzed = QueryExec(QStringLiteral("analyze")); !analyzed) {
            if (error)
                *error = analyzed.error().text;
            return false;
        }
    }

    // places and occupied are always set. The sample tag and room are set only if some
    // running-room group has four bills; otherwise they keep their prior values.
    if (sample) {
        sample->places = shape.tags + shape.rooms;
        sample->occupied = occupied;
        for (size_t g = 0; g < size_t(running); ++g) {
            // A group of four gives a room shared by several guests. With full groups, the payer
            // has 5 + 1 room line = 6 lines, and the room totals 6 + 3 × 5 = 21.
            if (groups[g].second != 4)
                continue;
            const Bill &payer = bills[groups[g].first];
            sample->tag = payer.tag;
            sample->tagLines = payer.lines;
            sample->room = code("R", int(g) + 1, 3);
            sample->roomLines = 0;
            for (size_t k = 0; k < groups[g].second; ++k)
                sample->roomLines += bills[groups[g].first + k].lines;
            break;
        }
    }
    return true;
}
