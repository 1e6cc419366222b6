// Counted-card types with their items, and member grades: codes, the price of one use, items
// added and removed at once (also by two desks), and deletes refused while a member carries
// the row, on a small catalogue.
#include "members/counted_card_types.h"
#include "members/member_grades.h"
#include "core/dmmain.h"
#include "core/money.h"
#include "core/sql_values.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "support/small_centre.h"
#include "support/test_database.h"

#include <QSqlRecord>
#include <QtTest>

namespace {
// Expected both from the check run before the delete and from the delete itself when member M1
// carries the grade or counted-card type; the delete test compares against it to decide which text
// the earlier check should give.
const QString Referenced = QStringLiteral("当前数据已被引用，不允许删除！");
// Expected when a single desk adds an item the type already holds and for the losing desk in the
// race, so both paths must give the same text.
const QString ItemExists = QStringLiteral("此项目已存在！");

// Reads a single count; the refusal tests take it before and after a call to show that a refused
// call wrote no row.
int countOf(const QString &sql, const QVariantList &args = {})
{
    return IntValue(QueryValue(sql, args).value());
}
} // namespace

// QtTest runs init before every slot, so each slot starts from the goods, two grades, two
// counted-card types, three items and one member written there.
class CountedCardTypesTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    // The goods of support/small_centre.h (1001 矿泉水 5, 1002 可口可乐 6, 2001 足疗 98,
    // 2002 全身按摩 168), and:
    //   grades 01 普通会员 (carried by M1) and 02 银卡会员 (carried by nobody);
    //   counted-card types 01 足疗卡 at 98 a use holding 2001 (carried by M1) and 02 洗浴卡
    //   at 30 a use holding 1001 and 1002 (carried by nobody).
    void init()
    {
        // QVERIFY returns from init on failure, so no rows are written to a database that is not
        // ready.
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        // An empty outcome means the call succeeded; any failure text would appear in the
        // comparison.
        QCOMPARE(outcome(WriteSmallCatalogue()), QString());
        // Grade 02 is given to no member, so it is the row the "grade free" delete case expects to
        // go.
        exec("insert into csm_membertype(memtypecode,memtypename,csjf,dzbl,xjcs) values('01','普通会员',0,1,0),"
             "('02','银卡会员',0,0.9,0)");
        // These two types, together with the three item rows below, are the 2 types and 3 items
        // that the delete cases count from.
        exec("insert into csm_jccardtype(jccardtypecode,jccardtypename,cardmny,allitem) values('01','足疗卡',98,0),"
             "('02','洗浴卡',30,0)");
        // Each item price equals its goods price at insert time (98, 5, 6), which is what the item
        // listing expects as 5.00 and 6.00.
        exec("insert into csm_jccardinfo(jccardtypecode,brandcode,price) values('01','2001',98),('02','1001',5),"
             "('02','1002',6)");
        // M1 carries both grade 01 and counted-card type 01, so deleting either one is refused,
        // and this member row must survive every delete.
        exec("insert into csm_memberinfo(membercode,membername,cardtypecode,memtypecode,jccardtypecode) "
             "values('M1','张三','2','01','01')");
    }

    void newCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("cardType");
        // Code 01 exists in both tables, so both checks return the same duplicate text.
        QTest::newRow("taken by both") << "01" << "编号: 01 重复，请检查！！" << "编号: 01 重复，请检查！！";
        QTest::newRow("free") << "09" << "" << "";
        // A code containing a quote is treated as any free code: no refusal and no error text.
        QTest::newRow("a quote") << "0'1" << "" << "";
    }
    void newCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, grade);
        QFETCH(QString, cardType);
        QCOMPARE(outcome(NewMemberGradeRefusal(code)), grade);
        QCOMPARE(outcome(NewCountedCardTypeRefusal(code)), cardType);
    }

    // A top-up divides the amount paid by the price of one use: 0 is refused, unlike before.
    void thePriceOfOneUseIsAboveZero_data()
    {
        // The price is a QVariant so that numbers, text and an invalid QVariant all go through one
        // check.
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QString>("refusal");
        const QString refused = "每次充值金额必须大于0！";
        QTest::newRow("30") << QVariant("30") << "";
        QTest::newRow("a cent") << QVariant("0.01") << "";
        QTest::newRow("a number") << QVariant(98) << "";
        QTest::newRow("zero") << QVariant("0") << refused;
        QTest::newRow("zero with decimals") << QVariant("0.00") << refused;
        // Above zero but refused, while 0.01 passes, so the check does not reduce to a plain sign
        // test.
        QTest::newRow("below a cent's worth") << QVariant("0.00001") << refused;
        QTest::newRow("negative") << QVariant("-5") << refused;
        QTest::newRow("empty") << QVariant("") << refused;
        QTest::newRow("none") << QVariant() << refused;
        QTest::newRow("not a number") << QVariant("三十") << refused;
        QTest::newRow("two points") << QVariant("1.2.3") << refused;
    }
    void thePriceOfOneUseIsAboveZero()
    {
        QFETCH(QVariant, price);
        QFETCH(QString, refusal);
        QCOMPARE(outcome(CountedCardPriceRefusal(price)), refusal);
    }

    void anItemKeepsThePriceItWasAddedAt()
    {
        // Goods 2002 costs 168 in the catalogue; adding it to type 01 stores that price on the
        // item row.
        QCOMPARE(outcome(AddCountedCardItem("01", "2002")), QString());
        const QString price = "select price from csm_jccardinfo where jccardtypecode='01' and brandcode='2002'";
        QCOMPARE(MoneyValue(QueryValue(price).value()), Money::fromInt(168));
        // Raising the goods price to 188.5 afterwards must leave the stored item price at 168.
        exec("update csm_brandinfo set bdprice=? where brandcode='2002'", {Money::fromText("188.5").toSql()});
        QCOMPARE(MoneyValue(QueryValue(price).value()), Money::fromInt(168));
    }

    void itemsAreListedByCodeWithTheirNames()
    {
        // The type code is the query's only parameter; rows carry the goods name and come back
        // ordered by goods code.
        auto q = QueryOpen(CountedCardItemsSql, {"02"});
        QCOMPARE(outcome(q), QString());
        QStringList items;
        while (q->next())
            items << TextValue(q->value("brandcode")) + "/" + TextValue(q->value("brandname")) + "/"
                         + MoneyValue(q->value("price")).toString();
        QCOMPARE(items, QStringList({"1001/矿泉水/5.00", "1002/可口可乐/6.00"}));
    }

    void itemsThatAreRefused_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("already in it") << "02" << "1002" << ItemExists;
        QTest::newRow("no such goods") << "02" << "9999" << "项目[9999]不存在！";
        // A type code with no row gives a conflict, not a plain refusal, and the before/after
        // count shows nothing was inserted.
        QTest::newRow("a type deleted meanwhile") << "07" << "1001" << "conflict: 计次卡类型[07]不存在，请刷新后重试！";
    }
    void itemsThatAreRefused()
    {
        QFETCH(QString, type);
        QFETCH(QString, goods);
        QFETCH(QString, refusal);
        const int before = countOf("select count(*) from csm_jccardinfo");
        QCOMPARE(outcome(AddCountedCardItem(type, goods)), refusal);
        QCOMPARE(countOf("select count(*) from csm_jccardinfo"), before);
    }

    // Two desks add the same item, each from a list that does not show the other's: the
    // database lets one through.
    void twoDesksAddTheSameItem()
    {
        // Both desks add 2001 to type 02; the second must wait for the first, then get the same
        // ItemExists text as a single desk, leaving exactly one row.
        const DeskRace race = RaceTwoDesks(*db, [] { return AddCountedCardItem("02", "2001"); },
                                           [] { return AddCountedCardItem("02", "2001"); });
        QVERIFY(race.waited);
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, ItemExists);
        QCOMPARE(countOf("select count(*) from csm_jccardinfo where jccardtypecode='02' and brandcode='2001'"), 1);
    }

    void removingAnItemKeepsTheOtherTypes()
    {
        // Goods 1001 is also placed in type 01, so removing it from type 02 must touch only type
        // 02: that type keeps 1002 (count 1) and type 01 keeps its new 1001.
        exec("insert into csm_jccardinfo(jccardtypecode,brandcode,price) values('01','1001',5)");
        QCOMPARE(outcome(RemoveCountedCardItem("02", "1001")), QString());
        QCOMPARE(countOf("select count(*) from csm_jccardinfo where jccardtypecode='02'"), 1);
        QCOMPARE(countOf("select count(*) from csm_jccardinfo where jccardtypecode='01' and brandcode='1001'"), 1);
        // already gone: nothing to say
        QCOMPARE(outcome(RemoveCountedCardItem("02", "1001")), QString());
    }

    void pickerOffersEveryGoodsItemWithItsPrice()
    {
        auto q = QueryOpen(CountedItemPickerSql);
        QCOMPARE(outcome(q), QString());
        // Every name in the comma-separated return fields and in the money fields must be a column
        // of the result, or the picker could not fill them.
        for (const QString &field : CountedItemPickerReturnFields.split(',') + CountedItemPickerMoneyFields)
            QVERIFY2(q->record().indexOf(field) >= 0, qPrintable(field));
        QVERIFY(q->record().indexOf(CountedItemCodeField) >= 0);
        QStringList codes;
        while (q->next())
            codes << TextValue(q->value(0));
        // The list covers the whole small catalogue in code order, including codes beyond the four
        // goods named above init.
        QCOMPARE(codes, QStringList({"1001", "1002", "2001", "2002", "3001", "8001", "8002"}));
    }

    // The delete itself decides, for a grade as for a counted-card type; a type goes with its
    // items, and a refused delete keeps them.
    void deletesRefusedWhileAMemberCarriesTheRow_data()
    {
        QTest::addColumn<bool>("cardType");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("gradesLeft");
        QTest::addColumn<int>("typesLeft");
        QTest::addColumn<int>("itemsLeft");
        const QString gone = "conflict: 记录已被其他操作员删除或修改";
        // Starting from 2 grades, 2 types and 3 items, a refused or missing-row delete leaves all
        // three counts unchanged.
        QTest::newRow("grade carried") << false << "01" << Referenced << 2 << 2 << 3;
        QTest::newRow("grade free") << false << "02" << "" << 1 << 2 << 3;
        QTest::newRow("grade gone") << false << "09" << gone << 2 << 2 << 3;
        QTest::newRow("card type carried") << true << "01" << Referenced << 2 << 2 << 3;
        // Deleting type 02 also removes its two items, so items go from 3 to 1 while grades stay
        // at 2.
        QTest::newRow("card type free, with its items") << true << "02" << "" << 2 << 1 << 1;
        QTest::newRow("card type gone") << true << "09" << gone << 2 << 2 << 3;
    }
    void deletesRefusedWhileAMemberCarriesTheRow()
    {
        QFETCH(bool, cardType);
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        QFETCH(int, gradesLeft);
        QFETCH(int, typesLeft);
        QFETCH(int, itemsLeft);
        // the check before the question names only a member carrying the row
        const QString asked = refusal == Referenced ? refusal : QString();
        if (cardType) {
            QCOMPARE(outcome(CountedCardTypeDeleteRefusal(code)), asked);
            QCOMPARE(outcome(DeleteCountedCardType(code)), refusal);
        } else {
            QCOMPARE(outcome(MemberGradeDeleteRefusal(code)), asked);
            QCOMPARE(outcome(DeleteMemberGrade(code)), refusal);
        }
        // Whether the delete succeeds or is refused, it must not leave a transaction open on the
        // main connection.
        QVERIFY(!DMMain().inTransaction());
        QCOMPARE(countOf("select count(*) from csm_membertype"), gradesLeft);
        QCOMPARE(countOf("select count(*) from csm_jccardtype"), typesLeft);
        QCOMPARE(countOf("select count(*) from csm_jccardinfo"), itemsLeft);
        QCOMPARE(countOf("select count(*) from csm_memberinfo"), 1);
    }

private:
    // QVERIFY2 returns only from this helper, so a failed insert marks the test failed but the
    // calling slot keeps running.
    void exec(const QString &sql, const QVariantList &args = {})
    {
        const QString error = outcome(QueryExec(sql, args));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(CountedCardTypesTest)
#include "dbtest_counted_card_types.moc"
