// The consumption window's draft on both engines: new lines checked against the draft as they
// are added (stock counted with what it holds, a room once, a technician on one new line),
// nothing written or taken before the confirmation, which writes all of it or nothing when
// another desk took the stock or the technician meanwhile; a discarded draft writes nothing.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "bills/consumption_draft.h"
#include "technicians/technician_assignment.h"

#include <QtTest>

namespace {
const QString Operator = QStringLiteral("收银员");
const QString Warehouse = QStringLiteral("1001");

SaleGoods goodsItem(const QString &code)
{
    for (const SaleGoods &g : VALUE(GoodsForSale(Warehouse)))
        if (g.brandcode == code)
            return g;
    QTest::qFail(qPrintable("not on sale: " + code), __FILE__, __LINE__);
    return {};
}

// Adds the goods as the window does: the line, a service's technician noted on it, then the
// line with a package's contents. What the draft said.
QString addTo(ConsumptionDraft &draft, const QString &code, const char *quantity, const QString &technician = {})
{
    const SaleGoods goods = goodsItem(code);
    Result<BillLine> line = draft.newLine(goods, Money::fromText(quantity));
    if (!line)
        return outcome(line);
    line->servercode = technician;
    return outcome(draft.add(goods, *line));
}

QString listed(const ConsumptionDraft &draft)
{
    QStringList lines;
    for (const BillLine &l : draft.lines())
        lines << (l.added ? "+" : "") + l.brandcode + ":" + l.xfmny.toString()
                     + (l.servercode.isEmpty() ? QString() : "@" + l.servercode);
    return lines.join(' ');
}

QString writtenLines()
{
    return RowsText("tmt", "select brandcode,xfmny,servercode from csm_tmpdetail where DPK='{MPK-A01}' order by id");
}
} // namespace

class ConsumptionDraftTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteOpenBill("A01", "A01");
        WriteOpenBill("A02", "A02");
        WriteBillLine("A01", "010", Money::fromInt(1), Money::fromInt(5));
    }

    // A package with its contents, a room (one, whatever the quantity typed), a service with
    // its technician: listed after the written line and added up, nothing written or taken
    // until the confirmation.
    void addingAndConfirming()
    {
        ConsumptionDraft draft("A01", Warehouse, Operator);
        QCOMPARE(outcome(draft.readWritten()), QString());
        QVERIFY(!draft.hasNewLines());
        QCOMPARE(addTo(draft, "8001", "1"), QString());
        QCOMPARE(addTo(draft, "V01", "5"), QString());
        QCOMPARE(addTo(draft, "2001", "1", "T01"), QString());
        QCOMPARE(listed(draft), QString("010:5.00 +8001:120.00 +1001:0.00 +2001:0.00 +V01:80.00 +2001:98.00@T01"));
        QCOMPARE(draft.total(), Money::fromInt(5 + 120 + 80 + 98));
        QCOMPARE(draft.techniciansHeld(), QStringList{"T01"});
        QCOMPARE(draft.techniciansHeld(5), QStringList());

        // the room once; the technician on one new line only
        QCOMPARE(addTo(draft, "V01", "1"), RoomAlreadyAddedMessage);
        QCOMPARE(addTo(draft, "2001", "1", "T01"), TechnicianNotIdleMessage);
        BillLine other = draft.lines()[3];
        other.servercode = "T01";
        QCOMPARE(outcome(draft.noteTechnician(3, other)), TechnicianNotIdleMessage);
        // a written line is not taken out; a new one is
        draft.remove(0);
        QCOMPARE(addTo(draft, "1002", "1"), QString());
        draft.remove(6);
        QCOMPARE(draft.lines().size(), 6);

        QCOMPARE(writtenLines(), QString("010|5.00|"));
        QCOMPARE(TechnicianStatusOf("T01"), 0);
        QCOMPARE(PlaceStatus("V01"), 0);
        QCOMPARE(StockOf("1001"), Money::fromInt(10));

        QCOMPARE(outcome(draft.confirm()), QString());
        QVERIFY(!draft.hasNewLines());
        QCOMPARE(writtenLines(), QString("010|5.00|; 8001|120.00|-; 1001|0.00|-; 2001|0.00|-; V01|80.00|-; 2001|98.00|T01"));
        QCOMPARE(TechnicianStatusOf("T01"), 1);
        QCOMPARE(PlaceStatus("V01"), 1);
        QCOMPARE(StockOf("1001"), Money::fromInt(9));
        QCOMPARE(outcome(draft.readWritten()), QString());
        QCOMPARE(listed(draft), QString("010:5.00 8001:120.00 1001:0.00 2001:0.00 V01:80.00 2001:98.00@T01"));
    }

    // Three cans in stock: the draft counts what it holds already; another desk sells one
    // before the confirmation, which then writes nothing and keeps the draft as it was.
    void stockShortAtAddAndAtConfirm()
    {
        ConsumptionDraft draft("A01", Warehouse, Operator);
        QCOMPARE(outcome(draft.readWritten()), QString());
        QCOMPARE(addTo(draft, "1002", "2"), QString());
        QCOMPARE(addTo(draft, "1001", "1"), QString());
        QCOMPARE(addTo(draft, "1002", "2"), StockShortMessage);
        QCOMPARE(addTo(draft, "1002", "1"), QString());

        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([] {
                     ConsumptionDraft theirs("A02", Warehouse, "前台二");
                     const QString added = addTo(theirs, "1002", "1");
                     return added.isEmpty() ? outcome(theirs.confirm()) : added;
                 }),
                 QString());

        const QString before = listed(draft);
        QCOMPARE(outcome(draft.confirm()), "conflict: " + StockShortAtConfirmMessage("可乐"));
        QCOMPARE(listed(draft), before);
        QCOMPARE(writtenLines(), QString("010|5.00|"));
        QCOMPARE(StockOf("1002"), Money::fromInt(2));
        QCOMPARE(StockOf("1001"), Money::fromInt(10));
    }

    // The technician was idle when the desk noted him; another desk takes him before this
    // one confirms: refused, and not even the drink is written.
    void technicianTakenBetweenAddAndConfirm()
    {
        ConsumptionDraft draft("A01", Warehouse, Operator);
        QCOMPARE(outcome(draft.readWritten()), QString());
        QCOMPARE(addTo(draft, "1001", "1"), QString());
        QCOMPARE(addTo(draft, "2001", "1", "T01"), QString());

        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([] {
                     ConsumptionDraft theirs("A02", Warehouse, "前台二");
                     const QString added = addTo(theirs, "2001", "1", "T01");
                     return added.isEmpty() ? outcome(theirs.confirm()) : added;
                 }),
                 QString());

        QCOMPARE(outcome(draft.confirm()), "conflict: " + TechnicianTakenMessage("T01"));
        QVERIFY(draft.hasNewLines());
        QCOMPARE(writtenLines(), QString("010|5.00|"));
        QCOMPARE(StockOf("1001"), Money::fromInt(10));
        QCOMPARE(RowsText("tt", "select status,serverobj from csm_serverinfo where servercode='T01'"), QString("1|A02"));
    }

    // Let go, the new lines leave nothing behind: no line, no stock, no room, nobody busy.
    void discardWritesNothing()
    {
        ConsumptionDraft draft("A01", Warehouse, Operator);
        QCOMPARE(outcome(draft.readWritten()), QString());
        QCOMPARE(addTo(draft, "2001", "1", "T01"), QString());
        QCOMPARE(addTo(draft, "V01", "1"), QString());
        QCOMPARE(addTo(draft, "1001", "2"), QString());
        draft.discard();
        QVERIFY(!draft.hasNewLines());
        QCOMPARE(listed(draft), QString("010:5.00"));
        QCOMPARE(draft.total(), Money::fromInt(5));
        QCOMPARE(outcome(draft.confirm()), QString());
        QCOMPARE(writtenLines(), QString("010|5.00|"));
        QCOMPARE(StockOf("1001"), Money::fromInt(10));
        QCOMPARE(PlaceStatus("V01"), 0);
        QCOMPARE(TechnicianStatusOf("T01"), 0);
    }
};

QTEST_GUILESS_MAIN(ConsumptionDraftTest)
#include "dbtest_consumption_draft.moc"
