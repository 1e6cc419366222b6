// The member management window as a user drives it offscreen: adding and changing a member in
// the member dialog (the password stored hashed, kept when its boxes are left empty), a delete
// refused while the card holds money, the counted items of a member, finding a member by
// phone, a record tab filtered by member, and the card windows opened by name.
#include "members/Tfrm_MemberInfo.h"
#include "members/Tfrm_MemeberAdd.h"
#include "members/member_register.h"
#include "maintenance/record_list.h"
#include "client/register_windows.h"
#include "core/passwords.h"
#include "core/sql_values.h"
#include "core/window_code_lists.h"
#include "core/window_registry.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/small_centre.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
QString value(const QString &sql, const QVariantList &args = {}) { return TextValue(QueryValue(sql, args).value()); }

QStringList column(RecordList *rows, const QString &field)
{
    QStringList values;
    for (int row = 0; row < rows->count(); ++row)
        values << TextValue(rows->valueAt(row, field));
    return values;
}

// Fills the member dialog as it opens and runs `then` on it.
void whenMemberDialog(std::function<void(Tfrm_MemeberAdd &)> then) { whenOpen<Tfrm_MemeberAdd>(std::move(then)); }
} // namespace

class MemberInfoTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    // M1 a counted card of type 02 洗浴卡 (items 1001 and 1002, 5 uses of 1001), M2 a
    // stored-value card holding 100 with the password "123" and a phone, M3 a discount card.
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        QCOMPARE(outcome(WriteSmallCatalogue()), QString());
        for (const char *sql :
             {"insert into csm_membertype(memtypecode,memtypename,dzbl) values('01','普通会员',1),('02','银卡会员',0.9)",
              "insert into csm_jccardtype(jccardtypecode,jccardtypename,cardmny,allitem) values('02','洗浴卡',30,1)",
              "insert into csm_jccardinfo(jccardtypecode,brandcode,price) values('02','1001',5),('02','1002',6)",
              "insert into csm_memberinfo(membercode,membername,cardtypecode,memtypecode,jccardtypecode,cardbalace) "
              "values('M1','张三','2','01','02',0),('M3','王五','0','01',null,0)",
              "insert into csm_cardrecord(membercode,brandcode,times) values('M1','1001',5)"})
            QCOMPARE(outcome(QueryExec(sql)), QString());
        QCOMPARE(outcome(QueryExec("insert into csm_memberinfo(membercode,membername,cardtypecode,memtypecode,lxdf,"
                                   "password,cardbalace) values('M2','李四','1','02','13912345678',?,100)",
                                   {HashCardPassword("123")})),
                 QString());
    }

    void opensFromTheMenuByName()
    {
        RegisterAllWindows();
        QVERIFY(WindowAvailable("Tfrm_MemberInfo"));
        Tfrm_MemberInfo w;
        QCOMPARE(w.windowTitle(), QString("会员信息管理"));
        w.show();
        QCOMPARE(column(w.adoMember, "membercode"), QStringList({"M1", "M2", "M3"}));
        QCOMPARE(w.adoMember->text("statuvalue"), QString("可用"));
    }

    // Every item of the member's counted-card type, 0 where no use was bought; nothing for a
    // card of another kind.
    void theCountedItemsOfTheCurrentMember()
    {
        Tfrm_MemberInfo w;
        w.show();
        QVERIFY(w.goToMember("M1"));
        QCOMPARE(w.Label2->text(), QString("洗浴卡"));
        QCOMPARE(column(w.adoList, "brandcode"), QStringList({"1001", "1002"}));
        QCOMPARE(column(w.adoList, "times"), QStringList({"5", "0"}));
        w.dbg_Meminfo->selectRow(1);
        QCOMPARE(w.adoMember->text("membercode"), QString("M2"));
        QCOMPARE(w.Label2->text(), QString());
        QCOMPARE(w.adoList->count(), 0);
    }

    // The passwords must agree (the dialog stays open), the one saved is stored hashed, the
    // phone takes digits only, a counted card needs its type box, and the new member is current.
    void addAMemberWithAPassword()
    {
        MessageRecorder messages;
        Tfrm_MemberInfo w;
        w.show();
        bool stayedOpen = false;
        whenMemberDialog([&](Tfrm_MemeberAdd &d) {
            QCOMPARE(d.windowTitle(), QString("添加会员信息"));
            QVERIFY(!d.jccardtypecode->isEnabled());
            pick(d.cardtypecode, "2");
            QVERIFY(d.jccardtypecode->isEnabled());
            QCOMPARE(SelectedComboCode(d.jccardtypecode), QString("02"));
            pick(d.cardtypecode, "1");
            QVERIFY(!d.jccardtypecode->isEnabled());
            QCOMPARE(SelectedComboCode(d.jccardtypecode), QString());
            typeInto(d.membercode, "M4");
            typeInto(d.membername, "赵六");
            QTest::keyClicks(d.lxdf, "139a-88");
            QCOMPARE(d.lxdf->text(), QString("13988"));
            typeInto(d.password, "abc");
            typeInto(d.password2, "abd");
            d.btn_save->click();
            stayedOpen = d.isVisible();
            typeInto(d.password2, " abc");
            d.btn_save->click();
        });
        w.btn_add->click();
        QVERIFY(stayedOpen);
        QCOMPARE(messages.texts(), QStringList{MemberPasswordsDifferMessage});
        const QString stored = value("select password from csm_memberinfo where membercode='M4'");
        QVERIFY(stored != "abc");
        QVERIFY(CardPasswordMatches(stored, "abc"));
        QCOMPARE(value("select cardtypecode||'|'||lxdf||'|'||memtypecode from csm_memberinfo where membercode='M4'"),
                 QString("1|13988|01"));
        QVERIFY(!value("select carddate from csm_memberinfo where membercode='M4'").isEmpty());
        QCOMPARE(w.adoMember->text("membercode"), QString("M4"));
    }

    // The code, kind and type are fixed; empty password boxes keep the password; the balance
    // another desk credited meanwhile stays.
    void changeAMemberLeavingThePasswordEmpty()
    {
        Tfrm_MemberInfo w;
        w.show();
        QVERIFY(w.goToMember("M2"));
        QCOMPARE(outcome(QueryExec("update csm_memberinfo set cardbalace=150 where membercode='M2'")), QString());
        whenMemberDialog([](Tfrm_MemeberAdd &d) {
            QCOMPARE(d.windowTitle(), QString("修改会员信息"));
            QCOMPARE(d.membercode->text(), QString("M2"));
            QVERIFY(!d.membercode->isEnabled());
            QVERIFY(!d.cardtypecode->isEnabled());
            QVERIFY(!d.jccardtypecode->isEnabled());
            QCOMPARE(SelectedComboCode(d.memtypecode), QString("02"));
            QCOMPARE(d.password->text(), QString());
            typeInto(d.membername, "李四四");
            pick(d.status, "1");
            d.btn_save->click();
        });
        w.btn_edit->click();
        QVERIFY(CardPasswordMatches(value("select password from csm_memberinfo where membercode='M2'"), "123"));
        QCOMPARE(value("select membername from csm_memberinfo where membercode='M2'"), QString("李四四"));
        QCOMPARE(MoneyValue(QueryValue("select cardbalace from csm_memberinfo where membercode='M2'").value()),
                 Money::fromInt(150));
        QCOMPARE(w.adoMember->text("membercode"), QString("M2"));
        QCOMPARE(w.adoMember->text("statuvalue"), QString("停用"));
    }

    // Asked first; the card's balance keeps the member; a member with nothing goes.
    void deleteRefusedWhileTheCardHoldsMoney()
    {
        MessageRecorder messages;
        Tfrm_MemberInfo w;
        w.show();
        QVERIFY(w.goToMember("M2"));
        messages.answers = {MsgYes};
        w.btn_delete->click();
        QCOMPARE(messages.texts(), QStringList({"删除后将不可恢复，确认要删除吗？", MemberBalanceLeftMessage}));
        QCOMPARE(value("select count(*) from csm_memberinfo where membercode='M2'"), QString("1"));

        QVERIFY(w.goToMember("M3"));
        messages.clear();
        w.btn_delete->click();  // answered No
        QCOMPARE(column(w.adoMember, "membercode"), QStringList({"M1", "M2", "M3"}));
        messages.answers = {MsgYes};
        w.btn_delete->click();
        QCOMPARE(column(w.adoMember, "membercode"), QStringList({"M1", "M2"}));
        QCOMPARE(value("select count(*) from csm_memberinfo where membercode='M3'"), QString("0"));
    }

    // Enter in the find box makes the member whose phone holds the text current.
    void findAMemberByPhone()
    {
        MessageRecorder messages;
        Tfrm_MemberInfo w;
        w.show();
        QCOMPARE(w.adoMember->text("membercode"), QString("M1"));
        typeInto(w.edt_find, "2345678");
        emit w.edt_find->returnPressed();
        QCOMPARE(w.adoMember->text("membercode"), QString("M2"));
        QCOMPARE(w.dbg_Meminfo->currentIndex().row(), 1);
        typeInto(w.edt_find, "王五");
        emit w.edt_find->returnPressed();
        QCOMPARE(w.adoMember->text("membercode"), QString("M3"));
        typeInto(w.edt_find, "000");
        emit w.edt_find->returnPressed();
        QCOMPARE(messages.texts(), QStringList{"没有找到此会员！"});
        QCOMPARE(w.adoMember->text("membercode"), QString("M3"));
    }

    // A tab queried over its days and one member's name; an empty result is neither output
    // nor printed.
    void aRecordTabFilteredByMember()
    {
        const QString topUp = "insert into csm_collect(bancode,type,paycode,banmny,zdmny,banbody,bandate) "
                              "values(?,'1','3',?,?,'收银员',?)";
        QCOMPARE(outcome(QueryExec(topUp, {"M2", 100, 120, "2026-03-01 09:00:00"})), QString());
        QCOMPARE(outcome(QueryExec(topUp, {"M3", 50, 60, "2026-03-01 10:00:00"})), QString());
        QCOMPARE(outcome(QueryExec(topUp, {"M2", 10, 12, "2026-03-02 10:00:00"})), QString());
        MessageRecorder messages;
        Tfrm_MemberInfo w;
        w.show();
        auto &tab = w.recordsTab(MemberRecords::StoredValueTopUps);
        QCOMPARE(tab.begin->date(), QDate::currentDate());
        child<QDateEdit>(w, "dtpBegin2")->setDate(QDate(2026, 3, 1));
        child<QDateEdit>(w, "dtpEnd2")->setDate(QDate(2026, 3, 1));
        typeInto(child<QLineEdit>(w, "edtMember2"), "李四");
        child<QPushButton>(w, "btnQuery2")->click();
        QCOMPARE(column(tab.rows, "bancode"), QStringList{"M2"});
        QCOMPARE(tab.grid->model()->index(0, 3).data().toString(), QString("100.00"));
        QCOMPARE(tab.grid->model()->index(0, 2).data().toString(), QString("2026-03-01 09:00:00"));

        typeInto(child<QLineEdit>(w, "edtMember2"), "李");
        child<QPushButton>(w, "btnQuery2")->click();
        QCOMPARE(tab.rows->count(), 0);
        child<QPushButton>(w, "btnOutput2")->click();
        child<QPushButton>(w, "btnPrint2")->click();
        QCOMPARE(messages.texts(), QStringList({"没有要输出的记录,请检查!", "没有要打印的记录,请检查!"}));
    }

    // 充值 of a discount card and 转账 of anything but a stored-value card are refused.
    void cardCommandsOfTheWrongKind()
    {
        MessageRecorder messages;
        Tfrm_MemberInfo w;
        w.show();
        QVERIFY(w.goToMember("M3"));
        w.btn_addvalue->click();
        w.btn_accountout->click();
        QCOMPARE(messages.texts(), QStringList({"折扣卡不能进行充值！", "非储值卡不允许进行此操作！"}));
    }

    // The card windows open by their registered names with the member in their labels (the
    // counted top-up with the card's type as its hint; never the stored password); a program
    // without the window does nothing.
    void cardWindowsGetTheMember_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("hint");
        QTest::newRow("stored-value top-up") << "Tfrm_Addvalue" << "M2" << "btn_addvalue"
                                             << QStringList({"M2", "李四", "100.00"}) << "M2";
        QTest::newRow("counted top-up") << "Tfrm_JCardValue" << "M1" << "btn_addvalue" << QStringList({"M1", "张三"})
                                        << "02";
        QTest::newRow("transfer") << "Tfrm_AccountOut" << "M2" << "btn_accountout"
                                  << QStringList({"M2", "李四", "100.00"}) << "M2";
    }
    void cardWindowsGetTheMember()
    {
        QFETCH(QString, window);
        QFETCH(QString, member);
        QFETCH(QString, button);
        QFETCH(QStringList, labels);
        QFETCH(QString, hint);
        RegisterAllWindows();
        MessageRecorder messages;
        Tfrm_MemberInfo w;
        w.show();
        QVERIFY(w.goToMember(member));
        auto *command = child<QPushButton>(w, qPrintable(button));
        const bool standIn = !WindowAvailable(window);
        if (standIn) {
            command->click();
            QVERIFY(messages.shown.isEmpty());
            QVERIFY(!QApplication::activeModalWidget());
            // A window with the labels in its place, which credits a card when it closes with OK.
            RegisterWindow(window, [](QWidget *parent) {
                auto *d = new QDialog(parent);
                for (const char *name : {"lblMemcode", "lblMemname", "lblBalance"})
                    (new QLabel(d))->setObjectName(name);
                QObject::connect(d, &QDialog::accepted, [] {
                    QVERIFY(QueryExec("update csm_memberinfo set cardbalace=130 where membercode='M2'"));
                });
                return d;
            });
        }
        QStringList shown;
        QString shownHint, passwordHint;
        QTimer::singleShot(0, [&] {
            QWidget *opened = QApplication::activeModalWidget();
            if (!opened)
                return;
            for (const char *name : {"lblMemcode", "lblMemname", "lblBalance"})
                if (QObject *label = opened->findChild<QObject *>(name);
                    label && !label->property("text").toString().isEmpty())
                    shown << label->property("text").toString();
            shownHint = DeskCode(opened);
            if (QWidget *password = opened->findChild<QWidget *>("edt_pass1"))
                passwordHint = password->property("hint").toString() + password->toolTip();
            if (auto *dialog = qobject_cast<QDialog *>(opened))
                standIn ? dialog->accept() : dialog->reject();
        });
        command->click();
        QCOMPARE(shown, labels);
        QCOMPARE(shownHint, hint);
        QCOMPARE(passwordHint, QString());
        QVERIFY(!shown.join("").contains(value("select password from csm_memberinfo where membercode='M2'")));
        if (standIn) {
            RegisterWindow(window, {});
            // Closed with OK: the list is read again, the member still current.
            QCOMPARE(w.adoMember->text("membercode"), member);
            QCOMPARE(w.adoMember->valueAt(1, "cardbalace").isValid(), true);
            QCOMPARE(MoneyValue(w.adoMember->valueAt(1, "cardbalace")), Money::fromInt(130));
            QSKIP(qPrintable(window + " is not registered in this program: checked on a stand-in"));
        }
    }
};

QTEST_MAIN(MemberInfoTest)
#include "uitest_member_info.moc"
