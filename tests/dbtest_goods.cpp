// Rules of goods types and goods on a small catalogue: codes that exist, built-in and used
// rows that stay, goods kept out of stock, the time-charge scheme, deleting goods with what
// belongs to them.
#include "catalogue/goods.h"
#include "maintenance/record_list.h"
#include "maintenance/reference_values.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "support/result_outcome.h"
#include "support/small_centre.h"
#include "support/test_database.h"

#include <QSqlRecord>
#include <QtTest>

// Qt Test calls init before each slot, so every slot starts from the small places and catalogue
// written there, plus whatever the slot itself inserts.
class GoodsTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    // The places (for the rooms V01–V03 and schemes 01, 02) and the catalogue of
    // support/small_centre.h.
    void init()
    {
        // The base init runs first; if databaseReady fails, the slot stops there. An empty outcome
        // string means the write succeeded, which is how every call in this class reports success.
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        QCOMPARE(outcome(WriteSmallPlaces()), QString());
        QCOMPARE(outcome(WriteSmallCatalogue()), QString());
    }

    void newGoodsTypeCodesThatExist()
    {
        // A refusal comes back as its message text and an empty string means the code may be used:
        // 004 is a catalogue type, 002 is built in, and 099 is free.
        QCOMPARE(outcome(NewGoodsTypeRefusal("004")), QString("编号: 004 重复，请检查！！"));
        QCOMPARE(outcome(NewGoodsTypeRefusal("002")), QString("编号: 002 重复，请检查！！")); // built in
        QCOMPARE(outcome(NewGoodsTypeRefusal("099")), QString());
    }

    void newGoodsCodesThatExist()
    {
        // Goods codes and room codes share one table, so V01, written with the places, is refused
        // like the drink 1001.
        QCOMPARE(outcome(NewGoodsRefusal("1001")), QString("商品编码[1001]重复！"));
        QCOMPARE(outcome(NewGoodsRefusal("V01")), QString("商品编码[V01]重复！")); // rooms are goods too
        QCOMPARE(outcome(NewGoodsRefusal("9999")), QString());
        // a code is a value, never SQL
        QCOMPARE(outcome(NewGoodsRefusal("x' or '1'='1")), QString());
    }

    void deletingGoodsTypes_data()
    {
        // Each row names a type code to delete and the expected refusal; an empty refusal means
        // the delete goes through.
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
        // Type 009 has no goods, so the "unused" row has something deletable; in the other rows it
        // just sits unused.
        exec("insert into csm_brandtype(brandtypecode,brandtypename) values('009','空类别')");
        // The check is asked on its own first, and it must give the same answer as the delete that
        // follows.
        QCOMPARE(outcome(GoodsTypeDeleteRefusal(code)), refusal);
        // The delete itself keeps built-in and used types, whatever was checked.
        QCOMPARE(outcome(DeleteGoodsType(code)), refusal);
        // Whether refused or not, the delete leaves no transaction open on the main connection.
        QVERIFY(!DMMain().inTransaction());
        // The row survives exactly when a refusal is expected: "004" gives a non-empty refusal, so
        // the row exists; "009" gives an empty one, so it is gone.
        QCOMPARE(QueryExists("select 1 from csm_brandtype where brandtypecode=?", {code}).value(), !refusal.isEmpty());
    }

    void packagesAndRoomsHaveTheirOwnWindows()
    {
        // Packages (002) and rooms (003) are each refused with their own message, while an
        // ordinary type such as 004 is accepted.
        QCOMPARE(outcome(GoodsOfTypeRefusal("002")), QString("套票请在套票信息中添加！"));
        QCOMPARE(outcome(GoodsOfTypeRefusal("003")), QString("房间请在手牌房间信息中添加！"));
        QCOMPARE(outcome(GoodsOfTypeRefusal("004")), QString());
    }

    void aTypeWithStockedGoodsStaysOutOfServices()
    {
        // 004 holds the stock-managed 1001 and 1002; 007 only 3001, which keeps no stock.
        QCOMPARE(outcome(GoodsTypeServiceRefusal("004", true)), QString("此类别下有参与库存管理的商品，不能设为服务类别！"));
        // Clearing the service flag on 004 is accepted even though its goods keep stock; only
        // setting it is refused.
        QCOMPARE(outcome(GoodsTypeServiceRefusal("004", false)), QString());
        QCOMPARE(outcome(GoodsTypeServiceRefusal("007", true)), QString());
    }

    void goodsKeptOutOfStock_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("stock");
        QTest::addColumn<bool>("refused");
        // Only packages, rooms and a technician service with stock turned on are refused; the same
        // service without stock, drinks, time-charged goods and an empty type pass.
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
        // Every row uses the same display name, so the expected refusal is built around it, and
        // every refused row expects that same text.
        QCOMPARE(outcome(GoodsStockRefusal(type, "显示名", stock)), refused ? QString("“显示名”商品不允许库存管理！") : QString());
    }

    void schemeOnlyForTimeChargedTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("allowed");
        // Rooms count as time-charged together with 007; an empty type, a drink type and a type
        // that does not exist all get the same refusal.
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
        // The expected refusal text is identical for every row that is not allowed.
        QCOMPARE(outcome(SchemePickerRefusal(type)), allowed ? QString() : QString("非计时类商品，不允许此操作！"));
    }

    void schemePickerListsEverySchemeByCode()
    {
        // written last, listed first
        exec("insert into csm_feeproject(prjcode,prjname,prjunit,prjprice) values('00','早场计时',60,20)");
        // The picker's own SQL is run unchanged, so the scheme written last with code '00' has to
        // come out first through its ordering alone.
        auto q = QueryOpen(SchemePickerSql);
        QVERIFY2(q, qPrintable(outcome(q)));
        // Each returned column and each money column is looked up by name, so a missing column
        // fails with that name as the message.
        const QSqlRecord fields = q->record();
        for (const QString &name : SchemePickerReturnFields.split(','))
            QVERIFY2(fields.indexOf(name) >= 0, qPrintable(name));
        for (const QString &name : SchemePickerMoneyFields)
            QVERIFY2(fields.indexOf(name) >= 0, qPrintable(name));
        QStringList codes;
        // Column 0 is read as the scheme code for the order check.
        while (q->next())
            codes << q->value(0).toString();
        // Listed by code on both engines.
        QCOMPARE(codes, (QStringList{"00", "01", "02", "03"}));
    }

    void pickedSchemeCode()
    {
        // PickedValue takes the value after '=' from the entry named by SchemeCodeField; when that
        // entry is absent, as in the second call, the result is empty.
        QCOMPARE(PickedValue({"方案编码=02", "方案名称=豪华包间计时"}, SchemeCodeField), QString("02"));
        QCOMPARE(PickedValue({"方案名称=x"}, SchemeCodeField), QString());
    }

    void deletingGoods_data()
    {
        // The referrer is SQL run before deleting, and it is empty when the catalogue alone
        // already refers to the goods.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("referrer"); // what refers to the goods besides the small centre
        QTest::addColumn<QString>("refusal");
        const QString used = "当前数据已被引用，不允许删除！";
        QTest::newRow("on a consumption line")
            << "1002" << "insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny) values('K1','1002',1,6,6)" << used;
        QTest::newRow("in a package") << "2001" << "" << used; // in 8001
        QTest::newRow("on a counted card")
            << "1002" << "insert into csm_jccardinfo(jccardtypecode,brandcode,price) values('01','1002',6)" << used;
        QTest::newRow("in stock") << "1002" << "insert into csm_ck(brandcode,warehouseId,brandnum) values('1002',1000,24)"
                                  << used;
        QTest::newRow("package") << "8001" << "" << "套票请从套票信息管理中删除！";
        // The bill row names V02 both as its room and as its main room, so the room's goods row is
        // in use.
        QTest::newRow("room with its own bill")
            << "V02" << "insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status) values('K2','V02','V02',0)" << used;
        QTest::newRow("unused") << "1002" << "" << "";
    }
    void deletingGoods()
    {
        QFETCH(QString, code);
        QFETCH(QString, referrer);
        QFETCH(QString, refusal);
        // The referrer only runs when a row gives one.
        if (!referrer.isEmpty())
            exec(referrer);
        QCOMPARE(outcome(GoodsDeleteRefusal(code)), refusal);
        // Deleting checks again inside its transaction and keeps a refused row.
        QCOMPARE(outcome(DeleteGoods(code)), refusal);
        // Neither a refused nor an accepted delete leaves a transaction open.
        QVERIFY(!DMMain().inTransaction());
        // The goods row remains exactly when the row expects a refusal; for "unused", 1002 is
        // gone.
        QCOMPARE(QueryExists("select 1 from csm_brandinfo where brandcode=?", {code}).value(), !refusal.isEmpty());
    }

    void deletingAServiceTakesItsCommissions()
    {
        // a service in no package, so that nothing else keeps it
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode,bdprice) values('2003','搓澡','006',30)");
        // Both 2001 and the new 2003 get commission rows, so the check below can show that only
        // the deleted goods' rows go.
        exec("insert into csm_servertc(brandcode,typecode,dotmny,roundmny) values('2001','01',40,35),('2003','01',10,8)");
        QCOMPARE(outcome(DeleteGoods("2003")), QString());
        QVERIFY(!QueryExists("select 1 from csm_servertc where brandcode='2003'").value());
        QVERIFY(QueryExists("select 1 from csm_servertc where brandcode='2001'").value());
    }

    // A room leaves the room list together with its goods row, and nothing else does.
    void deletingARoomTakesItsPlace()
    {
        // The places are counted first, so that exactly one place, V01, must disappear with the
        // room's goods row.
        const int places = QueryValue("select count(*) from csm_romhandinfo").value().toInt();
        QCOMPARE(outcome(DeleteGoods("V01")), QString());
        QVERIFY(!QueryExists("select 1 from csm_brandinfo where brandcode='V01'").value());
        QVERIFY(!QueryExists("select 1 from csm_romhandinfo where romhandcode='V01'").value());
        QCOMPARE(QueryValue("select count(*) from csm_romhandinfo").value().toInt(), places - 1);
    }

    void otherGoodsLeaveAPlaceOfTheSameCode()
    {
        // V02X is a drink-type goods row, and a place with the same code is added; deleting the
        // goods must leave that place, because these goods are not a room.
        exec("insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('V02X','x','004')");
        exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode) values('V02X','x','001')");
        QCOMPARE(outcome(DeleteGoods("V02X")), QString());
        QVERIFY(QueryExists("select 1 from csm_romhandinfo where romhandcode='V02X'").value());
    }

    void commissionsOnlyForServices()
    {
        // Only the service 2001 is accepted; a drink, goods with no type and an empty code all get
        // the same refusal.
        QCOMPARE(outcome(CommissionRefusal("2001")), QString());
        QCOMPARE(outcome(CommissionRefusal("1001")), QString("此类商品不能设置项目提成！"));
        exec("insert into csm_brandinfo(brandcode,brandname) values('X1','无类别')");
        QCOMPARE(outcome(CommissionRefusal("X1")), QString("此类商品不能设置项目提成！"));
        QCOMPARE(outcome(CommissionRefusal("")), QString("此类商品不能设置项目提成！"));
    }

    // This desk changes the price; the other desk, which read the row before, changes only
    // the name: both changes are kept.
    void twoDesksChangingDifferentColumnsKeepBoth()
    {
        // A second TDMMain opened on the same target acts as another desk with its own connection.
        TDMMain other;
        QCOMPARE(outcome(other.open(db->target())), QString());
        RecordList mine, theirs;
        // Both desks read row 1001 before either saves, so the other desk holds the values from
        // before this desk's change.
        QVERIFY(open(mine, db->module(), "1001"));
        QVERIFY(open(theirs, other, "1001"));
        mine.edit();
        mine.setValue("bdprice", "7.5");
        QCOMPARE(save(mine, db->module()), QString());
        theirs.edit();
        theirs.setValue("brandname", "大瓶矿泉水");
        // The other desk's save is accepted although this desk saved first, because it changed
        // only the name, which this desk had left as read.
        QCOMPARE(save(theirs, other), QString());
        // Both changes are in the row: the price 7.5 from this desk and the name from the other.
        QCOMPARE(MoneyValue(QueryValue("select bdprice from csm_brandinfo where brandcode='1001'").value()),
                 Money::fromText("7.5"));
        QCOMPARE(goodsText("brandname", "1001"), QString("大瓶矿泉水"));
    }

    // Both change the price from what they read: the later save is refused and writes
    // nothing, whatever else it changed.
    void twoDesksChangingOneColumnRefuseTheLater()
    {
        TDMMain other;
        QCOMPARE(outcome(other.open(db->target())), QString());
        RecordList mine, theirs;
        QVERIFY(open(mine, db->module(), "1001"));
        QVERIFY(open(theirs, other, "1001"));
        mine.edit();
        mine.setValue("bdprice", "8");
        QCOMPARE(save(mine, db->module()), QString());
        theirs.edit();
        theirs.setValue("bdprice", "9");
        theirs.setValue("brandUnit", "箱");
        // The later save also changed brandUnit, yet the conflict on bdprice refuses the whole
        // save.
        QCOMPARE(save(theirs, other), QString("conflict: 记录已被其他操作员删除或修改"));
        // The price is still this desk's 8 and the unit still the catalogue's, so nothing of the
        // refused save reached the row.
        QCOMPARE(MoneyValue(QueryValue("select bdprice from csm_brandinfo where brandcode='1001'").value()), Money::fromInt(8));
        QCOMPARE(goodsText("brandUnit", "1001"), QString("瓶"));
        // After the conflict, neither connection is left inside a transaction.
        QVERIFY(!other.inTransaction() && !db->module().inTransaction());
    }

    // A column that was empty when read is compared as empty (NULL never equals NULL).
    void aColumnEmptyWhenReadIsComparedAsEmpty()
    {
        // The unit is cleared to NULL before either desk reads, so both read it as empty.
        exec("update csm_brandinfo set brandUnit=null where brandcode='1001'");
        TDMMain other;
        QCOMPARE(outcome(other.open(db->target())), QString());
        RecordList mine, theirs;
        QVERIFY(open(mine, db->module(), "1001"));
        QVERIFY(open(theirs, other, "1001"));
        mine.edit();
        mine.setValue("brandUnit", "瓶");
        QCOMPARE(save(mine, db->module()), QString());
        theirs.edit();
        theirs.setValue("brandUnit", "箱");
        // The other desk read NULL, but the row now holds this desk's value, so its save is
        // refused and the unit stays as this desk wrote it.
        QCOMPARE(save(theirs, other), QString("conflict: 记录已被其他操作员删除或修改"));
        QCOMPARE(goodsText("brandUnit", "1001"), QString("瓶"));
    }

    void aRowAnotherDeskDeletedIsNotWrittenAgain()
    {
        TDMMain other;
        QCOMPARE(outcome(other.open(db->target())), QString());
        RecordList theirs;
        QVERIFY(open(theirs, other, "1002"));
        // The main desk deletes 1002 after the other desk has read it.
        QCOMPARE(outcome(DeleteGoods("1002")), QString());
        theirs.edit();
        theirs.setValue("brandname", "已删");
        // Saving a changed row that no longer exists is a conflict: the save neither writes the
        // row again nor inserts it.
        QCOMPARE(save(theirs, other), QString("conflict: 记录已被其他操作员删除或修改"));
        QVERIFY(!QueryExists("select 1 from csm_brandinfo where brandcode='1002'").value());
    }

    void amountsRoundTripAtTheirLimits_data()
    {
        QTest::addColumn<QString>("typed");
        // The limits are ±99999999999.9999 with four decimals. "1,234.5" carries a group
        // separator, and the slot expects it to be read as 1234.5.
        QTest::newRow("smallest step") << "0.0001";
        QTest::newRow("smallest step below zero") << "-0.0001";
        QTest::newRow("largest") << "99999999999.9999";
        QTest::newRow("smallest") << "-99999999999.9999";
        QTest::newRow("all digits") << "12345678901.2345";
        QTest::newRow("grouped") << "1,234.5";
    }
    void amountsRoundTripAtTheirLimits()
    {
        QFETCH(QString, typed);
        // The slot dereferences the parse result, so each row's text has to be parseable.
        const Money amount = *Money::parse(typed);
        RecordList list;
        // An empty code opens the list with no row to find, and the new row is then appended.
        QVERIFY(open(list, db->module(), QString()));
        list.append();
        list.setValue("brandcode", "M1");
        list.setValue("brandname", "金额");
        // The price is set as text; the stored value must equal what Money::parse made of the same
        // text.
        list.setValue("bdprice", typed);
        QCOMPARE(save(list, db->module()), QString());
        QCOMPARE(MoneyValue(QueryValue("select bdprice from csm_brandinfo where brandcode='M1'").value()), amount);
        // read again through the list, changed to its negation and read once more
        QVERIFY(open(list, db->module(), "M1"));
        QCOMPARE(Money::fromVariant(list.value("bdprice")), amount);
        list.edit();
        // The negation goes back as decimal text, for example 1234.5 becomes -1234.5, to check the
        // sign round trip.
        list.setValue("bdprice", (-amount).toDecimalText());
        QCOMPARE(save(list, db->module()), QString());
        QVERIFY(open(list, db->module(), "M1"));
        QCOMPARE(Money::fromVariant(list.value("bdprice")), -amount);
        // the stored amount is still the row as read: an edit of the name goes through
        list.edit();
        list.setValue("brandname", "金额二");
        QCOMPARE(save(list, db->module()), QString());
    }

    void amountsBeyondTheLimitAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        // 100000000000 is 99999999999.9999 plus one step of 0.0001, and the last row does not fit
        // in 64 bits.
        QTest::newRow("one more step") << "100000000000";
        QTest::newRow("one more step below") << "-100000000000.0000";
        QTest::newRow("beyond 64 bits") << "99999999999999999999999";
    }
    void amountsBeyondTheLimitAreRefused()
    {
        QFETCH(QString, typed);
        RecordList list;
        QVERIFY(open(list, db->module(), QString()));
        list.append();
        list.setValue("brandcode", "M2");
        list.setValue("brandname", "超限");
        list.setValue("bdprice", typed);
        // An amount out of range refuses the save with the range message, and no M2 row is
        // written.
        QCOMPARE(save(list, db->module()), QString("[bdprice]超出范围，不能超过±99999999999.9999！"));
        QVERIFY(!QueryExists("select 1 from csm_brandinfo where brandcode='M2'").value());
    }

    void codesAreKeptWithoutSurroundingSpaces()
    {
        RecordList list;
        QVERIFY(open(list, db->module(), QString()));
        list.append();
        // Spaces surround both the code and the name.
        list.setValue("brandcode", " A001 ");
        list.setValue("brandname", " 带空格 ");
        // trimCodes strips only the code fields of GoodsTable, so the name keeps its spaces.
        list.trimCodes(GoodsTable);
        QCOMPARE(list.text("brandcode"), QString("A001"));
        QCOMPARE(save(list, db->module()), QString());
        QCOMPARE(goodsText("brandname", "A001"), QString(" 带空格 "));  // names are kept as typed
        // "A001 " is the same code: refused as a duplicate, never a second row.
        QCOMPARE(outcome(NewGoodsRefusal(QString("A001 ").trimmed())), QString("商品编码[A001]重复！"));
        // This code is appended untrimmed; save trims it to A001, which exists already, so the
        // insert ends in a conflict.
        list.append();
        list.setValue("brandcode", "A001 ");
        list.setValue("brandname", "重复");
        QCOMPARE(save(list, db->module()), QString("conflict: 编号重复：其他操作员已保存了相同编号的记录！"));
        // The pattern 'A001%' matches both 'A001' and 'A001 ', so a count of 1 shows that no
        // second row was written.
        QCOMPARE(IntValue(QueryValue("select count(*) from csm_brandinfo where brandcode like 'A001%'").value()), 1);
    }

    // A desk in the middle of saving the same code holds it only for the bound: the other is
    // told to try again, not that the code exists already, and nothing is written.
    void aSaveWaitingForAnotherDeskIsNoDuplicate()
    {
        // This desk's wait limits are set before the other desk holds W1, and they are used by the
        // save below.
        QVERIFY(db->module().setWaitLimits({200, 30000}));
        TDMMain other;
        QVERIFY(other.open(db->target()));
        // The other connection is made current, so its transaction and insert run there and W1
        // stays uncommitted.
        other.makeCurrent();
        QVERIFY(other.beginTransaction());
        QVERIFY(QueryExec("insert into csm_brandinfo(brandcode,brandname) values('W1','另一台')"));
        RecordList list;
        QVERIFY(open(list, db->module(), QString()));
        list.append();
        list.setValue("brandcode", "W1");
        list.setValue("brandname", "本台");
        // The save that meets the held code reports the busy message, not the duplicate-code one.
        QCOMPARE(save(list, db->module()), "conflict: " + OtherDeskBusyMessage);
        // The other desk rolls back on its own connection, and then the main desk becomes current
        // again for the final query.
        other.makeCurrent();
        other.rollbackTransaction();
        db->module().makeCurrent();
        // W1 is absent afterwards, so neither desk wrote it.
        QVERIFY(!QueryExists("select 1 from csm_brandinfo where brandcode='W1'").value());
    }

private:
    // The goods window's table and list.
    const RecordTable GoodsTable{"csm_brandinfo",
                                 {"brandcode"},
                                 {"brandcode", "brandname", "brandtypecode", "pycode", "bdprice", "prjcode", "baseflag",
                                  "kcflag", "brandUnit"}};
    // Reads the goods list on the desk's connection and makes the row of `code` current.
    bool open(RecordList &list, TDMMain &desk, const QString &code)
    {
        // The list is read on the desk's connection, and the main desk is made current again,
        // because the other helpers query through the current connection.
        desk.makeCurrent();
        list.setStatement("select * from csm_brandinfo order by brandcode");
        const bool read = bool(list.refresh());
        db->module().makeCurrent();
        // With an empty code the loop does not run and no row is made current.
        for (int row = 0; row < list.count() && !code.isEmpty(); ++row)
            if (TextValue(list.valueAt(row, "brandcode")) == code) {
                list.setCurrentRow(row);
                return read;
            }
        // A code that is not found returns false even if the read succeeded; an empty code returns
        // the read's result.
        return read && code.isEmpty();
    }
    // Saves the list's row on the desk's connection as the window does.
    QString save(RecordList &list, TDMMain &desk)
    {
        // Codes are trimmed on the desk's connection before the transaction, so posting and the
        // duplicate check see the trimmed code.
        desk.makeCurrent();
        list.trimCodes(GoodsTable);
        // The lambda lets every early return leave the guard's scope before finishPost or cancel
        // runs on the list.
        Result<> saved = [&]() -> Result<> {
            TransactionGuard transaction;
            // A failed begin is returned as the failure itself.
            if (!transaction.begun())
                return transaction.begun();
            // The identity mapping posts each field under its own column name.
            if (Result<> posted = list.post(GoodsTable, [](const QString &field) { return field; }); !posted)
                return posted;
            return transaction.commit();
        }();
        // finishPost runs only after the commit succeeds; any failure cancels the list's pending
        // edit instead.
        if (saved)
            saved = list.finishPost(GoodsTable);
        else
            list.cancel();
        db->module().makeCurrent();
        return outcome(saved);
    }
    static QString goodsText(const char *field, const QString &code)
    {
        // The field name is put into the SQL text, while the code is bound as a parameter.
        return TextValue(QueryValue(QString("select %1 from csm_brandinfo where brandcode=?").arg(field), {code}).value());
    }
    void exec(const QString &sql, const QVariantList &args = {})
    {
        // exec fails the current slot with the error text whenever a setup statement does not
        // succeed.
        const QString error = outcome(QueryExec(sql, args));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(GoodsTest)
#include "dbtest_goods.moc"
