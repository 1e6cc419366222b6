// The stock windows as a user meets them: the stock menu opens a register after its rights
// check, the warehouse register keeps the default warehouse, the supplier register fills the
// short name, the alarm list follows its filters, and a supplier payment settles exactly the
// documents ticked in its window.
#include "maintenance/TDBEdit.h"
#include "core/TNumberEdit.h"
#include "core/records.h"
#include "stock/TFrm_brandmanage.h"
#include "stock/TFrm_ckdmanager.h"
#include "stock/TFrm_suppayment.h"
#include "stock/Tfrm_Supplierinfo.h"
#include "stock/Tfrm_warehouse.h"
#include "stock/window_register_stock.h"
#include "maintenance/record_list.h"
#include "support/board_fixture.h"
#include "support/bill_fixture.h"
#include "support/message_recorder.h"
#include "support/window_driving.h"

#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

namespace {

// The caption of the next modal window, which is then closed.
void closeNextWindow(QString *caption)
{
    // The zero-delay timer fires when the event loop next turns, which is inside the modal
    // window's own loop once a click opens it; the caption is recorded there and the window
    // rejected so the click returns.
    QTimer::singleShot(0, [caption] {
        // qobject_cast gives null when no modal widget is active or it is no QDialog; then nothing
        // is closed and the caption is left as it was.
        if (auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            *caption = w->windowTitle();
            w->reject();
        }
    });
}

} // namespace

class StockRegistersWindowTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    // Registers the stock windows once for the whole run so the menu buttons can open them by
    // name.
    void initTestCase() { RegisterStockWindows(); }
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        SystemInfomation.OperatorName = "采购员";
        // Fresh bill data and an operator whose rights string lets the warehouse and alarm windows
        // open but refuses the supplier register.
        SystemInfomation.OperatorRights = "&04&0408&0409&";
    }

    // A button opens its window after the check of its code; without the right nothing opens.
    void theStockMenuOpensARegister()
    {
        MessageRecorder messages;
        TFrm_brandmanage menu;
        menu.show();
        QString caption;
        // Armed before each click, since the click does not return until the opened window is
        // closed.
        closeNextWindow(&caption);
        child<QToolButton>(menu, "btn_warehouse")->click();
        QCOMPARE(caption, QString("仓库信息"));
        // The allowed path shows no message at all.
        QVERIFY(messages.shown.isEmpty());

        // Cleared so an empty caption afterwards shows that no window opened.
        caption.clear();
        closeNextWindow(&caption);
        // Refused for these rights: only the rights message appears and no window opens.
        child<QToolButton>(menu, "btn_supplierinfo")->click();
        QCOMPARE(messages.texts(), QStringList{"对不起，您没有此权限！"});
        QCOMPARE(caption, QString());

        caption.clear();
        closeNextWindow(&caption);
        child<QToolButton>(menu, "btn_ckdmanager")->click();
        QCOMPARE(caption, QString("库存报警"));
    }

    // The default warehouse stays; a taken id is named; an unused warehouse goes.
    void theWarehouseRegister()
    {
        // An extra warehouse 1003 that nothing refers to, so the last step can delete it.
        EXEC("insert into csm_warehouse(warehouseId,warehouseName) values(1003,'空仓')");
        MessageRecorder messages;
        Tfrm_warehouse w;
        w.show();
        QCOMPARE(listedKeys(w), QStringList({"1000", "1001", "1003"}));
        // 1000 is the default and refuses delete; 1001 is referenced and refuses change, and the
        // list stays in Browse.
        goTo(w, "warehouseId", "1000");
        trigger(w, "btn_delete");
        QCOMPARE(messages.texts(), QStringList{"当前数据为默认数据，不允许删除！"});
        goTo(w, "warehouseId", "1001");
        trigger(w, "btn_change");
        QCOMPARE(messages.last(), QString("当前数据已被引用，不允许修改！"));
        QCOMPARE(int(w.adobase->state()), int(RecordList::State::Browse));

        messages.clear();
        // A new record reusing 1003 is refused on save with the duplicate message; cancel drops
        // it.
        trigger(w, "btn_add");
        typeInto(w.findChild<TDBEdit *>("warehouseId"), "1003");
        typeInto(w.findChild<TDBEdit *>("warehouseName"), "又一个");
        trigger(w, "btn_save");
        QCOMPARE(messages.texts(), QStringList{"编号: 1003 重复，请检查！！"});
        trigger(w, "btn_cancell");

        messages.clear();
        // The queued Yes answers the delete confirmation, so 1003 leaves the list.
        messages.answers = {MsgYes};
        goTo(w, "warehouseId", "1003");
        trigger(w, "btn_delete");
        QCOMPARE(messages.texts(), QStringList{"是否确认要删除记录吗？"});
        QCOMPARE(listedKeys(w), QStringList({"1000", "1001"}));
    }

    // The short name follows the full name; deleting asks twice.
    void theSupplierRegister()
    {
        MessageRecorder messages;
        Tfrm_Supplierinfo w;
        w.show();
        trigger(w, "btn_add");
        typeInto(w.findChild<TDBEdit *>("SupplierId"), "S1");
        // Typing the full name fills SupplierRead with a short lower-case code: eight letters,
        // qdpjyxgs, for this thirteen-character name.
        typeInto(w.findChild<TDBEdit *>("SupplierName"), "青岛啤酒有限公司华东分公司");
        QCOMPARE(w.findChild<TDBEdit *>("SupplierRead")->text(), QString("qdpjyxgs"));
        trigger(w, "btn_save");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        // Both the code and the generated short name reach the table, with no message on save.
        QCOMPARE(RowsText("tt", "select SupplierId,SupplierRead from csm_supplierinfo"), QString("S1|qdpjyxgs"));

        // Delete asks two questions; Yes to the first and No to the second keeps S1.
        messages.answers = {MsgYes, MsgNo};
        trigger(w, "btn_delete");
        QCOMPARE(messages.texts(), QStringList({"确认删除: S1 的供应商信息吗?", "是否确认要删除记录吗？"}));
        QCOMPARE(listedKeys(w), QStringList{"S1"});
    }

    // A warehouse chosen limits the goods list and sets it back to all.
    void theAlarmList()
    {
        // Goods 1002 gets a kcdnum of 3, and goods 1001 is stocked in a new warehouse 1002 with
        // null quantities; these are the two rows the list then shows.
        EXEC("update csm_ck set kcdnum=3 where brandcode='1002'");
        EXEC("insert into csm_warehouse(warehouseId,warehouseName) values(1002,'二楼')");
        EXEC("insert into csm_ck(brandcode,warehouseId,brandnum,kcdnum) values('1001',1002,null,null)");
        TFrm_ckdmanager w;
        w.show();
        const auto rows = [&w] {
            QStringList out;
            for (int r = 0; r < w.list()->count(); ++r)
                out << TextValue(w.list()->valueAt(r, "warehouseId")) + "/" + TextValue(w.list()->valueAt(r, "brandcode"));
            return out;
        };
        QCOMPARE(rows(), QStringList({"1001/1002", "1002/1001"}));
        // Goods 1002 alone keeps its row; picking warehouse 1002 then resets the goods box to the
        // entry with data 0000, rebuilt with two entries, and the list shows that warehouse's row.
        pick(child<QComboBox>(w, "cbb_brand"), "1002");
        QCOMPARE(rows(), QStringList({"1001/1002"}));
        pick(child<QComboBox>(w, "cbb_warehouse"), "1002");
        QCOMPARE(child<QComboBox>(w, "cbb_brand")->currentData().toString(), QString("0000"));
        QCOMPARE(child<QComboBox>(w, "cbb_brand")->count(), 2);
        QCOMPARE(rows(), QStringList({"1002/1001"}));
        // The short code kl matches neither row, so the list empties.
        typeInto(child<QLineEdit>(w, "edt_pycode"), "kl");
        QCOMPARE(rows(), QStringList());
    }

    // Ticks add up what is owed; a batch paid short is refused; paid in full, the ticked
    // documents (and only they) are settled and leave the list.
    void aSupplierPayment()
    {
        EXEC("insert into csm_supplierinfo(SupplierId,SupplierName,SupplierRead) values('S1','青岛啤酒','qdpj')");
        // JH202601010001 owes 100-30=70, JH202601010002 carries jkstatus 1 with 40 owed, and
        // TH202601010001 is a return of 20.
        EXEC("insert into csm_purchaseinfo(purchaseid,supplierid,warehouseid,status,pstatus,sp,ap,sap,aap,jkstatus) values "
             "('JH202601010001','S1',1000,'进货','未结清',100,30,0,0,0),"
             "('JH202601010002','S1',1000,'进货','未结',40,0,0,0,1),"
             "('TH202601010001','S1',1000,'退货','未结',0,0,20,0,0)");
        MessageRecorder messages;
        TFrm_suppayment w;
        w.show();
        auto *grid = child<QTableWidget>(w, "dbgBase");
        QCOMPARE(grid->rowCount(), 3);
        // another desk's stored mark is not this window's tick
        QCOMPARE(child<QLineEdit>(w, "edt_qfje")->text(), QString("0.00"));
        // Settling with nothing ticked is refused.
        w.findChild<QAction *>("btn_settle")->trigger();
        QCOMPARE(messages.texts(), QStringList{"没有选择要结账的记录,请先选择!!"});

        // Ticking rows 0 and 2 gives 70 on the purchase less 20 on the return: 50.00.
        grid->item(0, 0)->setCheckState(Qt::Checked);
        grid->item(2, 0)->setCheckState(Qt::Checked);
        QCOMPARE(child<QLineEdit>(w, "edt_qfje")->text(), QString("50.00"));
        // Paying 49 against 50 leaves 49-50 = -1.00, and a short batch is refused.
        typeInto(child<TNumberEdit>(w, "edt_sfje"), "49");
        QCOMPARE(child<QLineEdit>(w, "edt_zh")->text(), QString("-1.00"));
        messages.clear();
        w.findChild<QAction *>("btn_settle")->trigger();
        QCOMPARE(messages.texts(), QStringList{"批量结款必须结清，未结清款,不能继续!!"});

        // Paying 60 leaves 10.00 over; settling then succeeds, the two ticked rows leave the grid,
        // and csm_collect gets -70.00 for the purchase and 20.00 for the return.
        typeInto(child<TNumberEdit>(w, "edt_sfje"), "60");
        QCOMPARE(child<QLineEdit>(w, "edt_zh")->text(), QString("10.00"));
        messages.clear();
        w.findChild<QAction *>("btn_settle")->trigger();
        QCOMPARE(messages.texts(), QStringList{"结账成功!!"});
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 2)->text(), QString("JH202601010002"));
        QCOMPARE(RowsText("tm", "select bancode,banmny from csm_collect order by bancode"),
                 QString("JH202601010001|-70.00; TH202601010001|20.00"));
    }

    void payingNeedsItsRight()
    {
        EXEC("insert into csm_supplierinfo(SupplierId,SupplierName,SupplierRead) values('S1','青岛啤酒','qdpj')");
        EXEC("insert into csm_purchaseinfo(purchaseid,supplierid,warehouseid,status,pstatus,sp,ap) values "
             "('JH202601010001','S1',1000,'进货','未结',10,0)");
        // Rights narrowed to &04&: the window still opens, but settling a marked document is
        // refused and its pstatus stays 未结.
        SystemInfomation.OperatorRights = "&04&";
        MessageRecorder messages;
        TFrm_suppayment w;
        w.show();
        // Marks the document through the window's own call rather than a grid tick.
        w.setMarked("JH202601010001", true);
        w.findChild<QAction *>("btn_settle")->trigger();
        QCOMPARE(messages.texts(), QStringList{"对不起，您没有此权限！"});
        QCOMPARE(RowsText("t", "select pstatus from csm_purchaseinfo"), QString("未结"));
    }
};

QTEST_MAIN(StockRegistersWindowTest)
#include "uitest_stock_registers.moc"
