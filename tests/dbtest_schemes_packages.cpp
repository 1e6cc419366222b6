// Time-charge schemes, packages with their contents, and payment means: duplicate codes,
// rows that others use, and the contents of a package, on a small centre.
#include "catalogue/schemes_packages.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "support/result_outcome.h"
#include "support/small_centre.h"
#include "support/test_database.h"

#include <QSqlRecord>
#include <QtTest>

namespace {
// The refusal text that the delete checks for schemes, packages and payment means all return when
// another table still points at the row.
const QString Referenced = QStringLiteral("当前数据已被引用，不允许删除！");

// Reads the single value of a count query as an int, so the tests can compare rows before and
// after an action. The Result's value is taken without checking it.
int countOf(const QString &sql, const QVariantList &args = {})
{
    return IntValue(QueryValue(sql, args).value());
}
} // namespace

// Qt Test calls init before every slot, so each test starts from the places and catalogue that
// init writes. outcome turns a result into its message: empty on success, the refusal text, or a
// text beginning "failure: ".
class SchemesPackagesTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    // The places (rooms V01–V03 on schemes 01 and 02) and the catalogue (3001 on scheme 03,
    // packages 8001 and 8002) of support/small_centre.h.
    void init()
    {
        // The base init must run first, and databaseReady stops the slot before any write if there
        // is no database to write to.
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        QCOMPARE(outcome(WriteSmallPlaces()), QString());
        QCOMPARE(outcome(WriteSmallCatalogue()), QString());
    }

    void newSchemeCodes()
    {
        // Scheme 01 already exists from the small centre, because the rooms charge by it, so the
        // new-scheme check refuses it as a duplicate. Scheme 09 is free.
        QCOMPARE(outcome(NewSchemeRefusal("01")), QString("编号: 01 重复，请检查！！"));
        QCOMPARE(outcome(NewSchemeRefusal("09")), QString());
    }

    void deletingSchemes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        // Scheme 03 charges the card goods 3001 and scheme 01 the rooms. Scheme 09 is written by
        // the test itself with nothing pointing at it, so only 09 may be deleted.
        QTest::newRow("charges the card room") << "03" << Referenced;
        QTest::newRow("charges the standard rooms") << "01" << Referenced;
        QTest::newRow("charges nothing") << "09" << "";
    }
    void deletingSchemes()
    {
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        // Writes the unused scheme 09 (60-minute unit, price 10) so that the "charges nothing" row
        // has a row to delete.
        exec("insert into csm_feeproject(prjcode,prjname,prjunit,prjprice) values('09','空闲方案',60,10)");
        // The refusal is asked for first, as a caller would before deleting. The delete then
        // repeats the same check on its own.
        QCOMPARE(outcome(SchemeDeleteRefusal(code)), refusal);
        // The delete re-checks: a used scheme survives it.
        QCOMPARE(outcome(DeleteScheme(code)), refusal);
        // A refused delete must not leave the shared connection inside a transaction.
        QVERIFY(!DMMain().inTransaction());
        // A refused code keeps its one row; an accepted code leaves no row.
        QCOMPARE(countOf("select count(*) from csm_feeproject where prjcode=?", {code}), refusal.isEmpty() ? 0 : 1);
    }

    // Unit and price are QVariant so the rows can pass ints, text and null. The unit must be a
    // whole number of minutes above zero, so "1.5" fails. The price must be above zero, so "0.01"
    // passes and "-0.0001" fails. Text that is not a number fails as a price.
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
        // SchemeChargeRefusal only checks the two values; nothing is written.
        QCOMPARE(outcome(SchemeChargeRefusal(unit, price)), refusal);
    }

    // The scheme row is renamed from 03 to 13 first, and then the goods that charged by 03 are
    // moved to 13. Both writes are committed together in one transaction before the checks run.
    void goodsFollowARenamedScheme()
    {
        {
            TransactionGuard transaction;
            // The writes only run if the transaction really began; commit reports its own outcome.
            QVERIFY(transaction.begun());
            exec("update csm_feeproject set prjcode='13' where prjcode='03'");
            QCOMPARE(outcome(MoveSchemeGoods("03", "13")), QString());
            QCOMPARE(outcome(transaction.commit()), QString());
        }
        // 3001 was the only goods on scheme 03, and it now carries 13.
        QCOMPARE(TextValue(QueryValue("select prjcode from csm_brandinfo where brandcode='3001'").value()), QString("13"));
        QCOMPARE(countOf("select count(*) from csm_brandinfo where prjcode='03'"), 0);
        // the room charges of the other schemes are untouched: V01 and V02 on 01
        QCOMPARE(countOf("select count(*) from csm_brandinfo where prjcode='01'"), 2);
    }

    // A package code must not match any existing goods code, whether a drink, a room or another
    // package.
    void newPackageCodeMustBeFreeAmongAllGoods_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("drink") << "1001" << "已存在编码[1001]的商品！";
        QTest::newRow("room") << "V01" << "已存在编码[V01]的商品！";
        QTest::newRow("package") << "8001" << "已存在编码[8001]的商品！";
        QTest::newRow("free") << "8009" << "";
        // A code with a quote in it must be looked up and reported free, not fail as a query.
        QTest::newRow("quote") << "8'1" << "";
    }
    void newPackageCodeMustBeFreeAmongAllGoods()
    {
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        QCOMPARE(outcome(NewPackageRefusal(code)), refusal);
    }

    // A content row keeps the goods price from the moment it was added. 1002 goes in at 6, and
    // after its list price becomes 7.5 the row still reads 6.
    void contentsKeepThePriceTheyWereAddedAt()
    {
        QCOMPARE(outcome(AddPackageContent("8001", "1002")), QString());
        QCOMPARE(MoneyValue(QueryValue("select price from csm_tickinfo where tickcode='8001' and brandcode='1002'").value()),
                 Money::fromInt(6));
        // The new list price goes in through the Money SQL form, so the value is written the same
        // way the column is read back.
        exec("update csm_brandinfo set bdprice=? where brandcode='1002'", {Money::fromText("7.5").toSql()});
        QCOMPARE(MoneyValue(QueryValue("select price from csm_tickinfo where tickcode='8001' and brandcode='1002'").value()),
                 Money::fromInt(6));
    }

    // The contents with their names, in code order; their sum need not be the package price.
    void contentsAreListedByCodeWithTheirNames()
    {
        QCOMPARE(outcome(AddPackageContent("8001", "1002")), QString());
        // PackageContentsSql takes the package code as its only parameter.
        auto q = QueryOpen(PackageContentsSql, {"8001"});
        QCOMPARE(outcome(q), QString());
        QStringList codes;
        Money sum;
        while (q->next()) {
            codes << TextValue(q->value("brandcode")) + "/" + TextValue(q->value("brandname"));
            sum += MoneyValue(q->value("price"));
        }
        // 8001 starts with 1001 and 2001 from the small centre, and 1002 is added above. The query
        // orders by code and brings in each name.
        QCOMPARE(codes, QStringList({"1001/矿泉水", "1002/可口可乐", "2001/足疗"}));
        // 5 + 6 + 98 = 109, which differs from the package price; stored content prices are not
        // forced to add up to it.
        QCOMPARE(sum, Money::fromInt(5 + 6 + 98)); // the package sells at 120
    }

    void removingAContentKeepsTheOtherPackages()
    {
        // The remove works on package and goods together: 8001 drops from two rows to one.
        QCOMPARE(outcome(RemovePackageContent("8001", "1001")), QString());
        QCOMPARE(countOf("select count(*) from csm_tickinfo where tickcode='8001'"), 1);
        // 8002 holds the same goods and keeps it
        QCOMPARE(countOf("select count(*) from csm_tickinfo where tickcode='8002'"), 2);
        QCOMPARE(countOf("select count(*) from csm_tickinfo where tickcode='8002' and brandcode='1001'"), 1);
    }

    // Each data row is one refusal: goods already in the package, a package or room as content
    // (the package itself included), unknown goods, and a package code that is only a drink
    // (1001).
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
        // The content table must be the same size after a refusal, so the count is taken before
        // the call and compared after it.
        const int before = countOf("select count(*) from csm_tickinfo");
        QCOMPARE(outcome(AddPackageContent(package, goods)), refusal);
        QCOMPARE(countOf("select count(*) from csm_tickinfo"), before);
    }

    void pickerOffersNeitherPackagesNorRooms()
    {
        auto q = QueryOpen(ContentPickerSql);
        QCOMPARE(outcome(q), QString());
        // The picker query must return every field the picker reads back, both the comma-separated
        // return fields and the money fields. A missing field is named in the failure message.
        for (const QString &field : ContentPickerReturnFields.split(',') + ContentPickerMoneyFields)
            QVERIFY2(q->record().indexOf(field) >= 0, qPrintable(field));
        QStringList codes;
        while (q->next())
            codes << TextValue(q->value(0));
        // the catalogue less the packages 8001, 8002 and the rooms V01–V03
        QCOMPARE(codes, QStringList({"1001", "1002", "2001", "2002", "3001"}));
    }

    // PickedValue reads a list of name=value pairs and returns the value under ContentCodeField.
    // It returns empty when that field is absent.
    void pickedContentCode()
    {
        QCOMPARE(PickedValue({"商品编码=1001", "商品名称=矿泉水", "单价=5"}, ContentCodeField), QString("1001"));
        QCOMPARE(PickedValue({"商品名称=矿泉水"}, ContentCodeField), QString());
    }

    void anUnsoldPackageGoesWithItsContents()
    {
        // Deleting an unsold package removes its goods row and its content rows. The goods it
        // contained stay in the catalogue.
        QCOMPARE(outcome(PackageDeleteRefusal("8001")), QString());
        QCOMPARE(outcome(DeletePackage("8001")), QString());
        QCOMPARE(countOf("select count(*) from csm_brandinfo where brandcode='8001'"), 0);
        QCOMPARE(countOf("select count(*) from csm_tickinfo where tickcode='8001'"), 0);
        // contained goods stay
        QCOMPARE(countOf("select count(*) from csm_brandinfo where brandcode='2001'"), 1);
    }

    // Sold once, even on a settled bill: nothing is deleted.
    void aSoldPackageStays()
    {
        // One settled sale line of 8002 is enough to block the delete of both the check and the
        // delete.
        exec("insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,overflag) values('old','8002',1,199,199,1)");
        QCOMPARE(outcome(PackageDeleteRefusal("8002")), Referenced);
        QCOMPARE(outcome(DeletePackage("8002")), Referenced);
        // The refused delete must not leave the connection inside a transaction.
        QVERIFY(!DMMain().inTransaction());
        QCOMPARE(countOf("select count(*) from csm_brandinfo where brandcode='8002'"), 1);
        // Both the package row and its two content rows survive.
        QCOMPARE(countOf("select count(*) from csm_tickinfo where tickcode='8002'"), 2);
    }

    // Two kinds of row can point at a package: a counted card type, and a member's counted
    // balance. Each one alone must block the delete.
    void packagesOnCountedCardsStay_data()
    {
        QTest::addColumn<QString>("referrer");
        QTest::newRow("in a counted card type") << "insert into csm_jccardinfo(jccardtypecode,brandcode,price) values('01','8003',50)";
        QTest::newRow("in a member's counted balance")
            << "insert into csm_cardrecord(membercode,brandcode,times) values('M1','8003',2)";
    }
    void packagesOnCountedCardsStay()
    {
        QFETCH(QString, referrer);
        // Package 8003 is written here, so that the referring row is the only thing that differs
        // between the two data rows.
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode,bdprice) values('8003','卡套票','002',50)");
        exec(referrer);
        QCOMPARE(outcome(PackageDeleteRefusal("8003")), Referenced);
    }

    // The package delete never takes another kind of goods.
    void packageDeleteTakesOnlyPackages()
    {
        // DeletePackage reports success on a drink yet removes nothing: it deletes only goods rows
        // that are packages.
        QCOMPARE(outcome(DeletePackage("1002")), QString());
        QCOMPARE(countOf("select count(*) from csm_brandinfo where brandcode='1002'"), 1);
    }

    void paymentMeans_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("deleted");
        // The built-in check comes before the use check. So means 1, although it is in the ledger,
        // gets the built-in message, not the referenced one.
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
        // Two user-made means, 5 and 6, with sysflag 0.
        exec("insert into csm_paytype(paycode,payname,sysflag) values('5','微信支付',0),('6','支付宝',0)");
        // Ledger rows pay bill ZD0001 by means 5 and ZD0002 by means 1. The old timestamp shows
        // that a use of any age counts.
        exec("insert into csm_collect(bancode,type,paycode,banmny,bandate) values('ZD0001','0','5',10,'2001-02-03 04:05:06')");
        exec("insert into csm_collect(bancode,type,paycode,banmny,bandate) values('ZD0002','0','1',10,'2001-02-03 04:05:06')");
        QCOMPARE(outcome(PaytypeDeleteRefusal(code)), refusal);
        // the delete itself refuses the same rows
        QCOMPARE(outcome(DeletePaytype(code)), refusal);
        // A refused code keeps its row; the unused means 6 is removed.
        QCOMPARE(countOf("select count(*) from csm_paytype where paycode=?", {code}), deleted ? 0 : 1);
    }

    void newPaymentMeansAreOfferedAtCheckout()
    {
        // Means 0 is already present, so it is refused as a duplicate; 7 is free.
        QCOMPARE(outcome(NewPaytypeRefusal("0")), QString("编号: 0 重复，请检查！！"));
        QCOMPARE(outcome(NewPaytypeRefusal("7")), QString());
        // what the window writes: code and name only
        exec("insert into csm_paytype(paycode,payname) values('7','美团')");
        // The window writes only code and name, so sysflag must default to 0. The fallback of -1
        // tells a null apart from 0.
        QCOMPARE(IntValue(QueryValue("select sysflag from csm_paytype where paycode='7'").value(), -1), 0);
        // Filtering on sysflag=0 finds the new row. Because it is not built in, the delete check
        // lets it go.
        QVERIFY(QueryExists("select 1 from csm_paytype where sysflag=0 and paycode='7'").value());
        QCOMPARE(outcome(PaytypeDeleteRefusal("7")), QString());
    }

private:
    // Fails the current test with the database's message if the statement is refused. QVERIFY2
    // returns only from exec, so the calling slot carries on after a failure.
    void exec(const QString &sql, const QVariantList &args = {})
    {
        const QString error = outcome(QueryExec(sql, args));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

// Builds a main with no GUI application. The moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(SchemesPackagesTest)
#include "dbtest_schemes_packages.moc"
