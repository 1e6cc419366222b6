// The maintenance window framework, driven through a small derived window over the zones
// table: states and locks, the required check, saving, deleting, searching, closing, and the
// keys named in the tool tips.
#include "maintenance/TDBCheckBox.h"
#include "maintenance/TDBCodeComboBox.h"
#include "maintenance/TDBEdit.h"
#include "maintenance/Tfrm_BaseRC.h"
#include "maintenance/Tfrm_BaseSC.h"
#include "maintenance/Tfrm_base.h"
#include "catalogue/Tfrm_jsfa.h"
#include "core/sql_values.h"
#include "core/window_code_lists.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {
// A window over the csm_iteminfo table, built entirely in its constructor. The list statement
// loads the rows, WriteTable says where and what to write, and each add call ties an editor to a
// field. The tests then drive the inherited toolbar against it.
class ZoneTestWindow : public Tfrm_base {
public:
    // Passing false leaves ListSQL empty. emptyListStatementDisablesTheToolbar relies on that to
    // see the window refuse to start.
    explicit ZoneTestWindow(bool withList = true)
    {
        setWindowTitle("测试区域");
        // The left join on the 项目性质 column values supplies columnname, the display name of
        // typecode. An item whose typecode has no match still lists, with columnname null.
        if (withList)
            ListSQL = "select a.itemcode,a.itemname,a.typecode,a.persons,a.lastconsume,a.nobathmny,b.columnname "
                      "from csm_iteminfo a left join pub_columnvalues b on b.columnclass='项目性质' "
                      "and b.columncode=a.typecode order by a.itemcode";
        // WriteTable holds the table, its key fields and the written fields. columnname is left
        // out because it comes only from the join, so the locked editor bound to it is never
        // written back.
        WriteTable = {"csm_iteminfo", {"itemcode"}, {"itemcode", "itemname", "typecode", "persons", "lastconsume", "nobathmny"}};
        code = addEdit("项目编码：", "itemcode", "项目编码", TagNumericOnly);
        name = addEdit("项目名称：", "itemname", "项目名称");
        type = addCodeCombo("项目类型：", "typecode", "项目类型");
        // The combo is filled from the same 项目性质 class the list statement joins on, so a picked
        // code always has a display name after the reload.
        FillColumnValues(type, "项目性质");
        type->bind(adobase, "typecode");
        persons = addEdit("可纳人数：", "persons", QString(), TagNumericOnly);
        // The "###0.00" format only affects display. requiredFieldsAndTooLongInputWriteNothing
        // saves 12.345, finds 12.345 stored, and sees 12.35 shown.
        minimum = addEdit("最低消费：", "lastconsume", QString(), TagNumericOnly, "###0.00");
        locked = addEdit("锁定：", "columnname", QString(), TagAlwaysLocked);
        addCheck("免浴资", "nobathmny");
        // The last column passes false and is left out of the search builder: six grid columns
        // leave five search fields.
        setGridColumns({{"itemcode", "项目编码"}, {"itemname", "项目名称"}, {"columnname", "项目类型"},
                        {"persons", "可纳人数"}, {"lastconsume", "最低消费", "#,###0.00"}, {"typecode", "类型", QString(), false}});
    }
    // The editors are kept as members so the tests can type into them and inspect their state
    // directly.
    TDBEdit *code, *name, *persons, *minimum, *locked;
    TDBCodeComboBox *type;
};

} // namespace

// Each slot builds its own window over a database that starts with the same two rows. The counts
// in deletePaths (2 inserted, 4 seen) and in the search test (1 inserted, 3 seen) depend on that.
class MaintenanceWindowTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    // With no list statement, showing the window reports the missing data source. It then leaves
    // only exit usable, since every other command needs loaded rows.
    void emptyListStatementDisablesTheToolbar()
    {
        MessageRecorder messages;
        ZoneTestWindow w(false);
        w.show();
        QCOMPARE(messages.texts(), QStringList{"没有设置数据源，启动失败！"});
        for (const char *name : {"btn_add", "btn_change", "btn_delete", "btn_fresh", "btn_Select"})
            QVERIFY2(!tool(w, name)->isEnabled(), name);
        QVERIFY(tool(w, "btn_exit")->isEnabled());
    }

    void browseAndEditStatesLockTheEditors()
    {
        ZoneTestWindow w;
        w.show();
        QCOMPARE(w.adobase->count(), 2); // the built-in zones
        QVERIFY(w.code->isReadOnly() && !w.type->isEnabled());
        QVERIFY(tool(w, "btn_change")->isEnabled() && !tool(w, "btn_save")->isEnabled());
        QCOMPARE(w.code->text(), QString("001"));

        tool(w, "btn_change")->trigger();
        QVERIFY(!w.code->isReadOnly() && w.type->isEnabled());
        QVERIFY(w.locked->isReadOnly()); // tag 2000 stays locked
        QVERIFY(!tool(w, "btn_add")->isEnabled() && tool(w, "btn_save")->isEnabled());
        // Panel2 is disabled for as long as a row is being edited.
        QVERIFY(!w.findChild<QWidget *>("Panel2")->isEnabled());
        // numeric editors take digits and points only
        w.persons->clear();
        // Letters and the minus sign are dropped, but points are not counted. "1a-2.5." therefore
        // keeps both points and becomes "12.5.".
        QTest::keyClicks(w.persons, "1a-2.5.");
        QCOMPARE(w.persons->text(), QString("12.5."));
        tool(w, "btn_cancell")->trigger();
        QVERIFY(w.code->isReadOnly());
        // Cancel puts back the stored value, so the editor again matches what the database holds
        // for row 001.
        QCOMPARE(w.persons->text(), TextValue(QueryValue("select persons from csm_iteminfo where itemcode='001'").value()));
    }

    void requiredFieldsAndTooLongInputWriteNothing()
    {
        MessageRecorder messages;
        ZoneTestWindow w;
        w.show();
        tool(w, "btn_add")->trigger();
        typeInto(w.code, "010");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("[项目名称]不能为空值！"));
        // After a required-field refusal, focus moves to the first empty required editor so the
        // user can type straight away.
        QCOMPARE(w.focusWidget(), w.name);
        typeInto(w.name, "新区");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("[项目类型]不能为空值！")); // nothing picked
        w.type->setCurrentIndex(0);
        // setCurrentIndex does not emit activated in Qt. The signal is emitted by hand so the
        // bound combo writes its code into the row, as a user's pick would.
        emit w.type->activated(0);
        // Length is checked in bytes of the column, not characters. So 21 characters are refused
        // although 21 is well under 40.
        typeInto(w.name, QString(21, QChar(0x533A))); // 42 GBK bytes in a 40-byte column
        tool(w, "btn_save")->trigger();
        QVERIFY(messages.last().startsWith("[项目名称]超出长度"));
        // A refused save leaves the row in editing, and the later query shows nothing reached the
        // table.
        QVERIFY(w.adobase->editing());
        QVERIFY(!QueryExists("select 1 from csm_iteminfo where itemcode='010'").value());

        typeInto(w.name, "新区");
        typeInto(w.minimum, "12.345");
        // addCheck names the check box after its field, which is how it is found here.
        w.findChild<TDBCheckBox *>("nobathmny")->setChecked(true);
        messages.clear();
        tool(w, "btn_save")->trigger();
        // The recorder is cleared first, so any message at all from this save fails the test, with
        // the messages joined as the reason.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QVERIFY(!w.adobase->editing());
        QCOMPARE(w.adobase->count(), 3);
        QCOMPARE(w.code->text(), QString("010")); // the saved row is current
        QCOMPARE(MoneyValue(QueryValue("select lastconsume from csm_iteminfo where itemcode='010'").value()), Money::fromText("12.345"));
        QCOMPARE(FlagValue(QueryValue("select nobathmny from csm_iteminfo where itemcode='010'").value()), 1);
        QCOMPARE(w.minimum->text(), QString("12.35"));
    }

    void aDatabaseErrorKeepsTheRowInEditing()
    {
        MessageRecorder messages;
        ZoneTestWindow w;
        w.show();
        tool(w, "btn_add")->trigger();
        typeInto(w.code, "001 "); // exists (this window has no check of its own): the key refuses it
        typeInto(w.name, "重复");
        w.type->setCurrentIndex(0);
        emit w.type->activated(0);
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("编号重复：其他操作员已保存了相同编号的记录！"));
        QVERIFY(w.adobase->editing());
        QCOMPARE(w.code->text(), QString("001")); // the code as it is kept
        // A failure the user cannot mend shows the window's message with its reason.
        typeInto(w.code, "012");
        // Appending a column the table lacks makes the insert fail for a reason the user cannot
        // mend. The message must carry the database's text, which names the column.
        w.WriteTable.fields << "nosuchcolumn";
        tool(w, "btn_save")->trigger();
        QVERIFY2(messages.last().startsWith("信息保存失败！\n") && messages.last().contains("nosuchcolumn"),
                 qPrintable(messages.last()));
        QVERIFY(w.adobase->editing());
        QVERIFY(!QueryExists("select 1 from csm_iteminfo where itemcode='012'").value());
        // A fresh recorder isolates the close attempt. Closing while editing is refused, and the
        // window stays visible.
        MessageRecorder closing;
        w.close();
        QCOMPARE(closing.last(), QString("编辑状态不允许退出！"));
        QVERIFY(w.isVisible());
        tool(w, "btn_cancell")->trigger();
        // After cancelling, row 001 must still carry its own name, not the typed "重复".
        QCOMPARE(TextValue(QueryValue("select itemname from csm_iteminfo where itemcode='001'").value()) == "重复", false);
    }

    void deletePaths()
    {
        exec("insert into csm_iteminfo(itemcode,itemname,typecode) values('010','甲','001')");
        exec("insert into csm_iteminfo(itemcode,itemname,typecode) values('011','乙','001')");
        MessageRecorder messages;
        ZoneTestWindow w;
        w.show();
        w.adobase->setCurrentRow(2);
        // Answering No to the confirmation deletes nothing, so all four rows remain.
        messages.answers = {MsgNo};
        tool(w, "btn_delete")->trigger();
        QCOMPARE(w.adobase->count(), 4);
        // a prepared statement with bound values
        w.DeleteSQL = "delete from csm_iteminfo where itemcode=?";
        w.DeleteArgs = {"011"};
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QVERIFY(w.DeleteSQL.isEmpty());
        QVERIFY(!QueryExists("select 1 from csm_iteminfo where itemcode='011'").value());
        // the current row by its key
        w.adobase->setCurrentRow(2);
        QCOMPARE(w.code->text(), QString("010"));
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QVERIFY(!QueryExists("select 1 from csm_iteminfo where itemcode='010'").value());
        // a failing statement
        w.DeleteSQL = "delete from nosuchtable";
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QVERIFY2(messages.last().startsWith("数据删除失败！\n") && messages.last().contains("nosuchtable"),
                 qPrintable(messages.last()));
        QVERIFY(w.DeleteSQL.isEmpty());
        QCOMPARE(w.adobase->count(), 2);
    }

    void searchBuilderFiltersLoadedRows()
    {
        // The apostrophe checks quoting: the typed value O'B must appear doubled as 'O''B' in the
        // built condition.
        exec("insert into csm_iteminfo(itemcode,itemname,typecode) values('010','O''Brien区','001')");
        ZoneTestWindow w;
        w.show();
        bool built = false;
        QTimer::singleShot(0, [&] {
            auto *sc = qobject_cast<Tfrm_BaseSC *>(QApplication::activeModalWidget());
            if (!sc)
                return;
            auto *fields = sc->findChild<QListWidget *>("lst_Fields");
            // hidden columns are not offered
            QCOMPARE(fields->count(), 5);
            MessageRecorder messages;
            sc->btn_addClick();
            QCOMPARE(messages.last(), QString("查询字段不能为空！"));
            // Item 1 of the fields list is itemname, the second visible grid column. Relation item
            // 1 builds a like '%value%' condition.
            emit fields->itemDoubleClicked(fields->item(1));
            auto *relations = sc->findChild<QListWidget *>("lst_Relations");
            emit relations->itemDoubleClicked(relations->item(1)); // 类似于
            sc->btn_addClick();
            QCOMPARE(messages.last(), QString("查询取值不能为空！"));
            sc->findChild<QLineEdit *>("edt_Value")->setText("O'B");
            sc->btn_addClick();
            QCOMPARE(sc->findChild<QPlainTextEdit *>("Relation")->toPlainText(), QString("(itemname like '%O''B%')"));
            sc->findChild<QRadioButton *>("RadioButton2")->setChecked(true);
            emit relations->itemDoubleClicked(relations->item(0)); // 等于
            emit fields->itemDoubleClicked(fields->item(0));
            sc->findChild<QLineEdit *>("edt_Value")->setText("001");
            sc->btn_addClick();
            QCOMPARE(sc->findChild<QPlainTextEdit *>("Relation")->toPlainText(),
                     QString("(itemname like '%O''B%') or (itemcode='001')"));
            built = true;
            sc->findChild<QPushButton *>("btn_Filtered")->click();
        });
        tool(w, "btn_Select")->trigger();
        QVERIFY(built);
        // The filter keeps rows whose name contains O'B (010) or whose code is 001. That gives 2,
        // and refreshing re-runs the list statement to bring back all 3.
        QCOMPARE(w.adobase->count(), 2);
        // refresh shows every row again
        tool(w, "btn_fresh")->trigger();
        QCOMPARE(w.adobase->count(), 3);
    }

    void toolbarKeysWinInsideEditors()
    {
        ZoneTestWindow w;
        w.show();
        // The window must be active so the key click reaches the toolbar shortcuts, not just the
        // editor.
        QApplication::setActiveWindow(&w);
        tool(w, "btn_add")->trigger();
        w.name->setFocus();
        typeInto(w.name, "草稿");
        // Ctrl+Z in a text field cancels the new row rather than undoing the typing
        QTest::keyClick(w.name, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!w.adobase->editing());
        // searching waits while a row is edited
        tool(w, "btn_change")->trigger();
        // Search is disabled while a row is being edited and comes back once the edit is
        // cancelled.
        QVERIFY(!tool(w, "btn_Select")->isEnabled());
        tool(w, "btn_cancell")->trigger();
        QVERIFY(tool(w, "btn_Select")->isEnabled());
    }

    // The keys of the toolbar and of the reference picker are named in their tool tips; every
    // command with a key names it.
    void keysAreNamedInTheToolTips()
    {
        ZoneTestWindow w;
        w.show();
        // Each toolbar action is paired with its expected tip. btn_Select has no key, so its tip
        // names none.
        const struct {
            const char *action;
            const char *tip;
        } toolbar[] = {{"btn_add", "新增 (Ctrl+A)"},    {"btn_change", "修改 (Ctrl+B)"}, {"btn_delete", "删除 (Ctrl+D)"},
                       {"btn_save", "保存 (Ctrl+S)"},   {"btn_cancell", "取消 (Ctrl+Z)"}, {"btn_fresh", "刷新 (Ctrl+R)"},
                       {"btn_exit", "退出 (Ctrl+Q / Esc)"}, {"btn_Select", "查询"}};
        for (const auto &t : toolbar)
            QCOMPARE(tool(w, t.action)->toolTip(), QString(t.tip));
        // Every action with a shortcut must name it in its tip. The key is rendered as native text
        // so the check follows the platform's own spelling.
        for (QAction *a : w.findChildren<QAction *>())
            if (!a->shortcut().isEmpty())
                QVERIFY2(a->toolTip().contains(a->shortcut().toString(QKeySequence::NativeText)), qPrintable(a->objectName()));
        // The key appears only in the tip; the action text stays the bare caption.
        QCOMPARE(tool(w, "btn_add")->text(), QString("新增"));

        QStringList picker;
        // The picker opened by ShowReferencePicker is modal, so this lambda runs inside it,
        // collects tips and leaves through btn_exit.
        QTimer::singleShot(0, [&picker] {
            auto *rc = qobject_cast<Tfrm_BaseRC *>(QApplication::activeModalWidget());
            if (!rc)
                return;
            for (const char *name : {"btn_Ok", "btn_exit", "edt_key"})
                picker << rc->findChild<QWidget *>(name)->toolTip();
            for (QPushButton *b : rc->findChildren<QPushButton *>())
                if (!b->toolTip().contains(b->shortcut().toString(QKeySequence::NativeText)))
                    picker << "unnamed " + b->objectName();
            rc->findChild<QPushButton *>("btn_exit")->click();
        });
        QStringList values;
        // Leaving through exit makes ShowReferencePicker return false.
        QVERIFY(!ShowReferencePicker("select itemcode as 编码 from csm_iteminfo order by itemcode", "编码", "选择区域", values));
        QCOMPARE(picker, (QStringList{"确定 (Ctrl+A)", "退出 (Ctrl+Q / Esc)", "输入要找的值；按所选字段定位 (Enter)"}));
    }

    void referencePickerReturnsTheChosenRow()
    {
        // values is preset so the test can show that a cancelled picker leaves it unchanged.
        QStringList values{"untouched"};
        QTimer::singleShot(0, [] {
            if (auto *rc = qobject_cast<Tfrm_BaseRC *>(QApplication::activeModalWidget()))
                rc->findChild<QPushButton *>("btn_exit")->click();
        });
        QVERIFY(!ShowReferencePicker("select itemcode as 编码,itemname as 名称 from csm_iteminfo order by itemcode",
                                     "编码,名称", "选择区域", values));
        QCOMPARE(values, QStringList{"untouched"});
        QTimer::singleShot(0, [] {
            auto *rc = qobject_cast<Tfrm_BaseRC *>(QApplication::activeModalWidget());
            if (!rc)
                return;
            auto *key = rc->findChild<QLineEdit *>("edt_key");
            key->setText("002");
            QTest::keyClick(key, Qt::Key_Return); // locates, and leaves the picker open
            if (!rc->isVisible())
                return;
            rc->findChild<QPushButton *>("btn_Ok")->click();
        });
        QVERIFY(ShowReferencePicker("select itemcode as 编码,itemname as 名称 from csm_iteminfo order by itemcode",
                                    "编码,名称", "选择区域", values));
        // values gets one "field=value" entry per field in "编码,名称", so choosing row 002 yields two
        // entries, the first 编码=002.
        QCOMPARE(values.size(), 2);
        QCOMPARE(values[0], QString("编码=002"));
    }

    // A grid column shows what its column holds: the minutes and units of a time-charge
    // scheme as whole numbers, its amounts with two decimals, though the window asks the
    // amount format of them all.
    void integerColumnsShowNoDecimals()
    {
        // The scheme mixes whole-number columns (unit, minutes) with amounts (price, maximum) so
        // the display of each kind can be told apart.
        exec("insert into csm_feeproject(prjcode,prjname,prjunit,prjprice,minminute,maxconsume,notype,lateminute) "
             "values('P1','包间计时',60,30.5,15,200,0,10)");
        Tfrm_jsfa w;
        w.show();
        goTo(w, "prjcode", "P1");
        QStringList shown;
        // Each header is paired with the current row's displayed text, giving one "header=value"
        // entry per column.
        for (int c = 0; c < w.adobase->columnCount(); ++c)
            shown << w.adobase->headerData(c, Qt::Horizontal).toString() + "="
                    + w.adobase->index(w.adobase->currentRow(), c).data().toString();
        QCOMPARE(shown, QStringList({"方案编码=P1", "方案名称=包间计时", "计费单位=60", "单位价格=30.50",
                                     "最小单位=15", "最高消费=200.00", "延迟计费时间=10"}));
        const QModelIndex minutes = w.adobase->index(w.adobase->currentRow(), 2);
        // Column 2 holds the whole-number 计费单位 value and is shown right-aligned and vertically
        // centred like a number.
        QCOMPARE(minutes.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    }

private:
    // Runs a setup statement and records a failure carrying the database error text.
    void exec(const QString &sql)
    {
        const QString error = outcome(QueryExec(sql));
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
};

// QTEST_MAIN creates the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MaintenanceWindowTest)
#include "uitest_maintenance_window.moc"
