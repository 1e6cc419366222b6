// Time-charge schemes, packages with their contents, and payment means: duplicate codes,
// rows that others use, and the contents of a package, on the demo data.
#include "catalogue/schemes_packages.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "support/result_outcome.h"
#include "support/test_database.h"

#include <QSqlRecord>
#include <QtTest>

namespace {
const QString Referenced = QStringLiteral("当前数据已被引用，不允许删除！");

int countOf(const QString &sql, const QVariantList &args = {})
{
    return IntValue(QueryValue(sql, args).value());
}
} // namespace

class SchemesPackagesTest : public DatabaseTestCase {
    Q_OBJECT
public:
    SchemesPackagesTest() : DatabaseTestCase(true) {}

private slots:
    void schemeCodesAndReferences()
    {
        QCOMPARE(outcome(NewSchemeRefusal("01")), QString("编号: 01 重复，请检查！！"));
        QCOMPARE(outcome(NewSchemeRefusal("09")), QString());
        exec("insert into csm_feeproject(prjcode,prjname,prjunit,prjprice) values('09','空闲方案',60,10)");

        // "03" charges the card room, "01" the standard rooms; "09" nothing.
        QCOMPARE(outcome(SchemeDeleteRefusal("03")), Referenced);
        QCOMPARE(outcome(SchemeDeleteRefusal("01")), Referenced);
        QCOMPARE(outcome(SchemeDeleteRefusal("09")), QString());
        // The delete re-checks: a used scheme survives it.
        QCOMPARE(outcome(DeleteScheme("03")), Referenced);
        QCOMPARE(countOf("select count(*) from csm_feeproject where prjcode='03'"), 1);
        QCOMPARE(outcome(DeleteScheme("09")), QString());
        QCOMPARE(countOf("select count(*) from csm_feeproject where prjcode='09'"), 0);
    }

    void aSchemeChargesSomething_data()
    {
        QTest::addColumn<QVariant>("unit");
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QString>("refusal");
        const QString unit = "计费单位必须是大于0的整数分钟！", price = "单位价格必须大于0！";
        QTest::newRow("an hour at 10") << QVariant(60) << QVariant("10") << "";
        QTest::newRow("a minute at a cent") << QVariant("1") << QVariant("0.01") << "";
        QTest::newRow("no unit") << QVariant() << QVariant("10") << unit;
        QTest::newRow("zero minutes") << QVariant(0) << QVariant("10") << unit;
        QTest::newRow("negative minutes") << QVariant("-30") << QVariant("10") << unit;
        QTest::newRow("a fraction of a minute") << QVariant("1.5") << QVariant("10") << unit;
        QTest::newRow("no price") << QVariant(60) << QVariant() << price;
        QTest::newRow("free") << QVariant(60) << QVariant("0") << price;
        QTest::newRow("negative price") << QVariant(60) << QVariant("-0.0001") << price;
        QTest::newRow("price not a number") << QVariant(60) << QVariant("十元") << price;
    }
    void aSchemeChargesSomething()
    {
        QFETCH(QVariant, unit);
        QFETCH(QVariant, price);
        QFETCH(QString, refusal);
        QCOMPARE(outcome(SchemeChargeRefusal(unit, price)), refusal);
    }

    void goodsFollowARenamedScheme()
    {
        {
            TransactionGuard transaction;
            QVERIFY(transaction.begun());
            exec("update csm_feeproject set prjcode='13' where prjcode='03'");
            QCOMPARE(outcome(MoveSchemeGoods("03", "13")), QString());
            QCOMPARE(outcome(transaction.commit()), QString());
        }
        QCOMPARE(TextValue(QueryValue("select prjcode from csm_brandinfo where brandcode='3001'").value()), QString("13"));
        QCOMPARE(countOf("select count(*) from csm_brandinfo where prjcode='03'"), 0);
        // the room charges of the other schemes are untouched
        QCOMPARE(countOf("select count(*) from csm_brandinfo where prjcode='01'"), 5);
    }

    void newPackageCodeMustBeFreeAmongAllGoods_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("drink") << "1001" << "已存在编码[1001]的商品！";
        QTest::newRow("room") << "V01" << "已存在编码[V01]的商品！";
        QTest::newRow("package") << "8001" << "已存在编码[8001]的商品！";
        QTest::newRow("free") << "8009" << "";
        QTest::newRow("quote") << "8'1" << "";
    }
    void newPackageCodeMustBeFreeAmongAllGoods()
    {
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        QCOMPARE(outcome(NewPackageRefusal(code)), refusal);
    }

    void contentsKeepThePriceTheyWereAddedAt()
    {
        QCOMPARE(outcome(AddPackageContent("8001", "1002")), QString());
        QCOMPARE(MoneyValue(QueryValue("select price from csm_tickinfo where tickcode='8001' and brandcode='1002'").value()),
                 Money::fromInt(6));
        exec("update csm_brandinfo set bdprice=? where brandcode='1002'", {Money::fromText("7.5").toSql()});
        QCOMPARE(MoneyValue(QueryValue("select price from csm_tickinfo where tickcode='8001' and brandcode='1002'").value()),
                 Money::fromInt(6));

        // The contents with their names, in code order; their sum need not be the package price.
        auto q = QueryOpen(PackageContentsSql, {"8001"});
        QCOMPARE(outcome(q), QString());
        QStringList codes;
        Money sum;
        while (q->next()) {
            codes << TextValue(q->value("brandcode")) + "/" + TextValue(q->value("brandname"));
            sum += MoneyValue(q->value("price"));
        }
        QCOMPARE(codes, QStringList({"001/男宾浴资", "1001/矿泉水", "1002/可口可乐", "2001/足疗"}));
        QCOMPARE(sum, Money::fromInt(38 + 5 + 6 + 98));

        QCOMPARE(outcome(RemovePackageContent("8001", "1002")), QString());
        QCOMPARE(countOf("select count(*) from csm_tickinfo where tickcode='8001'"), 3);
        // the other package is untouched
        QCOMPARE(countOf("select count(*) from csm_tickinfo where tickcode='8002'"), 3);
    }

    void contentsThatAreRefused_data()
    {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("already in it") << "8001" << "2001" << "此商品已存在！";
        QTest::newRow("a package") << "8001" << "8002" << "套票和房间不能作为套票包含的商品！";
        QTest::newRow("itself") << "8001" << "8001" << "套票和房间不能作为套票包含的商品！";
        QTest::newRow("a room") << "8001" << "V01" << "套票和房间不能作为套票包含的商品！";
        QTest::newRow("no such goods") << "8001" << "9999" << "商品[9999]不存在！";
        QTest::newRow("not a stored package") << "1001" << "1002" << "套票[1001]不存在，请刷新后重试！";
    }
    void contentsThatAreRefused()
    {
        QFETCH(QString, package);
        QFETCH(QString, goods);
        QFETCH(QString, refusal);
        const int before = countOf("select count(*) from csm_tickinfo");
        QCOMPARE(outcome(AddPackageContent(package, goods)), refusal);
        QCOMPARE(countOf("select count(*) from csm_tickinfo"), before);
    }

    void pickerOffersNeitherPackagesNorRooms()
    {
        auto q = QueryOpen(ContentPickerSql);
        QCOMPARE(outcome(q), QString());
        for (const QString &field : ContentPickerReturnFields.split(',') + ContentPickerMoneyFields)
            QVERIFY2(q->record().indexOf(field) >= 0, qPrintable(field));
        QStringList codes;
        while (q->next())
            codes << TextValue(q->value(0));
        QVERIFY(codes.contains("1001") && codes.contains("3001"));
        QVERIFY(!codes.contains("8001") && !codes.contains("V01"));
        QCOMPARE(PickedValue({"商品编码=1001", "商品名称=矿泉水", "单价=5"}, ContentCodeField), QString("1001"));
        QCOMPARE(PickedValue({"商品名称=矿泉水"}, ContentCodeField), QString());
    }

    void deletingAPackage()
    {
        // never sold: the package goes with its contents
        QCOMPARE(outcome(PackageDeleteRefusal("8001")), QString());
        QCOMPARE(outcome(DeletePackage("8001")), QString());
        QCOMPARE(countOf("select count(*) from csm_brandinfo where brandcode='8001'"), 0);
        QCOMPARE(countOf("select count(*) from csm_tickinfo where tickcode='8001'"), 0);
        // contained goods stay
        QCOMPARE(countOf("select count(*) from csm_brandinfo where brandcode='2001'"), 1);

        // sold once (even on a settled bill): nothing is deleted
        exec("insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,overflag) values('old','8002',1,199,199,1)");
        QCOMPARE(outcome(PackageDeleteRefusal("8002")), Referenced);
        QCOMPARE(outcome(DeletePackage("8002")), Referenced);
        QVERIFY(!DMMain().inTransaction());
        QCOMPARE(countOf("select count(*) from csm_brandinfo where brandcode='8002'"), 1);
        QCOMPARE(countOf("select count(*) from csm_tickinfo where tickcode='8002'"), 3);
    }

    void packagesOnCountedCardsStay()
    {
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode,bdprice) values('8003','卡套票','002',50)");
        exec("insert into csm_jccardinfo(jccardtypecode,brandcode,price) values('01','8003',50)");
        QCOMPARE(outcome(PackageDeleteRefusal("8003")), Referenced);
        exec("delete from csm_jccardinfo where brandcode='8003'");
        exec("insert into csm_cardrecord(membercode,brandcode,times) values('M0003','8003',2)");
        QCOMPARE(outcome(PackageDeleteRefusal("8003")), Referenced);
        // the package delete never takes another kind of goods
        QCOMPARE(outcome(DeletePackage("1001")), QString());
        QCOMPARE(countOf("select count(*) from csm_brandinfo where brandcode='1001'"), 1);
    }

    void paymentMeans_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("built in") << "0" << "系统内置付款方式不允许删除！" << false;
        QTest::newRow("built in, used") << "1" << "系统内置付款方式不允许删除！" << false;
        QTest::newRow("in the ledger long ago") << "5" << Referenced << false;
        QTest::newRow("unused") << "6" << "" << true;
    }
    void paymentMeans()
    {
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        QFETCH(bool, deleted);
        exec("insert into csm_collect(bancode,type,paycode,banmny,bandate) values('ZD0001','0','5',10,'2001-02-03 04:05:06')");
        exec("insert into csm_collect(bancode,type,paycode,banmny,bandate) values('ZD0002','0','1',10,'2001-02-03 04:05:06')");
        QCOMPARE(outcome(PaytypeDeleteRefusal(code)), refusal);
        // the delete itself refuses the same rows
        QCOMPARE(outcome(DeletePaytype(code)), refusal);
        QCOMPARE(countOf("select count(*) from csm_paytype where paycode=?", {code}), deleted ? 0 : 1);
    }

    void newPaymentMeansAreOfferedAtCheckout()
    {
        QCOMPARE(outcome(NewPaytypeRefusal("0")), QString("编号: 0 重复，请检查！！"));
        QCOMPARE(outcome(NewPaytypeRefusal("7")), QString());
        // what the window writes: code and name only
        exec("insert into csm_paytype(paycode,payname) values('7','美团')");
        QCOMPARE(IntValue(QueryValue("select sysflag from csm_paytype where paycode='7'").value(), -1), 0);
        QVERIFY(QueryExists("select 1 from csm_paytype where sysflag=0 and paycode='7'").value());
        QCOMPARE(outcome(PaytypeDeleteRefusal("7")), QString());
    }

private:
    void exec(const QString &sql, const QVariantList &args = {})
    {
        const QString error = outcome(QueryExec(sql, args));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(SchemesPackagesTest)
#include "dbtest_schemes_packages.moc"
