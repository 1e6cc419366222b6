// Booking consumption over 10,000 goods, on SQLite and PostgreSQL:
//   open goods list     GoodsForSale of the desk's warehouse, against the bare read of its
//                       statement
//   confirm 100 lines   ConfirmConsumption of 100 new lines onto an open bill, against the bare
//                       statements of the same reads and writes in one transaction
//   open window         opening Tfrm_AddConsume (offscreen) on an open tag, against the bare
//                       read of the goods
//   narrow by typing    one keystroke in the code field of the open window, the goods grid
//                       narrowed (and then painted), against one paint of the grid
// The bare statements are prepared once on the connection, as the data module keeps its
// statements, and run with plain QSqlQuery objects. A confirmation writes: before every run
// of either case, an untimed step deletes the lines the previous run wrote and puts the stock
// and the technicians back, so every run starts from the same bill, stock and technicians.
// On SQLite the program also checks, by the statement texts the connection runs
// (sqlite3_trace_v2, when the SQLite headers are installed), that the bare cases run the very
// statements of the logic.
//
// bench_consumption [--warmup N] [--reps N] [--engine sqlite|postgresql]...
// Without --engine: SQLite, and PostgreSQL too when VELMORA_BENCH_PGHOST is set.
#include "bare_statement.h"
#include "bench_database.h"
#include "bench_steps.h"
#include "harness.h"
#include "statement_log.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/lookups.h"
#include "core/money.h"
#include "core/pinyin.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "frontdesk/Tfrm_AddConsume.h"
#include "places/place_states.h"
#include "bills/consumption.h"
#include "technicians/technician_assignment.h"
#include "schema/row_writer.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>


namespace {

// The logic, and the window opening over it, may take at most this many times the bare
// statements.
constexpr double Goal = 1.5;

const QString OpenGroup = QStringLiteral("open goods list");
const QString ConfirmGroup = QStringLiteral("confirm 100 lines");
const QString WindowGroup = QStringLiteral("open window");
const QString BareRead = QStringLiteral("bare read");
const QString BareConfirm = QStringLiteral("bare statements");
const QString GoodsForSaleCase = QStringLiteral("GoodsForSale");
const QString ConfirmCase = QStringLiteral("ConfirmConsumption");
const QString WindowCase = QStringLiteral("open Tfrm_AddConsume");
const QString TypingGroup = QStringLiteral("narrow by typing");
const QString OnePage = QStringLiteral("paint one page");
const QString OneKeyCase = QStringLiteral("type one key");
const QString NarrowCase = QStringLiteral("narrow, no paint");

constexpr int GoodsRows = 10000;  // rooms and packages included
constexpr int RoomCount = 40;
constexpr int PackageCount = 20;
constexpr int TagCount = 100;
constexpr int OpenTagCount = 10;
constexpr int Technicians = 20;  // one for each new service line
constexpr int ConfirmedLines = 100;

// The desk's warehouse (built in); a second one holds stock of the same goods, which the
// list must not count.
const QString Warehouse = QStringLiteral("1000");
constexpr int OtherWarehouse = 1001;
const QString Operator = QStringLiteral("收银员");
// The tags the benchmark works on: one bill for each confirming case, one for the window.
const QString LogicTag = QStringLiteral("H001");
const QString BareTag = QStringLiteral("H002");
const QString WindowTag = QStringLiteral("H003");


// ---------------------------------------------------------------------------------------
// The data: goods types with and without stock management, services, time charges, rooms
// and packages; stock in two warehouses; hand tags, ten of them open with a few lines.

// What the goods of one position in a run of twenty are.
struct GoodsKind {
    const char *type;
    const char *stem;
    const char *price;
    const char *unit;
    bool stock;
    const char *scheme;
};
const GoodsKind Kinds[20] = {
    {"104", "矿泉水", "5", "瓶", true, nullptr},       {"104", "可口可乐", "6", "听", true, nullptr},
    {"104", "红牛", "10", "听", true, nullptr},        {"104", "青岛啤酒", "12", "瓶", true, nullptr},
    {"104", "绿茶", "8", "瓶", true, nullptr},         {"104", "果汁", "15", "杯", true, nullptr},
    {"104", "中华香烟", "65", "包", true, nullptr},    {"104", "玉溪香烟", "30", "包", true, nullptr},
    {"105", "水果拼盘", "38", "份", false, nullptr},   {"105", "扬州炒饭", "25", "份", false, nullptr},
    {"105", "牛肉面", "22", "碗", false, nullptr},     {"105", "瓜子", "10", "碟", false, nullptr},
    {"106", "足疗", "98", "钟", false, nullptr},       {"106", "全身按摩", "168", "钟", false, nullptr},
    {"106", "泰式按摩", "198", "钟", false, nullptr},  {"107", "棋牌室", "30", "小时", false, "B3"},
    {"108", "毛巾", "5", "条", false, nullptr},        {"108", "拖鞋", "3", "双", false, nullptr},
    {"108", "一次性内裤", "4", "条", false, nullptr},  {"101", "浴资", "38", "位", false, nullptr},
};

struct ConsumptionData {
    int onSale = 0;                 // goods GoodsForSale lists for the desk's warehouse
    QHash<QString, QString> bills;  // open tag → its bill key
    int keptLineId = 0;             // the last line written with the data: later ones are the benchmark's
    int windowLines = 0;            // lines on the bill of the window's tag
};

ConsumptionData writeData(const QDateTime &now)
{
    ConsumptionData data;
    TransactionGuard transaction;
    succeeded(transaction.begun());
    RowWriter w;

    const QStringList schemeColumns{QStringLiteral("prjcode"), QStringLiteral("prjname"), QStringLiteral("prjunit"),
                                    QStringLiteral("prjprice"), QStringLiteral("minminute"),
                                    QStringLiteral("maxconsume"), QStringLiteral("notype"),
                                    QStringLiteral("lateminute"), QStringLiteral("minunit"), QStringLiteral("minmny")};
    const auto money = [](const char *text) { return Money::fromText(QString::fromLatin1(text)).toSql(); };
    w.insert(QStringLiteral("csm_feeproject"), schemeColumns,
             {QStringLiteral("B1"), u("标准包间计时"), 60, money("80"), 30, money("480"), 0, 10, 1, money("0")});
    w.insert(QStringLiteral("csm_feeproject"), schemeColumns,
             {QStringLiteral("B2"), u("豪华包间计时"), 60, money("128"), 30, money("800"), 0, 10, 1, money("0")});
    w.insert(QStringLiteral("csm_feeproject"), schemeColumns,
             {QStringLiteral("B3"), u("棋牌室计时"), 60, money("30"), 15, money("0"), 1, 5, 0, money("0")});

    // Goods types 002 (packages) and 003 (rooms) come with the database.
    const QStringList typeColumns{QStringLiteral("brandtypecode"), QStringLiteral("brandtypename"),
                                  QStringLiteral("clflag"), QStringLiteral("serverflag"), QStringLiteral("kcflag")};
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("101"), u("浴资"), 0, 0, 0});
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("104"), u("酒水香烟"), 0, 0, 1});
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("105"), u("小吃"), 0, 0, 0});
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("106"), u("按摩足疗"), 0, 1, 0});
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("107"), u("休闲计时"), 1, 0, 0});
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("108"), u("客用品"), 0, 0, 0});
    w.insert(QStringLiteral("csm_warehouse"), {QStringLiteral("warehouseId"), QStringLiteral("warehouseName")},
             {OtherWarehouse, u("吧台仓库")});

    const QStringList goodsColumns{QStringLiteral("brandcode"), QStringLiteral("brandname"),
                                   QStringLiteral("brandtypecode"), QStringLiteral("pycode"), QStringLiteral("bdprice"),
                                   QStringLiteral("brandUnit"), QStringLiteral("prjcode"), QStringLiteral("kcflag")};
    const QStringList stockColumns{QStringLiteral("brandcode"), QStringLiteral("warehouseId"), QStringLiteral("brandnum")};
    const auto goods = [&](const QString &c, const QString &name, const char *type, const Money &price,
                           const char *unit, const char *scheme, bool stock) {
        w.insert(QStringLiteral("csm_brandinfo"), goodsColumns,
                 {c, name, QString::fromLatin1(type), GetPinyinCode(name), price.toSql(), u(unit),
                  scheme ? QVariant(QString::fromLatin1(scheme)) : QVariant(), int(stock)});
    };

    // Plain goods: of the stock-managed ones, one in 25 has no stock row in the desk's
    // warehouse and one in 25 has none left; neither is on sale.
    const int plainGoods = GoodsRows - RoomCount - PackageCount;
    QStringList stocked;
    int stockManaged = 0;
    for (int n = 0; n < plainGoods; ++n) {
        const GoodsKind &k = Kinds[n % 20];
        const QString c = code("G", n, 5);
        goods(c, u(k.stem) + QString::number(n / 20 + 1), k.type,
              Money::fromText(QString::fromLatin1(k.price)) + Money::fromRaw(n % 7 * 5000), k.unit, k.scheme, k.stock);
        bool onSale = true;
        if (k.stock) {
            const int s = stockManaged++;
            if (s % 25 != 24)
                w.insert(QStringLiteral("csm_ck"), stockColumns,
                         {c, Warehouse.toInt(), Money::fromInt(s % 25 == 23 ? 0 : 200 + n % 300).toSql()});
            w.insert(QStringLiteral("csm_ck"), stockColumns, {c, OtherWarehouse, Money::fromInt(40).toSql()});
            onSale = s % 25 < 23;
            if (onSale)
                stocked << c;
        }
        data.onSale += onSale;
    }

    // Packages: a drink, a snack and a service each.
    for (int p = 1; p <= PackageCount; ++p) {
        const QString c = code("P", p, 3);
        goods(c, u("休闲套票") + QString::number(p), PackageGoodsType, Money::fromInt(128 + p), "张", nullptr, false);
        const QStringList contents{stocked[(p * 37) % stocked.size()], code("G", 20 * p + 8, 5), code("G", 20 * p + 12, 5)};
        for (const QString &content : contents)
            w.insert(QStringLiteral("csm_tickinfo"),
                     {QStringLiteral("tickcode"), QStringLiteral("brandcode"), QStringLiteral("price")},
                     {c, content, Money().toSql()});
        ++data.onSale;
    }

    // Zones 001 (tags) and 002 (rooms) come with the database. Rooms: every eighth in use,
    // every thirteenth booked, the others free; only the free ones are on sale.
    const QStringList placeColumns{QStringLiteral("romhandcode"), QStringLiteral("romhandname"),
                                   QStringLiteral("itemcode"), QStringLiteral("status")};
    QStringList roomsInUse;
    for (int n = 1; n <= RoomCount; ++n) {
        const QString c = code("R", n, 3);
        const bool deluxe = n % 4 == 0;
        goods(c, u("包间") + c, "003", Money::fromInt(deluxe ? 128 : 80), "小时", deluxe ? "B2" : "B1", false);
        const int status = n % 8 == 0 ? StatusOccupied : n % 13 == 0 ? StatusBooked : StatusFree;
        w.insert(QStringLiteral("csm_romhandinfo"), placeColumns, {c, u("包间") + c, QStringLiteral("002"), status});
        if (status == StatusOccupied)
            roomsInUse << c;
        data.onSale += status == StatusFree;
    }

    for (int n = 1; n <= Technicians; ++n)
        w.insert(QStringLiteral("csm_serverinfo"),
                 {QStringLiteral("servercode"), QStringLiteral("servername"), QStringLiteral("status"),
                  QStringLiteral("sortid")},
                 {code("T", n, 2), u("技师") + QString::number(n), 0, n});

    // Hand tags; the first ten open, each with a bath fee and a drink, the window's tag with
    // a service and a snack too, and the rooms in use running on the first bills.
    const QStringList billColumns{QStringLiteral("MPK"), QStringLiteral("romhandcode"), QStringLiteral("mromhandcode"),
                                  QStringLiteral("deposit"), QStringLiteral("billbody"), QStringLiteral("billdate"),
                                  QStringLiteral("status")};
    const QStringList lineColumns{QStringLiteral("DPK"), QStringLiteral("brandcode"), QStringLiteral("number"),
                                  QStringLiteral("price"), QStringLiteral("zkrate"), QStringLiteral("xfmny"),
                                  QStringLiteral("starttime"), QStringLiteral("overflag"), QStringLiteral("tallymen"),
                                  QStringLiteral("tallytime"), QStringLiteral("xfstatus")};
    int lines = 0;
    const auto line = [&](const QString &mpk, const QString &goodsCode, int number, const Money &price, bool running,
                          const QDateTime &start) {
        ++lines;
        w.insert(QStringLiteral("csm_tmpdetail"), lineColumns,
                 {mpk, goodsCode, Money::fromInt(number).toSql(), price.toSql(), Money::fromInt(1).toSql(),
                  (running ? Money() : price * number).toSql(), SqlDateTime(start), int(!running), Operator,
                  SqlDateTime(start), 0});
    };
    for (int n = 1; n <= TagCount; ++n) {
        const QString tag = code("H", n, 3);
        const bool open = n <= OpenTagCount;
        w.insert(QStringLiteral("csm_romhandinfo"), placeColumns,
                 {tag, u("手牌") + QString::number(n), QStringLiteral("001"), open ? StatusOccupied : StatusFree});
        if (!open)
            continue;
        const QString mpk = NewGuid();
        const QDateTime opened = now.addSecs(-600 * n);
        data.bills.insert(tag, mpk);
        const int linesBefore = lines;
        w.insert(QStringLiteral("csm_tmpmaster"), billColumns,
                 {mpk, tag, tag, Money().toSql(), Operator, SqlDateTime(opened), 0});
        line(mpk, code("G", 19 + 20 * n, 5), 1, Money::fromInt(38), false, opened);
        line(mpk, stocked[n], 2, Money::fromInt(5), false, opened.addSecs(300));
        if (tag == WindowTag) {
            line(mpk, code("G", 12 + 20 * n, 5), 1, Money::fromInt(98), false, opened.addSecs(600));
            line(mpk, code("G", 9 + 20 * n, 5), 1, Money::fromInt(25), false, opened.addSecs(900));
        }
        if (n <= roomsInUse.size())
            line(mpk, roomsInUse[n - 1], 0, Money::fromInt(80), true, opened.addSecs(120));
        if (tag == WindowTag)
            data.windowLines = lines - linesBefore;
    }
    succeeded(w.result());
    succeeded(transaction.commit());
    data.keptLineId = valueOf(QueryValue(QStringLiteral("select max(id) from csm_tmpdetail"))).toInt();
    // The plans a server settles on once autovacuum has seen the rows, not those for empty tables.
    if (DMMain().engine() == Engine::PostgreSQL)
        (void)valueOf(QueryExec(QStringLiteral("analyze")));
    return data;
}

// ---------------------------------------------------------------------------------------
// The bare statements.

// The statement of GoodsForSale (frontdesk/consumption.cpp), copied: it must stay the same
// text. On SQLite the program checks that it is the statement GoodsForSale runs.
const QString GoodsForSaleSql = QStringLiteral(
    "select a.brandcode,a.brandname,a.brandtypecode,b.brandtypename,a.pycode,a.prjcode,a.bdprice,"
    "coalesce(e.brandnum,0),a.kcflag,b.serverflag,b.clflag,b.roomflag "
    "from csm_brandinfo a left join csm_brandtype b on a.brandtypecode=b.brandtypecode "
    "left join csm_romhandinfo c on a.brandcode=c.romhandcode "
    "left join csm_ck e on a.brandcode=e.brandcode and e.warehouseId=? "
    "where coalesce(c.status,0)=0 and not (coalesce(e.brandnum,0)=0 and coalesce(a.kcflag,0)=1) "
    "order by a.brandcode");
// Its columns, every one of which the bare read takes (checked against the statement before
// anything is timed).
constexpr int GoodsColumns = 12;

// The statements of ConfirmConsumption, copied like the one above.
const QString HoldTagSql =
    QStringLiteral("update csm_romhandinfo set status=status where romhandcode=? and status=?");
const QString OpenBillSql =
    QStringLiteral("select MPK from csm_tmpmaster where coalesce(status,0)=0 and romhandcode=? order by billdate,MPK");
// The amounts of the paying group's lines, which with the new ones must stay within range.
const QString BillAmountsSql = QStringLiteral(
    "select b.xfmny from csm_tmpmaster a join csm_tmpdetail b on a.MPK=b.DPK "
    "where coalesce(a.status,0)=0 "
    "and (a.MPK=? or a.mromhandcode=(select mromhandcode from csm_tmpmaster where MPK=?)) "
    "order by b.id");
const QString TakeTechnicianSql =
    QStringLiteral("update csm_serverinfo set status=?,serverobj=? where servercode=? and status=?");
const QString TakeStockSql =
    QStringLiteral("update csm_ck set brandnum=brandnum-? where brandcode=? and warehouseId=? and brandnum>=?");
const QString InsertHead = QStringLiteral(
    "insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,zkrate,starttime,servercode,tallymen,tallytime,"
    "remaintime,stopflag,roundflag,overflag,xfstatus) values ");
const QString InsertRow = QStringLiteral("(?,?,?,?,?,1,?,?,?,?,?,?,?,?,0)");
constexpr int LinesPerInsert = 50;

// The goods list read with a plain query: every value of every row taken, nothing converted.
class BareGoodsRead {
public:
    BareGoodsRead() : query_(prepareOnce(GoodsForSaleSql)) {}
    // The statement has the columns the read takes, no more and no fewer.
    void checkColumns()
    {
        QSqlQuery &q = *query_;
        q.bindValue(0, WarehouseKey(Warehouse));
        execute(q);
        const int columns = q.record().count();
        q.finish();
        if (columns != GoodsColumns)
            throw BenchFailure(QStringLiteral("the bare read takes %1 columns of a statement of %2")
                                   .arg(GoodsColumns)
                                   .arg(columns));
    }
    int run()
    {
        QSqlQuery &q = *query_;
        q.bindValue(0, WarehouseKey(Warehouse));
        execute(q);
        int rows = 0;
        long long kept = 0;
        while (q.next()) {
            ++rows;
            for (int c = 0; c < GoodsColumns; ++c)
                kept += q.value(c).isNull();
        }
        KeepValue(kept);
        q.finish();
        return rows;
    }

private:
    std::unique_ptr<QSqlQuery> query_;
};

// ConfirmConsumption's reads and writes for the same lines with plain queries: the values to
// bind are ready beforehand (quantities added up per goods, amounts as SQL values), so what
// is timed is the statements alone.
class BareConfirmation {
public:
    explicit BareConfirmation(const QList<BillLine> &lines)
        : begin_(DMMain().dialect().beginWrite()), hold_(prepareOnce(HoldTagSql)), bill_(prepareOnce(OpenBillSql)),
          amounts_(prepareOnce(BillAmountsSql)),
          clock_(prepareOnce(DMMain().dialect().serverNowQuery())), technician_(prepareOnce(TakeTechnicianSql)),
          stock_(prepareOnce(TakeStockSql)),
          control_(DMMain().database()), warehouse_(WarehouseKey(Warehouse))
    {
        std::map<QString, Money> wanted;
        for (const BillLine &l : lines) {
            if (!l.added)
                continue;
            if (l.kcflag)
                wanted[l.brandcode] += l.number;
            if (!l.servercode.isEmpty())
                technicians_ << l.servercode;
            rows_.append(QVariantList{l.brandcode, l.number.toSql(), l.price.toSql(), l.xfmny.toSql(), l.servercode,
                                      l.remaintime, int(l.stopflag), int(l.roundflag), int(l.overflag)});
        }
        technicians_.sort();  // in code order, as the logic takes them
        for (const auto &[goods, number] : wanted)  // in code order, as the logic locks them
            takes_.append(Take{goods, number.toSql()});
        for (qsizetype from = 0; from < rows_.size(); from += LinesPerInsert) {
            const int count = int(std::min<qsizetype>(LinesPerInsert, rows_.size() - from));
            if (!inserts_.contains(count)) {
                QString sql = InsertHead;
                for (int i = 0; i < count; ++i)
                    sql += (i ? QStringLiteral(",") : QString()) + InsertRow;
                inserts_[count] = prepareOnce(sql);
            }
        }
    }

    void run(const QString &tag)
    {
        control(begin_);
        try {
            hold_->bindValue(0, tag);
            hold_->bindValue(1, int(StatusOccupied));
            execute(*hold_);
            if (hold_->numRowsAffected() != 1)
                throw BenchFailure(QStringLiteral("bare statements: tag %1 is not open").arg(tag));
            hold_->finish();
            bill_->bindValue(0, tag);
            execute(*bill_);
            if (!bill_->next())
                throw BenchFailure(QStringLiteral("bare statements: no open bill on %1").arg(tag));
            const QVariant mpk = bill_->value(0);
            bill_->finish();
            amounts_->bindValue(0, mpk);
            amounts_->bindValue(1, mpk);
            execute(*amounts_);
            long long kept = 0;
            while (amounts_->next())
                kept += amounts_->value(0).isNull();
            KeepValue(kept);
            amounts_->finish();
            execute(*clock_);
            if (!clock_->next())
                throw BenchFailure(QStringLiteral("bare statements: no clock"));
            const QVariant now = clock_->value(0);
            clock_->finish();
            for (const QString &t : std::as_const(technicians_)) {
                technician_->bindValue(0, int(TechnicianBusy));
                technician_->bindValue(1, tag);
                technician_->bindValue(2, t);
                technician_->bindValue(3, int(TechnicianIdle));
                execute(*technician_);
                if (technician_->numRowsAffected() != 1)
                    throw BenchFailure(QStringLiteral("bare statements: technician %1 is not idle").arg(t));
                technician_->finish();
            }
            for (const Take &t : std::as_const(takes_)) {
                stock_->bindValue(0, t.wanted);
                stock_->bindValue(1, t.goods);
                stock_->bindValue(2, warehouse_);
                stock_->bindValue(3, t.wanted);
                execute(*stock_);
                if (stock_->numRowsAffected() != 1)
                    throw BenchFailure(QStringLiteral("bare statements: no stock of %1").arg(t.goods));
                stock_->finish();
            }
            for (qsizetype from = 0; from < rows_.size(); from += LinesPerInsert) {
                const int count = int(std::min<qsizetype>(LinesPerInsert, rows_.size() - from));
                QSqlQuery &insert = *inserts_.at(count);
                int column = 0;
                for (int i = 0; i < count; ++i) {
                    const QVariantList &r = rows_[from + i];
                    insert.bindValue(column++, mpk);
                    insert.bindValue(column++, r[0]);
                    insert.bindValue(column++, r[1]);
                    insert.bindValue(column++, r[2]);
                    insert.bindValue(column++, r[3]);
                    insert.bindValue(column++, now);
                    insert.bindValue(column++, r[4]);
                    insert.bindValue(column++, Operator);
                    insert.bindValue(column++, now);
                    for (int k = 5; k < 9; ++k)
                        insert.bindValue(column++, r[k]);
                }
                execute(insert);
                insert.finish();
            }
            control(QStringLiteral("COMMIT"));
        } catch (const BenchFailure &) {
            (void)control_.exec(QStringLiteral("ROLLBACK"));
            throw;
        }
    }

private:
    struct Take {
        QString goods;
        QVariant wanted;
    };
    void control(const QString &sql)
    {
        if (!control_.exec(sql))
            throw BenchFailure(SqlErrorText(control_.lastError()));
    }

    QString begin_;
    std::unique_ptr<QSqlQuery> hold_, bill_, amounts_, clock_, technician_, stock_;
    std::map<int, std::unique_ptr<QSqlQuery>> inserts_;  // by rows per statement
    QSqlQuery control_;
    QVariant warehouse_;
    QStringList technicians_;
    QList<Take> takes_;
    QList<QVariantList> rows_;
};

// ---------------------------------------------------------------------------------------
// The new lines, built as the window builds them.

QList<BillLine> newLines(const QList<SaleGoods> &goods, const QDateTime &now)
{
    QList<BillLine> lines;
    const auto add = [&](const QString &c, int quantity, const QString &technician = QString()) {
        const int at = FindSaleGoods(goods, c);
        if (at < 0)
            throw BenchFailure(QStringLiteral("not on sale: %1").arg(c));
        BillLine line = valueOf(NewConsumptionLine(goods[at], Money::fromInt(quantity), lines, Operator, now));
        line.servercode = technician;
        lines << line;
        if (goods[at].isPackage())
            lines << valueOf(PackageContentLines(c, Operator, now));
    };
    // The first goods of each type from a point on, spread over the list.
    const auto pick = [&](const char *type, int count, int from) {
        QStringList codes;
        for (qsizetype i = from; i < goods.size() && codes.size() < count; i += 7)
            if (goods[i].brandtypecode == QLatin1String(type) && !codes.contains(goods[i].brandcode))
                codes << goods[i].brandcode;
        if (codes.size() < count)
            throw BenchFailure(QStringLiteral("too few goods of type %1").arg(QString::fromLatin1(type)));
        return codes;
    };

    add(QStringLiteral("P007"), 1);  // and its three contents, one stock-managed
    // Eight stock-managed goods, five lines each: the desk adds the same drink again and again.
    const QStringList drinks = pick("104", 8, 400);
    const int quantities[] = {1, 2, 1, 3, 1};
    for (int q : quantities)
        for (const QString &d : drinks)
            add(d, q);
    int technician = 0;
    for (const QString &s : pick("106", 20, 1000))
        add(s, 1, code("T", ++technician, 2));
    int n = 0;
    for (const QString &s : pick("105", 28, 3000))
        add(s, n++ % 3 == 0 ? 2 : 1);
    for (const QString &s : pick("107", 2, 5000))
        add(s, 1);
    for (const QString &s : pick("101", 3, 6000))
        add(s, 1);
    for (const QString &s : pick("108", 3, 8000))
        add(s, 2);
    if (lines.size() != ConfirmedLines)
        throw BenchFailure(QStringLiteral("%1 new lines instead of %2").arg(lines.size()).arg(ConfirmedLines));
    return lines;
}

// The stock the lines take, as it was before: put back before every run.
struct StockRow {
    QString goods;
    QVariant number;
};

const QString StockSql = QStringLiteral("select brandnum from csm_ck where brandcode=? and warehouseId=?");

QList<StockRow> stockTaken(const QList<BillLine> &lines)
{
    QList<StockRow> rows;
    QStringList seen;
    for (const BillLine &l : lines) {
        if (!l.kcflag || seen.contains(l.brandcode))
            continue;
        seen << l.brandcode;
        rows.append(StockRow{l.brandcode, valueOf(QueryValue(StockSql, {l.brandcode, WarehouseKey(Warehouse)}))});
    }
    return rows;
}

// Deletes the lines written after the data, on the bill, and puts the stock back and the
// technicians the lines took.
void putBack(const QString &mpk, int keptLineId, const QList<StockRow> &stock)
{
    TransactionGuard transaction;
    succeeded(transaction.begun());
    (void)valueOf(QueryExec(QStringLiteral("delete from csm_tmpdetail where DPK=? and id>?"), {mpk, keptLineId}));
    (void)valueOf(QueryExec(QStringLiteral("update csm_serverinfo set status=?,serverobj=null where status=?"),
                            {int(TechnicianIdle), int(TechnicianBusy)}));
    for (const StockRow &s : stock)
        (void)valueOf(QueryExec(QStringLiteral("update csm_ck set brandnum=? where brandcode=? and warehouseId=?"),
                                {s.number, s.goods, WarehouseKey(Warehouse)}));
    succeeded(transaction.commit());
}

// The lines a confirmation wrote, as text, without the keys and times that differ between bills
// and runs (the two times must be the same).
QString writtenLines(const QString &mpk, int keptLineId)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select brandcode,number,price,xfmny,zkrate,servercode,tallymen,remaintime,stopflag,roundflag,"
                       "overflag,xfstatus,starttime,tallytime from csm_tmpdetail where DPK=? and id>? order by id"),
        {mpk, keptLineId});
    if (!rows)
        throw BenchFailure(rows.error().text);
    QStringList out;
    while (rows->next()) {
        QStringList columns;
        for (int c = 0; c < 12; ++c)
            columns << ((c >= 1 && c <= 4) ? MoneyValue(rows->value(c)).toString() : TextValue(rows->value(c)).trimmed());
        if (DateTimeValue(rows->value(12)) != DateTimeValue(rows->value(13)) || !DateTimeValue(rows->value(12)).isValid())
            columns << QStringLiteral("times differ");
        out << columns.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

QString stockText(const QList<StockRow> &stock)
{
    QStringList out;
    for (const StockRow &s : stock)
        out << s.goods + QLatin1Char('=')
                   + MoneyValue(valueOf(QueryValue(StockSql, {s.goods, WarehouseKey(Warehouse)}))).toString();
    return out.join(QLatin1Char(' '));
}


// What an open window shows: rows of goods and of the tag's lines.
struct WindowRows {
    int goods = -1;
    int lines = -1;
};

// The window as the desk opens it on a tag: shown (goods and lines read), painted, closed.
WindowRows openWindow()
{
    Tfrm_AddConsume window;
    window.setProperty("hint", WindowTag);
    window.show();
    QCoreApplication::processEvents();
    WindowRows shown;
    if (auto *goods = window.findChild<QTableView *>(QStringLiteral("dbg_goods")))
        shown.goods = goods->model()->rowCount();
    if (auto *lines = window.findChild<QTableView *>(QStringLiteral("dbg_lines")))
        shown.lines = lines->model()->rowCount();
    window.close();
    return shown;
}

// The window open on the tag, for the steps taken inside it.
struct OpenConsumptionWindow {
    Tfrm_AddConsume window;
    QTableView *goods = nullptr;
    QLineEdit *code = nullptr;
    OpenConsumptionWindow()
    {
        window.setProperty("hint", WindowTag);
        window.show();
        QCoreApplication::processEvents();
        goods = window.findChild<QTableView *>(QStringLiteral("dbg_goods"));
        code = window.findChild<QLineEdit *>(QStringLiteral("edt_code"));
        if (!goods || !code)
            throw BenchFailure(QStringLiteral("the window has no goods grid or code field"));
    }
};

// A cashier typing the initials of "青岛啤酒12" and taking them back, one character a step; the
// last step empties the field, which brings the whole list back.
const QStringList Keystrokes{QStringLiteral("q"),      QStringLiteral("qd"),    QStringLiteral("qdp"),
                             QStringLiteral("qdpj"),   QStringLiteral("qdpj1"), QStringLiteral("qdpj12"),
                             QStringLiteral("qdpj1"),  QStringLiteral("qdpj"),  QStringLiteral("qdp"),
                             QStringLiteral("qd"),     QStringLiteral("q"),     QString()};

void paintGrid(QTableView *grid) { grid->viewport()->repaint(); }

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
        // A fixed moment for the new lines built beforehand (the written times are the
        // server's, read by the confirmation).
        const QDateTime now(QDate(2026, 12, 12), QTime(20, 0));
        const ConsumptionData data = writeData(now);
        info << name << ": " << GoodsRows << " goods written in " << clock.elapsed() << " ms, " << data.onSale
             << " of them on sale in warehouse " << Warehouse << Qt::endl;
        SysConInfomation.warehouseid = Warehouse;
        SystemInfomation.OperatorName = Operator;

        // What the cases read is what was written, and the bare cases do what the logic does.
        BareGoodsRead bareGoods;
        bareGoods.checkColumns();
        const QList<SaleGoods> goods = valueOf(GoodsForSale(Warehouse));
        if (goods.size() != data.onSale || bareGoods.run() != data.onSale)
            throw BenchFailure(QStringLiteral("goods on sale: %1 listed, %2 expected").arg(goods.size()).arg(data.onSale));
        const QList<BillLine> lines = newLines(goods, now);
        const QList<StockRow> stock = stockTaken(lines);
        BareConfirmation bareConfirm(lines);
        const QString logicBill = data.bills.value(LogicTag), bareBill = data.bills.value(BareTag);
        const int kept = data.keptLineId;

        putBack(logicBill, kept, stock);
        const QString stockBefore = stockText(stock);
        const std::optional<QStringList> logicStatements =
            StatementsOf(engine, [&] { succeeded(ConfirmConsumption(LogicTag, lines, Warehouse, Operator)); });
        const QString logicStock = stockText(stock);
        putBack(bareBill, kept, stock);
        const std::optional<QStringList> bareStatements = StatementsOf(engine, [&] { bareConfirm.run(BareTag); });
        const QString bareStock = stockText(stock);
        const QString logicWritten = writtenLines(logicBill, kept), bareWritten = writtenLines(bareBill, kept);
        if (logicWritten.count(QLatin1Char(';')) + 1 != ConfirmedLines || logicWritten != bareWritten
            || logicWritten.contains(QStringLiteral("times differ")))
            throw BenchFailure(QStringLiteral("the bare statements wrote other lines than ConfirmConsumption:\n  %1\n  %2")
                                   .arg(logicWritten, bareWritten));
        if (logicStock != bareStock || logicStock == stockBefore)
            throw BenchFailure(QStringLiteral("stock after ConfirmConsumption %1, after the bare statements %2")
                                   .arg(logicStock, bareStock));
        if (logicStatements && bareStatements && *logicStatements != *bareStatements)
            throw BenchFailure(QStringLiteral("ConfirmConsumption runs\n  %1\nthe bare statements\n  %2")
                                   .arg(logicStatements->join(QStringLiteral("\n  ")),
                                        bareStatements->join(QStringLiteral("\n  "))));
        const std::optional<QStringList> listStatements = StatementsOf(engine, [] { (void)GoodsForSale(Warehouse); });
        const std::optional<QStringList> bareListStatements = StatementsOf(engine, [&] { bareGoods.run(); });
        if (listStatements && (listStatements->size() != 1 || *listStatements != *bareListStatements))
            throw BenchFailure(QStringLiteral("GoodsForSale runs\n  %1\nthe bare read\n  %2")
                                   .arg(listStatements->join(QStringLiteral("\n  ")),
                                        bareListStatements->join(QStringLiteral("\n  "))));
        const WindowRows windowShows = openWindow();
        if (windowShows.goods != data.onSale || windowShows.lines != data.windowLines)
            throw BenchFailure(QStringLiteral("the window shows %1 goods and %2 lines, not %3 and %4")
                                   .arg(windowShows.goods)
                                   .arg(windowShows.lines)
                                   .arg(data.onSale)
                                   .arg(data.windowLines));
        const std::optional<QStringList> windowStatements = StatementsOf(engine, [] { openWindow(); });
        info << name << ": checked — the bare cases read and write what the logic does";
        if (logicStatements && windowStatements)
            info << ", with the same statements (" << logicStatements->size() << " for a confirmation of "
                 << ConfirmedLines << " lines, " << stock.size() << " stock rows; " << windowStatements->size()
                 << " to open the window)";
        info << Qt::endl;

        table.measure(name, OpenGroup,
                      {{BareRead, {}, [&] { KeepValue(bareGoods.run()); }},
                       {GoodsForSaleCase, BareRead, [] { KeepValue(valueOf(GoodsForSale(Warehouse)).size()); }}},
                      settings);
        table.measure(name, ConfirmGroup,
                      {{BareConfirm, {}, [&] { bareConfirm.run(BareTag); }, [&] { putBack(bareBill, kept, stock); }},
                       {ConfirmCase, BareConfirm,
                        [&] { succeeded(ConfirmConsumption(LogicTag, lines, Warehouse, Operator)); },
                        [&] { putBack(logicBill, kept, stock); }}},
                      settings);

        // Windows are slow to fill: fewer repetitions, so that a run stays within minutes.
        BenchSettings windowSettings;
        windowSettings.warmup = qMin(settings.warmup, 2);
        windowSettings.repetitions = qMax(5, settings.repetitions / 10);
        table.measure(name, WindowGroup,
                      {{BareRead, {}, [&] { KeepValue(bareGoods.run()); }},
                       {WindowCase, BareRead, [] { KeepValue(openWindow().goods); }}},
                      windowSettings);

        // The text typed narrows the list without reading anything: the first match current.
        OpenConsumptionWindow typing;
        typing.code->setText(QStringLiteral("qdpj12"));
        const QString first = typing.goods->currentIndex().siblingAtColumn(1).data().toString();
        const int narrowed = typing.goods->model()->rowCount();
        typing.code->clear();
        if (!first.startsWith(u("青岛啤酒12")) || narrowed >= data.onSale
            || typing.goods->model()->rowCount() != data.onSale)
            throw BenchFailure(QStringLiteral("typing qdpj12 shows %1 goods, the first %2; emptied %3")
                                   .arg(narrowed)
                                   .arg(first)
                                   .arg(typing.goods->model()->rowCount()));
        const std::optional<QStringList> typingStatements =
            StatementsOf(engine, [&] { typing.code->setText(Keystrokes.first()); typing.code->clear(); });
        if (typingStatements && !typingStatements->isEmpty())
            throw BenchFailure(QStringLiteral("typing runs\n  %1").arg(typingStatements->join(QStringLiteral("\n  "))));
        qsizetype keystroke = 0;
        table.measure(name, TypingGroup,
                      {{OnePage, {}, [&] { paintGrid(typing.goods); }},
                       {NarrowCase, OnePage,
                        [&] { typing.code->setText(Keystrokes[keystroke++ % Keystrokes.size()]); }},
                       {OneKeyCase, OnePage,
                        [&] {
                            typing.code->setText(Keystrokes[keystroke++ % Keystrokes.size()]);
                            paintGrid(typing.goods);
                        }}},
                      settings);
    } catch (const BenchFailure &e) {
        info << name << ": " << e.text() << Qt::endl;
        return false;
    }
    return true;
}

// The offscreen platform says on every window shown that it cannot pass size hints on; the
// table would drown in it. Every other message goes through.
QtMessageHandler defaultHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
        defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    CountForeignWarnings();
    const std::optional<BenchArguments> args =
        ParseBenchArguments(app, QStringLiteral("Consumption entry benchmark"), BenchSettings());
    if (!args)
        return 2;
    const BenchSettings settings = args->settings;
    const QList<Engine> chosen = args->engines;
    QTextStream out(stdout);

    BenchTable table;
    bool allRan = true;
    for (Engine e : chosen)
        allRan = runEngine(e, settings, table, out) && allRan;

    out << Qt::endl << "warm-up " << settings.warmup << ", " << settings.repetitions
        << " timed runs per case (window cases: fewer); ratio = median / median of the case's base row" << Qt::endl
        << Qt::endl;
    table.print(out);
    out << Qt::endl;
    QStringList engines;
    for (Engine e : chosen)
        engines << EngineName(e);
    PrintGoals(out, table, engines,
               {{OpenGroup, GoodsForSaleCase}, {ConfirmGroup, ConfirmCase}, {WindowGroup, WindowCase}}, Goal,
               "the bare statements");
    const int warnings = ReportForeignWarnings(out);
    return allRan && warnings == 0 ? 0 : 1;
}
