// Look-ups shared by the windows: code lists, stock, document numbers in use, work tables,
// the rows of the rights tree.
#include "core/lookups.h"
#include "schema/work_tables.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "support/message_recorder.h"
#include "support/sql_helpers.h"
#include "support/test_database.h"

#include <QtTest>

// Each slot starts from the database prepared by DatabaseTestCase, so rows inserted in one slot
// are not relied on by another.
class LookupsTest : public DatabaseTestCase {
    Q_OBJECT

private slots:

    void codeLists()
    {
        const QList<CodeItem> sexes = ColumnValues("性别").value_or(QList<CodeItem>());
        QCOMPARE(sexes.size(), 2);
        // Joining name and code of both entries checks the order and the pairing in one
        // comparison: the first entry must be 男 with code 0, the second 女 with code 1.
        QCOMPARE(sexes[0].name + sexes[0].code + sexes[1].name + sexes[1].code, QString("男0女1"));
        // An unknown class gives an empty list, not an error; value_or would hide an error as an
        // empty list too.
        QVERIFY(ColumnValues("no such class").value_or(QList<CodeItem>()).isEmpty());

        QCOMPARE(SqlExec("insert into csm_iteminfo(itemcode,itemname,typecode) values('010','十号区','001')"), QString());
        const QList<CodeItem> zones = DistinctValues("itemname", "itemcode", "csm_iteminfo").value_or(QList<CodeItem>());
        // At least three names are expected: the row just inserted plus those already in the
        // table.
        QVERIFY(zones.size() >= 3);
        // The inserted code 010 is expected to come last in the returned list.
        QCOMPARE(zones.last().code, QString("010"));
        // names that cannot be bound are refused rather than spliced
        QVERIFY(DistinctValues("itemname", "itemcode", "csm_iteminfo; drop table x").value_or(QList<CodeItem>()).isEmpty());
    }

    void stock_data()
    {
        QTest::addColumn<QString>("goods");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<bool>("sufficient");
        QTest::newRow("below") << "D1" << "3" << true;
        QTest::newRow("exactly") << "D1" << "12.5" << true;
        QTest::newRow("above") << "D1" << "12.51" << false;
        // D2 has no stock row, so asking for 1 is not enough, while asking for 0 (next row) is; a
        // missing row counts as no stock.
        QTest::newRow("no stock row") << "D2" << "1" << false;
        QTest::newRow("nothing of nothing") << "D2" << "0" << true;
        // D3 has a row whose brandnum is null, so even 0.01 is refused, and its stock reads back
        // as 0.
        QTest::newRow("null quantity") << "D3" << "0.01" << false;
    }
    void stock()
    {
        QFETCH(QString, goods);
        QFETCH(QString, quantity);
        QFETCH(bool, sufficient);
        // Both stock rows are rewritten for every data row, because each row of the table runs the
        // slot on a freshly prepared database.
        QCOMPARE(SqlExec("insert into csm_ck(brandcode,warehouseId,brandnum) values('D1',1000,?)",
                           {Money::fromText("12.5").toSql()}), QString());
        QCOMPARE(SqlExec("insert into csm_ck(brandcode,warehouseId,brandnum) values('D3',1000,null)"), QString());
        // The fallback is the opposite of the expected value, so an error result always fails the
        // comparison instead of passing by chance.
        QCOMPARE(StockSufficient("1000", goods, Money::fromText(quantity)).value_or(!sufficient), sufficient);
        // the stock as text, empty without a stock row
        const auto stockText = [](const Result<std::optional<Money>> &stock) {
            // An error shows as ?, a missing stock row as an empty string, and a stored amount as
            // its decimal text.
            return !stock ? QStringLiteral("?") : *stock ? (*stock)->toDecimalText() : QString();
        };
        QCOMPARE(stockText(GetStockQuantity("1000", "D1")), QString("12.5"));
        QCOMPARE(stockText(GetStockQuantity("1000", "D3")), QString("0"));
        QCOMPARE(stockText(GetStockQuantity("1000", "D2")), QString());
        // Warehouse 1001 has no row for D1, so the same goods in another warehouse read as no
        // stock.
        QCOMPARE(stockText(GetStockQuantity("1001", "D1")), QString());
    }

    void documentNumbersInUse()
    {
        // The fallback on error is false here and true below, so a failing query cannot satisfy
        // either check.
        QVERIFY(PurchaseIdUnused("jh202612120001").value_or(false));
        QCOMPARE(SqlExec("insert into csm_purchaseinfo(purchaseid,supplierid,warehouseid,status) values(?,?,?,?)",
                           {"jh202612120001", "", 1000, "进货"}), QString());
        QVERIFY(!PurchaseIdUnused("jh202612120001").value_or(true));
    }

    void workTables()
    {
        MessageRecorder messages;
        const QString doc = "#jh202612120001";
        QVERIFY(CreateTempTable(doc));
        const QString table = WorkTableName(doc);
        // The leading # is dropped and tmp_ is put in front: #jh202612120001 becomes
        // tmp_jh202612120001.
        QCOMPARE(table, QString("tmp_jh202612120001"));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(SqlExec(QString("insert into %1(brandcode,brandname,brandnum,brandprice) values(?,?,?,?)").arg(table),
                               {"D1", "矿泉水", Money::fromInt(2).toSql(), Money::fromText("1.5").toSql()}), QString());
        // Two inserts give a largest ID of 2, so the ID column numbers the rows by itself,
        // starting at 1.
        QCOMPARE(SqlValue(QString("select max(ID) from %1").arg(table)).toInt(), 2);
        // creating it again starts empty
        QVERIFY(CreateTempTable(doc));
        QCOMPARE(SqlValue(QString("select count(*) from %1").arg(table)).toInt(), 0);
        // private to this connection
        {
            TDMMain other;
            QVERIFY(other.open(db->target()));
            QSqlQuery q(other.database());
            // A second connection opened on the same target cannot see the table, so the query
            // fails there.
            QVERIFY(!q.exec(QString("select count(*) from %1").arg(table)));
        }
        QVERIFY(DropTempTable(doc));
        QVERIFY(messages.shown.isEmpty());
        // Dropping a table that is already gone reports failure.
        QVERIFY(!DropTempTable(doc));
        // A name carrying a statement separator is refused, and the error text is
        // WorkTableCreateFailed.
        const auto unsafe = CreateTempTable("#x; drop table csm_ck");
        QVERIFY(!unsafe);
        QCOMPARE(unsafe.error().text, WorkTableCreateFailed);
        QVERIFY(messages.shown.isEmpty());  // the window shows the failure, not the logic
    }

    void rightsTreeRows()
    {
        // The column names are given in the order id, code, name, level, parent.
        const auto read = ReadTreeRecords("select * from sys_rightitem order by fun_code asc",
                                          {"funid", "fun_code", "fun_name", "fun_level", "parent_id"});
        QVERIFY(read);
        const QList<TTreeRecord> &rows = *read;
        QHash<QString, TTreeRecord> byCode;
        for (const TTreeRecord &r : rows)
            byCode.insert(r.code, r);
        QVERIFY(byCode.contains("010301"));
        // A top-level row has parent 0; each deeper code points at the id of the code two
        // characters shorter.
        QCOMPARE(byCode["01"].parentId, QString("0"));
        QCOMPARE(byCode["0103"].parentId, byCode["01"].id);
        QCOMPARE(byCode["010301"].parentId, byCode["0103"].id);
        QCOMPARE(byCode["0101"].name, QString("用户管理"));
        // A column name that the query does not return makes the whole read fail.
        QVERIFY(!ReadTreeRecords("select * from sys_rightitem", {"funid", "nope", "fun_name", "fun_level", "parent_id"}));
    }
};

QTEST_GUILESS_MAIN(LookupsTest)
#include "dbtest_lookups.moc"
