// Taking stock out of a warehouse and giving it back, on both engines: only stock-managed
// goods count, a goods item's quantities are added up, a take is written only while the
// warehouse holds it (a missing stock row holds nothing), a give-back adds a missing row; and
// two desks after the last units, or giving back goods that have no stock row yet.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "stock/stock_moves.h"

#include <QtTest>

namespace {
const QString Warehouse = QStringLiteral("1001");

// "code:quantity" per line, "code:quantity:free" for goods that are not stock-managed.
QList<StockQuantity> quantities(const QString &text)
{
    QList<StockQuantity> list;
    for (const QString &item : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(':');
        const QString name = parts[0] == "1001" ? QStringLiteral("矿泉水") : parts[0] == "1002" ? QStringLiteral("可乐")
                                                                                               : parts[0];
        list << StockQuantity{parts[0], name, Money::fromText(parts[1]), parts.value(2) != "free"};
    }
    return list;
}

QString stock()
{
    return RowsText("ttm", "select brandcode,warehouseId,brandnum from csm_ck order by brandcode,warehouseId");
}
const QString Initial = QStringLiteral("1001|1001|10.00; 1002|1001|3.00");
} // namespace

class StockMovesTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        QCOMPARE(stock(), Initial);
    }

    void take_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("after");
        QTest::newRow("the last units") << Warehouse << "1002:3 1001:2.5" << ""
                                        << "1001|1001|7.50; 1002|1001|0.00";
        QTest::newRow("one more than held") << Warehouse << "1002:4" << "conflict: " + StockShortAtConfirmMessage("可乐")
                                            << Initial;
        QTest::newRow("lines that fit alone, not together")
            << Warehouse << "1002:2 1001:1 1002:2" << "conflict: " + StockShortAtConfirmMessage("可乐") << Initial;
        QTest::newRow("goods not stock-managed") << Warehouse << "1002:50:free 2001:1:free" << "" << Initial;
        QTest::newRow("no stock row") << Warehouse << "2001:1" << "conflict: " + StockShortAtConfirmMessage("2001")
                                      << Initial;
        QTest::newRow("another warehouse") << "1000" << "1001:1" << "conflict: " + StockShortAtConfirmMessage("矿泉水")
                                           << Initial;
        QTest::newRow("a warehouse that is no number")
            << "" << "1001:1" << "conflict: " + StockShortAtConfirmMessage("矿泉水") << Initial;
    }
    // Inside the write sequence of the caller, which writes nothing when a take fails.
    void take()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, lines);
        QFETCH(QString, outcome);
        QFETCH(QString, after);
        QCOMPARE(::outcome(InTransaction([&] { return TakeStock(warehouse, quantities(lines)); })), outcome);
        QCOMPARE(stock(), after);
    }

    void giveBack_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("after");
        QTest::newRow("onto the stock row") << Warehouse << "1002:1 1002:1.5" << "1001|1001|10.00; 1002|1001|5.50";
        QTest::newRow("a missing stock row is added")
            << "1000" << "1001:2" << "1001|1000|2.00; 1001|1001|10.00; 1002|1001|3.00";
        QTest::newRow("goods not stock-managed") << Warehouse << "1002:1:free" << Initial;
        QTest::newRow("a warehouse that is no number") << "" << "1001:1" << Initial;
    }
    void giveBack()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, lines);
        QFETCH(QString, after);
        QCOMPARE(outcome(InTransaction([&] { return GiveBackStock(warehouse, quantities(lines)); })), QString());
        QCOMPARE(stock(), after);
    }

    // A stock row whose quantity is empty holds nothing to take; a give-back counts it as 0.
    void anEmptyQuantity()
    {
        EXEC("update csm_ck set brandnum=null where brandcode='1002'");
        QCOMPARE(outcome(InTransaction([] { return TakeStock(Warehouse, quantities("1002:1")); })),
                 "conflict: " + StockShortAtConfirmMessage("可乐"));
        QCOMPARE(outcome(InTransaction([] { return GiveBackStock(Warehouse, quantities("1002:2")); })), QString());
        QCOMPARE(StockOf("1002"), Money::fromInt(2));
    }

    void twoDesksAfterTheLastUnits_data()
    {
        QTest::addColumn<bool>("firstCommits");
        QTest::newRow("the first desk sells") << true;
        QTest::newRow("the first desk gives up") << false;
    }
    // Both desks saw three cans; the first takes two, the second wants two and waits for it.
    // Once the first has sold, the second is refused; had it given up, the second sells.
    void twoDesksAfterTheLastUnits()
    {
        QFETCH(bool, firstCommits);
        const DeskRace race = RaceTwoDesks(
            *db, [] { return TakeStock(Warehouse, quantities("1002:2")); },
            [] { return TakeStock(Warehouse, quantities("1002:2")); }, firstCommits);
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, firstCommits ? "conflict: " + StockShortAtConfirmMessage("可乐") : QString());
        QCOMPARE(StockOf("1002"), Money::fromInt(1));
    }

    // Two desks give back goods the warehouse has no row of: the row is added once, with both.
    void twoDesksGivingBackWithoutAStockRow()
    {
        const DeskRace race = RaceTwoDesks(
            *db, [] { return GiveBackStock("1000", quantities("1002:1")); },
            [] { return GiveBackStock("1000", quantities("1002:2")); });
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, QString());
        QCOMPARE(RowsText("m", "select brandnum from csm_ck where brandcode='1002' and warehouseId=1000"), QString("3.00"));
    }
};

QTEST_GUILESS_MAIN(StockMovesTest)
#include "dbtest_stock_moves.moc"
