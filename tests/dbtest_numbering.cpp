// Document and bill numbers: the day's sequence, continuing after saved documents, and never
// the same number for two desks asking at the same moment.
#include "core/basic_services.h"
#include "core/numbering.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "support/message_recorder.h"
#include "support/sql_helpers.h"
#include "support/test_database.h"

#include <QtTest>
#include <QSet>
#include <thread>

namespace {
// A desk asking for `count` numbers on a connection of its own (run in a thread of its own).
QStringList askAsDesk(const ConnectionTarget &target, int count, bool bill)
{
    QStringList numbers;
    TDMMain module;
    // The numbering calls take no connection, so this desk's module is made current in its own
    // thread before it opens; that way each thread numbers on its own connection.
    module.makeCurrent();
    // A desk that cannot open returns an empty list, and the caller's size check then fails. No
    // assertion runs inside the thread.
    if (!module.open(target))
        return numbers;
    for (int i = 0; i < count; ++i)
        numbers << (bill ? NewBillNo("账单号").value_or(QString()) : NewDocumentCode("jh", "csm_purchaseinfo", "purchaseid").value_or(QString()));
    module.close();
    return numbers;
}

void addPurchase(const QString &number)
{
    // SqlExec hands back an error text that is empty on success, so the comparison with an empty
    // QString is the success check; a failure returns from this helper only.
    QCOMPARE(SqlExec("insert into csm_purchaseinfo(purchaseid,supplierid,warehouseid,status) values(?,?,?,?)",
                       {number, "", 1000, "进货"}), QString());
}
} // namespace

class NumberingTest : public DatabaseTestCase {
    Q_OBJECT
    QString today;

private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        // Every expected number below is built as kind + today's code + counter, so a failed read
        // of today's code stops the test here.
        const Result<QString> code = TodayCode();
        QVERIFY(code);
        today = *code;
    }

    void documentNumbersRunPerKindAndDay()
    {
        QCOMPARE(NewDocumentCode("jh", "csm_purchaseinfo", "purchaseid").value_or(QString()), "jh" + today + "0001");
        QCOMPARE(NewDocumentCode("jh", "csm_purchaseinfo", "purchaseid").value_or(QString()), "jh" + today + "0002");
        // Counters are kept per kind: after jh reached 0002, th still starts at 0001.
        QCOMPARE(NewDocumentCode("th", "csm_purchaseinfo", "purchaseid").value_or(QString()), "th" + today + "0001");
        // counters of other days are dropped whenever a number is handed out
        QCOMPARE(SqlExec("insert into csm_getcode(codetype,codeheader,codenum,status) values('jh','20000101','0005',0)"), QString());
        QCOMPARE(NewDocumentCode("jh", "csm_purchaseinfo", "purchaseid").value_or(QString()), "jh" + today + "0003");
        QVERIFY(!SqlExists("select 1 from csm_getcode where codeheader='20000101'"));
    }

    void firstNumberContinuesAfterSavedDocuments()
    {
        addPurchase("jh" + today + "0007");
        addPurchase("jh" + today + "0003");
        // The highest saved number counts, not the last saved: with 0007 and 0003 saved, 0007 + 1
        // gives 0008.
        QCOMPARE(NewDocumentCode("jh", "csm_purchaseinfo", "purchaseid").value_or(QString()), "jh" + today + "0008");
        // The counter row for 0007 is found with status 1.
        QCOMPARE(FlagValue(SqlValue("select status from csm_getcode where codenum='0007'")), 1);
    }

    void counterGrowsPastFourDigits()
    {
        QCOMPARE(SqlExec("insert into csm_getcode(codetype,codeheader,codenum,status) values(?,?,?,0)",
                           {"jh", today, "9999"}), QString());
        // Past 9999 the counter widens to five digits instead of wrapping to 0000.
        QCOMPARE(NewDocumentCode("jh", "csm_purchaseinfo", "purchaseid").value_or(QString()), "jh" + today + "10000");
        // "10000" sorts below "9999" as text; the next number must still be higher
        QCOMPARE(NewDocumentCode("jh", "csm_purchaseinfo", "purchaseid").value_or(QString()), "jh" + today + "10001");
    }

    void billNumbersUseTheRegister()
    {
        const QString prefix = TextValue(SqlValue("select prefix from csm_billregister where classname=?", {"账单号"}));
        // the number expected is the one handed out next, and looking uses nothing up
        QCOMPARE(ExpectedBillNo("账单号").value_or(QString()), prefix + today + "0001");
        QCOMPARE(ExpectedBillNo("账单号").value_or(QString()), prefix + today + "0001");
        const QString first = NewBillNo("账单号").value_or(QString());
        QCOMPARE(first, prefix + today + "0001");
        QCOMPARE(ExpectedBillNo("账单号").value_or(QString()), prefix + today + "0002");
        QCOMPARE(NewBillNo("账单号").value_or(QString()), prefix + today + "0002");
        // An unknown kind yields no value at all, so value_or gives an empty string; a prefix and
        // a counter of its own are never made up.
        QCOMPARE(NewBillNo("no such kind").value_or(QString()), QString());
        QCOMPARE(ExpectedBillNo("no such kind").value_or(QString()), QString());
        // numbers already used by bills are skipped, e.g. after a restore
        QCOMPARE(SqlExec("insert into csm_billmaster(billcode) values(?)", {prefix + today + "0050"}), QString());
        QCOMPARE(ExpectedBillNo("账单号").value_or(QString()), prefix + today + "0051");
        QCOMPARE(NewBillNo("账单号").value_or(QString()), prefix + today + "0051");
    }

    void twoDesksNeverGetTheSameNumber_data()
    {
        QTest::addColumn<bool>("bill");
        QTest::newRow("document") << false;
        QTest::newRow("bill") << true;
    }
    void twoDesksNeverGetTheSameNumber()
    {
        QFETCH(bool, bill);
        // Two desks × 40 = 80 numbers, which must all differ.
        const int each = 40;
        QStringList a, b;
        // Each thread writes only its own list, and both are joined before either list is read.
        std::thread first([&] { a = askAsDesk(db->target(), each, bill); });
        std::thread second([&] { b = askAsDesk(db->target(), each, bill); });
        first.join();
        second.join();
        QCOMPARE(a.size(), each);
        QCOMPARE(b.size(), each);
        QSet<QString> all;
        for (const QString &n : a + b) {
            QVERIFY2(!n.isEmpty(), "a desk got no number");
            all.insert(n);
        }
        // A single number handed to both desks would leave the set at 79 instead of 80.
        QCOMPARE(all.size(), 2 * each);
    }
};

QTEST_GUILESS_MAIN(NumberingTest)
#include "dbtest_numbering.moc"
