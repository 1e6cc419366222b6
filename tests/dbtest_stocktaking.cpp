// Stocktaking on both engines: the rows a count writes (differences and their value, a counted
// 0, no lines at all), the refusals that write nothing, and a book quantity that changed since
// the line was picked — by a sale before saving or by a desk selling while the count is saved —
// which is shown again instead of being overwritten.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "bills/consumption.h"
#include "core/basic_services.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "stock/document_rows.h"
#include "stock/stock_documents.h"
#include "stock/stock_moves.h"
#include "stock/stocktaking.h"

#include <QtTest>

namespace {
// Operator name used both for the desk sales and for saving a count.
const QString Operator = QStringLiteral("收银员");
// Stock after WriteBillCentre, as brandcode|warehouseId|brandnum; init checks it so every case
// starts from 10 waters and 3 colas in warehouse 1001.
const QString Initial = QStringLiteral("1001|1001|10.00; 1002|1001|3.00");

QString stock()
{
    return RowsText("ttm", "select brandcode,warehouseId,brandnum from csm_ck order by warehouseId,brandcode");
}

// "code:book:counted:price" per line; "-" as counted leaves it empty.
QList<StocktakingLine> lines(const QString &text)
{
    QList<StocktakingLine> list;
    // Each space-separated item is one line; an empty text gives no lines, which is how the
    // header-only case is built.
    for (const QString &item : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList p = item.split(':');
        const QString name = p[0] == "1001" ? QStringLiteral("矿泉水") : p[0] == "1002" ? QStringLiteral("可乐") : p[0];
        // The price defaults to 1 when the item has only three parts, so "1001:10:8" prices the
        // line at 1; only 1001 and 1002 get a goods name, and any other code is used as its own
        // name.
        list << StocktakingLine{p[0], name, Money::fromText(p.value(3, "1")), Money::fromText(p[1]),
                                p[2] == "-" ? std::nullopt : std::optional<Money>(Money::fromText(p[2]))};
    }
    return list;
}

Stocktaking stocktaking(const QString &lineText)
{
    Stocktaking s;
    // The number is drawn from the numbering table; saved later finds it in csm_getcode by the 8
    // characters after the two-letter prefix and by the rest.
    s.number = VALUE(NewDocumentCode(StocktakingPrefix, "csm_purchaseinfo", "purchaseid"));
    s.warehouse = QStringLiteral("1001");
    // A minute before the server's clock, so the date passes the check that refuses a date later
    // than the server's time.
    s.date = VALUE(ReadServerNow()).addSecs(-60);
    // The spaces are kept on purpose: saved expects the stored handler to read "小李".
    s.handler = QStringLiteral(" 小李 ");
    s.memo = QStringLiteral("月末盘点");
    s.lines = lines(lineText);
    return s;
}

QString documentRows()
{
    // One count per table a save writes, plus the numbers marked used, so a refused save can be
    // checked to have left every one of them untouched.
    return RowsText("tt", "select 'header',count(*) from csm_purchaseinfo union all "
                          "select 'lines',count(*) from csm_syinfo union all "
                          "select 'movements',count(*) from csm_ckchange union all "
                          "select 'ledger',count(*) from csm_collect union all "
                          "select 'used numbers',count(*) from csm_getcode where status=1");
}
const QString NothingWritten = QStringLiteral("header|0; lines|0; movements|0; ledger|0; used numbers|0");

// A desk sale of `quantity` cans of water on A01's open bill.
Result<> sellWater(const char *quantity)
{
    // Looks for the water line among the goods GoodsForSale returns and sells it on A01's bill; a
    // failure to build the line is forwarded unchanged.
    for (const SaleGoods &g : VALUE(GoodsForSale("1001"))) {
        if (g.brandcode != "1001")
            continue;
        const Result<BillLine> line = NewConsumptionLine(g, Money::fromText(quantity), {}, Operator, VALUE(ReadServerNow()));
        if (!line)
            return Forward(line.error());
        return ConfirmConsumption("A01", {*line}, "1001", Operator);
    }
    // Reached only when water is not among the goods for sale.
    return Refusal("not on sale");
}
} // namespace

class StocktakingTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        QCOMPARE(stock(), Initial);
    }

    void saved_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("header");     // supplier|warehouse|handler|operator|sp|ap|sap|aap|status|pstatus|memo
        QTest::addColumn<QString>("lineRows");   // brandcode|pdnum|truenum|synum|brandprice
        QTest::addColumn<QString>("movements");  // brandcode|plnum|plname|operator|plflag|out|in
        QTest::addColumn<QString>("after");
        // Book 10, counted 8 at price 5: difference -2, value -10, which is the header's sp; the
        // movement records -2 into warehouse 1001 with 0 as the outgoing side.
        QTest::newRow("a loss") << "1001:10:8:5" << "|1001|小李|收银员|-10.00|0.00|0.00|0.00|盘点||月末盘点"
                                << "1001|8.00|10.00|-2.00|5.00" << "1001|-2.00|小李|收银员|1|0|1001"
                                << "1001|1001|8.00; 1002|1001|3.00";
        // Cola 3 to 0 at 6 gives -18 and water 10 to 12.5 at 5 gives +12.5, so sp is -5.50; lines
        // and movements come back ordered by brandcode.
        QTest::newRow("a gain and a counted 0")
            << "1002:3:0:6 1001:10:12.5:5" << "|1001|小李|收银员|-5.50|0.00|0.00|0.00|盘点||月末盘点"
            << "1001|12.50|10.00|2.50|5.00; 1002|0.00|3.00|-3.00|6.00"
            << "1001|2.50|小李|收银员|1|0|1001; 1002|-3.00|小李|收银员|1|0|1001" << "1001|1001|12.50; 1002|1001|0.00";
        // A line counted as in the book still writes its line and a movement of 0, and leaves the
        // stock as it was.
        QTest::newRow("counted as in the book") << "1002:3:3:6" << "|1001|小李|收银员|0.00|0.00|0.00|0.00|盘点||月末盘点"
                                                << "1002|3.00|3.00|0.00|6.00" << "1002|0.00|小李|收银员|1|0|1001"
                                                << Initial;
        QTest::newRow("no lines: the header alone")
            << "" << "|1001|小李|收银员|0.00|0.00|0.00|0.00|盘点||月末盘点" << "" << "" << Initial;
    }
    void saved()
    {
        QFETCH(QString, lines);
        const Stocktaking s = stocktaking(lines);
        QCOMPARE(outcome(SaveStocktaking(s, Operator)), QString());
        QFETCH(QString, header);
        QCOMPARE(RowsText("ttttmmmmttt", "select supplierid,warehouseid,purchasename,operator,sp,ap,sap,aap,status,pstatus,back "
                                         "from csm_purchaseinfo where purchaseid=?", {s.number}),
                 header);
        QFETCH(QString, lineRows);
        QCOMPARE(RowsText("tmmmm", "select brandcode,pdnum,truenum,synum,brandprice from csm_syinfo where purchaseid=? "
                                   "order by brandcode", {s.number}),
                 lineRows);
        QFETCH(QString, movements);
        QCOMPARE(RowsText("tmtttttt", "select brandcode,plnum,plname,operator,plflag,warehouseid_out,warehouseid_in "
                                      "from csm_ckchange where purchaseid=? order by brandcode", {s.number}),
                 movements);
        // A count never writes to the ledger, whatever its difference value.
        QCOMPARE(RowsText("t", "select count(*) from csm_collect"), QString("0"));
        QFETCH(QString, after);
        QCOMPARE(stock(), after);
        // The number drawn for the document is marked used, with type pd.
        QCOMPARE(RowsText("tt", "select codetype,status from csm_getcode where codeheader=? and codenum=?",
                          {s.number.mid(2, 8), s.number.mid(10)}),
                 QString("pd|1"));
    }

    // The line's values as the window shows them.
    void differences()
    {
        // The third line is not counted, so its difference is empty; the total is -10 + 9 + 0 =
        // -1, the uncounted line adding nothing.
        const QList<StocktakingLine> l = lines("1001:10:8:5 1002:3:4.5:6 1001:1:-:5");
        QCOMPARE(CountDifference(l[0]), Money::fromInt(-2));
        QCOMPARE(CountDifferenceValue(l[0]), Money::fromInt(-10));
        QCOMPARE(CountDifferenceValue(l[1]), Money::fromInt(9));
        QCOMPARE(CountDifference(l[2]), Money());
        QCOMPARE(StocktakingTotal(l), Money::fromInt(-1));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("outcome");
        // The first line is valid; the refusal names the goods of the later line, and nothing at
        // all is written.
        QTest::newRow("a later line without a count") << "1001:10:8 1002:3:-" << "" << NoCountMessage("可乐");
        QTest::newRow("a count below 0") << "1002:3:-1" << "" << CountedNegativeMessage;
        QTest::newRow("one goods on two lines") << "1001:10:8 1002:3:3 1001:10:2" << "" << CountedTwiceMessage("矿泉水");
        QTest::newRow("a line without goods") << "_:1:1" << "no code" << NoGoodsMessage;
        QTest::newRow("dated after the server's clock") << "1001:10:8" << "tomorrow" << "盘点日期： 过大，请检查！";
        QTest::newRow("no warehouse") << "1001:10:8" << "no warehouse" << NoWarehouseMessage;
        QTest::newRow("a number of another kind") << "1001:10:8" << "number jh" << NotADocumentNumberMessage;
        // The water line was picked with a book of 9 while the stock holds 10; the cola line
        // before it is valid, yet the whole save is refused and the message carries the current
        // 10.
        QTest::newRow("a book changed since it was picked")
            << "1002:3:1 1001:9:8" << "" << "conflict: " + BookChangedMessage("矿泉水", Money::fromInt(10));
        // With the water's stock row deleted, the book-changed message carries no quantity.
        QTest::newRow("a stock row gone since it was picked")
            << "1001:10:8" << "row gone" << "conflict: " + BookChangedMessage("矿泉水", std::nullopt);
    }
    void refused()
    {
        QFETCH(QString, lines);
        QFETCH(QString, change);
        Stocktaking s = stocktaking(lines);
        // Expected stock afterwards; only the row-gone case changes it, because it deletes a row
        // itself.
        QString before = Initial;
        if (change == "no code")
            s.lines[0].brandcode.clear();
        else if (change == "tomorrow")
            s.date = VALUE(ReadServerNow()).addDays(1);
        else if (change == "no warehouse")
            s.warehouse.clear();
        else if (change == "number jh")
            s.number = "jh" + s.number.mid(2);
        else if (change == "row gone") {
            EXEC("delete from csm_ck where brandcode='1001'");
            before = "1002|1001|3.00";
        }
        QTEST(outcome(SaveStocktaking(s, Operator)), "outcome");
        QCOMPARE(documentRows(), NothingWritten);
        QCOMPARE(stock(), before);
    }

    // A sale after the line was picked: the count is not written over it; the window shows the
    // new book quantity, and the count saved against it records the difference from it.
    void aSaleAfterTheLineWasPicked()
    {
        WriteOpenBill("A01", "A01");
        Stocktaking s = stocktaking("1001:10:9:5");
        QCOMPARE(outcome(sellWater("2")), QString());
        // The sale of 2 left 8, so the count picked at 10 is refused and the window is given 8.
        QCOMPARE(outcome(SaveStocktaking(s, Operator)), "conflict: " + BookChangedMessage("矿泉水", Money::fromInt(8)));
        QCOMPARE(documentRows(), NothingWritten);
        QCOMPARE(StockOf("1001"), Money::fromInt(8));
        // Re-picking reads the current book quantity, with an empty result read as 0, as the
        // window would show it.
        s.lines[0].book = VALUE(GetStockQuantity("1001", "1001")).value_or(Money());
        QCOMPARE(outcome(SaveStocktaking(s, Operator)), QString());
        // Saved against the new book of 8, the count of 9 records a difference of +1 and sets the
        // stock to 9.
        QCOMPARE(RowsText("mm", "select truenum,synum from csm_syinfo"), QString("8.00|1.00"));
        QCOMPARE(StockOf("1001"), Money::fromInt(9));
    }

    // An empty stock quantity reads as 0, so a book of 0 matches it.
    void anEmptyBookQuantity()
    {
        // Only the cola's quantity is emptied, so the water row stays at 10.
        EXEC("update csm_ck set brandnum=null where brandcode='1002'");
        QCOMPARE(outcome(SaveStocktaking(stocktaking("1002:0:4"), Operator)), QString());
        QCOMPARE(StockOf("1002"), Money::fromInt(4));
    }

    void aDeskSellingWhileTheCountIsSaved_data()
    {
        QTest::addColumn<bool>("countFirst");
        QTest::newRow("the desk sells first") << false;
        QTest::newRow("the count is saved first") << true;
    }
    // A desk sells two cans while the count of ten is saved: a sale that came first makes the
    // count wait and find its book changed; a count that came first is what the sale takes from.
    void aDeskSellingWhileTheCountIsSaved()
    {
        QFETCH(bool, countFirst);
        WriteOpenBill("A01", "A01");
        const Stocktaking s = stocktaking("1001:10:9:5");
        // The count is captured by value so both desks' runs use the line picked at book 10.
        const std::function<Result<>()> count = [s] { return SaveStocktaking(s, Operator); };
        const std::function<Result<>()> sell = [] { return sellWater("2"); };
        // RaceTwoDesks runs the first action and then the second on another connection;
        // race.waited confirms the second was held until the first finished.
        const DeskRace race = RaceTwoDesks(*db, countFirst ? count : sell, countFirst ? sell : count);
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        // When the sale goes first, the stock is 8 and the count is refused; when the count goes
        // first, the sale takes 2 from the counted 9, leaving 7.
        QCOMPARE(race.second, countFirst ? QString() : "conflict: " + BookChangedMessage("矿泉水", Money::fromInt(8)));
        QCOMPARE(StockOf("1001"), Money::fromInt(countFirst ? 7 : 8));
    }
};

QTEST_GUILESS_MAIN(StocktakingTest)
#include "dbtest_stocktaking.moc"
