// The zone window, the room and tag window and the batch dialog, driven as a user would.
#include "maintenance/TCodeComboBox.h"
#include "maintenance/TDBCodeComboBox.h"
#include "maintenance/TDBEdit.h"
#include "catalogue/Tfrm_BatchAdd.h"
#include "catalogue/Tfrm_RomhandInfo.h"
#include "catalogue/Tfrm_iteminfo.h"
#include "catalogue/window_register_zones.h"
#include "core/sql_values.h"
#include "core/window_registry.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {
// Runs the query, takes the value of its result and reads it as an int; every caller passes a
// count(*) query.
int count(const QString &sql) { return IntValue(QueryValue(sql).value()); }
} // namespace

// The slots expect a database that holds only the two zones 001 and 002 when a window opens, which
// is why addingAZone sees a count of 2 and deletingZones sees 4 after inserting two more.
class ZonesRoomsWindowTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    // The three names become available only once RegisterZoneWindows has run; each name also
    // serves as the failure text of its own check.
    void registration()
    {
        RegisterZoneWindows();
        for (const char *name : {"Tfrm_iteminfo", "Tfrm_RomhandInfo", "Tfrm_BatchAdd"})
            QVERIFY2(WindowAvailable(name), name);
    }

    // The first save uses 001, which clashes with a built-in zone. The record must stay in editing
    // with the code still writable so that it can be corrected. The second save with 010 then
    // raises the count from 2 to 3 and stores the picked nature 002.
    void addingAZone()
    {
        MessageRecorder messages;
        Tfrm_iteminfo w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("项目信息设置"));
        auto *code = child<TDBEdit>(w, "itemcode");
        auto *type = child<TDBCodeComboBox>(w, "typecode");
        QCOMPARE(w.adobase->count(), 2);

        tool(w, "btn_add")->trigger();
        QVERIFY(!code->isReadOnly() && type->isEnabled());
        typeInto(code, "001");
        typeInto(child<TDBEdit>(w, "itemname"), "新区");
        pick(type, "002");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("项目编码[001]重复！"));
        QVERIFY(w.adobase->editing());
        QVERIFY(!code->isReadOnly()); // still correctable

        typeInto(code, "010");
        tool(w, "btn_save")->trigger();
        QVERIFY(!w.adobase->editing());
        QCOMPARE(w.adobase->count(), 3);
        QCOMPARE(TextValue(QueryValue("select typecode from csm_iteminfo where itemcode='010'").value()), QString("002"));
        QVERIFY(code->isReadOnly());

        // Code and nature stay as they are on a change.
        tool(w, "btn_change")->trigger();
        // In change mode the code editor is read-only and the nature combo is disabled, but the
        // name can still be edited; cancelling leaves the record as it was.
        QVERIFY(code->isReadOnly() && !type->isEnabled());
        QVERIFY(!child<TDBEdit>(w, "itemname")->isReadOnly());
        tool(w, "btn_cancell")->trigger();
    }

    // Zone 010 is referenced by room A1 and 011 is referenced by nothing, so the two zones reach
    // different branches of the delete.
    void deletingZones()
    {
        QCOMPARE(outcome(QueryExec("insert into csm_iteminfo(itemcode,itemname,typecode) values('010','甲区','001')")), QString());
        QCOMPARE(outcome(QueryExec("insert into csm_iteminfo(itemcode,itemname,typecode) values('011','乙区','001')")), QString());
        QCOMPARE(outcome(QueryExec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode) values('A1','甲','010')")), QString());
        MessageRecorder messages;
        Tfrm_iteminfo w;
        w.show();
        for (const char *builtIn : {"001", "002"}) {
            goTo(w, "itemcode", builtIn);
            // A Yes is queued before each delete so that a confirmation, if one were asked, would
            // be accepted; the refusal has to come anyway.
            messages.answers = {MsgYes};
            tool(w, "btn_delete")->trigger();
            QCOMPARE(messages.texts().last(), QString("系统内置项目不允许删除！"));
        }
        goTo(w, "itemcode", "010");
        tool(w, "btn_delete")->trigger();
        QCOMPARE(messages.last(), QString("此项目已被引用，不允许删除！"));
        QCOMPARE(w.adobase->count(), 4);
        // Three messages: two refusals for built-in zones and one for the referenced zone, with no
        // confirmation question among them.
        QVERIFY(messages.shown.size() == 3); // refused without asking

        goTo(w, "itemcode", "011");
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QCOMPARE(messages.last(), QString("是否确认要删除记录吗？"));
        QCOMPARE(w.adobase->count(), 3);
        QVERIFY(!QueryExists("select 1 from csm_iteminfo where itemcode='011'").value());
    }

    // A new room starts with status "0" and the batch button disabled while editing. A save
    // without a name is refused; a saved room also gets a csm_brandinfo row with the same code and
    // name and brandtypecode '003'.
    void addingAndDeletingARoom()
    {
        MessageRecorder messages;
        Tfrm_RomhandInfo w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("手牌房间信息"));
        auto *code = child<TDBEdit>(w, "romhandcode");
        auto *name = child<TDBEdit>(w, "romhandname");
        auto *zone = child<TDBCodeComboBox>(w, "itemcode");

        tool(w, "btn_add")->trigger();
        QVERIFY(!child<QPushButton>(w, "btn_BatchAdd")->isEnabled());
        QCOMPARE(child<TDBCodeComboBox>(w, "status")->SelectedCode(), QString("0")); // starts free
        typeInto(code, "R01");
        pick(zone, "002");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("[房间/手牌名称]不能为空值！"));
        // No csm_brandinfo row shows that the refused save left both tables untouched.
        QCOMPARE(count("select count(*) from csm_brandinfo"), 0); // a refused save writes nothing

        typeInto(name, "一号房");
        tool(w, "btn_save")->trigger();
        QVERIFY(!w.adobase->editing());
        QCOMPARE(count("select count(*) from csm_romhandinfo where romhandcode='R01' and status=0"), 1);
        QCOMPARE(TextValue(QueryValue("select brandname from csm_brandinfo where brandcode='R01' and brandtypecode='003'").value()),
                 QString("一号房"));
        QCOMPARE(w.adobase->text("columnname"), QString("可供"));
        QVERIFY(child<QPushButton>(w, "btn_BatchAdd")->isEnabled());

        // The same code again is refused before anything else.
        tool(w, "btn_add")->trigger();
        typeInto(code, "R01");
        tool(w, "btn_save")->trigger();
        // The name is empty here, so the duplicate-code check must run before the empty-name check
        // to produce this message.
        QCOMPARE(messages.last(), QString("房间/手牌编号[R01]重复！"));
        tool(w, "btn_cancell")->trigger();

        // A room keeps its zone on a change.
        goTo(w, "romhandcode", "R01");
        tool(w, "btn_change")->trigger();
        QVERIFY(code->isReadOnly() && !zone->isEnabled());
        tool(w, "btn_cancell")->trigger();

        // No keeps both rows, Yes removes both.
        messages.answers = {MsgNo};
        // With No answered, both the room row and its csm_brandinfo row stay; with Yes, both go
        // and the window's record set becomes empty.
        tool(w, "btn_delete")->trigger();
        QCOMPARE(count("select count(*) from csm_brandinfo where brandcode='R01'"), 1);
        QCOMPARE(count("select count(*) from csm_romhandinfo where romhandcode='R01'"), 1);
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QCOMPARE(count("select count(*) from csm_brandinfo where brandcode='R01'"), 0);
        QCOMPARE(count("select count(*) from csm_romhandinfo where romhandcode='R01'"), 0);
        QVERIFY(w.adobase->isEmpty());
    }

    // The open bill in csm_tmpmaster refers to A1. The delete is refused with a single message and
    // no confirmation even though Yes is queued, focus moves to the code editor and the row stays.
    void aTagOnABillCannotBeDeleted()
    {
        QCOMPARE(outcome(QueryExec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode) values('A1','甲','001')")), QString());
        QCOMPARE(outcome(QueryExec("insert into csm_tmpmaster(MPK,romhandcode,status) values('K1','A1',1)")), QString());
        MessageRecorder messages;
        Tfrm_RomhandInfo w;
        w.show();
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QCOMPARE(messages.texts(), QStringList{"当前数据已被引用，不允许删除！"});
        QCOMPARE(w.focusWidget(), child<QWidget>(w, "romhandcode"));
        QCOMPARE(count("select count(*) from csm_romhandinfo"), 1);
    }

    // The batch dialog is modal, so clicking btn_BatchAdd blocks until it closes. The zero-delay
    // timer runs inside the dialog's own event loop and drives it there, and `driven` proves it
    // reached the end.
    void batchDialogCreatesTags()
    {
        MessageRecorder messages;
        Tfrm_RomhandInfo w;
        w.show();
        bool driven = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<Tfrm_BatchAdd *>(QApplication::activeModalWidget());
            // Without an active modal dialog the callback returns, driven stays false and the
            // check after the click fails.
            if (!dialog)
                return;
            QCOMPARE(dialog->windowTitle(), QString("批量添加手牌或房间"));
            auto *effect = child<QLabel>(*dialog, "lbl_effect");
            // The preview before any input shows the range SP001--SP100.
            QCOMPARE(effect->text(), QString("[效果]：SP001--SP100 "));
            auto *ok = child<QPushButton>(*dialog, "btn_Ok");
            ok->click();
            QCOMPARE(messages.last(), QString("请设置所属项目！"));

            pick(child<TCodeComboBox>(*dialog, "cmb_itemcode"), "001");
            child<QLineEdit>(*dialog, "edt_start")->setText("9");
            child<QLineEdit>(*dialog, "edt_end")->setText("5");
            // With start 9 above end 5 the preview shows no range, and the save is refused with
            // nothing written.
            QCOMPARE(effect->text(), QString("[效果]： "));
            ok->click();
            QCOMPARE(messages.last(), QString("结束编码不能小于开始编码！"));
            QCOMPARE(count("select count(*) from csm_romhandinfo"), 0);

            // The range edits take digits only.
            auto *end = child<QLineEdit>(*dialog, "edt_end");
            end->clear();
            QTest::keyClicks(end, "1x-2");
            // The end editor drops non-digits as they are typed, so "1x-2" leaves "12".
            QCOMPARE(end->text(), QString("12"));
            child<QSpinBox>(*dialog, "Edit2")->setValue(2);
            child<QLineEdit>(*dialog, "Edit1")->setText("H");
            child<QRadioButton>(*dialog, "RadioButton2")->setChecked(true);
            // Start 9 and end 12 padded to width 2 give 09 to 12, with "H" added after the digits
            // when RadioButton2 is checked.
            QCOMPARE(effect->text(), QString("[效果]：09H--12H "));
            ok->click();
            QCOMPARE(messages.last(), QString("批量添加成功！"));
            QVERIFY(dialog->isVisible()); // open for a further batch
            driven = true;
            child<QPushButton>(*dialog, "btn_Cancel")->click();
        });
        child<QPushButton>(w, "btn_BatchAdd")->click();
        // Cancelling the dialog ends the blocking click, so this check runs only after the dialog
        // has closed.
        QVERIFY(driven);
        // The window shows the new tags at once, named after their zone.
        QCOMPARE(w.adobase->count(), 4);
        // The four tags are 09H, 10H, 11H and 12H in order, each named after its zone. Unlike a
        // single save, the batch writes no csm_brandinfo rows.
        QCOMPARE(w.adobase->valueAt(0, "romhandcode").toString(), QString("09H"));
        QCOMPARE(w.adobase->valueAt(3, "romhandcode").toString(), QString("12H"));
        QCOMPARE(w.adobase->valueAt(3, "itemname").toString(), w.adobase->valueAt(3, "romhandname").toString());
        QCOMPARE(count("select count(*) from csm_brandinfo"), 0);
    }
};

// The generated .moc file is included because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ZonesRoomsWindowTest)
#include "uitest_zones_rooms.moc"
