// The payment means the program writes itself (cash, bank and credit card, the stored-value
// and counted cards) are built-in rows on both engines: the cash desk does not offer them as
// a centre's own, and no centre may reuse, change or delete them. An installed centre gets
// them by the upgrade without losing a row, also when its own means had taken a card's code.
#include "catalogue/schemes_packages.h"
#include "core/sql_values.h"
#include "bills/settlement.h"
#include "schema/installer.h"
#include "schema/tables.h"
#include "schema/upgrades.h"
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "support/test_database.h"

#include <QDir>
#include <QtTest>

namespace {
QString paymentMeans() { return RowsText("ttt", "select paycode,payname,sysflag from csm_paytype order by paycode"); }
} // namespace

class PaymentTypesTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
    }

    void theCardMeansAreBuiltInAndNotOfferedAsTheCentresOwn()
    {
        EXEC("insert into csm_paytype(paycode,payname) values('7','美团')");
        QCOMPARE(paymentMeans(), QString("0|现金|1; 1|银行卡|1; 2|信用卡|1; 3|储值卡|1; 4|计次卡|1; 7|美团|0"));
        QStringList offered;
        for (const CodeItem &item : VALUE(OfferedPaymentTypes()))
            offered << item.code + "=" + item.name;
        QCOMPARE(offered, QStringList({"0=现金", "1=银行卡", "2=信用卡", "7=美团"}));
    }

    void builtInMeansCannotBeReusedChangedOrDeleted_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("asNew");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("remove");
        QTest::newRow("stored-value card") << "3" << "编号: 3 重复，请检查！！" << BuiltInPaytypeChangeMessage
                                           << BuiltInPaytypeDeleteMessage;
        QTest::newRow("counted card") << "4" << "编号: 4 重复，请检查！！" << BuiltInPaytypeChangeMessage
                                      << BuiltInPaytypeDeleteMessage;
        QTest::newRow("cash") << "0" << "编号: 0 重复，请检查！！" << BuiltInPaytypeChangeMessage
                              << BuiltInPaytypeDeleteMessage;
        QTest::newRow("the centre's own") << "7" << "编号: 7 重复，请检查！！" << QString() << QString();
        QTest::newRow("a free code") << "8" << QString() << QString() << QString();
    }
    void builtInMeansCannotBeReusedChangedOrDeleted()
    {
        QFETCH(QString, code);
        QFETCH(QString, asNew);
        QFETCH(QString, change);
        QFETCH(QString, remove);
        EXEC("insert into csm_paytype(paycode,payname) values('7','美团')");
        QCOMPARE(outcome(NewPaytypeRefusal(code)), asNew);
        QCOMPARE(outcome(PaytypeChangeRefusal(code)), change);
        QCOMPARE(outcome(PaytypeDeleteRefusal(code)), remove);
        if (!remove.isEmpty()) {
            QCOMPARE(outcome(DeletePaytype(code)), remove);
            QCOMPARE(VALUE(QueryValue("select count(*) from csm_paytype where paycode=?", {code})).toInt(), 1);
        }
    }

    // A centre of the previous version whose own means had taken code 3, with a bank card row
    // that had lost its mark and a ledger row of a means deleted since: the own means moves
    // to a code nothing uses, with its own payments (those of no member), while the card's
    // payments and top-ups stay on the card's code.
    void anInstalledCentreGetsTheBuiltInRows()
    {
        ConnectionTarget oldTarget = db->target();
        oldTarget.database += QStringLiteral("_v4");
        if (oldTarget.engine == Engine::SQLite)
            oldTarget.sqliteFile = QDir(db->home()).filePath("data/" + oldTarget.database + ".db");
        InstallOptions options;
        options.replaceExisting = true;
        options.schemaVersion = 4;
        const auto installed = InstallDatabase(oldTarget, options);
        QVERIFY2(installed, qPrintable(installed ? QString() : installed.error().text));
        {
            TDMMain old;
            QVERIFY(old.open(oldTarget));
            old.makeCurrent();
            EXEC("delete from csm_paytype where paycode in ('3','4')");
            EXEC("update csm_paytype set sysflag=0 where paycode='1'");
            EXEC("insert into csm_paytype(paycode,payname,sysflag) values('3','美团团购',0),('5','微信支付',0)");
            const QString ledger = "insert into csm_collect(bancode,type,paycode,cardcode,banmny) values(?,?,?,?,?)";
            EXEC(ledger, {"ZD1", "0", "3", QVariant(), 10});
            EXEC(ledger, {"ZD2", "0", "3", "M1", 20});
            EXEC(ledger, {"M1", "1", "3", "M1", 100});
            EXEC(ledger, {"ZD3", "0", "3", "", 30});
            EXEC(ledger, {"ZD4", "0", "6", "", 40});
            QCOMPARE(outcome(UpgradeDatabase()), QString());
            QCOMPARE(VALUE(ReadSchemaVersion()), CurrentSchemaVersion());
            QCOMPARE(paymentMeans(),
                     QString("0|现金|1; 1|银行卡|1; 2|信用卡|1; 3|储值卡|1; 4|计次卡|1; 5|微信支付|0; 7|美团团购|0"));
            QCOMPARE(RowsText("tttm", "select bancode,type,paycode,banmny from csm_collect order by id"),
                     QString("ZD1|0|7|10.00; ZD2|0|3|20.00; M1|1|3|100.00; ZD3|0|7|30.00; ZD4|0|6|40.00"));
            // and a second login has nothing more to do
            QCOMPARE(outcome(UpgradeDatabase()), QString());
            QCOMPARE(paymentMeans(),
                     QString("0|现金|1; 1|银行卡|1; 2|信用卡|1; 3|储值卡|1; 4|计次卡|1; 5|微信支付|0; 7|美团团购|0"));
            db->module().makeCurrent();
            old.close();
        }
        if (oldTarget.engine == Engine::PostgreSQL)
            QCOMPARE(outcome(DropDatabase(oldTarget)), QString());
    }
};

QTEST_GUILESS_MAIN(PaymentTypesTest)
#include "dbtest_payment_types.moc"
