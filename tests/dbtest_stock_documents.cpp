// Purchase, return and transfer documents on both engines: the rows each kind writes, payment
// states and ledger signs, the refusals that write nothing (lines, dates, warehouses, stock,
// numbers), a failed ledger row undoing the whole document, and two desks after the same
// stock: a return against a desk sale of the last units, two purchases creating a stock row,
// and a save that meets another desk's lock.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "bills/consumption.h"
#include "core/basic_services.h"
#include "core/numbering.h"
#include "core/sql_values.h"
#include "stock/document_rows.h"
#include "stock/stock_documents.h"
#include "stock/stock_moves.h"

#include <QtTest>

namespace {
const QString Operator = QStringLiteral("收银员");
// The starting stock as stock() prints it: goods 1001 holds 10 and goods 1002 holds 3, both in
// warehouse 1001; init checks this before every test.
const QString Initial = QStringLiteral("1001|1001|10.00; 1002|1001|3.00");

// Rows are ordered by warehouse, then goods, so rows for warehouse 1000 print before those for
// 1001, as the transfer and twoPurchasesCreateOneStockRow expectations show.
QString stock()
{
    return RowsText("ttm", "select brandcode,warehouseId,brandnum from csm_ck order by warehouseId,brandcode");
}

// Gives the two goods the names the messages quote; any other code, the empty code of a goodless
// line included, comes back as it was.
QString name(const QString &code)
{
    return code == "1001" ? QStringLiteral("矿泉水") : code == "1002" ? QStringLiteral("可乐") : code;
}

// "code:quantity:price" per line; "-" as quantity leaves it empty, "_" as code is a line
// without goods.
QList<DocumentLine> lines(const QString &text)
{
    // Empty text yields an empty list, which the "no lines" case relies on.
    QList<DocumentLine> list;
    for (const QString &item : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList p = item.split(':');
        const QString code = p[0] == "_" ? QString() : p[0];
        // The price is the third field and defaults to "1" when absent, the quantity is the
        // second; so "1002:2:3" is two at 3.00, "1001:1" is one at 1.00, and "1002:-" has no
        // quantity.
        list << DocumentLine{code, name(code), Money::fromText(p.value(2, "1")),
                             p[1] == "-" ? std::nullopt : std::optional<Money>(Money::fromText(p[1]))};
    }
    return list;
}

// Each call draws a fresh number from NewDocumentCode, so two documents built in one test never
// share a number.
StockDocument document(StockDocumentKind kind, const QString &lineText, const QString &paid = "0")
{
    StockDocument d;
    d.kind = kind;
    // saved splits this number as two prefix characters, eight characters of code header and the
    // running number after them.
    d.number = VALUE(NewDocumentCode(DocumentPrefix(kind), "csm_purchaseinfo", "purchaseid"));
    d.supplierId = QStringLiteral("S01");
    // A transfer moves goods out of 1001 into 1000; purchases and returns use 1001 alone.
    d.warehouse = kind == StockDocumentKind::Transfer ? QStringLiteral("1000") : QStringLiteral("1001");
    d.sourceWarehouse = kind == StockDocumentKind::Transfer ? QStringLiteral("1001") : QString();
    // An hour back, so the default date never lies after the server's clock, which the save
    // refuses.
    d.date = VALUE(ReadServerNow()).addSecs(-3600);
    // The spaces are kept on purpose: the saved header expects 小王 trimmed.
    d.handler = QStringLiteral(" 小王 ");
    d.memo = QStringLiteral("备注");
    d.paid = Money::fromText(paid);
    d.lines = lines(lineText);
    return d;
}

// Everything a document may have written, apart from the stock.
QString documentRows()
{
    // Counts rows in each table a save can touch; a used number is a csm_getcode row whose status
    // is 1.
    return RowsText("tt", "select 'header',count(*) from csm_purchaseinfo union all "
                          "select 'lines',count(*) from csm_brandininfo union all "
                          "select 'movements',count(*) from csm_ckchange union all "
                          "select 'ledger',count(*) from csm_collect union all "
                          "select 'used numbers',count(*) from csm_getcode where status=1");
}
// The counts for a database that a document left untouched.
const QString NothingWritten = QStringLiteral("header|0; lines|0; movements|0; ledger|0; used numbers|0");
} // namespace

// Needed so StockDocumentKind can be a QTest data column.
Q_DECLARE_METATYPE(StockDocumentKind)

class StockDocumentsTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    // Each test starts from the supplier S01 and the stock in Initial.
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        EXEC("insert into csm_supplierinfo(SupplierId,SupplierName) values('S01','饮料批发')");
        QCOMPARE(stock(), Initial);
    }

    // The comments beside the columns give the fields each expected text joins, in order.
    void saved_data()
    {
        QTest::addColumn<StockDocumentKind>("kind");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("header");     // supplier|warehouse|handler|operator|sp|ap|sap|aap|status|pstatus|memo
        QTest::addColumn<QString>("lineRows");   // brandcode|brandnum|brandprice
        QTest::addColumn<QString>("movements");  // brandcode|plnum|plname|operator|plflag|out|in
        QTest::addColumn<QString>("ledger");     // type|banmny|banbody
        QTest::addColumn<QString>("after");
        const auto P = StockDocumentKind::Purchase, R = StockDocumentKind::Return, T = StockDocumentKind::Transfer;
        // 4 × 2.50 + 2 × 3.00 = 16.00; the 20 paid records 16 as paid and writes -16 to the
        // ledger, so the change is not kept; stock goes 10 → 14 and 3 → 5.
        QTest::newRow("purchase paid over the total: settled, the change not kept")
            << P << "1001:4:2.5 1002:2:3" << "20"
            << "S01|1001|小王|收银员|16.00|16.00|0.00|0.00|进货|已结清|备注"
            << "1001|4.00|2.50; 1002|2.00|3.00"
            << "1001|4.00|小王|收银员|1|0|1001; 1002|2.00|小王|收银员|1|0|1001"
            << "2|-16.00|收银员" << "1001|1001|14.00; 1002|1001|5.00";
        // 10 × 3 = 30 with 5 paid: part settled, the ledger takes -5, and 1002 goes 3 → 13.
        QTest::newRow("purchase partly paid")
            << P << "1002:10:3" << "5" << "S01|1001|小王|收银员|30.00|5.00|0.00|0.00|进货|未结清|备注"
            << "1002|10.00|3.00" << "1002|10.00|小王|收银员|1|0|1001" << "2|-5.00|收银员"
            << "1001|1001|10.00; 1002|1001|13.00";
        // Nothing paid still writes a ledger row, of 0.00.
        QTest::newRow("purchase unpaid")
            << P << "1002:1:3" << "0" << "S01|1001|小王|收银员|3.00|0.00|0.00|0.00|进货|未结|备注"
            << "1002|1.00|3.00" << "1002|1.00|小王|收银员|1|0|1001" << "2|0.00|收银员"
            << "1001|1001|10.00; 1002|1001|4.00";
        // 1 × 6 + 2 × 6 = 18 returned; the two lines of 1002 take 3 together, exactly what is
        // held, leaving 0; a return writes a positive ledger amount and moves stock out of 1001.
        QTest::newRow("return of the last units on two lines, received in full")
            << R << "1002:1:6 1002:2:6" << "18" << "S01|1001|小王|收银员|0.00|0.00|18.00|18.00|退货|已结清|备注"
            << "1002|1.00|6.00; 1002|2.00|6.00" << "1002|1.00|小王|收银员|1|1001|0; 1002|2.00|小王|收银员|1|1001|0"
            << "2|18.00|收银员" << "1001|1001|10.00; 1002|1001|0.00";
        // 2.5 × 4 = 10 owed back, 4 received; 10 - 2.5 leaves 7.5.
        QTest::newRow("return partly received")
            << R << "1001:2.5:4" << "4" << "S01|1001|小王|收银员|0.00|0.00|10.00|4.00|退货|未结清|备注"
            << "1001|2.50|4.00" << "1001|2.50|小王|收银员|1|1001|0" << "2|4.00|收银员"
            << "1001|1001|7.50; 1002|1001|3.00";
        // Despite 99 paid, a transfer records no amounts and no ledger; 4 and 3 leave 1001 (10 →
        // 6, 3 → 0) and new rows appear in 1000.
        QTest::newRow("transfer into a warehouse without the goods: no supplier, amounts, lines or ledger")
            << T << "1002:3:6 1001:4:5" << "99" << "|1000|小王|收银员|0.00|0.00|0.00|0.00|库存调拨||备注" << ""
            << "1001|4.00|小王|收银员|1|1001|1000; 1002|3.00|小王|收银员|1|1001|1000" << ""
            << "1001|1000|4.00; 1002|1000|3.00; 1001|1001|6.00; 1002|1001|0.00";
    }
    // Checks every table the document writes, then that its number's reservation in csm_getcode is
    // marked used under the kind's prefix.
    void saved()
    {
        QFETCH(StockDocumentKind, kind);
        QFETCH(QString, lines);
        QFETCH(QString, paid);
        const StockDocument d = document(kind, lines, paid);
        QCOMPARE(outcome(SaveStockDocument(d, Operator)), QString());
        QFETCH(QString, header);
        QCOMPARE(RowsText("ttttmmmmttt", "select supplierid,warehouseid,purchasename,operator,sp,ap,sap,aap,status,pstatus,back "
                                         "from csm_purchaseinfo where purchaseid=?", {d.number}),
                 header);
        QFETCH(QString, lineRows);
        QCOMPARE(RowsText("tmm", "select brandcode,brandnum,brandprice from csm_brandininfo where purchaseid=? "
                                 "order by brandcode,brandnum", {d.number}),
                 lineRows);
        QFETCH(QString, movements);
        QCOMPARE(RowsText("tmtttttt", "select brandcode,plnum,plname,operator,plflag,warehouseid_out,warehouseid_in "
                                      "from csm_ckchange where purchaseid=? order by brandcode,plnum", {d.number}),
                 movements);
        QFETCH(QString, ledger);
        QCOMPARE(RowsText("tmt", "select type,banmny,banbody from csm_collect where bancode=? order by id", {d.number}),
                 ledger);
        QFETCH(QString, after);
        QCOMPARE(stock(), after);
        QCOMPARE(RowsText("tt", "select codetype,status from csm_getcode where codeheader=? and codenum=? order by codetype",
                          {d.number.mid(2, 8), d.number.mid(10)}),
                 DocumentPrefix(kind) + "|1");
    }

    // The date and time of record are the server's; the lines keep the date the user chose,
    // which may not lie after the server's clock.
    void timesOfRecord()
    {
        // before and after bracket the save, so any server time stamped during it must lie between
        // them.
        const QDateTime before = VALUE(ReadServerNow());
        StockDocument d = document(StockDocumentKind::Purchase, "1001:1:5", "5");
        d.date = QDateTime(before.date().addDays(-2), QTime(9, 30));
        QCOMPARE(outcome(SaveStockDocument(d, Operator)), QString());
        const QDateTime after = VALUE(ReadServerNow());
        const auto at = [](const QString &sql) { return DateTimeValue(VALUE(QueryValue(sql))); };
        // The header's date is the server's day at midnight, not the two-days-old date the user
        // chose.
        QCOMPARE(at("select purchasedate from csm_purchaseinfo"), QDateTime(before.date(), QTime(0, 0)));
        const QDateTime time = at("select purchasetime from csm_purchaseinfo");
        // The time of record is kept on ZeroDate's date, carrying only the clock time.
        QCOMPARE(time.date(), ZeroDate().date());
        QVERIFY(time.time() >= before.time() && time.time() <= after.time());
        // The lines alone keep the user's chosen date.
        QCOMPARE(at("select purchasedate from csm_brandininfo"), d.date);
        for (const char *sql : {"select pldatetime from csm_ckchange", "select bandate from csm_collect"}) {
            const QDateTime t = at(sql);
            QVERIFY2(t >= before && t <= after, sql);
        }

        // Two minutes after the server's clock is enough to refuse; the message names the return's
        // date field.
        StockDocument tomorrow = document(StockDocumentKind::Return, "1001:1:5", "5");
        tomorrow.date = after.addSecs(120);
        QCOMPARE(outcome(SaveStockDocument(tomorrow, Operator)), QStringLiteral("退货日期:  过大，请检查！"));
    }

    // Each expected text is state|recorded|ledger|question, or an error message for a refusal.
    void paymentStates_data()
    {
        QTest::addColumn<StockDocumentKind>("kind");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("payment");  // state|recorded|ledger|question
        const auto P = StockDocumentKind::Purchase, R = StockDocumentKind::Return;
        // A purchase's ledger amount is the recorded payment negated, a return's is the same sign;
        // overpaying records only the 30 due; a transfer records nothing whatever is paid.
        QTest::newRow("purchase, nothing paid") << P << "0" << "未结|0.00|0.00|未结款,是否继续?";
        QTest::newRow("purchase, part paid") << P << "0.01" << "未结清|0.01|-0.01|未结清款,是否继续?";
        QTest::newRow("purchase, exactly paid") << P << "30" << "已结清|30.00|-30.00|";
        QTest::newRow("purchase, overpaid") << P << "50" << "已结清|30.00|-30.00|";
        QTest::newRow("return, nothing received") << R << "0" << "未结|0.00|0.00|未结款,是否继续?";
        QTest::newRow("return, part received") << R << "12.5" << "未结清|12.50|12.50|未结清款,是否继续?";
        QTest::newRow("return, all received") << R << "30" << "已结清|30.00|30.00|";
        QTest::newRow("transfer") << StockDocumentKind::Transfer << "30" << "|0.00|0.00|";
        QTest::newRow("a negative amount") << P << "-1" << PaidNegativeMessage;
    }
    void paymentStates()
    {
        QFETCH(StockDocumentKind, kind);
        QFETCH(QString, paid);
        // PaymentOf is checked directly against a total of 30, without saving anything.
        const Result<Payment> p = PaymentOf(kind, Money::fromInt(30), Money::fromText(paid));
        const QString text = p ? QStringList{p->state, p->recorded.toString(), p->ledgerAmount.toString(), p->question}
                                     .join('|')
                               : describe(p.error());
        QTEST(text, "payment");
    }

    // The change column names one tweak refused applies to the document before saving.
    void refused_data()
    {
        QTest::addColumn<StockDocumentKind>("kind");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("outcome");
        const auto P = StockDocumentKind::Purchase, R = StockDocumentKind::Return, T = StockDocumentKind::Transfer;
        // The empty line text gives a document with no lines.
        QTest::newRow("no lines") << P << "" << "" << NoGoodsMessage;
        // A goodless line counts as no goods even after a good line.
        QTest::newRow("a line without goods after a good one") << P << "1001:1 _:1" << "" << NoGoodsMessage;
        QTest::newRow("a later line without a quantity") << P << "1001:1 1002:-" << "" << NoQuantityMessage("可乐");
        QTest::newRow("a zero quantity") << P << "1002:0" << "" << QuantityNotPositiveMessage("可乐");
        QTest::newRow("a negative return") << R << "1002:-2" << "" << QuantityNotPositiveMessage("可乐");
        QTest::newRow("a negative price") << P << "1002:1:-1" << "" << PriceNegativeMessage("可乐");
        QTest::newRow("an amount out of range") << P << "1002:99999999999:99999999999" << "" << AmountTooLargeMessage;
        // Each 2 of 1002 fits the 3 held, but the two together (4) do not; the 1001 between them
        // does not hide that.
        QTest::newRow("a return of lines that fit alone, not together")
            << R << "1002:2 1001:1 1002:2" << "" << "conflict: " + DocumentStockShortMessage(R, "可乐");
        QTest::newRow("a return from a warehouse without the goods")
            << R << "1001:1" << "warehouse 1000" << "conflict: " + DocumentStockShortMessage(R, "矿泉水");
        // 3.0001 against 3 held is refused: the stock check is exact to the fraction.
        QTest::newRow("a transfer of more than held")
            << T << "1001:1 1002:3.0001" << "" << "conflict: " + DocumentStockShortMessage(T, "可乐");
        QTest::newRow("a transfer within one warehouse") << T << "1001:1" << "warehouse 1001" << SameWarehousesMessage;
        QTest::newRow("no warehouse") << P << "1001:1" << "warehouse " << NoWarehouseMessage;
        QTest::newRow("dated after the server's clock") << P << "1001:1" << "tomorrow" << "采购日期:  过大，请检查！";
        QTest::newRow("a negative amount paid") << P << "1001:1" << "paid -1" << PaidNegativeMessage;
        QTest::newRow("a number of another kind") << P << "1001:1" << "number th" << NotADocumentNumberMessage;
        QTest::newRow("a number marked used already") << P << "1001:1" << "number used"
                                                      << "conflict: " + NumberAlreadyUsedMessage;
    }
    // Each refusal leaves the database as it was.
    void refused()
    {
        QFETCH(StockDocumentKind, kind);
        QFETCH(QString, lines);
        QFETCH(QString, change);
        StockDocument d = document(kind, lines, "1");
        // mid(10) strips the ten characters of "warehouse ", leaving the code, empty for the "no
        // warehouse" case.
        if (change.startsWith("warehouse "))
            d.warehouse = change.mid(10);
        else if (change == "tomorrow")
            d.date = VALUE(ReadServerNow()).addDays(1);
        else if (change == "paid -1")
            d.paid = Money::fromInt(-1);
        else if (change == "number th")
            d.number = "th" + d.number.mid(2);
        else if (change == "number used")
            EXEC("update csm_getcode set status=1");
        QTEST(outcome(SaveStockDocument(d, Operator)), "outcome");
        // In the "number used" case the test itself marked the reservation used, so that one row
        // counts; chopped(1) swaps the final 0 for 1.
        QCOMPARE(documentRows(), change == "number used" ? NothingWritten.chopped(1) + "1" : NothingWritten);
        QCOMPARE(stock(), Initial);
    }

    // A ledger row that cannot be written fails the save: no paid document without its row.
    void aFailedLedgerRowUndoesTheDocument()
    {
        // 2 × 5 + 1 × 6 = 16, fully paid, so the save must write a ledger row.
        const StockDocument d = document(StockDocumentKind::Purchase, "1001:2:5 1002:1:6", "16");
        // With the ledger table renamed its insert fails after the earlier rows are written; the
        // rename back comes before the checks, so the counts read the real table.
        EXEC("alter table csm_collect rename to csm_collect_away");
        QVERIFY(outcome(SaveStockDocument(d, Operator)).startsWith("failure: "));
        EXEC("alter table csm_collect_away rename to csm_collect");
        QCOMPARE(documentRows(), NothingWritten);
        QCOMPARE(stock(), Initial);
        // The number stays reserved, and the same document saves on a second try.
        QCOMPARE(outcome(SaveStockDocument(d, Operator)), QString());
        QCOMPARE(documentRows(), "header|1; lines|2; movements|2; ledger|1; used numbers|1");
    }

    // A document saved twice (a second click, another desk with the same lines) is refused
    // the second time and changes nothing more.
    void aNumberIsUsedOnce()
    {
        // The second save reuses the first's number and is refused as a conflict; stock rises by
        // one only, 10 → 11.
        const StockDocument d = document(StockDocumentKind::Purchase, "1001:1:5", "5");
        QCOMPARE(outcome(SaveStockDocument(d, Operator)), QString());
        QVERIFY(outcome(SaveStockDocument(d, Operator)).startsWith("conflict: "));
        QCOMPARE(documentRows(), "header|1; lines|1; movements|1; ledger|1; used numbers|1");
        QCOMPARE(stock(), "1001|1001|11.00; 1002|1001|3.00");
    }

    void aNumberIsMarkedByItsOwnDate_data()
    {
        QTest::addColumn<bool>("otherDeskToday");
        QTest::newRow("still reserved") << false;
        QTest::newRow("cleared by another desk's first number today") << true;
    }
    // A window left open past midnight saves under yesterday's number: that number is marked
    // used, not the same running number of today that another desk has reserved.
    void aNumberIsMarkedByItsOwnDate()
    {
        QFETCH(bool, otherDeskToday);
        // Built from the server's date, not the test machine's, so the day boundary matches the
        // save's.
        const QDate today = VALUE(ReadServerNow()).date();
        const QString yesterday = today.addDays(-1).toString("yyyyMMdd");
        EXEC("insert into csm_getcode(codetype,codeheader,codenum,status) values('jh',?,'0001',0)", {yesterday});
        // document() draws a number of today; in the false case that reservation is deleted again
        // and only yesterday's row rebuilt.
        StockDocument d = document(StockDocumentKind::Purchase, "1001:1:5", "5");
        // The document is given yesterday's reserved number: prefix jh, yesterday's date, running
        // number 0001.
        d.number = "jh" + yesterday + "0001";
        if (!otherDeskToday) {
            EXEC("delete from csm_getcode");
            EXEC("insert into csm_getcode(codetype,codeheader,codenum,status) values('jh',?,'0001',0)", {yesterday});
        }
        QCOMPARE(outcome(SaveStockDocument(d, Operator)), QString());
        // Only yesterday's row is marked used; today's row with the same running number, where
        // present, stays at status 0.
        QCOMPARE(RowsText("ttt", "select codeheader,codenum,status from csm_getcode order by codeheader"),
                 otherDeskToday ? yesterday + "|0001|1; " + today.toString("yyyyMMdd") + "|0001|0"
                                : yesterday + "|0001|1");
    }

    // firstCommits false makes the first desk give up its work instead of committing.
    void aReturnAndADeskSaleAfterTheLastUnits_data()
    {
        QTest::addColumn<bool>("returnFirst");
        QTest::addColumn<bool>("firstCommits");
        QTest::newRow("the desk sells first") << false << true;
        QTest::newRow("the desk gives up its sale") << false << false;
        QTest::newRow("the return is saved first") << true << true;
    }
    // Three cans in stock; a desk sells two while the stock room returns two. The one that
    // waited finds the stock short and writes nothing; stock never goes below zero.
    void aReturnAndADeskSaleAfterTheLastUnits()
    {
        // Three of 1002 are held and each side takes two; whichever commits first leaves 1, and
        // the one that waited finds 1 short of 2 and writes nothing. If the first gives up, the
        // second succeeds instead, so stock ends at 1 every time.
        QFETCH(bool, returnFirst);
        QFETCH(bool, firstCommits);
        WriteOpenBill("A01", "A01");
        const QDateTime now = VALUE(ReadServerNow());
        SaleGoods cola;
        // From what GoodsForSale returns for "1001", the entry for goods 1002 is kept.
        for (const SaleGoods &g : VALUE(GoodsForSale("1001")))
            if (g.brandcode == "1002")
                cola = g;
        const QList<BillLine> sale{VALUE(NewConsumptionLine(cola, Money::fromInt(2), {}, Operator, now))};
        const StockDocument giveBack = document(StockDocumentKind::Return, "1002:2:6", "12");
        // Both lambdas capture copies, so they carry everything they need when the race runs them.
        const std::function<Result<>()> sell = [sale] { return ConfirmConsumption("A01", sale, "1001", Operator); };
        const std::function<Result<>()> ret = [giveBack] { return SaveStockDocument(giveBack, Operator); };
        // returnFirst picks which action runs first; the second must wait on the first's lock,
        // which race.waited confirms.
        const DeskRace race = RaceTwoDesks(*db, returnFirst ? ret : sell, returnFirst ? sell : ret, firstCommits);
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        if (!firstCommits)
            QCOMPARE(race.second, QString());
        else if (returnFirst)
            QCOMPARE(race.second, "conflict: " + StockShortAtConfirmMessage("可乐"));
        else
            QCOMPARE(race.second, "conflict: " + DocumentStockShortMessage(StockDocumentKind::Return, "可乐"));
        QCOMPARE(StockOf("1002"), Money::fromInt(1));
        // A document header exists only when the return saved: it went first, or the sale it raced
        // was given up.
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_purchaseinfo")).toInt(), returnFirst || !firstCommits ? 1 : 0);
    }

    // Two desks stock goods their warehouse never held: the stock row is created once.
    void twoPurchasesCreateOneStockRow()
    {
        // Warehouse 1000 holds neither goods; both documents need the 1002 row created there, and
        // the second adds 1001 too.
        StockDocument first = document(StockDocumentKind::Purchase, "1002:2:3", "6");
        StockDocument second = document(StockDocumentKind::Purchase, "1001:1:5 1002:5:3", "20");
        first.warehouse = second.warehouse = QStringLiteral("1000");
        const DeskRace race = RaceTwoDesks(
            *db, [first] { return SaveStockDocument(first, Operator); },
            [second] { return SaveStockDocument(second, Operator); });
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, QString());
        // One 1002 row in 1000 holds 2 + 5 = 7, not two rows; the new rows print before those of
        // 1001.
        QCOMPARE(stock(), "1001|1000|1.00; 1002|1000|7.00; " + Initial);
    }

    // Another desk holds a stock row longer than this desk waits: the save says another desk
    // is busy and writes nothing.
    void aLockHeldByAnotherDeskWritesNothing()
    {
        // No amount paid is given, so it defaults to "0".
        const StockDocument d = document(StockDocumentKind::Transfer, "1001:1 1002:1");
        QVERIFY(db->module().setWaitLimits({200, 30000}));
        // A second connection stands for the other desk; makeCurrent decides which connection the
        // following queries use.
        TDMMain other;
        QVERIFY(other.open(db->target()));
        other.makeCurrent();
        QVERIFY(other.beginTransaction());
        // Updating 1002's stock row in warehouse 1001 inside the open transaction locks the row
        // the transfer needs.
        QVERIFY(QueryExec("update csm_ck set kcdnum=1 where brandcode='1002' and warehouseId=1001"));
        // The save must run on the test's own connection, the one that has to wait.
        db->module().makeCurrent();
        const Result<> saved = SaveStockDocument(d, Operator);
        // The error must be classed as another desk being busy, not as a plain failure.
        QVERIFY2(!saved && IsOtherDeskBusy(saved.error()), qPrintable(outcome(saved)));
        QCOMPARE(outcome(saved), "conflict: " + OtherDeskBusyMessage);
        other.makeCurrent();
        // Rolling back frees the lock and undoes the kcdnum change, so the checks below read the
        // stock as it started.
        other.rollbackTransaction();
        db->module().makeCurrent();
        QCOMPARE(documentRows(), NothingWritten);
        QCOMPARE(stock(), Initial);
    }
};

// Runs the tests without a GUI; the moc include is needed because the Q_OBJECT class is declared
// in this .cpp.
QTEST_GUILESS_MAIN(StockDocumentsTest)
#include "dbtest_stock_documents.moc"
