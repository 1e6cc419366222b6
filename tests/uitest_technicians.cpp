// The technician register windows as a user drives them: types, shifts, technicians and the
// commissions of a goods.
#include "maintenance/TDBCodeComboBox.h"
#include "maintenance/TDBEdit.h"
#include "core/sql_values.h"
#include "core/window_registry.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "technicians/Tfrm_ServerInfo.h"
#include "technicians/Tfrm_Servertc.h"
#include "technicians/Tfrm_Servertype.h"
#include "technicians/Tfrm_classinfo.h"
#include "technicians/window_register_technicians.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QStyledItemDelegate>
#include <QTimeEdit>
#include <QtTest>

class TechnicianWindowsTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    void allFourWindowsAreRegistered()
    {
        // Registration happens here, so this test alone checks that all four names resolve.
        RegisterTechnicianWindows();
        for (const char *name : {"Tfrm_Servertype", "Tfrm_classinfo", "Tfrm_ServerInfo", "Tfrm_Servertc"})
            QVERIFY2(WindowAvailable(QString::fromLatin1(name)), name);
    }

    void technicianTypes()
    {
        // Type 01 is used by technician T1, which is what makes the delete at the end refused.
        exec("insert into csm_servertype(typecode,typename) values('01','足疗师')");
        exec("insert into csm_serverinfo(servercode,servername,typecode) values('T1','甲','01')");
        MessageRecorder messages;
        Tfrm_Servertype w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("技师类型"));
        // Neither code nor name is required.
        trigger(w, "btn_add");
        // Saving the empty new record writes a row with typecode '', so row 1 is 01 below.
        trigger(w, "btn_save");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QVERIFY(QueryExists("select 1 from csm_servertype where typecode=''").value());
        // A duplicate code is refused before anything is written.
        trigger(w, "btn_add");
        typeInto(child<TDBEdit>(w, "typecode"), "01");
        typeInto(child<TDBEdit>(w, "typename"), "另一个");
        trigger(w, "btn_save");
        QCOMPARE(messages.texts(), QStringList{"编号[01]重复！"});
        // After the refusal the window is still editing, so cancel is needed before moving rows.
        QVERIFY(w.adobase->editing());
        trigger(w, "btn_cancell");
        // A saved code is fixed; a type that technicians have cannot be deleted.
        w.adobase->setCurrentRow(1);
        QCOMPARE(w.adobase->text("typecode"), QString("01"));
        // In change mode the code is read-only and only the name can be edited.
        trigger(w, "btn_change");
        QVERIFY(child<TDBEdit>(w, "typecode")->isReadOnly());
        QVERIFY(!child<TDBEdit>(w, "typename")->isReadOnly());
        trigger(w, "btn_cancell");
        messages.clear();
        // T1 still uses type 01, so delete is refused and the row stays.
        trigger(w, "btn_delete");
        QCOMPARE(messages.texts(), QStringList{"当前数据已被引用，不允许删除！"});
        QVERIFY(QueryExists("select 1 from csm_servertype where typecode='01'").value());
    }

    void shifts()
    {
        // Shift times are stored as datetimes on 1899-12-30; column 2 holds the full value while
        // its delegate shows only the time.
        exec("insert into csm_classinfo(classcode,classname,begintime,overttime) "
             "values('01','早班','1899-12-30 09:00:00','1899-12-30 17:00:00')");
        exec("insert into csm_serverinfo(servercode,servername,classcode) values('T1','甲','01')");
        MessageRecorder messages;
        Tfrm_classinfo w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("服务班次信息"));
        QCOMPARE(w.dbgBase->model()->index(0, 2).data().toString(), QString("1899-12-30 09:00:00"));
        QCOMPARE(qobject_cast<QStyledItemDelegate *>(w.dbgBase->itemDelegateForColumn(2))->displayText(w.dbgBase->model()->index(0, 2).data(), QLocale()),
                 QString("09:00:00"));
        auto *begin = child<QTimeEdit>(w, "begintime");
        auto *end = child<QTimeEdit>(w, "overttime");
        // While browsing, the time edits are read-only and show the current row's 09:00.
        QVERIFY(begin->isReadOnly());
        QCOMPARE(begin->time(), QTime(9, 0));

        // A new shift covers the whole day.
        trigger(w, "btn_add");
        QVERIFY(!begin->isReadOnly());
        QCOMPARE(begin->text(), QString("00:00:00"));
        QCOMPARE(end->text(), QString("23:59:59"));
        typeInto(child<TDBEdit>(w, "classcode"), "01");
        typeInto(child<TDBEdit>(w, "classname"), "夜班");
        trigger(w, "btn_save");
        // The duplicate code 01 is refused and focus goes back to the code field.
        QCOMPARE(messages.texts(), QStringList{"编号: 01 重复，请检查！！"});
        QCOMPARE(w.focusWidget(), child<TDBEdit>(w, "classcode"));
        // A night shift ends before it begins: stored as entered.
        typeInto(child<TDBEdit>(w, "classcode"), "02");
        begin->setTime(QTime(22, 0));
        end->setTime(QTime(6, 30));
        messages.clear();
        trigger(w, "btn_save");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(storedTime("begintime", "02"), QString("1899-12-30 22:00:00"));
        QCOMPARE(storedTime("overttime", "02"), QString("1899-12-30 06:30:00"));

        // The code stays editable; a renamed shift keeps its technicians.
        w.adobase->setCurrentRow(0);
        trigger(w, "btn_change");
        QVERIFY(!child<TDBEdit>(w, "classcode")->isReadOnly());
        typeInto(child<TDBEdit>(w, "classcode"), "02");
        trigger(w, "btn_save");
        QCOMPARE(messages.last(), QString("编号: 02 重复，请检查！！"));
        typeInto(child<TDBEdit>(w, "classcode"), "11");
        trigger(w, "btn_save");
        QVERIFY(!w.adobase->editing());
        QCOMPARE(TextValue(QueryValue("select classcode from csm_serverinfo where servercode='T1'").value()), QString("11"));

        // A shift that technicians work cannot be deleted.
        messages.clear();
        // After the save the current row is the renamed shift 11, which T1 works.
        QCOMPARE(w.adobase->text("classcode"), QString("11"));
        trigger(w, "btn_delete");
        QCOMPARE(messages.texts(), QStringList{"当前数据已被引用，不允许删除！"});
        QVERIFY(QueryExists("select 1 from csm_classinfo where classcode='11'").value());
    }

    void technicians()
    {
        exec("insert into csm_servertype(typecode,typename) values('01','足疗师')");
        exec("insert into csm_classinfo(classcode,classname) values('01','早班')");
        // T1 is the technician on the consumption line in csm_tmpdetail; T2's sortid 4 is the
        // largest.
        exec("insert into csm_serverinfo(servercode,servername,sex,typecode,serveritem,sortid) values('T1','甲','1','01','001',0)");
        exec("insert into csm_serverinfo(servercode,servername,sex,typecode,serveritem,sortid) values('T2','乙','0','01','001',4)");
        exec("insert into csm_tmpdetail(DPK,brandcode,servercode,overflag) values('{M1}','2001','T1',1)");
        MessageRecorder messages;
        Tfrm_ServerInfo w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("技师信息管理"));
        QCOMPARE(w.dbgBase->model()->index(0, 2).data().toString(), QString("女"));

        trigger(w, "btn_add");
        typeInto(child<TDBEdit>(w, "servercode"), "T3");
        typeInto(child<TDBEdit>(w, "servername"), "丙");
        // Save checks the sex first; after picking sex, item and type it saves with no message.
        trigger(w, "btn_save");
        QCOMPARE(messages.texts(), QStringList{"[性别]不能为空值！"});
        pick(child<TDBCodeComboBox>(w, "sex"), "1");
        pick(child<TDBCodeComboBox>(w, "serveritem"), "001");
        pick(child<TDBCodeComboBox>(w, "typecode"), "01");
        messages.clear();
        trigger(w, "btn_save");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        // The newcomer goes to the end of the rotation.
        QCOMPARE(QueryValue("select sortid from csm_serverinfo where servercode='T3'").value().toInt(), 5);
        QCOMPARE(w.adobase->text("servercode"), QString("T3"));

        // Changing a technician keeps the code and the place.
        trigger(w, "btn_change");
        // In change mode the code is read-only; a new classcode is saved and sortid stays 5.
        QVERIFY(child<TDBEdit>(w, "servercode")->isReadOnly());
        pick(child<TDBCodeComboBox>(w, "classcode"), "01");
        trigger(w, "btn_save");
        QCOMPARE(TextValue(QueryValue("select classcode from csm_serverinfo where servercode='T3'").value()), QString("01"));
        QCOMPARE(QueryValue("select sortid from csm_serverinfo where servercode='T3'").value().toInt(), 5);

        // A code in use is refused.
        trigger(w, "btn_add");
        typeInto(child<TDBEdit>(w, "servercode"), "T1");
        typeInto(child<TDBEdit>(w, "servername"), "重名");
        // The used code T1 is refused; cancel leaves T1's name as it was.
        trigger(w, "btn_save");
        QCOMPARE(messages.last(), QString("编号[T1]重复！"));
        trigger(w, "btn_cancell");
        QCOMPARE(TextValue(QueryValue("select servername from csm_serverinfo where servercode='T1'").value()), QString("甲"));

        // A technician on a consumption line stays; another one goes.
        w.adobase->setCurrentRow(0);
        messages.clear();
        trigger(w, "btn_delete");
        QCOMPARE(messages.texts(), QStringList{"当前数据已被引用，不允许删除！"});
        QCOMPARE(w.focusWidget(), child<TDBEdit>(w, "servercode"));
        w.adobase->setCurrentRow(1);
        messages.answers = {MsgYes};
        trigger(w, "btn_delete");
        QVERIFY(!QueryExists("select 1 from csm_serverinfo where servercode='T2'").value());
        QVERIFY(QueryExists("select 1 from csm_serverinfo where servercode='T1'").value());
    }

    void commissionsPerTechnicianType()
    {
        exec("insert into csm_brandinfo(brandcode,brandname,tcflag) values('S1','足浴',0)");
        exec("insert into csm_servertype(typecode,typename) values('01','足疗师')");
        exec("insert into csm_servertype(typecode,typename) values('02','按摩师')");
        // A commission row for another goods, S2, that the S1 list must not show and the final
        // delete must not touch.
        exec("insert into csm_servertc(brandcode,typecode,dotmny,roundmny) values('S2','01',9,9)");
        MessageRecorder messages;
        Tfrm_Servertc w;
        // The hint property carries the goods code, and the label shows that goods' name.
        w.setProperty("hint", "S1"); // as the goods window opens it
        w.show();
        QCOMPARE(w.windowTitle(), QString("计师提成设置"));
        QCOMPARE(child<QLabel>(w, "lblItemname")->text(), QString("足浴"));
        QCOMPARE(w.adobase->count(), 0);
        auto *type = child<TDBCodeComboBox>(w, "typecode");
        auto *modes = child<QGroupBox>(w, "RadioGroup1");
        // While browsing, the type box and the mode group are disabled, the first mode is checked
        // and btn_Select is hidden.
        QVERIFY(!type->isEnabled() && !modes->isEnabled());
        QVERIFY(modes->findChildren<QRadioButton *>()[0]->isChecked());
        QVERIFY(!w.toolButton("btn_Select")->isVisible());

        trigger(w, "btn_add");
        QVERIFY(type->isEnabled() && modes->isEnabled());
        // Save without a type is refused.
        trigger(w, "btn_save");
        QCOMPARE(messages.texts(), QStringList{"请设置技师类型！"});
        pick(type, "01");
        typeInto(child<TDBEdit>(w, "dotmny"), "0.3");
        typeInto(child<TDBEdit>(w, "roundmny"), "0.25");
        // The second mode saved with the row sets S1's tcflag to 1; the grid shows the type's name
        // and dotmny as 0.30.
        modes->findChildren<QRadioButton *>()[1]->setChecked(true);
        messages.clear();
        trigger(w, "btn_save");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(w.adobase->count(), 1);
        QCOMPARE(w.dbgBase->model()->index(0, 0).data().toString(), QString("足疗师"));
        QCOMPARE(w.dbgBase->model()->index(0, 1).data().toString(), QString("0.30"));
        QCOMPARE(MoneyValue(QueryValue("select roundmny from csm_servertc where brandcode='S1' and typecode='01'").value()),
                 Money::fromText("0.25"));
        QCOMPARE(FlagValue(QueryValue("select tcflag from csm_brandinfo where brandcode='S1'").value()), 1);

        // One row per type.
        trigger(w, "btn_add");
        // Type 01 already has a row for S1, so it is refused; type 02 then fails on the
        // non-numeric dotmny.
        pick(type, "01");
        trigger(w, "btn_save");
        QCOMPARE(messages.last(), QString("“足疗师”的“足浴”提成已设置！"));
        pick(type, "02");
        typeInto(child<TDBEdit>(w, "dotmny"), "abc");
        trigger(w, "btn_save");
        QVERIFY(messages.last().contains("必须是数字"));
        typeInto(child<TDBEdit>(w, "dotmny"), "5");
        // Switching the mode with any row switches it for the goods.
        modes->findChildren<QRadioButton *>()[0]->setChecked(true);
        // With dotmny 5 and the first mode, type 02 saves and S1's tcflag goes back to 0.
        trigger(w, "btn_save");
        QCOMPARE(w.adobase->count(), 2);
        QCOMPARE(FlagValue(QueryValue("select tcflag from csm_brandinfo where brandcode='S1'").value()), 0);

        // A row keeps its type when changed.
        w.adobase->setCurrentRow(0);
        trigger(w, "btn_change");
        // In change mode the type box stays disabled; roundmny 1 is stored as exactly 1.
        QVERIFY(!type->isEnabled());
        typeInto(child<TDBEdit>(w, "roundmny"), "1");
        trigger(w, "btn_save");
        QCOMPARE(MoneyValue(QueryValue("select roundmny from csm_servertc where brandcode='S1' and typecode='01'").value()),
                 Money::fromInt(1));

        // Delete asks first; only this goods' row goes.
        messages.clear();
        // No keeps both rows; Yes then deletes S1's row for type 01, and S2's row for 01 stays.
        messages.answers = {MsgNo};
        trigger(w, "btn_delete");
        QCOMPARE(messages.texts(), QStringList{"确认要删除当前记录吗？"});
        QCOMPARE(w.adobase->count(), 2);
        messages.answers = {MsgYes};
        trigger(w, "btn_delete");
        QCOMPARE(w.adobase->count(), 1);
        QVERIFY(!QueryExists("select 1 from csm_servertc where brandcode='S1' and typecode='01'").value());
        QVERIFY(QueryExists("select 1 from csm_servertc where brandcode='S2' and typecode='01'").value());
    }

private:
    // Reads one time column of a shift by its code, bound as a parameter, and formats it through
    // DateTimeValue and DateTimeText to the "1899-12-30 hh:mm:ss" form compared above.
    static QString storedTime(const QString &column, const QString &shift)
    {
        return DateTimeText(DateTimeValue(QueryValue("select " + column + " from csm_classinfo where classcode=?", {shift}).value()));
    }
    // Runs one setup statement; any error text fails the check with that text as the message.
    void exec(const QString &sql)
    {
        const QString error = outcome(QueryExec(sql));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

QTEST_MAIN(TechnicianWindowsTest)
#include "uitest_technicians.moc"
