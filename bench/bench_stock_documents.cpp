// Saving stock documents of 500 lines on SQLite and PostgreSQL:
//   purchase      SaveStockDocument of a purchase of 500 goods (paid in part) into a warehouse
//                 that holds them all, against the bare statements of the same writes
//   stocktaking   SaveStocktaking of a count of the same 500 goods, against the bare
//                 statements of the same writes
// The bare statements are prepared once on the connection and run with plain QSqlQuery
// objects in one transaction, with the server's clock read as the logic reads it. Every run
// of either case saves a document of its own: an untimed step reserves its number; the
// counts of a stocktaking follow the stock the previous run left, so every conditional write
// finds its book quantity.
//
// bench_stock_documents [--warmup N] [--reps N] [--engine sqlite|postgresql]...
// Without --engine: SQLite, and PostgreSQL too when VELMORA_BENCH_PGHOST is set.
#include "bare_statement.h"
#include "bench_database.h"
#include "bench_steps.h"
#include "harness.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/money.h"
#include "core/numbering.h"
#include "core/sql_values.h"
#include "schema/row_writer.h"
#include "stock/stock_documents.h"
#include "stock/stocktaking.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlRecord>
#include <QTextStream>

#include <map>
#include <memory>

namespace {

// The ratio handed to PrintGoals for each logic case, measured against its bare-statement base
// row.
constexpr double Goal = 1.5;
// The number of goods, and also the number of lines in every document. The chunk sizes below are
// worked out from it.
constexpr int Lines = 500;
// Warehouses 1001 to 1005 are written, but the documents only touch 1001.
constexpr int Warehouses = 5;

const QString PurchaseGroup = QStringLiteral("purchase");
const QString StocktakingGroup = QStringLiteral("stocktaking");
const QString Bare = QStringLiteral("bare statements");
const QString PurchaseCase = QStringLiteral("SaveStockDocument");
const QString StocktakingCase = QStringLiteral("SaveStocktaking");

const QString Operator = QStringLiteral("仓管员");
// Matches warehouseId 1001, the first written by writeStock and the one the bare statements bind
// as a number.
const QString Warehouse = QStringLiteral("1001");

// goodsCode(7) gives "S0007". The padding keeps text order the same as number order, which the
// code-ordered lines rely on.
QString goodsCode(int n)
{
    return code("S", n, 4);
}

// 500 stock-managed goods, each held in five warehouses.
void writeStock()
{
    // All the stock rows go in one transaction. succeeded throws a BenchFailure, which runEngine
    // catches.
    TransactionGuard transaction;
    succeeded(transaction.begun());
    RowWriter w;
    for (int k = 0; k < Warehouses; ++k)
        w.insert(QStringLiteral("csm_warehouse"), {QStringLiteral("warehouseId"), QStringLiteral("warehouseName")},
                 {1001 + k, u("仓库") + QString::number(k + 1)});
    w.insert(QStringLiteral("csm_supplierinfo"), {QStringLiteral("SupplierId"), QStringLiteral("SupplierName")},
             {QStringLiteral("S01"), u("饮料批发")});
    // This writes 500 goods and 2,500 stock rows, each holding 100.
    for (int n = 1; n <= Lines; ++n) {
        w.insert(QStringLiteral("csm_brandinfo"),
                 {QStringLiteral("brandcode"), QStringLiteral("brandname"), QStringLiteral("kcflag")},
                 {goodsCode(n), u("商品") + QString::number(n), 1});
        for (int k = 0; k < Warehouses; ++k)
            w.insert(QStringLiteral("csm_ck"),
                     {QStringLiteral("brandcode"), QStringLiteral("warehouseId"), QStringLiteral("brandnum")},
                     {goodsCode(n), 1001 + k, Money::fromInt(100).toSql()});
    }
    // The writer's result is checked once, after every insert and before the commit.
    succeeded(w.result());
    succeeded(transaction.commit());
}

// A write of `rows` rows of `width` values split into statements as the logic splits it, each
// statement prepared once.
class ChunkedInsert {
public:
    // Each statement holds as many rows as fit the value budget. With width 3 and 600 values, a
    // statement holds 200 rows, so 500 rows split into statements of 200, 200 and 100 rows. Width
    // 9 with 900 values gives five statements of 100 rows.
    ChunkedInsert(const QString &head, const QString &tail, int width, int rows, int valuesPerStatement)
    {
        const QString one =
            QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        // Taking at least 1 keeps the loop step above zero when a row is wider than the budget.
        const int perStatement = std::max(1, valuesPerStatement / width);
        for (int start = 0; start < rows; start += perStatement) {
            const int count = std::min(perStatement, rows - start);
            // The tail goes after the whole value list, which lets it carry an "on conflict"
            // clause.
            statements_.push_back(prepareOnce(head + QStringList(count, one).join(QLatin1Char(',')) + tail));
            valueCounts_.push_back(count * width);
        }
    }
    // Takes every row's values in one flat list, in row order, and binds them statement by
    // statement.
    void run(const QVariantList &values)
    {
        qsizetype at = 0;
        for (size_t s = 0; s < statements_.size(); ++s) {
            // Stops at the first statement that needs more values than remain. The check below
            // then decides whether this is a failure.
            if (at + valueCounts_[s] > values.size())
                break;
            for (int i = 0; i < valueCounts_[s]; ++i)
                statements_[s]->bindValue(i, values[at + i]);
            at += valueCounts_[s];
            execute(*statements_[s]);
        }
        // Both too few and too many values throw. For example, 1,497 values for width 3 bind 1,200
        // in the first two statements, then stop, because the third needs 300.
        if (at != values.size())
            throw BenchFailure(QStringLiteral("the bare insert bound %1 of %2 values").arg(at).arg(values.size()));
    }

private:
    std::vector<std::unique_ptr<QSqlQuery>> statements_;
    std::vector<int> valueCounts_;
};

// Binds by position, from 0, then runs the statement.
void bindAll(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    execute(q);
}

// The server's clock, not the local one. A read failure throws.
QDateTime serverNow()
{
    return valueOf(ReadServerNow());
}

// A purchase of all 500 goods.
StockDocument purchase()
{
    // Leaves the number and date empty; reserve fills them before each save. The supplier S01 is
    // the one writeStock wrote.
    StockDocument d;
    d.kind = StockDocumentKind::Purchase;
    d.supplierId = QStringLiteral("S01");
    d.warehouse = Warehouse;
    d.handler = u("小王");
    d.paid = Money::fromInt(1000);
    for (int n = 1; n <= Lines; ++n)
        d.lines << DocumentLine{goodsCode(n), u("商品") + QString::number(n), Money::fromText(QStringLiteral("2.5")),
                                Money::fromInt(1 + n % 7)};
    return d;
}

// The writes of SaveStockDocument for a purchase, as bare statements.
class BarePurchase {
public:
    // Every statement is prepared here once. The stock statement adds the quantity to an existing
    // row; its chunks are 200 rows, the line chunks 180 and the movement chunks 100. The number
    // statement sets status 1 only where the status is null or 0.
    BarePurchase()
        : stock_(QStringLiteral("insert into csm_ck(brandcode,warehouseId,brandnum) values "),
                 QStringLiteral(" on conflict (brandcode,warehouseId) do update "
                                "set brandnum=coalesce(csm_ck.brandnum,0)+excluded.brandnum"),
                 3, Lines, 600),
          lines_(QStringLiteral("insert into csm_brandininfo (purchaseid,brandcode,brandnum,brandprice,purchasedate) values "),
                 QString(), 5, Lines, 900),
          movements_(QStringLiteral("insert into csm_ckchange (brandcode,purchaseid,plnum,plname,pldatetime,operator,plflag,"
                                    "warehouseid_out,warehouseid_in) values "),
                     QString(), 9, Lines, 900),
          header_(prepareOnce(QStringLiteral("insert into csm_purchaseinfo(purchaseid,supplierid,warehouseid,purchasename,"
                                             "purchasedate,purchasetime,operator,sp,ap,sap,aap,status,pstatus,back) "
                                             "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"))),
          ledger_(prepareOnce(QStringLiteral("insert into csm_collect(bancode,type,banmny,banbody,bandate) values(?,'2',?,?,?)"))),
          number_(prepareOnce(QStringLiteral("insert into csm_getcode(codetype,codeheader,codenum,status) values(?,?,?,1) "
                                             "on conflict(codetype,codeheader,codenum) do update set status=1 "
                                             "where csm_getcode.status is null or csm_getcode.status=0")))
    {
    }
    void run(const StockDocument &d)
    {
        // The clock is read inside the transaction. Every write of the document then commits or
        // fails together.
        succeeded(TransBegin());
        const QDateTime now = serverNow();
        // The total comes from DocumentTotal, the same lines the header's sp column is compared
        // on.
        const Money total = DocumentTotal(d.lines);
        QVariantList stock, lines, movements;
        // The goods in code order, each once (the lines hold each goods item once, in order).
        for (const DocumentLine &l : d.lines) {
            // Warehouse 1001 is bound literally, not taken from d.warehouse.
            stock << l.brandcode << 1001 << l.quantity->toSql();
            lines << d.number << l.brandcode << l.quantity->toSql() << l.price.toSql() << SqlDateTime(d.date);
            movements << l.brandcode << d.number << l.quantity->toSql() << d.handler << SqlDateTime(now) << Operator << 1
                      << 0 << 1001;
        }
        stock_.run(stock);
        // The timestamp is split in two: purchasedate holds the date at midnight, and purchasetime
        // holds ZeroDate's date with the current time.
        bindAll(*header_, {d.number, d.supplierId, 1001, d.handler, SqlDateTime(QDateTime(now.date(), QTime(0, 0))),
                           SqlDateTime(QDateTime(ZeroDate().date(), now.time())), Operator, total.toSql(),
                           d.paid.toSql(), Money().toSql(), Money().toSql(), u("进货"), u("未结清"), QStringLiteral("")});
        lines_.run(lines);
        movements_.run(movements);
        // The ledger row carries the payment as a negative amount, and the statement itself fixes
        // type '2'.
        bindAll(*ledger_, {d.number, (-d.paid).toSql(), Operator, SqlDateTime(now)});
        // Splits the document number into characters 2 to 9 and the rest, under the code type
        // "jh".
        bindAll(*number_, {QStringLiteral("jh"), d.number.mid(2, 8), d.number.mid(10)});
        // One row affected means the number was newly claimed or its status moved from null or 0.
        // Zero rows mean it was already used.
        if (number_->numRowsAffected() != 1)
            throw BenchFailure(QStringLiteral("the bare purchase found its number used"));
        succeeded(TransCommit());
    }

private:
    ChunkedInsert stock_, lines_, movements_;
    std::unique_ptr<QSqlQuery> header_, ledger_, number_;
};

// The writes of SaveStocktaking, as bare statements.
class BareStocktaking {
public:
    // set_ only changes a stock row that still holds the book quantity, so stock that moved since
    // the count was made updates nothing.
    BareStocktaking()
        : set_(prepareOnce(QStringLiteral("update csm_ck set brandnum=? where brandcode=? and warehouseId=? and brandnum=?"))),
          header_(prepareOnce(QStringLiteral("insert into csm_purchaseinfo(purchaseid,supplierid,warehouseid,purchasename,"
                                             "purchasedate,purchasetime,operator,sp,ap,sap,aap,status,pstatus,back) "
                                             "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"))),
          lines_(QStringLiteral("insert into csm_syinfo (purchaseid,brandcode,pdnum,truenum,synum,brandprice) values "),
                 QString(), 6, Lines, 900),
          movements_(QStringLiteral("insert into csm_ckchange (brandcode,purchaseid,plnum,plname,pldatetime,operator,plflag,"
                                    "warehouseid_out,warehouseid_in) values "),
                     QString(), 9, Lines, 900),
          number_(prepareOnce(QStringLiteral("insert into csm_getcode(codetype,codeheader,codenum,status) values(?,?,?,1) "
                                             "on conflict(codetype,codeheader,codenum) do update set status=1 "
                                             "where csm_getcode.status is null or csm_getcode.status=0")))
    {
    }
    void run(const Stocktaking &s)
    {
        succeeded(TransBegin());
        const QDateTime now = serverNow();
        QVariantList lines, movements;
        // The stock updates run one statement per line, 500 in all. Only the line and movement
        // inserts are chunked.
        for (const StocktakingLine &l : s.lines) {
            bindAll(*set_, {l.counted->toSql(), l.brandcode, 1001, l.book.toSql()});
            // Any count other than 1 means the stock no longer matches what Counts expected.
            if (set_->numRowsAffected() != 1)
                throw BenchFailure(QStringLiteral("the bare count found another book quantity"));
            // With the counts from Counts, the difference is always +1 or -1.
            const Money difference = *l.counted - l.book;
            lines << s.number << l.brandcode << l.counted->toSql() << l.book.toSql() << difference.toSql() << l.price.toSql();
            movements << l.brandcode << s.number << difference.toSql() << s.handler << SqlDateTime(now) << Operator << 1 << 0
                      << 1001;
        }
        // The header has an empty supplier, its total from StocktakingTotal, and zero for the
        // other three money columns.
        bindAll(*header_, {s.number, QStringLiteral(""), 1001, s.handler, SqlDateTime(QDateTime(now.date(), QTime(0, 0))),
                           SqlDateTime(QDateTime(ZeroDate().date(), now.time())), Operator,
                           StocktakingTotal(s.lines).toSql(), Money().toSql(), Money().toSql(), Money().toSql(), u("盘点"),
                           QStringLiteral(""), QStringLiteral("")});
        lines_.run(lines);
        movements_.run(movements);
        // The same number claim as the purchase, under the code type "pd".
        bindAll(*number_, {QStringLiteral("pd"), s.number.mid(2, 8), s.number.mid(10)});
        if (number_->numRowsAffected() != 1)
            throw BenchFailure(QStringLiteral("the bare count found its number used"));
        succeeded(TransCommit());
    }

private:
    std::unique_ptr<QSqlQuery> set_, header_;
    ChunkedInsert lines_, movements_;
    std::unique_ptr<QSqlQuery> number_;
};

// A count of all 500 goods against the stock as it stands (kept here, since only the counts
// change it): each count one above or below the book.
class Counts {
public:
    // Reads each goods item's stock in warehouse 1001 once. It is built after the purchase runs,
    // so it sees the stock they left.
    Counts()
    {
        for (int n = 1; n <= Lines; ++n)
            book_[goodsCode(n)] = valueOf(QueryValue(QStringLiteral("select brandnum from csm_ck where brandcode=? and warehouseId=1001"),
                                                     {goodsCode(n)}))
                                      .toString();
    }
    // Each call reserves a new document number, dated one minute before the server's clock. Odd
    // rounds count one above the book and even rounds one below, so the stock moves 101, 100, 101
    // and so on from a book of 100. Each stocktaking must be saved before the next call; otherwise
    // its book quantities no longer match the stock.
    Stocktaking next()
    {
        Stocktaking s;
        s.warehouse = Warehouse;
        s.handler = u("小李");
        s.date = serverNow().addSecs(-60);
        s.number = valueOf(NewDocumentCode(StocktakingPrefix, QStringLiteral("csm_purchaseinfo"), QStringLiteral("purchaseid")));
        ++round_;
        for (auto &[goods, text] : book_) {
            const Money book = Money::fromText(text);
            const Money counted = book + Money::fromInt(round_ % 2 ? 1 : -1);
            // The goods code fills the first two fields, with a money value of 3 in the third.
            s.lines << StocktakingLine{goods, goods, Money::fromInt(3), book, counted};
            // The count becomes the next round's book, since a saved count sets the stock to it.
            text = counted.toDecimalText();
        }
        return s;
    }

private:
    // A std::map keeps the codes sorted, so the lines come out in code order.
    std::map<QString, QString> book_;
    int round_ = 0;
};

bool runEngine(Engine engine, const BenchSettings &settings, BenchTable &table, QTextStream &info)
{
    const QString name = EngineName(engine);
    BenchDatabase db(engine);
    if (!db.ok()) {
        info << name << ": cannot install the database: " << db.error() << Qt::endl;
        return false;
    }
    try {
        writeStock();
        // Two separate documents, so each case saves under a number of its own.
        StockDocument logicDocument = purchase(), bareDocument = purchase();
        // Passed below as each case's untimed step, so every timed run saves a freshly reserved
        // number.
        const auto reserve = [](StockDocument &d) {
            d.number = valueOf(NewDocumentCode(QStringLiteral("jh"), QStringLiteral("csm_purchaseinfo"),
                                               QStringLiteral("purchaseid")));
            d.date = serverNow().addSecs(-60);
        };
        BarePurchase barePurchase;
        // Both write the same rows: checked once before anything is timed.
        const auto rowsOf = [](const QString &number) {
            QStringList out;
            for (const char *sql : {"select count(*),sum(brandnum) from csm_brandininfo where purchaseid=?",
                                    "select count(*),sum(plnum) from csm_ckchange where purchaseid=?",
                                    "select count(*),sum(banmny) from csm_collect where bancode=?",
                                    "select count(*),sum(sp),sum(ap) from csm_purchaseinfo where purchaseid=?"}) {
                Result<Rows> rows = QueryOpen(QString::fromLatin1(sql), {number});
                if (!rows || !rows->next())
                    throw BenchFailure(QStringLiteral("cannot read what was written"));
                QStringList row;
                for (int i = 0; i < rows->record().count(); ++i)
                    row << MoneyValue(rows->value(i)).toString();
                out << row.join(QLatin1Char('|'));
            }
            return out.join(QStringLiteral("; "));
        };
        // The logic save goes first and the bare one second. Both add to warehouse 1001's stock.
        reserve(logicDocument);
        succeeded(SaveStockDocument(logicDocument, Operator));
        reserve(bareDocument);
        barePurchase.run(bareDocument);
        // When the two differ, the error shows both summaries, the logic's first.
        if (rowsOf(logicDocument.number) != rowsOf(bareDocument.number))
            throw BenchFailure(QStringLiteral("the bare purchase wrote otherwise:\n  %1\n  %2")
                                   .arg(rowsOf(logicDocument.number), rowsOf(bareDocument.number)));
        info << name << ": checked — the bare purchase writes what SaveStockDocument does (" << rowsOf(bareDocument.number)
             << ")" << Qt::endl;

        // The fourth lambda of each case is its untimed step, run before each of that case's runs.
        table.measure(name, PurchaseGroup,
                      {{Bare, {}, [&] { barePurchase.run(bareDocument); }, [&] { reserve(bareDocument); }},
                       {PurchaseCase, Bare, [&] { succeeded(SaveStockDocument(logicDocument, Operator)); },
                        [&] { reserve(logicDocument); }}},
                      settings);

        // Built only after the purchase measurements, so its book quantities include every
        // purchase.
        Counts counts;
        BareStocktaking bareCount;
        // These start empty and are filled by each case's untimed step through the shared Counts.
        Stocktaking logicCount, bareNext;
        table.measure(name, StocktakingGroup,
                      {{Bare, {}, [&] { bareCount.run(bareNext); }, [&] { bareNext = counts.next(); }},
                       {StocktakingCase, Bare, [&] { succeeded(SaveStocktaking(logicCount, Operator)); },
                        [&] { logicCount = counts.next(); }}},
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
    // No widgets are used here, so a core application is enough.
    QCoreApplication app(argc, argv);
    CountForeignWarnings();
    BenchSettings defaults;
    // Used unless the command line sets --warmup or --reps.
    defaults.warmup = 3;
    defaults.repetitions = 30;
    const std::optional<BenchArguments> args =
        ParseBenchArguments(app, QStringLiteral("Stock documents benchmark"), defaults);
    if (!args)
        return 2;
    QTextStream out(stdout);
    BenchTable table;
    bool allRan = true;
    // runEngine comes before the &&, so every engine still runs after one has failed.
    for (Engine e : args->engines)
        allRan = runEngine(e, args->settings, table, out) && allRan;

    out << Qt::endl << "warm-up " << args->settings.warmup << ", " << args->settings.repetitions
        << " timed runs per case; ratio = median / median of the case's base row" << Qt::endl << Qt::endl;
    table.print(out);
    out << Qt::endl;
    QStringList engines;
    for (Engine e : args->engines)
        engines << EngineName(e);
    // Compares each engine's logic case in both groups with Goal.
    PrintGoals(out, table, engines, {{PurchaseGroup, PurchaseCase}, {StocktakingGroup, StocktakingCase}}, Goal,
               "the bare statements");
    const int warnings = ReportForeignWarnings(out);
    // Exits with 0 only when every engine ran and no foreign warning was counted. A bad command
    // line has already returned 2.
    return allRan && warnings == 0 ? 0 : 1;
}
