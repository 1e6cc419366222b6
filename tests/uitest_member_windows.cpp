// The member grade and counted-card type windows as a user drives them, on a small catalogue.
#include "maintenance/TDBEdit.h"
#include "maintenance/Tfrm_BaseRC.h"
#include "members/Tfrm_Membertype.h"
#include "members/Tfrm_jcCardinfo.h"
#include "client/register_windows.h"
#include "core/money.h"
#include "core/sql_values.h"
#include "core/window_registry.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/small_centre.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {
// Drives the member grade window (Tfrm_Membertype) and the counted-card type window
// (Tfrm_jcCardinfo) offscreen against a test database. Before each test, init writes a small
// catalogue plus the grades, types, items and member M1. Each test presses tool buttons and types
// into editors, then checks three things: the messages a MessageRecorder caught, the rows the
// window shows, and the rows stored. Questions the windows ask are answered from the recorder's
// queued answers. Referenced is the exact text expected when a delete is refused because a member
// still carries the record.
const QString Referenced = QStringLiteral("当前数据已被引用，不允许删除！");

TDBEdit *editor(QWidget &w, const char *field) { return w.findChild<TDBEdit *>(field); }

// Without arguments the statement runs with no bound parameters; the single result is unwrapped
// and read as text.
QString value(const QString &sql, const QVariantList &args = {}) { return TextValue(QueryValue(sql, args).value()); }
bool exists(const QString &sql) { return QueryExists(sql).value(); }

// Reads the codes in the order of the window's item rows, so a test sees what the screen holds
// even when the database differs.
QStringList itemCodes(Tfrm_jcCardinfo &w)
{
    QStringList codes;
    for (int row = 0; row < w.adoItems->count(); ++row)
        codes << TextValue(w.adoItems->valueAt(row, "brandcode"));
    return codes;
}

// Ordered by brandcode so comparisons do not depend on insertion order; q is tested before next,
// so an open that yields nothing gives an empty list.
QStringList storedItems(const QString &type)
{
    QStringList codes;
    auto q = QueryOpen("select brandcode from csm_jccardinfo where jccardtypecode=? order by brandcode", {type});
    while (q && q->next())
        codes << TextValue(q->value(0));
    return codes;
}

QToolButton *itemButton(Tfrm_jcCardinfo &w, const char *name) { return child<QToolButton>(w, name); }
} // namespace

class MemberWindowsTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    // The goods of support/small_centre.h, grades 01 (carried by M1) and 02, and counted-card
    // types 01 足疗卡 (holding 2001, carried by M1) and 02 洗浴卡 (holding 1001 and 1002).
    void init()
    {
        // The base init must run first so that databaseReady can be checked before anything is
        // written.
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        QCOMPARE(outcome(WriteSmallCatalogue()), QString());
        // M1 carries grade 01 and type 01, which is why deleting those is refused while 02 of each
        // can be deleted.
        for (const char *sql :
             {"insert into csm_membertype(memtypecode,memtypename,csjf,dzbl,xjcs) values('01','普通会员',0,1,0),"
              "('02','银卡会员',10,0.9,2)",
              "insert into csm_jccardtype(jccardtypecode,jccardtypename,cardmny,allitem) values('01','足疗卡',98,0),"
              "('02','洗浴卡',30,1)",
              "insert into csm_jccardinfo(jccardtypecode,brandcode,price) values('01','2001',98),('02','1001',5),"
              "('02','1002',6)",
              "insert into csm_memberinfo(membercode,membername,cardtypecode,memtypecode,jccardtypecode) "
              "values('M1','张三','2','01','01')"})
            QCOMPARE(outcome(QueryExec(sql)), QString());
    }

    void windowsOpenFromTheMenuByName()
    {
        // Windows must be registered before WindowAvailable can find them by class name.
        RegisterAllWindows();
        for (const char *name : {"Tfrm_Membertype", "Tfrm_jcCardinfo"})
            QVERIFY2(WindowAvailable(name), name);
        QCOMPARE(Tfrm_Membertype().windowTitle(), QString("会员类型"));
        QCOMPARE(Tfrm_jcCardinfo().windowTitle(), QString("计次卡信息"));
    }

    void aGradeCodeThatExistsIsRefused()
    {
        MessageRecorder messages;
        Tfrm_Membertype w;
        w.show();
        QCOMPARE(listedKeys(w), QStringList({"01", "02"}));
        tool(w, "btn_add")->trigger();
        typeInto(editor(w, "memtypecode"), "01");
        typeInto(editor(w, "memtypename"), "金卡会员");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("编号: 01 重复，请检查！！"));
        // After the duplicate is refused, focus goes back to the code editor and the record stays
        // in edit mode, so the user can correct it without losing what was typed.
        QCOMPARE(w.focusWidget(), editor(w, "memtypecode"));
        QVERIFY(w.adobase->editing());
        QCOMPARE(value("select memtypename from csm_membertype where memtypecode='01'"), QString("普通会员"));

        // the code is the one editor a grade needs
        typeInto(editor(w, "memtypecode"), " ");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("[类型编码]不能为空值！"));
        typeInto(editor(w, "memtypecode"), "03");
        typeInto(editor(w, "dzbl"), "0.85");
        // Cleared so that the emptiness check below covers only this save.
        messages.clear();
        tool(w, "btn_save")->trigger();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(MoneyValue(QueryValue("select dzbl from csm_membertype where memtypecode='03'").value()),
                 Money::fromText("0.85"));
        // The window shows the saved rate as 0.85, matching the stored value.
        QCOMPARE(w.adobase->text("dzbl"), QString("0.85"));
    }

    void aGradeIsDeletedOnlyWhileNoMemberCarriesIt()
    {
        MessageRecorder messages;
        Tfrm_Membertype w;
        w.show();
        goTo(w, "memtypecode", "01");
        // Grade 01 is carried by M1, so the delete is refused before any question is asked; the
        // only message is Referenced.
        tool(w, "btn_delete")->trigger();
        QCOMPARE(messages.texts(), QStringList{Referenced});
        QVERIFY(exists("select 1 from csm_membertype where memtypecode='01'"));
        goTo(w, "memtypecode", "02");
        // Grade 02 has no member, so the confirming question is asked and answered yes from the
        // queue.
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QVERIFY(!exists("select 1 from csm_membertype where memtypecode='02'"));
        QCOMPARE(listedKeys(w), QStringList{"01"});
    }

    // A new type: its price of one use above 0, its items only once it is stored, each item
    // at the goods' price.
    void addingATypeWithItsItems()
    {
        MessageRecorder messages;
        Tfrm_jcCardinfo w;
        w.show();
        tool(w, "btn_add")->trigger();
        QCOMPARE(w.adoItems->count(), 0);
        typeInto(editor(w, "jccardtypecode"), "03");
        typeInto(editor(w, "jccardtypename"), "按摩卡");
        // Items cannot be set before the new type is stored; the click only produces the message.
        itemButton(w, "btn_additem")->click();
        QCOMPARE(messages.last(), QString("请保存计次卡信息后再设置项目信息！"));
        // A price of 0 is refused, the record stays in edit mode and no row is written.
        typeInto(editor(w, "cardmny"), "0");
        tool(w, "btn_save")->trigger();
        QCOMPARE(messages.last(), QString("每次充值金额必须大于0！"));
        QVERIFY(w.adobase->editing());
        QVERIFY(!exists("select 1 from csm_jccardtype where jccardtypecode='03'"));

        typeInto(editor(w, "cardmny"), "150");
        // Choosing allitem1 stores allitem as 1.
        child<QRadioButton>(w, "allitem1")->click();
        messages.clear();
        tool(w, "btn_save")->trigger();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(MoneyValue(QueryValue("select cardmny from csm_jccardtype where jccardtypecode='03'").value()),
                 Money::fromInt(150));
        QCOMPARE(value("select allitem from csm_jccardtype where jccardtypecode='03'"), QString("1"));

        QString caption;
        // The picker is answered with goods 2002 and its caption is captured. The stored item
        // price is then 168, which is the goods' price and not the type's 150.
        answerPickerWith("2002", &caption);
        itemButton(w, "btn_additem")->click();
        QCOMPARE(caption, QString("项目信息参照"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(itemCodes(w), QStringList{"2002"});
        QCOMPARE(MoneyValue(QueryValue("select price from csm_jccardinfo where jccardtypecode='03'").value()),
                 Money::fromInt(168));
    }

    // The list on screen does not show what another desk added: the database still refuses
    // the same item twice, and the list is reloaded to show it.
    void anItemAnotherDeskAddedIsRefused()
    {
        MessageRecorder messages;
        Tfrm_jcCardinfo w;
        w.show();
        goTo(w, "jccardtypecode", "02");
        QCOMPARE(itemCodes(w), QStringList({"1001", "1002"}));
        // Written behind the window's back, so the window still lists only 1001 and 1002.
        QCOMPARE(outcome(QueryExec("insert into csm_jccardinfo(jccardtypecode,brandcode,price) values('02','2001',98)")),
                 QString());
        QString caption;
        answerPickerWith("2001", &caption);
        itemButton(w, "btn_additem")->click();
        // The database refuses the duplicate and the window reloads, so 2001 now appears both on
        // screen and in storage.
        QCOMPARE(messages.texts(), QStringList{"此项目已存在！"});
        QCOMPARE(itemCodes(w), QStringList({"1001", "1002", "2001"}));
        QCOMPARE(storedItems("02"), QStringList({"1001", "1002", "2001"}));
    }

    // "删除" while only browsing the types removes the item from the database too, not just
    // from the screen.
    void removingAnItemWhileBrowsing()
    {
        MessageRecorder messages;
        Tfrm_jcCardinfo w;
        w.show();
        goTo(w, "jccardtypecode", "02");
        // The type is only being browsed, so deleting an item must write to the database at once
        // instead of waiting for a save.
        QVERIFY(!w.adobase->editing());
        w.adoItems->setCurrentRow(itemCodes(w).indexOf("1001"));
        itemButton(w, "btn_delitem")->click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(itemCodes(w), QStringList{"1002"});
        QCOMPARE(storedItems("02"), QStringList{"1002"});
        // and it stays gone after moving away and back
        goTo(w, "jccardtypecode", "01");
        goTo(w, "jccardtypecode", "02");
        QCOMPARE(itemCodes(w), QStringList{"1002"});
    }

    void aTypeIsDeletedWithItsItemsOnlyWhileNoMemberCarriesIt()
    {
        MessageRecorder messages;
        Tfrm_jcCardinfo w;
        w.show();
        goTo(w, "jccardtypecode", "01");
        // Type 01 is carried by M1, so the delete is refused, focus goes to the code editor and
        // its item 2001 stays stored.
        tool(w, "btn_delete")->trigger();
        QCOMPARE(messages.texts(), QStringList{Referenced});
        QCOMPARE(w.focusWidget(), editor(w, "jccardtypecode"));
        QCOMPARE(storedItems("01"), QStringList{"2001"});

        goTo(w, "jccardtypecode", "02");
        messages.clear();
        // Answering no leaves the type and both items in place. The later yes removes the type
        // together with its items.
        messages.answers = {MsgNo};
        tool(w, "btn_delete")->trigger();
        QCOMPARE(storedItems("02"), QStringList({"1001", "1002"}));
        messages.answers = {MsgYes};
        tool(w, "btn_delete")->trigger();
        QVERIFY(!exists("select 1 from csm_jccardtype where jccardtypecode='02'"));
        QCOMPARE(storedItems("02"), QStringList());
        QCOMPARE(listedKeys(w), QStringList{"01"});
        // After the delete the window moves to type 01, the only one left, and lists its item
        // 2001.
        QCOMPARE(itemCodes(w), QStringList{"2001"});
    }
};

QTEST_MAIN(MemberWindowsTest)
#include "uitest_member_windows.moc"
