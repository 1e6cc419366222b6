// The checkout of a bill of 200 lines spread over a paying group of four tags, on SQLite and
// PostgreSQL:
//   open checkout   what the cash desk reads and works out when it opens the bill: the group's
//                   open bill rows (ReadOpenBillGroup), its lines with the running time charges
//                   valued (ReadBillGroupLines), priced at the member's factor and totalled;
//                   against the bare read of the same two statements
//   settle          SettleBill by a stored-value card with points and a cash part, against the
//                   bare statements of the same writes in one transaction
// The bare statements are prepared once on the connection, as the data module keeps its
// statements, and run with plain QSqlQuery objects. A settlement writes: before every run of
// either case an untimed step puts the bill back as it was (open rows, places, rooms,
// technicians, the card, the line values) and claims it afresh, so every run settles the
// same bill from the same state under a bill number of its own.
// On SQLite the program also checks, by the statement texts the connection runs
// (sqlite3_trace_v2, when the SQLite headers are installed), that the bare cases run the very
// statements of the logic.
//
// bench_checkout [--warmup N] [--reps N] [--engine sqlite|postgresql]...
// Without --engine: SQLite, and PostgreSQL too when VELMORA_BENCH_PGHOST is set.
#include "bare_statement.h"
#include "bench_database.h"
#include "bench_steps.h"
#include "board_data.h"
#include "harness.h"
#include "statement_log.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/money.h"
#include "core/numbering.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "bills/bill_lines.h"
#include "places/place_states.h"
#include "bills/checkout_bill.h"
#include "bills/checkout_claim.h"
#include "frontdesk/checkout_plan.h"
#include "members/member_card.h"
#include "bills/settlement.h"
#include "schema/row_writer.h"
#include "technicians/technician_moves.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTextStream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>


namespace {

// The logic may take at most this many times the bare statements.
constexpr double Goal = 1.5;

const QString OpenGroup = QStringLiteral("open checkout");
const QString SettleGroup = QStringLiteral("settle");
const QString BareRead = QStringLiteral("bare read");
const QString BareSettle = QStringLiteral("bare statements");
const QString OpenCase = QStringLiteral("ReadOpenBillGroup+ReadBillGroupLines+Price+Totals");
const QString SettleCase = QStringLiteral("SettleBill");

constexpr int GroupTags = 4;
constexpr int LinesPerTag = 50;
constexpr int BillLines = GroupTags * LinesPerTag;
constexpr int GroupRooms = 10;       // running room charges
constexpr int GroupTimedGoods = 10;  // running charges of the timed goods type
constexpr int ServicesPerTag = 6;    // the last one's technician is still at work

const QString Operator = QStringLiteral("收银员");
const QString Desk = QStringLiteral("收银台1");
// The paying tag: the first of the group.
const QString PayingTag = QStringLiteral("K001");
const QString MemberCode = QStringLiteral("VIP0001");
// The card's stored value is less than the bill: the rest is paid in cash.
const Money CardBalance = Money::fromInt(2000);
constexpr int CardPoints = 350;

// "?,?,…" for n bound values.
QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// ---------------------------------------------------------------------------------------
// The data: the busy evening of the board benchmark (board_data.cpp: 500 open bills on 1,800
// tags and 200 rooms), and on it one party of four tags paying with K001, 50 lines each.
// The party's goods are the board data's: bath fee G001 (type 101), drinks G101…G110 (104),
// services G201…G203 (106, with technicians J01…J10), the timed game room G301 (107, scheme
// B3); its ten rooms V01…V10 (type 003, schemes B1 and B2) are its own.

struct Goods {
    const char *code;
    const char *price;
};
const Goods Drinks[] = {{"G101", "5"},  {"G102", "6"},  {"G103", "10"}, {"G104", "12"}, {"G105", "8"},
                        {"G106", "65"}, {"G107", "30"}, {"G108", "38"}, {"G109", "25"}, {"G110", "15"}};
const Goods Services[] = {{"G201", "98"}, {"G202", "168"}, {"G203", "198"}};

struct PartyData {
    QStringList tags;         // K001…K004
    QStringList rooms;        // V01…V10, running on the party's bills
    QStringList technicians;  // still at work for the party, one per tag
    Money deposit;
};

QStringList partyTags()
{
    QStringList tags;
    for (int k = 1; k <= GroupTags; ++k)
        tags << code("K", k, 3);
    return tags;
}

PartyData writeParty(const QDateTime &now)
{
    PartyData party;
    party.tags = partyTags();
    TransactionGuard transaction;
    succeeded(transaction.begun());
    RowWriter w;
    const auto money = [](const char *text) { return Money::fromText(QString::fromLatin1(text)); };
    const QStringList placeColumns{QStringLiteral("romhandcode"), QStringLiteral("romhandname"),
                                   QStringLiteral("itemcode"), QStringLiteral("status")};
    for (const QString &tag : std::as_const(party.tags))
        w.insert(QStringLiteral("csm_romhandinfo"), placeColumns,
                 {tag, u("手牌") + tag, QStringLiteral("001"), int(StatusOccupied)});
    const QStringList goodsColumns{QStringLiteral("brandcode"), QStringLiteral("brandname"),
                                   QStringLiteral("brandtypecode"), QStringLiteral("bdprice"),
                                   QStringLiteral("brandUnit"), QStringLiteral("prjcode")};
    for (int n = 1; n <= GroupRooms; ++n) {
        const QString room = code("V", n, 2);
        const bool deluxe = n % 4 == 0;
        party.rooms << room;
        w.insert(QStringLiteral("csm_romhandinfo"), placeColumns,
                 {room, u("贵宾包间") + room, QStringLiteral("002"), int(StatusOccupied)});
        w.insert(QStringLiteral("csm_brandinfo"), goodsColumns,
                 {room, u("贵宾包间") + room, QStringLiteral("003"), (deluxe ? money("128") : money("80")).toSql(),
                  u("小时"), deluxe ? QStringLiteral("B2") : QStringLiteral("B1")});
    }
    w.insert(QStringLiteral("csm_membertype"),
             {QStringLiteral("memtypecode"), QStringLiteral("memtypename"), QStringLiteral("dzbl")},
             {QStringLiteral("91"), u("金卡"), money("0.9").toSql()});
    w.insert(QStringLiteral("csm_memberinfo"),
             {QStringLiteral("membercode"), QStringLiteral("membername"), QStringLiteral("cardtypecode"),
              QStringLiteral("memtypecode"), QStringLiteral("allowjf"), QStringLiteral("cardbalace"),
              QStringLiteral("dqjf"), QStringLiteral("status")},
             {MemberCode, u("张先生"), QString::fromLatin1(StoredValueCard), QStringLiteral("91"), 1,
              CardBalance.toSql(), CardPoints, 0});

    const QStringList billColumns{QStringLiteral("MPK"), QStringLiteral("romhandcode"), QStringLiteral("mromhandcode"),
                                  QStringLiteral("deposit"), QStringLiteral("billbody"), QStringLiteral("billdate"),
                                  QStringLiteral("status")};
    const QStringList lineColumns{QStringLiteral("DPK"), QStringLiteral("brandcode"), QStringLiteral("number"),
                                  QStringLiteral("price"), QStringLiteral("zkrate"), QStringLiteral("zkmny"),
                                  QStringLiteral("xfmny"), QStringLiteral("starttime"), QStringLiteral("overtime"),
                                  QStringLiteral("overflag"), QStringLiteral("servercode"), QStringLiteral("tallymen"),
                                  QStringLiteral("tallytime"), QStringLiteral("remaintime"), QStringLiteral("stopflag"),
                                  QStringLiteral("roundflag"), QStringLiteral("xfstatus"), QStringLiteral("tdid"),
                                  QStringLiteral("tdreason")};
    struct Line {
        QString goods;
        Money number, price, xfmny, zkmny;
        bool running = false;  // a time charge still running: valued when the bill is read
        bool atWork = false;   // a service whose technician is still at work
        QVariant technician;
        int xfstatus = 0;
        QVariant tdid, tdreason;
    };
    int roomAt = 0, timedAt = 0, drinkAt = 0;
    for (int k = 0; k < GroupTags; ++k) {
        const QString tag = party.tags[k];
        const QString mpk = NewGuid();
        const QDateTime opened = now.addSecs(-4 * 3600 + 600 * k);
        const Money deposit = k == 0 ? money("100") : k == 2 ? money("50") : Money();
        party.deposit += deposit;
        w.insert(QStringLiteral("csm_tmpmaster"), billColumns,
                 {mpk, tag, PayingTag, deposit.toSql(), Operator, SqlDateTime(opened), 0});
        int written = 0;
        QDateTime at = opened;
        const auto write = [&](const Line &l) {
            at = at.addSecs(240);
            const QDateTime start = l.running ? at : opened.addSecs(60 * written);
            const bool open = l.running || l.atWork;
            w.insert(QStringLiteral("csm_tmpdetail"), lineColumns,
                     {mpk, l.goods, l.number.toSql(), l.price.toSql(), Money::fromInt(1).toSql(), l.zkmny.toSql(),
                      l.xfmny.toSql(), SqlDateTime(start), open ? QVariant() : SqlDateTime(start), int(!open),
                      l.technician, Operator, SqlDateTime(start), 0, 0, 0, l.xfstatus, l.tdid, l.tdreason});
            ++written;
        };
        const auto fixed = [](const QString &goods, const Money &number, const Money &price) {
            Line l;
            l.goods = goods;
            l.number = number;
            l.price = price;
            l.xfmny = number * price;
            return l;
        };
        const auto running = [](const QString &goods, const Money &price) {
            Line l;
            l.goods = goods;
            l.price = price;
            l.running = true;
            return l;
        };
        const auto drink = [&] {
            const Goods &d = Drinks[drinkAt % std::size(Drinks)];
            const Line l = fixed(u(d.code), Money::fromInt(drinkAt % 3 + 1), money(d.price));
            ++drinkAt;
            return l;
        };

        write(fixed(QStringLiteral("G001"), Money::fromInt(1), money("38")));
        // The running charges: the first two tags have three rooms and three game rooms each,
        // the others two of each.
        const int charges = k < 2 ? 3 : 2;
        for (int r = 0; r < charges; ++r) {
            const int n = roomAt++;
            write(running(party.rooms[n], (n + 1) % 4 == 0 ? money("128") : money("80")));
            write(drink());
            write(running(QStringLiteral("G301"), money("30")));
            ++timedAt;
        }
        for (int s = 0; s < ServicesPerTag; ++s) {
            const Goods &g = Services[(k + s) % std::size(Services)];
            Line l = fixed(u(g.code), Money::fromInt(1), money(g.price));
            // The last service of each tag is still going on: its line stays open until the
            // technician is done, and the technician is busy with the tag.
            l.atWork = s == ServicesPerTag - 1;
            const QString technician = l.atWork ? code("J", k + 1, 2) : code("J", 5 + (k + s) % 6, 2);
            l.technician = technician;
            if (l.atWork) {
                party.technicians << technician;
                w.exec(QStringLiteral("update csm_serverinfo set status=1,serverobj=? where servercode=?"),
                       {tag, technician}, QStringLiteral("csm_serverinfo"));
            }
            write(l);
            write(drink());
        }
        if (k == 1) {
            // A drink on the house: no amount, its value kept as the discount.
            Line gift = fixed(QStringLiteral("G105"), Money::fromInt(1), money("8"));
            gift.zkmny = gift.xfmny;
            gift.xfmny = Money();
            gift.xfstatus = 2;
            write(gift);
        }
        if (k == 2) {
            // Two beers, one of them taken back.
            write(fixed(QStringLiteral("G104"), Money::fromInt(2), money("12")));
            Line back = fixed(QStringLiteral("G104"), Money::fromInt(-1), money("12"));
            back.xfstatus = 1;
            back.tdid = valueOf(QueryValue(QStringLiteral("select max(id) from csm_tmpdetail")));
            back.tdreason = u("客人不要了");
            write(back);
        }
        while (written < LinesPerTag)
            write(drink());
    }
    if (roomAt != GroupRooms || timedAt != GroupTimedGoods)
        throw BenchFailure(QStringLiteral("%1 rooms and %2 timed goods written").arg(roomAt).arg(timedAt));
    succeeded(w.result());
    succeeded(transaction.commit());
    if (DMMain().engine() == Engine::PostgreSQL)
        (void)valueOf(QueryExec(QStringLiteral("analyze")));
    return party;
}

// ---------------------------------------------------------------------------------------
// The bare statements.

// The statements of ReadOpenBillGroup (frontdesk/settlement.cpp) and ReadBillGroupLines
// (bills/bill_lines.cpp), copied: they must stay the same texts. On SQLite the program checks
// that they are the statements the logic runs.
const QString OpenGroupSql = QStringLiteral(
    "select MPK,romhandcode,deposit,billdate from csm_tmpmaster "
    "where coalesce(status,0)=0 and mromhandcode=? order by romhandcode");
const QString GroupLinesSql = QStringLiteral(
    "select b.id,b.DPK,b.brandcode,b.number,b.price,b.xfmny,b.zkrate,b.zkmny,b.starttime,b.overtime,"
    "b.tallytime,b.overflag,b.servercode,b.tallymen,b.xfstatus,b.tdid,a.romhandcode,"
    "c.brandname,c.kcflag,e.clflag,e.serverflag,e.roomflag,d.servername,c.brandtypecode,f.prjcode,f.prjunit,f.prjprice,f.minminute,f.maxconsume,f.notype,f.lateminute,f.minunit,f.minmny "
    "from csm_tmpmaster a join csm_tmpdetail b on a.MPK=b.DPK "
    "left join csm_brandinfo c on b.brandcode=c.brandcode "
    "left join csm_serverinfo d on b.servercode=d.servercode "
    "left join csm_brandtype e on c.brandtypecode=e.brandtypecode "
    "left join csm_feeproject f on c.prjcode=f.prjcode "
    "where coalesce(a.status,0)=0 and coalesce(b.brandcode,'')<>'' and a.mromhandcode=? order by a.romhandcode,b.id");
// The columns of the two statements, every one of which the bare read takes (checked against
// the statements before anything is timed).
constexpr int GroupColumns = 4;
constexpr int LineColumns = 33;

// The statements of SettleBill (frontdesk/settlement.cpp), of the hold it ends
// (frontdesk/checkout_claim.cpp) and of the bill number it draws (NewBillNo, core/numbering.cpp),
// copied like the ones above.
const QString EndHoldSql = QStringLiteral("delete from csm_checkoutlease where mromhandcode=? and token=?");
const QString BillSchemeSql =
    QStringLiteral("select tablename,fieldname,prefix from csm_billregister where classname=?");
// The number draw is a write sequence of its own, begun inside the settlement's: a savepoint.
const QString NumberSavepointSql = QStringLiteral("SAVEPOINT velmora_1");
const QString NumberReleaseSql = QStringLiteral("RELEASE SAVEPOINT velmora_1");
// In the registered table and column: the highest number of the day.
const QString HighestNumberSql =
    QStringLiteral("select %2 from %1 where %2 like ? order by length(%2) desc, %2 desc limit 1");
const QString DropOldCountersSql = QStringLiteral("delete from csm_pkcounter where prefix=? and codeheader<>?");
const QString NextNumberSql = QStringLiteral(
    "insert into csm_pkcounter(prefix,codeheader,lastno) values(?,?,?) "
    "on conflict(prefix,codeheader) do update set lastno = case "
    "when csm_pkcounter.lastno + 1 > excluded.lastno then csm_pkcounter.lastno + 1 "
    "else excluded.lastno end returning lastno");
const QString BillRowSql = QStringLiteral(
    "insert into csm_billmaster (billcode,feebodys,membercode,primny,billstatus,feemny,deposit,"
    "actmny,acctbody,acctdate,bmemo) values (?,?,?,?,?,?,?,?,?,?,?)");
const QString CloseRowsSql =
    QStringLiteral("update csm_tmpmaster set status=1,billcode=? where coalesce(status,0)=0 and mromhandcode=?");
const QString FreePlacesSql = QStringLiteral(
    "update csm_romhandinfo set status=? where status in (?,?) and romhandcode in "
    "(select romhandcode from csm_tmpmaster where billcode=?)");
const QString PlaceBackSql = QStringLiteral("update csm_romhandinfo set status=? where romhandcode=? and status=?");
const QString LedgerSql = QStringLiteral(
    "insert into csm_collect (bancode,type,paycode,cardcode,banmny,banbody,bandate,bmemo) "
    "values (?,'0',?,?,?,?,?,?)");
const QString StoredValueSql =
    QStringLiteral("update csm_memberinfo set cardbalace=cardbalace-? where membercode=? and cardbalace>=?");
const QString PointsSql =
    QStringLiteral("update csm_memberinfo set dqjf=coalesce(dqjf,0)+? where membercode=? and allowjf=1");
const QString FreeRoomSql = QStringLiteral(
    "update csm_romhandinfo set status=? where romhandcode=? and status in (?,?) "
    "and exists (select 1 from csm_tmpdetail a join csm_tmpmaster b on a.DPK=b.MPK "
    "where a.brandcode=? and coalesce(a.overflag,0)=0 and b.billcode=?)");
const QString FreeTechnicianSql = QStringLiteral(
    "update csm_serverinfo set status=?,serverobj=null where servercode=? and status=? "
    "and (serverobj is null or serverobj in (select romhandcode from csm_tmpmaster where billcode=?))");
const QString EndServiceSql = QStringLiteral(
    "update csm_tmpdetail set overflag=1 where coalesce(overflag,0)=0 and servercode=? and "
    "DPK in (select MPK from csm_tmpmaster where billcode=?)");
const QString FreezeRow = QStringLiteral(
    "(cast(? as integer),cast(? as numeric),cast(? as numeric),cast(? as numeric),"
    "cast(? as numeric),cast(? as numeric),cast(? as integer))");
const QString FreezeSql = QStringLiteral(
    "update csm_tmpdetail set price=v.column2,zkrate=v.column3,"
    "zkmny=case when coalesce(csm_tmpdetail.xfstatus,0)=2 then csm_tmpdetail.zkmny else v.column4 end,"
    "xfmny=v.column5,number=v.column6,"
    "overtime=case when v.column7=1 then ? else csm_tmpdetail.overtime end,"
    "overflag=case when v.column7=1 then 1 else csm_tmpdetail.overflag end "
    "from (values %1) as v where csm_tmpdetail.id=v.column1");
constexpr int LinesPerFreeze = 50;

// A statement takes the columns a bare case reads of it, no more and no fewer: reading past
// them reads nothing (and Qt warns on every row), fewer leaves work out of the base.
void sameColumnCount(const QString &sql, int columns)
{
    const std::unique_ptr<QSqlQuery> q = prepareOnce(sql);
    q->bindValue(0, PayingTag);
    execute(*q);
    if (q->record().count() != columns)
        throw BenchFailure(QStringLiteral("the bare read takes %1 columns of a statement of %2: %3")
                               .arg(columns)
                               .arg(q->record().count())
                               .arg(sql));
}

// The reads of an opening checkout with plain queries: every value of every row taken,
// nothing converted or valued.
class BareOpenCheckout {
public:
    BareOpenCheckout() : group_(prepareOnce(OpenGroupSql)), lines_(prepareOnce(GroupLinesSql)) {}
    struct Read {
        int rows = 0;
        int lines = 0;
    };
    Read run(const QString &payingTag)
    {
        Read read;
        long long kept = 0;
        QSqlQuery &g = *group_;
        g.bindValue(0, payingTag);
        execute(g);
        while (g.next()) {
            ++read.rows;
            for (int c = 0; c < GroupColumns; ++c)
                kept += g.value(c).isNull();
        }
        g.finish();
        QSqlQuery &l = *lines_;
        l.bindValue(0, payingTag);
        execute(l);
        while (l.next()) {
            ++read.lines;
            for (int c = 0; c < LineColumns; ++c)
                kept += l.value(c).isNull();
        }
        l.finish();
        KeepValue(kept);
        return read;
    }

private:
    std::unique_ptr<QSqlQuery> group_, lines_;
};

// SettleBill's writes for the same settlement with plain queries, in one transaction. The
// values to bind are ready beforehand (the amounts as SQL values, the rooms and technicians
// the lines free, the points, the frozen line values), so what is timed is the statements
// alone; the hold's token, new for every run, is handed in by the untimed setup. The bill
// number is drawn inside the transaction, as SettleBill draws it.
class BareSettlement {
public:
    BareSettlement(const Settlement &s, const Money &pointsRate, const QDateTime &now)
        : begin_(DMMain().dialect().beginWrite()), endHold_(prepareOnce(EndHoldSql)),
          scheme_(prepareOnce(BillSchemeSql)), clock_(prepareOnce(DMMain().dialect().serverNowQuery())),
          dropCounters_(prepareOnce(DropOldCountersSql)), nextNumber_(prepareOnce(NextNumberSql)),
          billRow_(prepareOnce(BillRowSql)),
          closeRows_(prepareOnce(CloseRowsSql)), freePlaces_(prepareOnce(FreePlacesSql)),
          placeBack_(prepareOnce(PlaceBackSql)), ledger_(prepareOnce(LedgerSql)),
          storedValue_(prepareOnce(StoredValueSql)), points_(prepareOnce(PointsSql)),
          freeRoom_(prepareOnce(FreeRoomSql)), freeTechnician_(prepareOnce(FreeTechnicianSql)),
          endService_(prepareOnce(EndServiceSql)), control_(DMMain().database())
    {
        if (!s.countedUses.isEmpty())
            throw BenchFailure(QStringLiteral("bare statements: a counted card is not among them"));
        // The table and column of the bill numbers, as registered (SettleBill reads them anew
        // for every bill, and so does run()).
        scheme_->bindValue(0, BillNumberKind);
        execute(*scheme_);
        if (!scheme_->next())
            throw BenchFailure(QStringLiteral("bare statements: no registered bill numbers"));
        highest_ = prepareOnce(HighestNumberSql.arg(scheme_->value(0).toString().trimmed(),
                                                    scheme_->value(1).toString().trimmed()));
        scheme_->finish();
        const QString at = DateTimeText(now);
        billValues_ = {s.personCount, s.membercode, s.totals.discount.toSql(), s.outcome, s.totals.consumption.toSql(),
                       s.totals.deposit.toSql(), s.received.toSql(), Operator, at, s.memo};
        personCount_ = s.personCount;
        for (const PaymentPart &p : s.payments)
            if (!p.amount.isZero())
                ledgerRows_.append(QVariantList{p.paycode, s.membercode, p.amount.toSql(), Operator, at, s.memo});
        membercode_ = s.membercode;
        storedAmount_ = s.storedValue.isZero() ? QVariant() : s.storedValue.toSql();
        const int64_t points = (s.pointsEarnedOn * pointsRate).wholeQuotient(Money::fromInt(1));
        if (!s.membercode.isEmpty() && points > 0)
            pointsValue_ = qlonglong(points);
        for (const CheckoutLine &c : s.lines) {
            const BillLine &l = c.line;
            if (l.overflag)
                continue;
            if (l.roomflag && !rooms_.contains(l.brandcode))
                rooms_ << l.brandcode;
            if (l.serverflag && !l.servercode.isEmpty() && !technicians_.contains(l.servercode))
                technicians_ << l.servercode;
        }
        nowValue_ = SqlDateTime(now);
        for (qsizetype from = 0; from < s.lines.size(); from += LinesPerFreeze) {
            const qsizetype count = std::min<qsizetype>(LinesPerFreeze, s.lines.size() - from);
            QVariantList values;
            for (qsizetype i = 0; i < count; ++i) {
                const CheckoutLine &l = s.lines[from + i];
                values << l.line.id << l.price.toSql() << l.zkrate.toSql() << l.zkmny.toSql() << l.xfmny.toSql()
                       << l.line.valuedNumber().toSql() << int(l.line.chargeRunning());
            }
            freezeValues_.append(values);
            if (!freezes_.contains(int(count))) {
                QStringList rows;
                for (qsizetype i = 0; i < count; ++i)
                    rows << FreezeRow;
                freezes_[int(count)] = prepareOnce(FreezeSql.arg(rows.join(QLatin1Char(','))));
            }
        }
    }

    // The hold of the next run.
    void prepareRun(const CheckoutClaim &claim) { claim_ = claim; }

    void run()
    {
        control(begin_);
        try {
            endHold_->bindValue(0, claim_.payingTag);
            endHold_->bindValue(1, claim_.token);
            execute(*endHold_);
            if (endHold_->numRowsAffected() != 1)
                throw BenchFailure(QStringLiteral("bare statements: the hold is gone"));
            endHold_->finish();
            const QString billcode = drawBillNumber();

            billRow_->bindValue(0, billcode);
            for (int i = 0; i < billValues_.size(); ++i)
                billRow_->bindValue(i + 1, billValues_[i]);
            execute(*billRow_);
            billRow_->finish();

            closeRows_->bindValue(0, billcode);
            closeRows_->bindValue(1, claim_.payingTag);
            execute(*closeRows_);
            if (closeRows_->numRowsAffected() == 0)
                throw BenchFailure(QStringLiteral("bare statements: the bill is settled already"));
            if (closeRows_->numRowsAffected() != personCount_)
                throw BenchFailure(QStringLiteral("bare statements: the open rows changed"));
            closeRows_->finish();

            freePlaces_->bindValue(0, int(StatusFree));
            freePlaces_->bindValue(1, int(StatusOccupied));
            freePlaces_->bindValue(2, int(StatusCheckout));
            freePlaces_->bindValue(3, billcode);
            execute(*freePlaces_);
            freePlaces_->finish();
            for (const ClaimedPlace &place : std::as_const(claim_.places)) {
                placeBack_->bindValue(0, place.previousStatus);
                placeBack_->bindValue(1, place.code);
                placeBack_->bindValue(2, int(StatusCheckout));
                execute(*placeBack_);
                placeBack_->finish();
            }

            for (const QVariantList &row : std::as_const(ledgerRows_)) {
                ledger_->bindValue(0, billcode);
                for (int i = 0; i < row.size(); ++i)
                    ledger_->bindValue(i + 1, row[i]);
                execute(*ledger_);
                ledger_->finish();
            }
            if (storedAmount_.isValid()) {
                storedValue_->bindValue(0, storedAmount_);
                storedValue_->bindValue(1, membercode_);
                storedValue_->bindValue(2, storedAmount_);
                execute(*storedValue_);
                if (storedValue_->numRowsAffected() != 1)
                    throw BenchFailure(QStringLiteral("bare statements: the stored value is short"));
                storedValue_->finish();
            }
            if (pointsValue_.isValid()) {
                points_->bindValue(0, pointsValue_);
                points_->bindValue(1, membercode_);
                execute(*points_);
                points_->finish();
            }

            for (const QString &room : std::as_const(rooms_)) {
                freeRoom_->bindValue(0, int(StatusFree));
                freeRoom_->bindValue(1, room);
                freeRoom_->bindValue(2, int(StatusOccupied));
                freeRoom_->bindValue(3, int(StatusCheckout));
                freeRoom_->bindValue(4, room);
                freeRoom_->bindValue(5, billcode);
                execute(*freeRoom_);
                freeRoom_->finish();
            }
            for (const QString &technician : std::as_const(technicians_)) {
                freeTechnician_->bindValue(0, int(TechnicianIdle));
                freeTechnician_->bindValue(1, technician);
                freeTechnician_->bindValue(2, int(TechnicianBusy));
                freeTechnician_->bindValue(3, billcode);
                execute(*freeTechnician_);
                freeTechnician_->finish();
                endService_->bindValue(0, technician);
                endService_->bindValue(1, billcode);
                execute(*endService_);
                endService_->finish();
            }

            for (const QVariantList &values : std::as_const(freezeValues_)) {
                QSqlQuery &freeze = *freezes_.at(int(values.size() / 7));
                freeze.bindValue(0, nowValue_);
                for (int i = 0; i < values.size(); ++i)
                    freeze.bindValue(i + 1, values[i]);
                execute(freeze);
                freeze.finish();
            }
            control(QStringLiteral("COMMIT"));
        } catch (const BenchFailure &) {
            (void)control_.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }

private:
    void control(const QString &sql)
    {
        if (!control_.exec(sql))
            throw BenchFailure(SqlErrorText(control_.lastError()));
    }

    // The next bill number of the day, drawn as NewBillNo draws it: the registered prefix, in
    // a write sequence of its own the day by the server's clock, one above the day's highest
    // number in the bills and the day's counter.
    QString drawBillNumber()
    {
        QSqlQuery &scheme = *scheme_;
        scheme.bindValue(0, BillNumberKind);
        execute(scheme);
        if (!scheme.next())
            throw BenchFailure(QStringLiteral("bare statements: no registered bill numbers"));
        KeepValue(scheme.value(0).isNull() + scheme.value(1).isNull());
        const QString prefix = scheme.value(2).toString().trimmed();
        scheme.finish();
        control(NumberSavepointSql);
        execute(*clock_);
        if (!clock_->next())
            throw BenchFailure(QStringLiteral("bare statements: no server time"));
        const QString today = clock_->value(0).toString().left(10).remove(QLatin1Char('-'));
        clock_->finish();
        const QString head = prefix + today;
        highest_->bindValue(0, head + QLatin1Char('%'));
        execute(*highest_);
        qint64 used = 0;
        if (highest_->next())
            used = highest_->value(0).toString().mid(head.size()).trimmed().toLongLong();
        highest_->finish();
        dropCounters_->bindValue(0, prefix);
        dropCounters_->bindValue(1, today);
        execute(*dropCounters_);
        dropCounters_->finish();
        nextNumber_->bindValue(0, prefix);
        nextNumber_->bindValue(1, today);
        nextNumber_->bindValue(2, used + 1);
        execute(*nextNumber_);
        if (!nextNumber_->next())
            throw BenchFailure(QStringLiteral("bare statements: the day's counter gave no number"));
        const qint64 number = nextNumber_->value(0).toLongLong();
        nextNumber_->finish();
        control(NumberReleaseSql);
        return head + CounterText(number);
    }

    QString begin_;
    std::unique_ptr<QSqlQuery> endHold_, scheme_, clock_, highest_, dropCounters_, nextNumber_, billRow_, closeRows_, freePlaces_, placeBack_, ledger_, storedValue_,
        points_, freeRoom_, freeTechnician_, endService_;
    std::map<int, std::unique_ptr<QSqlQuery>> freezes_;  // by lines per statement
    QSqlQuery control_;
    QVariantList billValues_;
    int personCount_ = 0;
    QList<QVariantList> ledgerRows_;
    QString membercode_;
    QVariant storedAmount_, pointsValue_;
    QStringList rooms_, technicians_;
    QVariant nowValue_;
    QList<QVariantList> freezeValues_;
    CheckoutClaim claim_;
};

// ---------------------------------------------------------------------------------------
// Every settlement starts from the same state.

class PartyBill {
public:
    PartyBill(const PartyData &party, const QList<QString> &groupKeys) : party_(party), keys_(groupKeys)
    {
        // The line values as written, put back after every settlement: a table of this
        // connection only.
        const QString columns = QStringLiteral("id,price,zkrate,zkmny,xfmny,number,overtime,overflag");
        (void)valueOf(QueryExec(QStringLiteral("create temp table bench_party_lines (id integer,price numeric,"
                                               "zkrate numeric,zkmny numeric,xfmny numeric,number numeric,"
                                               "overtime timestamp,overflag integer)")));
        (void)valueOf(QueryExec(QStringLiteral("insert into bench_party_lines select %1 from csm_tmpdetail "
                                               "where DPK in (%2)")
                                    .arg(columns, placeholders(keys_.size())),
                                QVariantList(keys_.begin(), keys_.end())));
    }

    // The bill open again as it was written: nothing of a settlement or a claim left.
    void reopen()
    {
        TransactionGuard transaction;
        succeeded(transaction.begun());
        (void)valueOf(QueryExec(QStringLiteral("delete from csm_checkoutlease where mromhandcode=?"), {PayingTag}));
        if (const QString settled = settledBill(); !settled.isEmpty()) {
            (void)valueOf(QueryExec(QStringLiteral("delete from csm_billmaster where billcode=?"), {settled}));
            (void)valueOf(QueryExec(QStringLiteral("delete from csm_collect where bancode=?"), {settled}));
        }
        (void)valueOf(QueryExec(QStringLiteral("update csm_tmpmaster set status=0,billcode=null where MPK in (%1)")
                                    .arg(placeholders(keys_.size())),
                                QVariantList(keys_.begin(), keys_.end())));
        const QStringList places = party_.tags + party_.rooms;
        (void)valueOf(QueryExec(QStringLiteral("update csm_romhandinfo set status=? where romhandcode in (%1)")
                                    .arg(placeholders(places.size())),
                                QVariantList{int(StatusOccupied)} + QVariantList(places.begin(), places.end())));
        for (qsizetype k = 0; k < party_.technicians.size(); ++k)
            (void)valueOf(QueryExec(QStringLiteral("update csm_serverinfo set status=1,serverobj=? where servercode=?"),
                                    {party_.tags[k], party_.technicians[k]}));
        (void)valueOf(QueryExec(QStringLiteral("update csm_memberinfo set cardbalace=?,dqjf=? where membercode=?"),
                                {CardBalance.toSql(), CardPoints, MemberCode}));
        (void)valueOf(QueryExec(QStringLiteral(
            "update csm_tmpdetail set price=c.price,zkrate=c.zkrate,zkmny=c.zkmny,xfmny=c.xfmny,number=c.number,"
            "overtime=c.overtime,overflag=c.overflag from bench_party_lines c where csm_tmpdetail.id=c.id")));
        succeeded(transaction.commit());
    }

    // Reopened and claimed by the desk as the board claims it.
    CheckoutClaim next()
    {
        reopen();
        const CheckoutClaim claim = valueOf(ClaimCheckout(PayingTag, PlaceKind::Tag, Desk));
        if (claim.payingTag != PayingTag || claim.places.size() != GroupTags)
            throw BenchFailure(
                QStringLiteral("the claim holds %1 places of %2").arg(claim.places.size()).arg(claim.payingTag));
        return claim;
    }

    // The number the group's rows were settled under; empty while they are open.
    QString settledBill() const { return valueOf(SettledBillNumber(keys_.first())); }

    // What a settlement wrote, without the bill number (every run draws its own) and the
    // hold's token.
    QString state() const
    {
        const QString bill = settledBill();
        QStringList out;
        const auto rows = [&](const QString &kinds, const QString &sql, const QVariantList &args) {
            Result<Rows> r = QueryOpen(sql, args);
            if (!r)
                throw BenchFailure(r.error().text);
            while (r->next()) {
                QStringList columns;
                for (int c = 0; c < kinds.size(); ++c) {
                    const QVariant v = r->value(c);
                    if (v.isNull()) {
                        columns << QStringLiteral("-");
                        continue;
                    }
                    switch (kinds[c].toLatin1()) {
                    case 'm': columns << MoneyValue(v).toDecimalText(); break;
                    case 'd': columns << DateTimeText(DateTimeValue(v)); break;
                    case 'b': columns << (TextValue(v).trimmed() == bill ? QStringLiteral("<bill>")
                                                                                : TextValue(v).trimmed());
                              break;
                    default: columns << TextValue(v).trimmed(); break;
                    }
                }
                out << columns.join(QLatin1Char('|'));
            }
            out << QStringLiteral("/");
        };
        const QVariantList keys(keys_.begin(), keys_.end());
        rows(QStringLiteral("btttttt"), QStringLiteral("select billcode,feebodys,membercode,billstatus,acctbody,acctdate,bmemo "
                                                       "from csm_billmaster where billcode=?"), {bill});
        rows(QStringLiteral("mmmm"), QStringLiteral("select primny,feemny,deposit,actmny from csm_billmaster where billcode=?"),
             {bill});
        rows(QStringLiteral("btttmtdt"), QStringLiteral("select bancode,type,paycode,cardcode,banmny,banbody,bandate,bmemo "
                                                        "from csm_collect where bancode=? order by id"), {bill});
        rows(QStringLiteral("ttb"), QStringLiteral("select romhandcode,status,billcode from csm_tmpmaster where MPK in (%1) "
                                                   "order by romhandcode").arg(placeholders(keys.size())), keys);
        const QStringList places = party_.tags + party_.rooms;
        rows(QStringLiteral("tt"), QStringLiteral("select romhandcode,status from csm_romhandinfo where romhandcode in (%1) "
                                                  "order by romhandcode").arg(placeholders(places.size())),
             QVariantList(places.begin(), places.end()));
        rows(QStringLiteral("ttt"), QStringLiteral("select servercode,status,serverobj from csm_serverinfo order by servercode"), {});
        rows(QStringLiteral("mt"), QStringLiteral("select cardbalace,dqjf from csm_memberinfo where membercode=?"), {MemberCode});
        rows(QStringLiteral("t"), QStringLiteral("select count(*) from csm_checkoutlease"), {});
        rows(QStringLiteral("tmmmmmdt"), QStringLiteral("select id,price,zkrate,zkmny,xfmny,number,overtime,overflag "
                                                        "from csm_tmpdetail where DPK in (%1) order by id")
                                             .arg(placeholders(keys.size())), keys);
        return out.join(QLatin1Char(';'));
    }

private:
    PartyData party_;
    QList<QString> keys_;
};


void sameStatements(const QString &what, const std::optional<QStringList> &logic, const std::optional<QStringList> &bare)
{
    if (logic && bare && *logic != *bare)
        throw BenchFailure(QStringLiteral("%1 runs\n  %2\nthe bare statements\n  %3")
                               .arg(what, logic->join(QStringLiteral("\n  ")), bare->join(QStringLiteral("\n  "))));
}

// ---------------------------------------------------------------------------------------

// What the cash desk works out when it opens the bill, as Tfrm_Collect does.
struct OpenedCheckout {
    OpenBillGroup group;
    QList<CheckoutLine> lines;
    CheckoutTotals totals;
};
OpenedCheckout openCheckout(const Money &factor, const QDateTime &now)
{
    OpenedCheckout opened;
    opened.group = valueOf(ReadOpenBillGroup(PayingTag, PayingTag));
    opened.lines = PriceCheckoutLines(valueOf(ReadBillGroupLines(PayingTag, now)), factor);
    opened.totals = ComputeCheckoutTotals(opened.lines, opened.group.deposit, SysConInfomation);
    return opened;
}

bool runEngine(Engine engine, const BenchSettings &settings, BenchTable &table, QTextStream &info)
{
    const QString name = EngineName(engine);
    QElapsedTimer clock;
    clock.start();
    BenchDatabase db(engine);
    if (!db.ok()) {
        info << name << ": cannot install the database: " << db.error() << Qt::endl;
        return false;
    }
    try {
        // A fixed moment: the server's clock as the cash desk read it.
        const QDateTime now(QDate(2026, 12, 12), QTime(22, 0));
        QString error;
        if (!WriteBoardData(BoardDataShape(), now, nullptr, &error))
            throw BenchFailure(error);
        const PartyData party = writeParty(now);
        succeeded(LoadSetCollect());
        SystemInfomation.OperatorName = Operator;
        info << name << ": the evening and a bill of " << BillLines << " lines on " << GroupTags << " tags written in "
             << clock.elapsed() << " ms" << Qt::endl;

        // The member at the cash desk: the card's grade factor prices the bill.
        const CheckoutMember member = valueOf(ReadCheckoutMember(MemberCode));
        const Money factor = CheckoutFactor(true, member.factor, SysConInfomation);

        // What the cases read is what was written, and the bare read runs the logic's statements.
        sameColumnCount(OpenGroupSql, GroupColumns);
        sameColumnCount(GroupLinesSql, LineColumns);
        BareOpenCheckout bareOpen;
        const OpenedCheckout opened = openCheckout(factor, now);
        int running = 0;
        for (const CheckoutLine &c : opened.lines)
            running += c.line.chargeRunning() && c.line.valuedNumber() > Money() && c.line.valuedAmount() > Money();
        const BareOpenCheckout::Read bareRead = bareOpen.run(PayingTag);
        if (opened.lines.size() != BillLines || opened.group.persons != GroupTags || opened.group.deposit != party.deposit
            || running != GroupRooms + GroupTimedGoods || bareRead.lines != BillLines || bareRead.rows != GroupTags)
            throw BenchFailure(QStringLiteral("the checkout reads %1 lines (%2 running charges valued) on %3 tags, "
                                              "the bare read %4 lines on %5 tags")
                                   .arg(opened.lines.size())
                                   .arg(running)
                                   .arg(opened.group.persons)
                                   .arg(bareRead.lines)
                                   .arg(bareRead.rows));
        const std::optional<QStringList> openStatements = StatementsOf(engine, [&] { (void)openCheckout(factor, now); });
        sameStatements(QStringLiteral("the opening checkout"), openStatements,
                       StatementsOf(engine, [&] { (void)bareOpen.run(PayingTag); }));

        // The settlement the cash desk makes of it: the whole stored value, the rest in cash,
        // points on the card part.
        QList<QString> keys;
        {
            Result<Rows> rows = QueryOpen(OpenGroupSql, {PayingTag});
            if (!rows)
                throw BenchFailure(rows.error().text);
            while (rows->next())
                keys << TextValue(rows->value(0));
        }
        PartyBill bill(party, keys);
        Settlement base;
        base.personCount = opened.group.persons;
        base.totals = opened.totals;
        base.lines = opened.lines;
        JointPayment joint;
        joint.due = opened.totals.due;
        joint.storedValue = member.balance;
        joint.cash = joint.due - member.balance;
        joint.collectsPoints = member.collectsPoints;
        if (!member.isStoredValue() || joint.cash <= Money())
            throw BenchFailure(QStringLiteral("the card should pay part of %1").arg(joint.due.toString()));
        const SettlePlan plan = PlanJointSettlement(joint, member, std::nullopt);
        if (plan.step != SettlePlan::Step::Settle)
            throw BenchFailure(QStringLiteral("the joint settlement is refused: %1").arg(plan.message));
        const Settlement settlement = SettlementOf(base, plan);
        const Money pointsRate = SysConInfomation.standard;
        BareSettlement bareSettle(settlement, pointsRate, now);

        Settlement current = settlement;
        const auto logicSetup = [&] { current.claim = bill.next(); };
        const auto logicSettle = [&] { (void)valueOf(SettleBill(current, pointsRate, Operator, now)); };
        const auto bareSetup = [&] { bareSettle.prepareRun(bill.next()); };
        // Both settle under the number the desk would show as the next one.
        const auto numbered = [&](const QString &who, const QString &expected) {
            if (bill.settledBill() != expected)
                throw BenchFailure(QStringLiteral("%1 settled under the number %2, not the next one, %3")
                                       .arg(who, bill.settledBill(), expected));
        };

        bill.reopen();
        const QString open = bill.state();
        logicSetup();
        const QString logicNumber = valueOf(ExpectedBillNo(BillNumberKind));
        const std::optional<QStringList> logicStatements = StatementsOf(engine, logicSettle);
        numbered(SettleCase, logicNumber);
        const QString logicWrote = bill.state();
        bill.reopen();
        if (bill.state() != open)
            throw BenchFailure(QStringLiteral("the bill is not put back as it was:\n  %1\n  %2").arg(open, bill.state()));
        bareSetup();
        const QString bareNumber = valueOf(ExpectedBillNo(BillNumberKind));
        const std::optional<QStringList> bareStatements = StatementsOf(engine, [&] { bareSettle.run(); });
        numbered(BareSettle, bareNumber);
        const QString bareWrote = bill.state();
        if (logicWrote != bareWrote || logicWrote == open)
            throw BenchFailure(QStringLiteral("the bare statements wrote otherwise than SettleBill:\n  %1\n  %2")
                                   .arg(logicWrote, bareWrote));
        sameStatements(QStringLiteral("SettleBill"), logicStatements, bareStatements);
        info << name << ": checked — the bare cases read and write what the logic does";
        if (openStatements && logicStatements)
            info << ", with the same statements (" << openStatements->size() << " to open the checkout, "
                 << logicStatements->size() << " to settle)";
        info << "; due " << opened.totals.due.toString() << ", " << settlement.storedValue.toString()
             << " of it from the card" << Qt::endl;

        // The bill open again for the reads; a run that finds another bill stops the benchmark.
        bill.reopen();
        table.measure(name, OpenGroup,
                      {{BareRead, {},
                        [&] {
                            if (bareOpen.run(PayingTag).lines != BillLines)
                                throw BenchFailure(QStringLiteral("the bare read finds another bill"));
                        }},
                       {OpenCase, BareRead,
                        [&] {
                            const OpenedCheckout read = openCheckout(factor, now);
                            if (read.lines.size() != BillLines || read.totals.due != opened.totals.due)
                                throw BenchFailure(QStringLiteral("the checkout finds another bill"));
                        }}},
                      settings);
        table.measure(name, SettleGroup,
                      {{BareSettle, {}, [&] { bareSettle.run(); }, bareSetup},
                       {SettleCase, BareSettle, logicSettle, logicSetup}},
                      settings);
    } catch (const BenchFailure &e) {
        info << name << ": " << e.text() << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CountForeignWarnings();
    const std::optional<BenchArguments> args =
        ParseBenchArguments(app, QStringLiteral("Checkout benchmark"), BenchSettings());
    if (!args)
        return 2;
    const BenchSettings settings = args->settings;
    QTextStream out(stdout);

    // Every date-time the logic reads is a local time; with TZ unset the C library looks at
    // the zone file again for each one (see README.md), so the figures depend on it.
    out << "TZ " << (qEnvironmentVariableIsSet("TZ") ? qEnvironmentVariable("TZ") : QStringLiteral("not set"))
        << Qt::endl;
    BenchTable table;
    bool allRan = true;
    for (Engine e : args->engines)
        allRan = runEngine(e, settings, table, out) && allRan;

    out << Qt::endl << "warm-up " << settings.warmup << ", " << settings.repetitions
        << " timed runs per case; ratio = median / median of the case's base row" << Qt::endl << Qt::endl;
    table.print(out);
    out << Qt::endl;
    QStringList engines;
    for (Engine e : args->engines)
        engines << EngineName(e);
    PrintGoals(out, table, engines, {{OpenGroup, OpenCase}, {SettleGroup, SettleCase}}, Goal, "the bare statements");
    const int warnings = ReportForeignWarnings(out);
    return allRan && warnings == 0 ? 0 : 1;
}
