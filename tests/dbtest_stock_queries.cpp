// The stock queries on both engines over a small stock (support/stock_query_fixture.h): the
// documents of a period by whole days and kind, the stock list with its negative and untyped
// rows marked, the movement of one goods item with its running quantity per warehouse, the
// goods picker's lists by kind and filter and its check of the chosen rows; a query the
// database refuses says so.
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "support/stock_query_fixture.h"
#include "stock/goods_picker.h"
#include "stock/stock_queries.h"

#include <QtTest>

namespace {
// Each formatter below flattens one query result into a single line of text: its rows and totals
// or, when the Result holds no value, only its outcome. Every data-driven slot can then check its
// case with one QCOMPARE against a literal. Because QtTest runs init before each slot, the fixture
// is rewritten every time, so a slot may drop tables without undoing it. The date constants name
// the days around the fixture's documents.
const QDate Feb28(2026, 2, 28);
const QDate Mar1(2026, 3, 1);
const QDate Mar2(2026, 3, 2);
const QDate Mar3(2026, 3, 3);

// Rows print as number|status, joined by "; ", and after " = " come the sp, ap, sap and aap totals
// in that order; a refused result prints only its outcome, so an expected string can be a message
// instead.
QString documentsText(const Result<StockDocuments> &documents)
{
    if (!documents)
        return outcome(documents);
    QStringList rows;
    for (const StockDocument &d : documents->rows)
        rows << d.purchaseid + "|" + d.status;
    // The totals are printed even with no rows, so an empty period still ends in " = " and four
    // figures.
    return rows.join("; ") + " = " + QStringList{documents->sp.toString(), documents->ap.toString(),
                                                 documents->sap.toString(), documents->aap.toString()}
                                         .join('|');
}

QString levelsText(const Result<StockLevels> &levels)
{
    if (!levels)
        return outcome(levels);
    QStringList rows;
    for (const StockLevel &l : levels->rows)
        rows << QStringList{l.warehousename, l.brandcode, l.quantity.toString(), StockLevelMarks(l)}.join('|');
    return rows.join("; ") + " = " + levels->quantity.toString();
}

QString movementsText(const Result<GoodsMovements> &movements)
{
    if (!movements)
        return outcome(movements);
    QStringList rows;
    for (const StockMovement &m : movements->rows)
        rows << QStringList{m.time.toString("dd HH:mm"), m.kind, m.reference, m.change.toString(), m.running.toString()}
                    .join('|');
    // With no movement rows the two separators meet, as in "14.00 >  > 14.00 (+0.00 -0.00)".
    return movements->opening.toString() + " > " + rows.join("; ") + " > " + movements->closing.toString() + " (+" +
           movements->received.toString() + " -" + movements->issued.toString() + ")";
}

QString goodsText(const Result<QList<PickerGoods>> &goods)
{
    if (!goods)
        return outcome(goods);
    QStringList rows;
    for (const PickerGoods &g : *goods)
        rows << QStringList{g.brandcode, g.brandname, g.quantity.toString(), g.amount.toString()}.join('|') +
                    (g.managed ? "" : "|x");
    return rows.join("; ");
}
} // namespace

class StockQueriesTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        // Rewritten before each slot, so failureSaysSo dropping tables cannot reach the next slot.
        WriteStockQueryFixture();
    }

    void documents_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("rows");
        // The transfer of the 28th at 23:59:59 is not a document of the 1st; the return of
        // the 1st stored at 15:30 is.
        QTest::newRow("one day") << Mar1 << Mar1 << AllDocumentKinds
                                 << "jh202603010001|进货; th202603010001|退货 = 100.00|60.00|20.00|20.00";
        // The transfer alone on the 28th adds nothing to any total.
        QTest::newRow("the day before") << Feb28 << Feb28 << AllDocumentKinds
                                        << "db202602280001|库存调拨 = 0.00|0.00|0.00|0.00";
        // The kind filters the totals too: only the count's -3.00 is summed.
        QTest::newRow("counts only") << Mar1 << Mar3 << StocktakingKind << "pd202603020001|盘点 = -3.00|0.00|0.00|0.00";
        QTest::newRow("purchases") << Feb28 << Mar3 << PurchaseKind
                                   << "jh202603010001|进货; jh202603030001|进货 = 150.00|60.00|0.00|0.00";
        // Totals add over the listed documents: 150.00 from the two purchases less 3.00 from the
        // count gives 147.00; the transfer and the return add nothing to that column.
        QTest::newRow("every kind") << Feb28 << Mar3 << ""
                                    << "db202602280001|库存调拨; jh202603010001|进货; th202603010001|退货; "
                                       "pd202603020001|盘点; jh202603030001|进货 = 147.00|60.00|20.00|20.00";
        // Dates in the wrong order give the dates-reversed refusal, not an empty list.
        QTest::newRow("reversed") << Mar2 << Mar1 << AllDocumentKinds << DatesReversedMessage;
    }
    void documents()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, kind);
        QFETCH(QString, rows);
        QCOMPARE(documentsText(StockDocumentList({from, to, kind})), rows);
    }

    void levels_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pycode");
        QTest::addColumn<QString>("rows");
        // AllStockCodes as warehouse or type means no filter on it.
        const QString all = AllStockCodes;
        // Zero stock is left out; negative stock and goods without a known type are marked.
        QTest::newRow("everything") << all << all << ""
                                    << "总仓|G1|10.00|; 总仓|G3|7.00|无类型; 吧台|G1|4.00|; 吧台|G2|-2.00|负库存; "
                                       "吧台|G4|1.00|无类型; 吧台|G5|3.00| = 23.00";
        // Negative rows count in the total: 4 - 2 + 1 + 3 = 6.00.
        QTest::newRow("one warehouse") << "2000" << all << ""
                                       << "吧台|G1|4.00|; 吧台|G2|-2.00|负库存; 吧台|G4|1.00|无类型; 吧台|G5|3.00| = 6.00";
        QTest::newRow("one type") << all << "T1" << ""
                                  << "总仓|G1|10.00|; 吧台|G1|4.00|; 吧台|G2|-2.00|负库存; 吧台|G5|3.00| = 15.00";
        QTest::newRow("type and warehouse") << "1000" << "T1" << "" << "总仓|G1|10.00| = 10.00";
        QTest::newRow("short code") << all << all << "K" << "总仓|G1|10.00|; 吧台|G1|4.00| = 14.00";
        QTest::newRow("all three") << "2000" << "T1" << "X" << "吧台|G2|-2.00|负库存 = -2.00";
        // Empty warehouse and type are not AllStockCodes: with short code M only the untyped G3
        // row is left.
        QTest::newRow("no type given") << "" << "" << "M" << "总仓|G3|7.00|无类型 = 7.00";
        // A wildcard typed is a character, not a pattern.
        QTest::newRow("wildcard") << all << all << "%" << " = 0.00";
        // A warehouse that is no number matches nothing and totals 0.00 rather than failing.
        QTest::newRow("warehouse no number") << "abc" << all << "" << " = 0.00";
    }
    void levels()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, type);
        QFETCH(QString, pycode);
        QFETCH(QString, rows);
        QCOMPARE(levelsText(StockLevelList({warehouse, type, pycode})), rows);
    }

    void movements_data()
    {
        QTest::addColumn<QString>("brandcode");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("rows");
        // Over all warehouses a transfer changes nothing; desk lines (the desk's warehouse,
        // 2000) take and give back; what came after the period is worked back from now.
        QTest::newRow("all warehouses") << "G1" << Mar1 << Mar2 << AllStockCodes
                                        << "3.00 > 01 09:00|进货|jh202603010001|12.00|15.00; "
                                           "01 10:00|库存调拨|db202602280001|0.00|15.00; 01 12:00|销售|S1|-2.00|13.00; "
                                           "01 13:00|退单|S1|1.00|14.00; 01 15:30|退货|th202603010001|-2.00|12.00; "
                                           "02 08:00|盘点|pd202603020001|-1.00|11.00; 02 20:00|销售|A02|-1.00|10.00"
                                           " > 10.00 (+13.00 -6.00)";
        // In the store the same transfer is -5.00, so 0.00 + 12.00 - 7.00 = 5.00, where across all
        // warehouses it nets 0.00: 3.00 + 13.00 - 6.00 = 10.00.
        QTest::newRow("store") << "G1" << Mar1 << Mar2 << "1000"
                               << "0.00 > 01 09:00|进货|jh202603010001|12.00|12.00; "
                                  "01 10:00|库存调拨|db202602280001|-5.00|7.00; 01 15:30|退货|th202603010001|-2.00|5.00"
                                  " > 5.00 (+12.00 -7.00)";
        // The desk gets the transfer's +5.00 and the sale and refund lines: running 3 → 8 → 6 → 7
        // → 6 → 5, matching 3.00 + 6.00 - 4.00.
        QTest::newRow("desk") << "G1" << Mar1 << Mar2 << DeskWarehouse
                              << "3.00 > 01 10:00|库存调拨|db202602280001|5.00|8.00; 01 12:00|销售|S1|-2.00|6.00; "
                                 "01 13:00|退单|S1|1.00|7.00; 02 08:00|盘点|pd202603020001|-1.00|6.00; "
                                 "02 20:00|销售|A02|-1.00|5.00 > 5.00 (+6.00 -4.00)";
        QTest::newRow("quiet days") << "G1" << QDate(2026, 3, 5) << QDate(2026, 3, 6) << AllStockCodes
                                    << "14.00 >  > 14.00 (+0.00 -0.00)";
        // Unmanaged goods show no movements, yet their stock row still gives the opening and
        // closing 3.00.
        QTest::newRow("not stock-managed") << "G5" << Mar1 << Mar2 << AllStockCodes << "3.00 >  > 3.00 (+0.00 -0.00)";
        // A code of only a space counts as no goods chosen.
        QTest::newRow("no goods") << " " << Mar1 << Mar2 << AllStockCodes << "请选择商品!";
        QTest::newRow("unknown goods") << "G9" << Mar1 << Mar2 << AllStockCodes << "没有这个商品,请检查!";
        QTest::newRow("reversed") << "G1" << Mar2 << Mar1 << AllStockCodes << DatesReversedMessage;
    }
    void movements()
    {
        QFETCH(QString, brandcode);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, warehouse);
        QFETCH(QString, rows);
        // DeskWarehouse is passed apart from the filter so desk sales and refunds are placed in
        // that warehouse.
        QCOMPARE(movementsText(GoodsMovementList({brandcode, from, to, warehouse, DeskWarehouse})), rows);
    }

    void pickerLists_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("pycode");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("rows");
        // The purchase list leaves out the unmanaged G5 and keeps G3 at 0.00 stock; amounts follow
        // quantity, as 4.00 → 12.00 and -2.00 → -6.00.
        QTest::newRow("purchase") << "" << "2000" << "" << ""
                                  << "G1|可乐|4.00|12.00; G2|雪碧|-2.00|-6.00; G3|毛巾|0.00|0.00; G4|瓜子|1.00|2.00";
        // Purchase lists goods even where no stock exists, showing zero quantities.
        QTest::newRow("purchase, no stock anywhere") << "" << "abc" << "" << "T1"
                                                     << "G1|可乐|0.00|0.00; G2|雪碧|0.00|0.00";
        // The stock row of goods that are not stock-managed shows, but cannot be taken.
        QTest::newRow("return") << "0" << "2000" << "" << ""
                                << "G1|可乐|4.00|12.00; G2|雪碧|-2.00|-6.00; G4|瓜子|1.00|2.00; G5||3.00|0.00|x";
        // The spaces around the short code do not stop it matching G2.
        QTest::newRow("return, short code") << "0" << "1000" << " X " << "" << "G2|雪碧|0.00|0.00";
        QTest::newRow("transfer, type") << "0" << "2000" << "" << "T1" << "G1|可乐|4.00|12.00; G2|雪碧|-2.00|-6.00";
        // The count list in the store includes G2 with zero stock.
        QTest::newRow("count") << "损益" << "1000" << "" << "" << "G1|可乐|10.00|30.00; G2|雪碧|0.00|0.00; G3|毛巾|7.00|35.00";
        QTest::newRow("count, short code") << "损益" << "2000" << "G" << "" << "G4|瓜子|1.00|2.00";
        QTest::newRow("count, both") << "损益" << "2000" << "K" << "T1" << "G1|可乐|4.00|12.00";
        // An unknown type lists nothing and is not a failure.
        QTest::newRow("count, nothing") << "损益" << "1000" << "" << "TX" << "";
    }
    void pickerLists()
    {
        QFETCH(QString, kind);
        QFETCH(QString, warehouse);
        QFETCH(QString, pycode);
        QFETCH(QString, type);
        QFETCH(QString, rows);
        // The kind text selects the picker: empty for purchase, "0" for return or transfer, "损益"
        // for a count.
        QCOMPARE(goodsText(PickerGoodsList(PickerKindOf(kind), warehouse, {pycode, type})), rows);
    }

    // Nothing chosen adds nothing; one bad row among good ones refuses the choice.
    void pickedLines()
    {
        // The return list in 2000 is G1, G2, G4 and G5 in that order, so listed[3] is the
        // unmanaged G5.
        const QList<PickerGoods> listed = VALUE(PickerGoodsList(PickerKind::ReturnOrTransfer, "2000", {}));
        QCOMPARE(listed.size(), 4);
        QCOMPARE(goodsText(PickedLines({})), QString());
        // Good rows come back unchanged and in the order chosen.
        QCOMPARE(goodsText(PickedLines(listed.mid(0, 3))), goodsText(listed.mid(0, 3)));
        // A single unmanaged row refuses the whole choice, naming its code.
        QCOMPARE(goodsText(PickedLines({listed[0], listed[3]})), QString("商品“G5”不是库存商品,不能选择!"));
        // A default PickerGoods, with no code, reads as nothing chosen.
        QCOMPARE(goodsText(PickedLines({listed[0], PickerGoods{}})), QString("没有选择商品,请检查!"));
        const QList<PickerType> types = VALUE(PickerTypes());
        QVERIFY(types.size() >= 2);
        // The type list ends with T2 小吃.
        QCOMPARE(types.last().code + types.last().name, QString("T2小吃"));
    }

    // A database that refuses the statement is a failure, never an empty list.
    void failureSaysSo()
    {
        EXEC("drop table csm_ck");
        EXEC("drop table csm_purchaseinfo");
        // Each query must report the refused statement as a failure outcome.
        QVERIFY(outcome(StockDocumentList({Mar1, Mar1})).startsWith("failure: "));
        QVERIFY(outcome(StockLevelList({})).startsWith("failure: "));
        QVERIFY(outcome(GoodsMovementList({"G1", Mar1, Mar1, AllStockCodes, DeskWarehouse})).startsWith("failure: "));
        QVERIFY(outcome(PickerGoodsList(PickerKind::Purchase, "1000", {})).startsWith("failure: "));
    }
};

QTEST_GUILESS_MAIN(StockQueriesTest)
#include "dbtest_stock_queries.moc"
