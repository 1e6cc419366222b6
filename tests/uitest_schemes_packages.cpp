// The scheme, package and payment type windows as a user drives them, on a small catalogue.
#include "maintenance/TDBEdit.h"
#include "maintenance/Tfrm_BaseRC.h"
#include "catalogue/Tfrm_Paytype.h"
#include "catalogue/Tfrm_TicketInfo.h"
#include "catalogue/Tfrm_jsfa.h"
#include "catalogue/window_register_schemes.h"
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
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
// Looks up a data-bound editor by its object name, which the tests pass as the field name;
// findChild returns null when no child has that name.
TDBEdit *editor(QWidget &w, const char *field) { return w.findChild<TDBEdit *>(field); }

// Runs a one-value query with optional bound arguments and turns the result to text, so a test can
// read one stored column after a window has written it.
QString value(const QString &sql, const QVariantList &args = {}) { return TextValue(QueryValue(sql, args).value()); }

// Reads the brandcode of each row of the package window's contents dataset in its present row
// order, so a comparison checks the order as well as which goods are there.
QStringList contentCodes(Tfrm_TicketInfo &w)
{
    QStringList codes;
    for (int row = 0; row < w.adoTick->count(); ++row)
        codes << TextValue(w.adoTick->valueAt(row, "brandcode"));
    return codes;
}
} // namespace

// Each slot starts from the database that DatabaseTestCase::init prepares, with the small centre's
// places and catalogue written on top, so no slot sees another slot's changes.
class SchemesPackagesWindowsTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    // The places (rooms on schemes 01 and 02) and the catalogue (3001 on scheme 03, packages
    // 8001 and 8002) of support/small_centre.h.
    void init()
    {
        // The base init must run first so the database exists before the fixtures are written; an
        // empty outcome string means the write reported no error.
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        QCOMPARE(outcome(WriteSmallPlaces()), QString());
        QCOMPARE(outcome(WriteSmallCatalogue()), QString());
    }

    void windowsAreRegistered()
    {
        // Registration has to happen before the availability checks; the titles are then read from
        // windows built directly, not through the registry.
        RegisterSchemeWindows();
        for (const char *name : {"Tfrm_jsfa", "Tfrm_TicketInfo", "Tfrm_Paytype"})
            QVERIFY2(WindowAvailable(name), name);
        QCOMPARE(Tfrm_jsfa().windowTitle(), QString("消费计时方案"));
        QCOMPARE(Tfrm_TicketInfo().windowTitle(), QString("套票信息"));
        QCOMPARE(Tfrm_Paytype().windowTitle(), QString("付款方式"));
    }

    void listsAreInCodeOrder()
    {
        // Rows added out of order come back in code order.
        for (const char *sql : {"insert into csm_feeproject(prjcode,prjname) values('99','后'),('00','前')",
                                "insert into csm_paytype(paycode,payname) values('99','后'),('00','前')",
                                "insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('8999','后','002'),"
                                "('8000','前','002')"})
            QCOMPARE(outcome(QueryExec(sql)), QString());
        // All three windows share the Tfrm_base base, so one loop can show each and check its
        // list; showing is what fills the list here.
        Tfrm_jsfa schemes;
        Tfrm_Paytype paytypes;
        Tfrm_TicketInfo packages;
        for (Tfrm_base *w : std::initializer_list<Tfrm_base *>{&schemes, &paytypes, &packages}) {
            w->show();
            QVERIFY(listedInKeyOrder(*w));
        }
    }

    // Scheme 01 is already used by the fixture's rooms. The refused save puts focus back on the
    // code, leaves the dataset editing, and leaves the stored row's name as it was, so the check
    // runs before anything is written.
    void aSchemeCodeThatExistsIsRefused()
    {
        MessageRecorder messages;
        Tfrm_jsfa w;
        w.show();
        tool(w, "btn_add")->trigger();
        typeInto(editor(w, "prjcode"), "01");
        typeInto(editor(w, "prjname"), "夜场计时");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("编号: 01 重复，请检查！！"));
        QCOMPARE(w.focusWidget(), editor(w, "prjcode"));
        QVERIFY(w.adobase->editing());
        QCOMPARE(value("select prjname from csm_feeproject where prjcode='01'"), QString("标准包间计时"));
    }

    // A unit that is no whole number of minutes, and a scheme that charges nothing, are refused.
    void aSchemeMustChargeSomething()
    {
        // The checks run in a fixed order (unit is a whole number, unit above 0, price above 0);
        // each save corrects the last fault and brings out the next one, so all three messages are
        // reached in turn.
        MessageRecorder messages;
        Tfrm_jsfa w;
        w.show();
        tool(w, "btn_add")->trigger();
        typeInto(editor(w, "prjcode"), "09");
        typeInto(editor(w, "prjname"), "夜场计时");
        typeInto(editor(w, "prjunit"), "半小时");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("[计费单位]必须是整数！"));
        typeInto(editor(w, "prjunit"), "0");
        typeInto(editor(w, "prjprice"), "12.5");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("计费单位必须是大于0的整数分钟！"));
        typeInto(editor(w, "prjunit"), "30");
        typeInto(editor(w, "prjprice"), "0");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("单位价格必须大于0！"));
        // After three refusals the row is still being edited and nothing was stored under 09.
        QVERIFY(w.adobase->editing());
        QVERIFY(!QueryExists("select 1 from csm_feeproject where prjcode='09'").value());
    }

    void addingASchemeWithItsRemainderAndDelay()
    {
        MessageRecorder messages;
        Tfrm_jsfa w;
        w.show();
        // The delay editor and the by-unit radio button are looked up once, so the same widgets
        // can be checked across browse, add and save.
        auto *late = editor(w, "lateminute");
        auto *byUnit = w.findChild<QRadioButton *>("notype1");
        // the delay and the remainder choice are closed while browsing
        QVERIFY(!late->isEnabled() && !byUnit->isEnabled());

        // Adding turns on both controls that were closed while browsing.
        tool(w, "btn_add")->trigger();
        QVERIFY(late->isEnabled() && byUnit->isEnabled());
        typeInto(editor(w, "prjcode"), "09");
        typeInto(editor(w, "prjname"), "夜场计时");
        typeInto(editor(w, "prjunit"), "30");
        typeInto(editor(w, "prjprice"), "12.5");
        typeInto(editor(w, "minminute"), "10");
        typeInto(editor(w, "maxconsume"), "200");
        // Clicking by-unit is what stores notype as 1; scheme 01 from the fixture is stored with
        // notype 0, and that is shown after goTo.
        byUnit->click();
        typeInto(late, "5");
        tool(w, "btn_save")->trigger();
        // An empty shown list means the save passed every check without a message; the joined
        // texts appear only if the check fails.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QVERIFY(!w.adobase->editing());
        QCOMPARE(value("select prjname from csm_feeproject where prjcode='09'"), QString("夜场计时"));
        // Price is compared as Money rather than text, so the stored precision does not affect the
        // result.
        QCOMPARE(MoneyValue(QueryValue("select prjprice from csm_feeproject where prjcode='09'").value()), Money::fromText("12.5"));
        QCOMPARE(value("select notype from csm_feeproject where prjcode='09'"), QString("1"));
        QCOMPARE(value("select lateminute from csm_feeproject where prjcode='09'"), QString("5"));
        // the saved scheme is current and shows its choice; 01 charges a part hour by steps
        QCOMPARE(editor(w, "prjcode")->text(), QString("09"));
        QVERIFY(byUnit->isChecked());
        // goTo makes the row whose prjcode is 01 current, and the radio buttons follow that row.
        goTo(w, "prjcode", "01");
        QVERIFY(w.findChild<QRadioButton *>("notype0")->isChecked() && !byUnit->isChecked());
    }

    void aSchemeInUseStays()
    {
        MessageRecorder messages;
        Tfrm_jsfa w;
        w.show();
        // The fixture's goods 3001 refers to scheme 03, so deleting 03 is refused with that
        // message alone; no confirmation is asked first.
        goTo(w, "prjcode", "03"); // charges 3001
        tool(w, "btn_delete")->trigger();
        QCOMPARE(messages.texts(), QStringList{"当前数据已被引用，不允许删除！"});
        QVERIFY(QueryExists("select 1 from csm_feeproject where prjcode='03'").value());
    }

    void anUnusedSchemeGoesAfterItsConfirmation()
    {
        QCOMPARE(outcome(QueryExec("insert into csm_feeproject(prjcode,prjname) values('09','空闲')")), QString());
        MessageRecorder messages;
        Tfrm_jsfa w;
        w.show();
        goTo(w, "prjcode", "09");
        // Answers are queued before each delete: MsgNo to the confirmation keeps the row, and
        // MsgYes then removes it.
        messages.answers = {MsgNo};
        tool(w, "btn_delete")->trigger();
        QVERIFY(QueryExists("select 1 from csm_feeproject where prjcode='09'").value());
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QVERIFY(!QueryExists("select 1 from csm_feeproject where prjcode='09'").value());
        // Three schemes remain, the fixture's 01, 02 and 03.
        QCOMPARE(w.adobase->count(), 3); // 01, 02 and 03
    }

    void renamingAUsedSchemeKeepsItsGoods()
    {
        MessageRecorder messages;
        Tfrm_jsfa w;
        w.show();
        goTo(w, "prjcode", "03");
        tool(w, "btn_change")->trigger();
        // Changing a used scheme's code to another scheme's code gets the same duplicate message
        // as adding one.
        typeInto(editor(w, "prjcode"), "02"); // another scheme's code
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("编号: 02 重复，请检查！！"));
        typeInto(editor(w, "prjcode"), "13");
        // The messages are cleared so the emptiness check sees only the second save.
        messages.clear();
        tool(w, "btn_save")->trigger();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        // The new code 13 is carried to goods 3001, and no row is left under 03, so a rename moves
        // the goods with it.
        QCOMPARE(value("select prjcode from csm_brandinfo where brandcode='3001'"), QString("13"));
        QVERIFY(!QueryExists("select 1 from csm_feeproject where prjcode='03'").value());
    }

    // A new package has no contents, and gets none until it is stored.
    void contentsWaitUntilThePackageIsStored()
    {
        MessageRecorder messages;
        Tfrm_TicketInfo w;
        w.show();
        tool(w, "btn_add")->trigger();
        // A new package starts with no contents; the add-goods button refuses until the package is
        // saved, and nothing reaches csm_tickinfo for 8009.
        QCOMPARE(w.adoTick->count(), 0);
        typeInto(editor(w, "brandcode"), "8009");
        typeInto(editor(w, "brandname"), "休闲套票");
        w.findChild<QToolButton *>("btn_AddGoods")->click();
        QCOMPARE(messages.last(), QString("请保存套票后再设置商品信息！"));
        QCOMPARE(w.adoTick->count(), 0);
        QVERIFY(!QueryExists("select 1 from csm_tickinfo where tickcode='8009'").value());
    }

    void aPackageCodeThatExistsIsRefused()
    {
        MessageRecorder messages;
        Tfrm_TicketInfo w;
        w.show();
        tool(w, "btn_add")->trigger();
        // 1001 is a drink in the fixture, not a package, so package codes are checked against
        // every goods code in csm_brandinfo.
        typeInto(editor(w, "brandcode"), "1001"); // a drink's code
        typeInto(editor(w, "brandname"), "休闲套票");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("已存在编码[1001]的商品！"));
        QCOMPARE(w.focusWidget(), editor(w, "brandcode"));
        QCOMPARE(value("select brandname from csm_brandinfo where brandcode='1001'"), QString("矿泉水"));
    }

    void addingAPackage()
    {
        MessageRecorder messages;
        Tfrm_TicketInfo w;
        w.show();
        // The fixture has two packages, 8001 and 8002.
        QCOMPARE(w.adobase->count(), 2); // 8001 and 8002
        tool(w, "btn_add")->trigger();
        typeInto(editor(w, "brandcode"), "8009");
        typeInto(editor(w, "brandname"), "休闲套票");
        // The pycode editor is already filled from the name before saving; "休闲套票" gives "xxtp".
        QCOMPARE(editor(w, "pycode")->text(), QString("xxtp"));
        typeInto(editor(w, "bdprice"), "88");
        tool(w, "btn_save")->trigger();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        // A saved package is stored with brandtypecode 002, the same type the package rows in
        // listsAreInCodeOrder use.
        QCOMPARE(value("select brandtypecode from csm_brandinfo where brandcode='8009'"), QString("002"));
        QCOMPARE(value("select pycode from csm_brandinfo where brandcode='8009'"), QString("xxtp"));
        QCOMPARE(w.adobase->count(), 3);
        QCOMPARE(editor(w, "brandcode")->text(), QString("8009"));
        // A package with no contents shows a total of 0.00, whatever its bdprice is.
        QCOMPARE(w.findChild<QLabel *>("lblTickTotal")->text(), QString("合计：0.00"));

        // a stored package's code is its contents' key
        tool(w, "btn_change")->trigger();
        // After saving, the code can no longer be changed in edit mode, because the contents rows
        // are keyed by it.
        QVERIFY(editor(w, "brandcode")->isReadOnly());
    }

    // The contents work while browsing; the total is theirs, not the package's price.
    void addingAContent()
    {
        Tfrm_TicketInfo w;
        w.show();
        goTo(w, "brandcode", "8001");
        QCOMPARE(contentCodes(w), QStringList({"1001", "2001"}));
        auto *total = w.findChild<QLabel *>("lblTickTotal");
        // The total adds up the contents, 1001 at 5 and 2001 at 98, and not the package's selling
        // price.
        QCOMPARE(total->text(), QString("合计：103.00")); // 5 + 98; the package sells at 120

        auto *add = w.findChild<QToolButton *>("btn_AddGoods");
        QVERIFY(add->isEnabled() && w.findChild<QGroupBox *>("grpContents")->isEnabled());
        QString picker;
        // The picker is answered with 1002 and its title is recorded, so the test can check which
        // picker opened.
        answerPickerWith("1002", &picker);
        add->click();
        QCOMPARE(picker, QString("商品信息参照"));
        // The new content shows up in code order between 1001 and 2001, and the total rises by its
        // price of 6, from 103 to 109; the row is also stored straight away.
        QCOMPARE(contentCodes(w), QStringList({"1001", "1002", "2001"}));
        QCOMPARE(total->text(), QString("合计：109.00"));
        QCOMPARE(MoneyValue(QueryValue("select price from csm_tickinfo where tickcode='8001' and brandcode='1002'").value()),
                 Money::fromInt(6));
    }

    // The contents work while the package is edited too; a goods row is in it once.
    void aContentAlreadyInThePackageIsRefused()
    {
        MessageRecorder messages;
        Tfrm_TicketInfo w;
        w.show();
        goTo(w, "brandcode", "8001");
        tool(w, "btn_change")->trigger();
        auto *add = w.findChild<QToolButton *>("btn_AddGoods");
        // Add-goods stays enabled while the package is edited.
        QVERIFY(add->isEnabled());
        QString picker;
        answerPickerWith("1001", &picker);
        add->click();
        QCOMPARE(picker, QString("商品信息参照"));
        QCOMPARE(messages.last(), QString("此商品已存在！"));
        // Choosing 1001 again is refused; both the dataset and the table still hold two rows for
        // 8001.
        QCOMPARE(w.adoTick->count(), 2);
        QCOMPARE(IntValue(QueryValue("select count(*) from csm_tickinfo where tickcode='8001'").value()), 2);
    }

    // Removing asks nothing and is stored at once.
    void removingAContent()
    {
        MessageRecorder messages;
        Tfrm_TicketInfo w;
        w.show();
        goTo(w, "brandcode", "8001");
        // Selecting grid row 1 makes 2001 the current content row, which is the row the delete
        // button removes.
        w.dbgTick->selectRow(1);
        QCOMPARE(w.adoTick->text("brandcode"), QString("2001"));
        w.findChild<QToolButton *>("btn_DelGoods")->click();
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(contentCodes(w), QStringList({"1001"}));
        // With only 1001 at 5 left, the total falls from 103.00 to 5.00.
        QCOMPARE(w.findChild<QLabel *>("lblTickTotal")->text(), QString("合计：5.00"));
        QVERIFY(!QueryExists("select 1 from csm_tickinfo where tickcode='8001' and brandcode='2001'").value());
    }

    void contentsFollowTheCurrentPackage()
    {
        Tfrm_TicketInfo w;
        w.show();
        // Moving between packages reloads the contents for the current one: 8002 holds 1001 and
        // 2002.
        goTo(w, "brandcode", "8002");
        QCOMPARE(contentCodes(w), QStringList({"1001", "2002"}));
        goTo(w, "brandcode", "8001");
        QCOMPARE(contentCodes(w), QStringList({"1001", "2001"}));
    }

    void aSoldPackageStays()
    {
        // A consumption line for 8002 is enough to count as a reference, so the delete that
        // follows is refused.
        QCOMPARE(outcome(QueryExec("insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny) values('x','8002',1,199,199)")),
                 QString());
        MessageRecorder messages;
        Tfrm_TicketInfo w;
        w.show();
        goTo(w, "brandcode", "8002");
        tool(w, "btn_delete")->trigger();
        QCOMPARE(messages.texts(), QStringList{"当前数据已被引用，不允许删除！"});
        QVERIFY(QueryExists("select 1 from csm_brandinfo where brandcode='8002'").value());
    }

    void deletingAPackageTakesItsContents()
    {
        MessageRecorder messages;
        Tfrm_TicketInfo w;
        w.show();
        goTo(w, "brandcode", "8001");
        // With MsgNo neither the package nor its contents are touched; with MsgYes both go
        // together.
        messages.answers = {MsgNo};
        tool(w, "btn_delete")->trigger();
        QVERIFY(QueryExists("select 1 from csm_brandinfo where brandcode='8001'").value());
        QVERIFY(QueryExists("select 1 from csm_tickinfo where tickcode='8001'").value());
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QVERIFY(!QueryExists("select 1 from csm_brandinfo where brandcode='8001'").value());
        QVERIFY(!QueryExists("select 1 from csm_tickinfo where tickcode='8001'").value());
        // Only 8002 is left; it becomes current, so its contents are the ones shown.
        QCOMPARE(w.adobase->count(), 1);
        QCOMPARE(contentCodes(w), QStringList({"1001", "2002"}));
    }

    void addingAPaymentMeans()
    {
        MessageRecorder messages;
        Tfrm_Paytype w;
        w.show();
        tool(w, "btn_add")->trigger();
        // Code 0 already exists as a built-in payment type, so the first save is refused and focus
        // returns to the code editor.
        typeInto(editor(w, "paycode"), "0");
        typeInto(editor(w, "payname"), "美团");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("编号: 0 重复，请检查！！"));
        QCOMPARE(w.focusWidget(), editor(w, "paycode"));
        typeInto(editor(w, "paycode"), "7");
        messages.clear();
        tool(w, "btn_save")->trigger();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        // offered at checkout
        QVERIFY(QueryExists("select 1 from csm_paytype where paycode='7' and sysflag=0").value());

        tool(w, "btn_change")->trigger();
        // As with packages, a stored payment code is read-only when edited.
        QVERIFY(editor(w, "paycode")->isReadOnly());
    }

    void builtInAndUsedPaymentMeansStay()
    {
        QCOMPARE(outcome(QueryExec("insert into csm_paytype(paycode,payname) values('5','微信支付')")), QString());
        // A collection row that uses paycode 5 makes type 5 referenced.
        QCOMPARE(outcome(QueryExec("insert into csm_collect(bancode,type,paycode,banmny,bandate) "
                           "values('ZD1','0','5',10,'2001-02-03 04:05:06')")),
                 QString());
        MessageRecorder messages;
        Tfrm_Paytype w;
        w.show();
        goTo(w, "paycode", "0");
        // Type 0 gets the built-in message; type 5 gets the referenced message. Both stay.
        tool(w, "btn_delete")->trigger();
        QCOMPARE(messages.last(), QString("系统内置付款方式不允许删除！"));
        goTo(w, "paycode", "5");
        tool(w, "btn_delete")->trigger();
        QCOMPARE(messages.last(), QString("当前数据已被引用，不允许删除！"));
        // Six rows remain: the fixture's 0 to 4 and the added 5.
        QCOMPARE(w.adobase->count(), 6); // 0 to 4 and 5
    }

    void anUnusedPaymentMeansGoesAfterItsConfirmation()
    {
        QCOMPARE(outcome(QueryExec("insert into csm_paytype(paycode,payname) values('7','美团')")), QString());
        MessageRecorder messages;
        Tfrm_Paytype w;
        w.show();
        goTo(w, "paycode", "7");
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QVERIFY(!QueryExists("select 1 from csm_paytype where paycode='7'").value());
        // Only the fixture's five types, 0 to 4, are left.
        QCOMPARE(w.adobase->count(), 5);
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, with init before each;
// the moc include is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(SchemesPackagesWindowsTest)
#include "uitest_schemes_packages.moc"
