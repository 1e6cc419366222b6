// Rules of goods types and goods on the demo catalogue: codes that exist, built-in and used
// rows that stay, goods kept out of stock, the time-charge scheme, deleting goods with what
// belongs to them.
#include "catalogue/goods.h"
#include "maintenance/reference_values.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "support/test_database.h"

#include <QSqlRecord>
#include <QtTest>

class GoodsTest : public DatabaseTestCase {
    Q_OBJECT
public:
    GoodsTest() : DatabaseTestCase(true) {}

private slots:
    void newCodesThatExist()
    {
        QCOMPARE(NewGoodsTypeRefusal("004"), QString("编号: 004 重复，请检查！！"));
        QCOMPARE(NewGoodsTypeRefusal("002"), QString("编号: 002 重复，请检查！！"));
        QCOMPARE(NewGoodsTypeRefusal("099"), QString());
        QCOMPARE(NewGoodsRefusal("1001"), QString("商品编码[1001]重复！"));
        QCOMPARE(NewGoodsRefusal("V01"), QString("商品编码[V01]重复！")); // rooms are goods too
        QCOMPARE(NewGoodsRefusal("9999"), QString());
        // a code is a value, never SQL
        QCOMPARE(NewGoodsRefusal("x' or '1'='1"), QString());
    }

    void deletingGoodsTypes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("built-in packages") << "002" << "系统内置类别不允许删除！";
        QTest::newRow("built-in rooms") << "003" << "系统内置类别不允许删除！";
        QTest::newRow("used by goods") << "004" << "此项目已被引用，不允许删除！";
        QTest::newRow("unused") << "009" << "";
    }
    void deletingGoodsTypes()
    {
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        exec("insert into csm_brandtype(brandtypecode,brandtypename) values('009','空类别')");
        QCOMPARE(GoodsTypeDeleteRefusal(code), refusal);
        // The delete statement itself keeps built-in and used types, whatever was checked.
        exec(DeleteGoodsTypeSql, {code, code});
        QCOMPARE(LegacyQueryExists("select 1 from csm_brandtype where brandtypecode=?", {code}), !refusal.isEmpty());
    }

    void packagesAndRoomsHaveTheirOwnWindows()
    {
        QCOMPARE(GoodsOfTypeRefusal("002"), QString("套票请在套票信息中添加！"));
        QCOMPARE(GoodsOfTypeRefusal("003"), QString("房间请在手牌房间信息中添加！"));
        QCOMPARE(GoodsOfTypeRefusal("004"), QString());
    }

    void aTypeWithStockedGoodsStaysOutOfServices()
    {
        const QString stocked = TextValue(LegacyQueryValue("select brandtypecode from csm_brandinfo where coalesce(kcflag,0)=1 limit 1"));
        QVERIFY(!stocked.isEmpty());
        QCOMPARE(GoodsTypeServiceRefusal(stocked, true), QString("此类别下有参与库存管理的商品，不能设为服务类别！"));
        QCOMPARE(GoodsTypeServiceRefusal(stocked, false), QString());
    }

    void goodsKeptOutOfStock_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<bool>("refused");
        QTest::newRow("package") << "002" << true << true;
        QTest::newRow("room") << "003" << true << true;
        QTest::newRow("technician service") << "006" << true << true;
        QTest::newRow("service without stock") << "006" << false << false;
        QTest::newRow("drinks") << "004" << true << false;
        QTest::newRow("time-charged") << "007" << true << false;
        QTest::newRow("no type") << "" << true << false;
    }
    void goodsKeptOutOfStock()
    {
        QFETCH(QString, type);
        QFETCH(bool, stock);
        QFETCH(bool, refused);
        QCOMPARE(GoodsStockRefusal(type, "显示名", stock), refused ? QString("“显示名”商品不允许库存管理！") : QString());
    }

    void schemeOnlyForTimeChargedTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("time-charged") << "007" << true;
        QTest::newRow("rooms") << "003" << true;
        QTest::newRow("drinks") << "004" << false;
        QTest::newRow("no type") << "" << false;
        QTest::newRow("unknown type") << "zzz" << false;
    }
    void schemeOnlyForTimeChargedTypes()
    {
        QFETCH(QString, type);
        QFETCH(bool, allowed);
        QCOMPARE(SchemePickerRefusal(type), allowed ? QString() : QString("非计时类商品，不允许此操作！"));
    }

    void schemePickerStatementNamesItsFields()
    {
        QSqlQuery q = NewQuery();
        QCOMPARE(LegacyQueryOpen(q, SchemePickerSql), QString());
        const QSqlRecord fields = q.record();
        for (const QString &name : SchemePickerReturnFields.split(','))
            QVERIFY2(fields.indexOf(name) >= 0, qPrintable(name));
        int rows = 0;
        while (q.next())
            ++rows;
        QCOMPARE(rows, 3);
        QCOMPARE(PickedValue({"方案编码=02", "方案名称=豪华包间计时"}, SchemeCodeField), QString("02"));
        QCOMPARE(PickedValue({"方案名称=x"}, SchemeCodeField), QString());
    }

    void deletingGoods_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("refusal");
        const QString used = "当前数据已被引用，不允许删除！";
        QTest::newRow("on a consumption line") << "4002" << used;
        QTest::newRow("in a package") << "2001" << used;
        QTest::newRow("on a counted card") << "003" << used;
        QTest::newRow("in stock") << "1001" << used;
        QTest::newRow("package") << "8001" << "套票请从套票信息管理中删除！";
        QTest::newRow("room with its own bill") << "V02" << used;
        QTest::newRow("unused") << "4001" << "";
    }
    void deletingGoods()
    {
        QFETCH(QString, code);
        QFETCH(QString, refusal);
        exec("insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny) values('K1','4002',1,25,25)");
        exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status) values('K2','V02','V02',0)");
        QCOMPARE(GoodsDeleteRefusal(code), refusal);
        // Deleting checks again inside its transaction and keeps a refused row.
        bool refused = false;
        QCOMPARE(DeleteGoods(code, &refused), refusal);
        QCOMPARE(refused, !refusal.isEmpty());
        QCOMPARE(LegacyQueryExists("select 1 from csm_brandinfo where brandcode=?", {code}), !refusal.isEmpty());
    }

    void deletingGoodsTakesItsOwnRowsAlong()
    {
        // A service's commissions go with it.
        QVERIFY(LegacyQueryExists("select 1 from csm_servertc where brandcode='2004'"));
        QCOMPARE(DeleteGoods("2004"), QString());
        QVERIFY(!LegacyQueryExists("select 1 from csm_servertc where brandcode='2004'"));
        QVERIFY(LegacyQueryExists("select 1 from csm_servertc where brandcode='2003'"));
        // A room leaves the room list together with its goods row, and nothing else does.
        const int places = LegacyQueryValue("select count(*) from csm_romhandinfo").toInt();
        QCOMPARE(DeleteGoods("V01"), QString());
        QVERIFY(!LegacyQueryExists("select 1 from csm_brandinfo where brandcode='V01'"));
        QVERIFY(!LegacyQueryExists("select 1 from csm_romhandinfo where romhandcode='V01'"));
        QCOMPARE(LegacyQueryValue("select count(*) from csm_romhandinfo").toInt(), places - 1);
        // Other goods do not touch a place of the same code.
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('V02X','x','008')");
        exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode) values('V02X','x','001')");
        QCOMPARE(DeleteGoods("V02X"), QString());
        QVERIFY(LegacyQueryExists("select 1 from csm_romhandinfo where romhandcode='V02X'"));
    }

    void commissionsOnlyForServices()
    {
        QCOMPARE(CommissionRefusal("2001"), QString());
        QCOMPARE(CommissionRefusal("1001"), QString("此类商品不能设置项目提成！"));
        exec("insert into csm_brandinfo(brandcode,brandname) values('X1','无类别')");
        QCOMPARE(CommissionRefusal("X1"), QString("此类商品不能设置项目提成！"));
        QCOMPARE(CommissionRefusal(""), QString("此类商品不能设置项目提成！"));
    }

private:
    void exec(const QString &sql, const QVariantList &args = {})
    {
        const QString error = LegacyQueryExec(sql, args);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(GoodsTest)
#include "dbtest_goods.moc"
