// Settling supplier documents, on both engines: the amounts and ledger rows of a batch, a
// batch paid short, what the list shows, a stale list or a second desk settling the same
// document (nothing is written twice), all or nothing, and the right of its own that an
// older database grants to the groups and operators holding stock rights.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "support/sql_helpers.h"
#include "core/records.h"
#include "schema/installer.h"
#include "schema/tables.h"
#include "schema/upgrades.h"
#include "stock/suppliers.h"

#include <QDir>
#include <QtTest>

namespace {

// A purchase of S1 still owing 70 (100 payable, 30 paid), a return to S1 of 20 not yet
// received back, a settled purchase of S2, a purchase of S2 without a payment state and a
// stocktaking document.
void writeDocuments()
{
    EXEC("insert into csm_supplierinfo(SupplierId,SupplierName,SupplierRead) values "
         "('S1','青岛啤酒','qdpj'),('S2','可口可乐','kkkl'),('S3','百事','bs')");
    EXEC("insert into csm_purchaseinfo(purchaseid,supplierid,warehouseid,status,pstatus,sp,ap,sap,aap) values "
         "('JH202601010001','S1',1000,'进货','未结清',100,30,null,null),"
         "('TH202601010001','S1',1000,'退货','未结',null,null,20,0),"
         "('JH202601010002','S2',1000,'进货','已结清',50,50,0,0),"
         "('JH202601010003','S2',1000,'进货',null,10,0,0,0),"
         "('PD202601010001',null,1000,'盘点','未结',0,0,0,0)");
}

QList<SupplierDocument> listed(const QString &supplier = AllChoicesCode, const QString &shortCode = QString())
{
    return OpenSupplierDocuments(supplier, shortCode).value_or(QList<SupplierDocument>{});
}

QString documents()
{
    return RowsText("ttmmmm", "select purchaseid,pstatus,sp,ap,sap,aap from csm_purchaseinfo "
                              "where supplierid='S1' order by purchaseid");
}
QString ledger()
{
    return RowsText("ttmt", "select bancode,type,banmny,banbody from csm_collect order by bancode");
}
const QString Open = QStringLiteral("JH202601010001|未结清|100.00|30.00|-|-; TH202601010001|未结|-|-|20.00|0.00");
const QString Settled =
    QStringLiteral("JH202601010001|已结清|100.00|100.00|-|0.00; TH202601010001|已结清|-|0.00|20.00|20.00");

} // namespace

class SupplierPaymentsTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        writeDocuments();
        SystemInfomation.OperatorName = "采购员";
        SystemInfomation.OperatorRights = "&0401&0409&";
    }

    // Only open purchases and returns, by supplier and number; filters by supplier and by the
    // start of its short name.
    void theList()
    {
        const auto ids = [](const QList<SupplierDocument> &list) {
            QStringList ids;
            for (const SupplierDocument &d : list)
                ids << d.purchaseid + "=" + d.outstanding().toString();
            return ids.join(", ");
        };
        QCOMPARE(ids(listed()), QString("JH202601010001=70.00, TH202601010001=-20.00"));
        QCOMPARE(ids(listed("S2")), QString());
        QCOMPARE(ids(listed(AllChoicesCode, "qd")), ids(listed()));
        QCOMPARE(ids(listed(AllChoicesCode, "q%")), QString());
        QCOMPARE(ids(listed("S1", "kk")), QString());
        QCOMPARE(OutstandingTotal(listed()), Money::fromInt(50));
        QStringList choices;
        for (const CodeChoice &c : PaymentSupplierChoices().value_or(QList<CodeChoice>{}))
            choices << c.code;
        QCOMPARE(choices.join(","), QString("S1,S2"));
    }

    void paying_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("one short") << "49" << BatchMustBePaidInFullMessage;
        QTest::newRow("in full") << "50" << "";
        QTest::newRow("more than owed: the change is not kept") << "60" << "";
    }
    // The purchase is paid 70 more, the return's 20 received: the ledger gets -70 and +20.
    void paying()
    {
        QFETCH(QString, paid);
        QFETCH(QString, outcome);
        QCOMPARE(::outcome(SettleSupplierDocuments(listed(), Money::fromText(paid), "采购员")), outcome);
        QCOMPARE(documents(), outcome.isEmpty() ? Settled : Open);
        QCOMPARE(ledger(), outcome.isEmpty() ? "JH202601010001|2|-70.00|采购员; TH202601010001|2|20.00|采购员" : "");
        if (outcome.isEmpty()) {
            QCOMPARE(listed().size(), 0);
            QVERIFY(SqlExists("select 1 from csm_collect where bandate is not null"));
        }
    }

    void refusals()
    {
        QCOMPARE(outcome(SettleSupplierDocuments({}, Money::fromInt(10), "采购员")), NothingMarkedMessage);
        SystemInfomation.OperatorRights = "&0401&0407&";
        QCOMPARE(outcome(SettleSupplierDocuments(listed(), Money::fromInt(50), "采购员")),
                 NoSupplierPaymentRightMessage);
        QCOMPARE(documents(), Open);
        QCOMPARE(ledger(), QString());
    }

    // Settling again from the list shown before is refused and writes nothing; so is a batch
    // of which one document was paid meanwhile, or changed after it was listed: the others
    // stay open.
    void aStaleList()
    {
        const QList<SupplierDocument> shown = listed();
        QCOMPARE(outcome(SettleSupplierDocuments(shown, Money::fromInt(50), "采购员")), QString());
        QCOMPARE(outcome(SettleSupplierDocuments(shown, Money::fromInt(50), "采购员")),
                 "conflict: " + DocumentSettledMeanwhileMessage("JH202601010001"));
        QCOMPARE(ledger().count(';'), 1);

        EXEC("update csm_purchaseinfo set pstatus='未结' where supplierid='S1'");
        EXEC("delete from csm_collect");
        const QList<SupplierDocument> again = listed();
        EXEC("update csm_purchaseinfo set aap=5 where purchaseid='TH202601010001'");
        QCOMPARE(outcome(SettleSupplierDocuments(again, Money::fromInt(50), "采购员")),
                 "conflict: " + DocumentSettledMeanwhileMessage("TH202601010001"));
        QCOMPARE(RowsText("tt", "select purchaseid,pstatus from csm_purchaseinfo where supplierid='S1' order by purchaseid"),
                 QString("JH202601010001|未结; TH202601010001|未结"));
        QCOMPARE(ledger(), QString());
    }

    // Two desks settle the same document from the same list: the second waits for the first
    // and, once it has settled, changes nothing; had the first given up, the second settles.
    void twoDesksSettlingOneDocument_data()
    {
        QTest::addColumn<bool>("firstCommits");
        QTest::newRow("the first desk settles") << true;
        QTest::newRow("the first desk gives up") << false;
    }
    void twoDesksSettlingOneDocument()
    {
        QFETCH(bool, firstCommits);
        const QList<SupplierDocument> shown = listed();
        const auto settle = [shown]() -> Result<> {
            const Result<QDateTime> done = SettleSupplierDocuments(shown, Money::fromInt(50), "采购员");
            return done ? Result<>() : Result<>(Forward(done.error()));
        };
        const DeskRace race = RaceTwoDesks(*db, settle, settle, firstCommits);
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, firstCommits ? "conflict: " + DocumentSettledMeanwhileMessage("JH202601010001") : QString());
        QCOMPARE(documents(), Settled);
        QCOMPARE(ledger(), QString("JH202601010001|2|-70.00|采购员; TH202601010001|2|20.00|采购员"));
    }

    // A database of the version before the right: the right joins the tree, groups and
    // operators with a stock right get it (a string without its closing "&" put right), the
    // others and the all-rights marker are left as they were.
    void theUpgradeGrantsTheRight()
    {
        ConnectionTarget target = db->target();
        target.database += QStringLiteral("_v6");
        if (target.engine == Engine::SQLite)
            target.sqliteFile = QDir(db->home()).filePath("data/" + target.database + ".db");
        InstallOptions options;
        options.replaceExisting = true;
        options.schemaVersion = 6;
        const auto installed = InstallDatabase(target, options);
        QVERIFY2(installed, qPrintable(installed ? QString() : installed.error().text));
        {
            TDMMain old;
            QVERIFY(old.open(target));
            CurrentModuleScope use(old);
            EXEC("delete from sys_rightitem where fun_code='0409'");
            EXEC("insert into sys_rightgroup(rightgroupid,memo,operateright) values "
                 "('G1','仓管','&0401&0406&'),('G2','收银','&0301&'),('G3','采购','&04&0409&')");
            EXEC("insert into sys_operator(operatorid,name,rightgroupid,operateright) values "
                 "('op1','仓管员','G1','&0408&0301'),('op2','收银员','G2','&0301&')");
            QVERIFY(UpgradeDatabase());
            QCOMPARE(ReadSchemaVersion().value_or(0), CurrentSchemaVersion());
            QCOMPARE(RowsText("ttt", "select i.fun_name,i.fun_level,p.fun_code from sys_rightitem i "
                                     "join sys_rightitem p on p.funid=i.parent_id where i.fun_code='0409'"),
                     QString("供货商结账|2|04"));
            QCOMPARE(RowsText("tt", "select rightgroupid,operateright from sys_rightgroup order by rightgroupid"),
                     QString("001|QMWR; G1|&0401&0406&0409&; G2|&0301&; G3|&04&0409&"));
            QCOMPARE(RowsText("tt", "select operatorid,operateright from sys_operator order by operatorid"),
                     QString("admin|QMWR; op1|&0408&0301&0409&; op2|&0301&"));
            old.close();
        }
        if (target.engine == Engine::PostgreSQL)
            QVERIFY(DropDatabase(target));
    }
};

QTEST_GUILESS_MAIN(SupplierPaymentsTest)
#include "dbtest_supplier_payments.moc"
