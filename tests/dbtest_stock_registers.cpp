// The warehouse and supplier registers, warning levels and the list of goods at or below
// them, on both engines: which warehouse or supplier may be changed or deleted (the default
// warehouse never; one still holding stock or named by a document not, also when a document
// names it only after the check), and the alarm list's rows and filters.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "maintenance/refusal_checks.h"
#include "stock/suppliers.h"
#include "stock/warehouses.h"

#include <QtTest>

namespace {

// Warehouses: 1000 the default (empty), 1001 holds stock (the bill centre's), 1002 named only
// by a transfer, 1004 only by a purchase, 1003 by nothing.
void writeWarehouses()
{
    EXEC("insert into csm_warehouse(warehouseId,warehouseName) values(1002,'二楼'),(1003,'空仓'),(1004,'三楼')");
    EXEC("insert into csm_ckchange(brandcode,purchaseid,plnum,warehouseid_out,warehouseid_in) "
         "values('1001','DB202601010001',1,1001,1002)");
    EXEC("insert into csm_purchaseinfo(purchaseid,supplierid,warehouseid,status,pstatus) "
         "values('JH202601010001','S1',1004,'进货','未结')");
}

QString warehouses()
{
    return RowsText("tt", "select warehouseId,warehouseName from csm_warehouse order by warehouseId");
}

} // namespace

class StockRegistersTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        writeWarehouses();
    }

    void warehouseRules_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("a new id taken") << "new" << "1000" << CodeTakenMessage("1000");
        QTest::newRow("a new id of letters") << "new" << "10a" << WarehouseIdDigitsMessage;
        QTest::newRow("a new id free") << "new" << "2000" << "";
        QTest::newRow("change: holds stock") << "change" << "1001" << WarehouseInUseChangeMessage;
        QTest::newRow("change: named by a transfer") << "change" << "1002" << WarehouseInUseChangeMessage;
        QTest::newRow("change: named by a purchase") << "change" << "1004" << WarehouseInUseChangeMessage;
        QTest::newRow("change: unused") << "change" << "1003" << "";
        QTest::newRow("delete: the default") << "delete" << "1000" << DefaultWarehouseDeleteMessage;
        QTest::newRow("delete: holds stock") << "delete" << "1001" << WarehouseInUseDeleteMessage;
        QTest::newRow("delete: named by a transfer") << "delete" << "1002" << WarehouseInUseDeleteMessage;
        QTest::newRow("delete: named by a purchase") << "delete" << "1004" << WarehouseInUseDeleteMessage;
        QTest::newRow("delete: unused") << "delete" << "1003" << "";
    }
    // A delete is refused by its check and, as firmly, by the delete itself.
    void warehouseRules()
    {
        QFETCH(QString, step);
        QFETCH(QString, id);
        QFETCH(QString, outcome);
        const QString before = warehouses();
        if (step == "new")
            QCOMPARE(::outcome(NewWarehouseRefusal(id)), outcome);
        if (step == "change")
            QCOMPARE(::outcome(WarehouseChangeRefusal(id)), outcome);
        if (step != "delete")
            return;
        QCOMPARE(::outcome(WarehouseDeleteRefusal(id)), outcome);
        QCOMPARE(::outcome(DeleteWarehouse(id)), outcome);
        if (outcome.isEmpty())
            QVERIFY(!warehouses().contains(id));
        else
            QCOMPARE(warehouses(), before);
    }

    // A document another desk stores in the warehouse after the check keeps it; a warehouse
    // deleted meanwhile is reported as gone.
    void deleteRechecksInItsWrite()
    {
        QCOMPARE(outcome(WarehouseDeleteRefusal("1003")), QString());
        EXEC("insert into csm_purchaseinfo(purchaseid,supplierid,warehouseid,status,pstatus) "
             "values('TH202601010001','S1',1003,'退货','未结')");
        QCOMPARE(outcome(DeleteWarehouse("1003")), WarehouseInUseDeleteMessage);
        QVERIFY(warehouses().contains("1003|空仓"));
        EXEC("insert into csm_warehouse(warehouseId,warehouseName) values(1005,'临时')");
        EXEC("delete from csm_warehouse where warehouseId=1005");
        QVERIFY(outcome(DeleteWarehouse("1005")).startsWith("conflict: "));
    }

    // Only the level is written; an empty one is stored empty (read as 0), a negative one
    // refused, and a stock row that is gone reported.
    void warningLevel()
    {
        const auto row = [] {
            return RowsText("mm", "select brandnum,kcdnum from csm_ck where brandcode='1002' and warehouseId=1001");
        };
        QCOMPARE(outcome(SetWarningLevel(1001, "1002", Money::fromText("5.5"))), QString());
        QCOMPARE(row(), QString("3.00|5.50"));
        QCOMPARE(outcome(SetWarningLevel(1001, "1002", Money::fromInt(-1))), WarningLevelNegativeMessage);
        QCOMPARE(row(), QString("3.00|5.50"));
        QCOMPARE(outcome(SetWarningLevel(1001, "1002", std::nullopt)), QString());
        QCOMPARE(row(), QString("3.00|-"));
        QCOMPARE(outcome(SetWarningLevel(1000, "1002", Money::fromInt(1))), "conflict: " + StockRowGoneMessage);
    }

    void alarmList_data()
    {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("shortCode");
        QTest::addColumn<QString>("rows");
        const QString all = AllChoicesCode;
        QTest::newRow("everything at or below its level")
            << all << all << ""
            << "1001|1002|可乐|3.00|3.00; 1001|5001|啤酒|0.00|0.00; 1001|5002|啤梨|-2.00|0.00; "
               "1002|1001|矿泉水|0.00|0.00; 1002|5001|啤酒|1.00|4.00";
        QTest::newRow("one warehouse") << "1002" << all << ""
                                       << "1002|1001|矿泉水|0.00|0.00; 1002|5001|啤酒|1.00|4.00";
        QTest::newRow("one goods in every warehouse") << all << "5001" << ""
                                                      << "1001|5001|啤酒|0.00|0.00; 1002|5001|啤酒|1.00|4.00";
        QTest::newRow("a short code is a prefix") << all << all << "pj"
                                                  << "1001|5001|啤酒|0.00|0.00; 1002|5001|啤酒|1.00|4.00";
        QTest::newRow("short code and goods together") << all << "5002" << "pj" << "";
        QTest::newRow("a short code's wildcard is a letter") << all << all << "p_" << "";
        QTest::newRow("a warehouse that is no number") << "x" << all << "" << "";
    }
    // Stock and level both empty read as 0 <= 0; negative stock is listed too.
    void alarmList()
    {
        QFETCH(QString, warehouse);
        QFETCH(QString, goods);
        QFETCH(QString, shortCode);
        QFETCH(QString, rows);
        EXEC("insert into csm_brandinfo(brandcode,brandname,brandtypecode,pycode,bdprice,kcflag) values "
             "('5001','啤酒','004','pj',8,1),('5002','啤梨','004','pl',8,1),('5003','红酒','004','hj',8,1)");
        EXEC("update csm_ck set kcdnum=3 where brandcode='1002'");  // 3 <= 3
        EXEC("update csm_ck set kcdnum=2 where brandcode='1001'");  // 10 > 2
        EXEC("insert into csm_ck(brandcode,warehouseId,brandnum,kcdnum) values "
             "('5001',1001,null,null),('5002',1001,-2,null),('5003',1001,1,0.5),('1001',1002,0,0),"
             "('5001',1002,1,4)");
        const StockListStatement list = AlarmListStatement({warehouse, goods, shortCode});
        QCOMPARE(RowsText("tttmm",
                          "select warehouseId,brandcode,brandname,brandnum,kcdnum from (" + list.sql + ") q", list.args),
                 rows);
    }

    // The goods list of a warehouse holds the stock-managed goods with a stock row there.
    void alarmChoices()
    {
        EXEC("insert into csm_ck(brandcode,warehouseId,brandnum) values('1002',1002,1),('2001',1002,1)");
        const auto text = [](const Result<QList<CodeChoice>> &choices) {
            QStringList items;
            for (const CodeChoice &c : choices.value_or(QList<CodeChoice>{{"error", "error"}}))
                items << c.code + "=" + c.name;
            return items.join(", ");
        };
        QCOMPARE(text(AlarmGoodsChoices("1002")), QString("1002=可乐"));
        QCOMPARE(text(AlarmGoodsChoices(AllChoicesCode)), QString("1001=矿泉水, 1002=可乐"));
        QCOMPARE(text(WarehouseChoices()), QString("1000=总仓库, 1001=吧台, 1002=二楼, 1003=空仓, 1004=三楼"));
    }

    // Suppliers named by a document are kept as they are; an unused one is deleted; the
    // default supplier is the first of those marked.
    void supplierRules()
    {
        EXEC("insert into csm_supplierinfo(SupplierId,SupplierName,SupplierRead,status) values "
             "('S1','青岛啤酒','qdpj',0),('S2','可口可乐','kkkl',1),('S3','百事','bs',1)");
        QCOMPARE(outcome(NewSupplierRefusal("S1")), CodeTakenMessage("S1"));
        QCOMPARE(outcome(NewSupplierRefusal("S9")), QString());
        QCOMPARE(outcome(SupplierChangeRefusal("S1")), SupplierInUseChangeMessage);
        QCOMPARE(outcome(SupplierChangeRefusal("S2")), QString());
        QCOMPARE(outcome(SupplierDeleteRefusal("S1")), SupplierInUseDeleteMessage);
        QCOMPARE(outcome(DeleteSupplier("S1")), SupplierInUseDeleteMessage);
        QCOMPARE(DefaultSupplierId().value_or("error"), QString("S2"));
        QCOMPARE(outcome(DeleteSupplier("S2")), QString());
        QCOMPARE(DefaultSupplierId().value_or("error"), QString("S3"));
        QVERIFY(outcome(DeleteSupplier("S2")).startsWith("conflict: "));
        QCOMPARE(RowsText("t", "select SupplierId from csm_supplierinfo order by SupplierId"), QString("S1; S3"));
        QCOMPARE(SupplierShortName("青岛啤酒有限公司华东分公司"), QString("qdpjyxgs"));
    }
};

QTEST_GUILESS_MAIN(StockRegistersTest)
#include "dbtest_stock_registers.moc"
