// The goods type and goods windows as a user drives them, on a small catalogue.
#include "maintenance/TDBCheckBox.h"
#include "maintenance/TDBCodeComboBox.h"
#include "maintenance/TDBEdit.h"
#include "maintenance/Tfrm_BaseRC.h"
#include "catalogue/Tfrm_brandinfo.h"
#include "catalogue/Tfrm_brandtype.h"
#include "core/pinyin.h"
#include "core/sql_values.h"
#include "core/window_registry.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/small_centre.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
// Looks up a data-bound editor by its object name, which these tests use as the field name. It
// returns null when the window has no such child, and callers dereference the result directly.
TDBEdit *editor(Tfrm_base &w, const char *field) { return w.findChild<TDBEdit *>(field); }

// Selects a goods type the way a user would. Setting the index alone does not emit activated, so
// the test emits it by hand to run the window's handler for a picked type. A failed QVERIFY here
// returns from this helper only, not from the calling test.
void pickType(Tfrm_base &w, const QString &code)
{
    auto *type = w.findChild<TDBCodeComboBox *>("brandtypecode");
    const int index = type->findData(code);
    QVERIFY(index >= 0);
    type->setCurrentIndex(index);
    emit type->activated(index);
}

// Reads one column of the stored goods row straight from the database, bypassing the window, so
// assertions check what was saved rather than what is shown. The field name is spliced into the
// SQL text, while the code is bound as a parameter.
QString goodsValue(const char *field, const QString &code)
{
    return TextValue(QueryValue(QString("select %1 from csm_brandinfo where brandcode=?").arg(field), {code}).value());
}

// Stands in for the commission window: remembers the goods it was opened for and sets the
// goods' commission mode as the real one does.
class CommissionStandIn : public QDialog {
public:
    using QDialog::QDialog;
    // Static, so it is shared by every instance and every test. init clears it, which lets a test
    // check whether the dialog was shown at all.
    static inline QString openedFor;

protected:
    // Acts once the dialog is on screen. It records DeskCode of the dialog, writes tcflag=1 to
    // that goods row so the caller's reload can be checked, then queues accept for the next pass
    // of the event loop, so whatever opened it regains control without user input.
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        openedFor = DeskCode(this);
        outcome(QueryExec("update csm_brandinfo set tcflag=1 where brandcode=?", {openedFor}));
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};
} // namespace

// Each slot works on a database prepared by DatabaseTestCase and seeded in init. Windows are stack
// objects, destroyed at the end of the slot that made them.
class GoodsWindowsTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    // The places (rooms V01–V03, schemes 01 and 02) and the catalogue (types 004, 006, 007,
    // goods 1001–3001, packages 8001 and 8002) of support/small_centre.h.
    void init()
    {
        // The base init must run first. databaseReady stops the test before anything is written
        // when the database could not be prepared.
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        // Each write is compared to an empty string, so any text the write returns fails the test
        // and is shown.
        QCOMPARE(outcome(WriteSmallPlaces()), QString());
        QCOMPARE(outcome(WriteSmallCatalogue()), QString());
        // openedFor is static and would otherwise carry a code over from an earlier test.
        CommissionStandIn::openedFor.clear();
    }
    void cleanup()
    {
        RegisterWindow("Tfrm_Servertc", nullptr);
        DatabaseTestCase::cleanup();
    }

    void addingGoodsWritesThePinyinOfTheName()
    {
        // Captures message boxes instead of showing them. An empty shown list after the save
        // proves that no warning was raised.
        MessageRecorder messages;
        Tfrm_brandinfo w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("商品信息表"));
        tool(w, "btn_add")->trigger();
        typeInto(editor(w, "brandcode"), "5001");
        typeInto(editor(w, "brandname"), "冰红茶");
        // The initials fill in while the name is typed, before any save. They are compared with
        // GetPinyinCode rather than a literal, so the test follows whatever that function yields.
        QCOMPARE(editor(w, "pycode")->text(), GetPinyinCode("冰红茶"));
        QVERIFY(editor(w, "pycode")->isReadOnly() && !editor(w, "pycode")->isEnabled());
        pickType(w, "004");
        typeInto(editor(w, "bdprice"), "6.5");
        typeInto(editor(w, "brandUnit"), "瓶");
        w.findChild<TDBCheckBox *>("kcflag")->setChecked(true);
        tool(w, "btn_save")->trigger();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(goodsValue("pycode", "5001"), GetPinyinCode("冰红茶"));
        QCOMPARE(goodsValue("brandtypecode", "5001"), QString("004"));
        // Compared as Money, so the typed 6.5 and the stored decimal match whatever their text
        // form.
        QCOMPARE(MoneyValue(QueryValue("select bdprice from csm_brandinfo where brandcode='5001'").value()), Money::fromText("6.5"));
        // After the save, the window stays on the row it just saved.
        QCOMPARE(editor(w, "brandcode")->text(), QString("5001")); // the saved row is current
    }

    // Changing without touching the name keeps the stored initials; a new name rewrites them.
    void changingGoodsRewritesThePinyinOnlyForANewName()
    {
        // A marker value shows whether the first save recomputed the initials: if it did, 'keep'
        // would be replaced.
        QCOMPARE(outcome(QueryExec("update csm_brandinfo set pycode='keep' where brandcode='1001'")), QString());
        MessageRecorder messages;
        Tfrm_brandinfo w;
        w.show();
        goTo(w, "brandcode", "1001");
        tool(w, "btn_change")->trigger();
        // In change mode both keys are locked: the code is read-only and the type combo is
        // disabled.
        QVERIFY(editor(w, "brandcode")->isReadOnly());
        QVERIFY(!w.findChild<TDBCodeComboBox *>("brandtypecode")->isEnabled());
        typeInto(editor(w, "bdprice"), "5.5");
        tool(w, "btn_save")->trigger();
        // Only the price changed, so the marker survives the save.
        QCOMPARE(goodsValue("pycode", "1001"), QString("keep"));
        tool(w, "btn_change")->trigger();
        typeInto(editor(w, "brandname"), "矿泉水大瓶");
        tool(w, "btn_save")->trigger();
        // A new name makes the save recompute the initials from that name.
        QCOMPARE(goodsValue("pycode", "1001"), GetPinyinCode("矿泉水大瓶"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
    }

    void aRowAnotherDeskChangedIsShownNotOverwritten()
    {
        MessageRecorder messages;
        Tfrm_brandinfo w;
        w.show();
        goTo(w, "brandcode", "1001");
        tool(w, "btn_change")->trigger();
        // Another desk saves a new price after this window read the row.
        QCOMPARE(outcome(QueryExec("update csm_brandinfo set bdprice=9 where brandcode='1001'")), QString());
        typeInto(editor(w, "bdprice"), "5.5");
        tool(w, "btn_save")->trigger();
        // The save is refused with the "changed or deleted by another operator" message, and the
        // database keeps 9.
        QCOMPARE(messages.last(), QString("记录已被其他操作员删除或修改"));
        QCOMPARE(MoneyValue(QueryValue("select bdprice from csm_brandinfo where brandcode='1001'").value()), Money::fromInt(9));
        // The row is read again and shown as the other desk left it.
        QVERIFY(!w.adobase->editing());
        QCOMPARE(editor(w, "brandcode")->text(), QString("1001"));
        // Money is shown with two decimals, so the stored 9 appears as 9.00. The change button is
        // usable again because the window is back to browsing.
        QCOMPARE(editor(w, "bdprice")->text(), QString("9.00"));
        QVERIFY(tool(w, "btn_change")->isEnabled());
    }

    void listsAreInCodeOrder()
    {
        // Rows added out of order come back in code order.
        QCOMPARE(outcome(QueryExec("insert into csm_brandtype(brandtypecode,brandtypename) values('999','后'),('000','前')")),
                 QString());
        // The codes '0000' and 'ZZZ9' sort before and after every seeded goods code, so a list
        // that is not ordered by code would not start with '0000'.
        QCOMPARE(outcome(QueryExec("insert into csm_brandinfo(brandcode,brandname,brandtypecode) "
                                   "values('ZZZ9','后','004'),('0000','前','004')")),
                 QString());
        Tfrm_brandinfo goods;
        Tfrm_brandtype types;
        // Both windows derive from Tfrm_base, so the same checks apply to each. The expected first
        // key differs because the new type code is '000' and the new goods code is '0000'.
        for (Tfrm_base *w : std::initializer_list<Tfrm_base *>{&goods, &types}) {
            w->show();
            QVERIFY(listedInKeyOrder(*w));
            QCOMPARE(listedKeys(*w).first(), QString(w == &goods ? "0000" : "000"));
        }
    }

    void aGoodsCodeThatExistsIsRefused()
    {
        MessageRecorder messages;
        Tfrm_brandinfo w;
        w.show();
        tool(w, "btn_add")->trigger();
        typeInto(editor(w, "brandcode"), "1001");
        typeInto(editor(w, "brandname"), "重复");
        tool(w, "btn_save")->trigger();
        // The message quotes the code. The window stays in edit mode so the user can correct it.
        QCOMPARE(messages.last(), QString("商品编码[1001]重复！"));
        QVERIFY(w.adobase->editing());
        // The same code with spaces around it is the same code.
        typeInto(editor(w, "brandcode"), " 1001 ");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("商品编码[1001]重复！"));
        // The editor shows the trimmed code after the failed save, and the message quotes it
        // without spaces, so trimming happens before the duplicate check.
        QCOMPARE(editor(w, "brandcode")->text(), QString("1001"));
        QVERIFY(w.adobase->editing());
        // The stored name of 1001 is unchanged, so neither attempt overwrote the existing row.
        QCOMPARE(goodsValue("brandname", "1001"), QString("矿泉水"));
    }

    // A technician service never takes part in stock.
    void aServiceKeptInStockIsRefused()
    {
        MessageRecorder messages;
        Tfrm_brandinfo w;
        w.show();
        tool(w, "btn_add")->trigger();
        typeInto(editor(w, "brandcode"), "2005");
        typeInto(editor(w, "brandname"), "搓澡");
        // Type 006 is the type whose goods the refusal below names.
        pickType(w, "006");
        w.findChild<TDBCheckBox *>("kcflag")->setChecked(true);
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("“按摩足疗”商品不允许库存管理！"));
        QVERIFY(w.adobase->editing());
        // Nothing was inserted: the refusal comes before any write.
        QVERIFY(!QueryExists("select 1 from csm_brandinfo where brandcode='2005'").value());
        w.findChild<TDBCheckBox *>("kcflag")->setChecked(false);
        // Clearing the stock flag is the only change, so the flag alone decided the refusal.
        tool(w, "btn_save")->trigger();
        QVERIFY(QueryExists("select 1 from csm_brandinfo where brandcode='2005'").value());
    }

    void builtInAndUsedGoodsTypesStay()
    {
        MessageRecorder messages;
        Tfrm_brandtype w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("商品类别"));
        // Type 002 is refused as built in. Type 004 is refused because it is referenced.
        goTo(w, "brandtypecode", "002");
        tool(w, "btn_delete")->trigger();
        QCOMPARE(messages.last(), QString("系统内置类别不允许删除！"));
        goTo(w, "brandtypecode", "004");
        tool(w, "btn_delete")->trigger();
        QCOMPARE(messages.last(), QString("此项目已被引用，不允许删除！"));
        // Both type rows remain after the two refused deletes.
        QCOMPARE(QueryValue("select count(*) from csm_brandtype where brandtypecode in ('002','004')").value().toInt(), 2);
    }

    void addingAGoodsType()
    {
        MessageRecorder messages;
        Tfrm_brandtype w;
        w.show();
        // the type's options are closed while browsing
        auto *options = w.findChild<QGroupBox *>("typeOptions");
        // The options group is disabled while browsing and enabled once add mode starts.
        QVERIFY(!options->isEnabled());
        tool(w, "btn_add")->trigger();
        QVERIFY(options->isEnabled());
        typeInto(editor(w, "brandtypecode"), "004");
        typeInto(editor(w, "brandtypename"), "别的");
        tool(w, "btn_save")->trigger();
        // Type 004 already exists. The message names the code, and focus goes back to the code
        // editor so the user can retype it.
        QCOMPARE(messages.last(), QString("编号: 004 重复，请检查！！"));
        QCOMPARE(w.focusWidget(), editor(w, "brandtypecode"));
        typeInto(editor(w, "brandtypecode"), "010");
        w.findChild<TDBCheckBox *>("clflag")->setChecked(true);
        // Clears the earlier duplicate message so the emptiness check below covers only this save.
        messages.clear();
        tool(w, "btn_save")->trigger();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        // FlagValue reads the stored flag as an int, and the checked box stored 1.
        QCOMPARE(FlagValue(QueryValue("select clflag from csm_brandtype where brandtypecode='010'").value()), 1);
        // After the save, the window is back to browsing, so the options are disabled again.
        QVERIFY(!options->isEnabled());
    }

    void anUnusedGoodsTypeGoesAfterItsConfirmation()
    {
        QCOMPARE(outcome(QueryExec("insert into csm_brandtype(brandtypecode,brandtypename) values('010','别的')")), QString());
        MessageRecorder messages;
        Tfrm_brandtype w;
        w.show();
        goTo(w, "brandtypecode", "010");
        // answers supplies the replies to confirmation boxes in order. No here leaves the row in
        // place.
        messages.answers = {MsgNo};
        tool(w, "btn_delete")->trigger();
        QVERIFY(QueryExists("select 1 from csm_brandtype where brandtypecode='010'").value());
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QVERIFY(!QueryExists("select 1 from csm_brandtype where brandtypecode='010'").value());
    }

    void onlyGoodsChargedByTimeTakeAScheme()
    {
        MessageRecorder messages;
        Tfrm_brandinfo w;
        w.show();
        auto *button = w.findChild<QToolButton *>("btn_scheme");
        // The scheme button is off while browsing and comes on in change mode.
        QVERIFY(!button->isEnabled());
        goTo(w, "brandcode", "1001");
        tool(w, "btn_change")->trigger();
        // The scheme field is read-only, so a scheme can only be set through the button.
        QVERIFY(button->isEnabled() && editor(w, "prjcode")->isReadOnly());
        button->click();
        // Goods 1001 is not charged by time, so the button refuses and the scheme field stays
        // empty.
        QCOMPARE(messages.last(), QString("非计时类商品，不允许此操作！"));
        QCOMPARE(editor(w, "prjcode")->text(), QString());
    }

    void pickingASchemeFillsTheField()
    {
        MessageRecorder messages;
        Tfrm_brandinfo w;
        w.show();
        auto *button = w.findChild<QToolButton *>("btn_scheme");
        goTo(w, "brandcode", "3001");
        tool(w, "btn_change")->trigger();
        bool picked = false;
        QStringList shown;
        // The reference window is modal, so button->click blocks while it is open. This zero-delay
        // timer runs inside its loop and drives it. If no Tfrm_BaseRC is active, the lambda
        // returns, picked stays false and the QVERIFY after the click fails.
        QTimer::singleShot(0, [&] {
            auto *rc = qobject_cast<Tfrm_BaseRC *>(QApplication::activeModalWidget());
            if (!rc)
                return;
            picked = rc->windowTitle() == "计时收费方案参照";
            // Listed by code; the price as an amount, the unit as the minutes it is.
            const QAbstractItemModel *rows = rc->findChild<QTableView *>("dbgBase")->model();
            // Columns 0, 2 and 3 are joined as code:minutes:amount, for example 02:60:128.00.
            for (int row = 0; row < rows->rowCount(); ++row)
                shown << rows->index(row, 0).data().toString() + ":" + rows->index(row, 2).data().toString() + ":"
                             + rows->index(row, 3).data().toString();
            auto *key = rc->findChild<QLineEdit *>("edt_key");
            key->setText("02");
            // setText alone does not emit returnPressed, so it is emitted to act as the Return key
            // before OK takes the chosen row.
            emit key->returnPressed();
            rc->findChild<QPushButton *>("btn_Ok")->click();
        });
        button->click();
        QVERIFY(picked);
        QCOMPARE(shown, (QStringList{"01:60:80.00", "02:60:128.00", "03:60:30.00"}));
        QCOMPARE(editor(w, "prjcode")->text(), QString("02"));
        tool(w, "btn_save")->trigger();
        QCOMPARE(goodsValue("prjcode", "3001"), QString("02"));
        // The scheme's name is read back through the data set rather than from an editor.
        QCOMPARE(w.adobase->text("prjname"), QString("豪华包间计时"));
    }

    void packagesAreDeletedInTheirOwnWindow()
    {
        MessageRecorder messages;
        Tfrm_brandinfo w;
        w.show();
        goTo(w, "brandcode", "8001");
        tool(w, "btn_delete")->trigger();
        // Package 8001 is refused with a pointer to the package window, and its row stays.
        QCOMPARE(messages.last(), QString("套票请从套票信息管理中删除！"));
        QVERIFY(QueryExists("select 1 from csm_brandinfo where brandcode='8001'").value());
    }

    // A room: No keeps it, Yes removes the goods row and the room.
    void deletingARoomTakesItsPlace()
    {
        MessageRecorder messages;
        Tfrm_brandinfo w;
        w.show();
        goTo(w, "brandcode", "V03");
        // The first confirmation is answered No, so the room row in csm_romhandinfo stays.
        messages.answers = {MsgNo};
        tool(w, "btn_delete")->trigger();
        QVERIFY(QueryExists("select 1 from csm_romhandinfo where romhandcode='V03'").value());
        // The count is taken after the refused delete, so the Yes delete must remove exactly one
        // row from the list.
        const int rows = w.adobase->count();
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QVERIFY(!QueryExists("select 1 from csm_brandinfo where brandcode='V03'").value());
        // Yes removes both the goods row and the room row.
        QVERIFY(!QueryExists("select 1 from csm_romhandinfo where romhandcode='V03'").value());
        QCOMPARE(w.adobase->count(), rows - 1);
    }

    // Without the commission window the button has nothing to open.
    void commissionButtonNeedsItsWindow()
    {
        Tfrm_brandinfo w;
        w.show();
        // No factory is registered under Tfrm_Servertc in this test, so the button is disabled.
        QVERIFY(!w.findChild<QToolButton *>("btn_commission")->isEnabled());
    }

    void commissionsOnlyForStoredServices()
    {
        RegisterWindow("Tfrm_Servertc", [](QWidget *p) { return new CommissionStandIn(p); });
        MessageRecorder messages;
        Tfrm_brandinfo w;
        w.show();
        auto *button = w.findChild<QToolButton *>("btn_commission");
        QVERIFY(button->isEnabled());
        goTo(w, "brandcode", "2002");
        tool(w, "btn_change")->trigger();
        // In change mode the button stays enabled but refuses to act until the goods are saved.
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(messages.last(), QString("请保存商品信息后再进行设置！"));
        // Cancelling leaves edit mode before the window moves to 1001.
        tool(w, "btn_cancell")->trigger();
        goTo(w, "brandcode", "1001");
        button->click();
        // Goods 1001 is not a service, so the button refuses again.
        QCOMPARE(messages.last(), QString("此类商品不能设置项目提成！"));
        QVERIFY(CommissionStandIn::openedFor.isEmpty());
    }

    void commissionWindowOpensOnTheService()
    {
        RegisterWindow("Tfrm_Servertc", [](QWidget *p) { return new CommissionStandIn(p); });
        MessageRecorder messages;
        Tfrm_brandinfo w;
        w.show();
        goTo(w, "brandcode", "2002");
        w.findChild<QToolButton *>("btn_commission")->click();
        QCOMPARE(CommissionStandIn::openedFor, QString("2002"));
        // reloaded, on the same goods
        QCOMPARE(w.adobase->text("brandcode"), QString("2002"));
        QCOMPARE(FlagValue(w.adobase->value("tcflag")), 1);
    }
};

// Creates the QApplication the windows need and runs every private slot in declaration order.
QTEST_MAIN(GoodsWindowsTest)
#include "uitest_goods.moc"
