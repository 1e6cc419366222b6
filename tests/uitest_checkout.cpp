// The cash desk as a cashier drives it, offscreen: cash, a stored-value card with its
// password, the joint settlement, member credit, closing without settling, and the bill's
// number and opening on its header and receipt; a deposit spent before the card, a counted
// card on returned lines, a card given more than is due in the joint settlement, a
// discount card paying like any guest, and the keys named in the tool tips.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/numbering.h"
#include "core/passwords.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "client/register_windows.h"
#include "frontdesk/Tfrm_Collect.h"
#include "frontdesk/Tfrm_Main.h"
#include "frontdesk/Tfrm_ConCheck.h"
#include "frontdesk/Tfrm_Inputpass.h"
#include "frontdesk/Tfrm_JCarditem.h"
#include "bills/line_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QLayout>
#include <QTableView>
#include <QtTest>

namespace {

QString text(QWidget &w, const char *name)
{
    if (auto *label = w.findChild<QLabel *>(QString::fromLatin1(name)))
        return label->text();
    return child<QLineEdit>(w, name)->text();
}

void press(QWidget &w, const char *name) { child<QPushButton>(w, name)->click(); }

// The tool tip of each named control; and every button that has a key (its shortcut or the
// mnemonic of its caption) but does not name it in its tool tip.
struct KeyTips {
    QStringList tips;
    QStringList unnamed;
};
KeyTips keyTipsOf(QWidget &w, const QStringList &names)
{
    KeyTips found;
    for (const QString &name : names)
        found.tips << name + "=" + child<QWidget>(w, qPrintable(name))->toolTip();
    for (QAbstractButton *b : w.findChildren<QAbstractButton *>()) {
        const QKeySequence key = b->shortcut().isEmpty() ? QKeySequence::mnemonic(b->text()) : b->shortcut();
        if (!key.isEmpty() && !b->toolTip().contains(key.toString(QKeySequence::NativeText)))
            found.unnamed << b->objectName();
    }
    return found;
}

QString ledger() { return RowsText("tttm", "select bancode,paycode,cardcode,banmny from csm_collect order by id"); }
QString bill() { return RowsText("tmmmt", "select billstatus,feemny,primny,actmny,membercode from csm_billmaster"); }
} // namespace

class CheckoutWindowTest : public DatabaseTestCase {
    Q_OBJECT
    std::unique_ptr<Tfrm_Collect> window;

    Tfrm_Collect &open(const QString &tag) { return ShowDeskWindow(window, tag); }
    // M02, the stored-value card, typed at the cash desk with its password.
    static void acceptStoredValueCard(Tfrm_Collect &w)
    {
        whenOpen<Tfrm_Inputpass>([](Tfrm_Inputpass &pass) {
            typeInto(child<QLineEdit>(pass, "Edi_pass1"), "123");
            typeInto(child<QLineEdit>(pass, "Edi_pass2"), "123");
            press(pass, "tBtn_ok");
        });
        typeInto(child<QLineEdit>(w, "edt_membercode"), "M02");
        emit child<QLineEdit>(w, "edt_membercode")->returnPressed();
    }

private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
        SysConInfomation = {};
        SysConInfomation.warehouseid = "1001";
        SysConInfomation.standard = Money::fromInt(1);
        SysConInfomation.usediscount = false;
        // A01 pays for A02: 98 + 2 × 5 = 108, deposit 20
        WriteOpenBill("A01", "A01", Money::fromInt(20));
        WriteOpenBill("A02", "A01");
        WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98));
        WriteBillLine("A02", "1001", Money::fromInt(2), Money::fromInt(5));
    }
    void cleanup()
    {
        window.reset();
        DatabaseTestCase::cleanup();
    }

    void cashWithChange()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        QVERIFY(!text(w, "lblBillcode").isEmpty());
        QCOMPARE(text(w, "lblXFJE"), QString("108.00"));
        QCOMPARE(text(w, "lblDeposit"), QString("20.00"));
        QCOMPARE(text(w, "edt_SJYS"), QString("88.00"));
        QCOMPARE(PlaceStatus("A02"), 2);  // held while the cashier works
        typeInto(child<QLineEdit>(w, "edt_SYJE"), "100");
        QCOMPARE(text(w, "lblChange"), QString("12.00"));
        press(w, "btn_check");
        QCOMPARE(messages.texts(), QStringList{"结账成功!"});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(bill(), QString("1|108.00|0.00|88.00|-"));
        QCOMPARE(ledger(), text(w, "lblBillcode") + "|0|-|88.00");
        QCOMPARE(PlaceStatus("A01"), 0);
        QCOMPARE(PlaceStatus("A02"), 0);
    }

    // From the board: the board's hold goes with the window, which settles the whole paying
    // group under it, headed by the tag chosen.
    void fromTheBoard()
    {
        RegisterAllWindows();
        SystemInfomation.OperatorRights = "QMWR";
        SystemInfomation.BoardRefreshMs = SystemInfomation.BookingCheckMs = 3600 * 1000;
        MessageRecorder messages;
        Tfrm_Main board;
        board.show();
        QVERIFY(board.QuickFind("A02"));
        whenOpen<Tfrm_Collect>([](Tfrm_Collect &collect) {
            QCOMPARE(text(collect, "lblMainhand"), QString("A02"));
            QCOMPARE(text(collect, "lblXFJE"), QString("108.00"));
            typeInto(child<QLineEdit>(collect, "edt_SYJE"), "88");
            press(collect, "btn_check");
        });
        board.findChild<QAction *>("act_checkout")->trigger();
        QCOMPARE(messages.texts(), QStringList{"结账成功!"});
        QCOMPARE(PlaceStatus("A01"), 0);
        QCOMPARE(PlaceStatus("A02"), 0);
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_checkoutlease")).toInt(), 0);
        messages.answers = {MsgYes};
        board.close();
    }

    // The header shows the number the bill is expected to get, and a checkout given up uses
    // none; the bill gets its number when it settles (here another desk settled first), and
    // its receipt carries that number and the opening of the tag chosen.
    void theBillIsNumberedWhenItSettles()
    {
        const QString expected = VALUE(ExpectedBillNo(BillNumberKind));
        {
            Tfrm_Collect &w = open("A01");
            QCOMPARE(text(w, "lblBillcode"), expected);
            press(w, "btn_exit");
        }
        WriteOpenBill("A03", "A03");
        WriteBillLine("A03", "1001", Money::fromInt(1), Money::fromInt(5));
        EXEC("update csm_tmpmaster set billdate=? where romhandcode='A02'",
             {SqlDateTime(QDateTime(QDate(2026, 12, 12), QTime(10, 40)))});
        MessageRecorder messages;
        Tfrm_Collect &w = open("A02");
        QCOMPARE(text(w, "lblBillcode"), expected);
        QCOMPARE(text(w, "lblMainhand"), QString("A02"));
        {
            OtherDesk other(*db);
            QVERIFY(other.ok());
            QCOMPARE(other.run([] {
                         Settlement s;
                         s.claim = VALUE(ClaimCheckout("A03", PlaceKind::Tag));
                         s.personCount = 1;
                         return outcome(SettleBill(s, Money(), "前台二", VALUE(ReadServerNow())));
                     }),
                     QString());
        }
        typeInto(child<QLineEdit>(w, "edt_SYJE"), "88");
        press(w, "btn_check");
        QCOMPARE(messages.texts(), QStringList{"结账成功!"});
        const QString given = VALUE(SettledBillNumber("{MPK-A01}"));
        QVERIFY(given != expected);
        QCOMPARE(ledger(), given + "|0|-|88.00");
        const ReceiptBill receipt = VALUE(w.receipt());
        QCOMPARE(receipt.billcode, given);
        QCOMPARE(receipt.payingTag, QString("A01"));
        QCOMPARE(receipt.opened, QDateTime(QDate(2026, 12, 12), QTime(10, 40)));
    }

    // A receipt that cannot be printed is a message; the bill is settled all the same.
    void aReceiptThatCannotPrintLeavesTheBillSettled()
    {
        SysConInfomation.printflag = true;
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        typeInto(child<QLineEdit>(w, "edt_SYJE"), "88");
        press(w, "btn_check");
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY2(messages.texts().first().endsWith(" 文件可能已丢失!"), qPrintable(messages.texts().first()));
        QCOMPARE(messages.last(), QString("结账成功!"));
        QCOMPARE(bill(), QString("1|108.00|0.00|88.00|-"));
    }

    void paidTooLittle()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        typeInto(child<QLineEdit>(w, "edt_SYJE"), "50");
        press(w, "btn_check");
        QCOMPARE(messages.texts(), QStringList{"付款金额不足，不能结账！"});
        QCOMPARE(bill(), QString());
        // closed without settling: the bill is back on the board as it was
        press(w, "btn_exit");
        QCOMPARE(PlaceStatus("A01"), 1);
        QCOMPARE(PlaceStatus("A02"), 1);
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_checkoutlease")).toInt(), 0);
    }

    // The connection lost at the cash desk: no receipt dated by a clock that could not be
    // read; the preview says the connection is gone.
    void aLostConnectionMakesNoReceipt()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        DMMain().close();
        const Result<ReceiptBill> receipt = w.receipt();
        QVERIFY(!receipt);
        QCOMPARE(receipt.error().kind, ErrorKind::ConnectionLost);
        press(w, "btn_preview");
        QCOMPARE(messages.texts(), QStringList{"结账单预览失败！\n" + ConnectionLostMessage});
    }

    // The stored-value card with its password pays at the member's factor 0.8 and earns points.
    void storedValueCardWithPassword()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        acceptStoredValueCard(w);
        QCOMPARE(text(w, "lblMemname"), QString("李四"));
        QCOMPARE(text(w, "lblCardre"), QString("100.00元"));
        QCOMPARE(text(w, "lblYSJE"), QString("86.40"));
        QCOMPARE(text(w, "edt_SJYS"), QString("66.40"));
        press(w, "btn_check");
        QCOMPARE(messages.texts(), QStringList{"结账成功!"});
        QCOMPARE(bill(), QString("1|108.00|21.60|66.40|M02"));
        QCOMPARE(RowsText("mt", "select cardbalace,dqjf from csm_memberinfo where membercode='M02'"), QString("33.60|66"));
    }

    void wrongPasswordKeepsTheGuestOrdinary()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        whenOpen<Tfrm_Inputpass>([&messages](Tfrm_Inputpass &pass) {
            typeInto(child<QLineEdit>(pass, "Edi_pass1"), "999");
            typeInto(child<QLineEdit>(pass, "Edi_pass2"), "999");
            press(pass, "tBtn_ok");
            QCOMPARE(messages.last(), QString("密码不正确，请重新输入！"));
            press(pass, "tBtn_cancel");
        });
        typeInto(child<QLineEdit>(w, "edt_membercode"), "M02");
        emit child<QLineEdit>(w, "edt_membercode")->returnPressed();
        QCOMPARE(text(w, "lblMemname"), QString());
        QCOMPARE(text(w, "lblYSJE"), QString("108.00"));
    }

    // A card past its last valid day is asked about before its password; No leaves the guest
    // ordinary, Yes goes on as for any card. A card valid through a later day is not asked about.
    void anExpiredCardIsAskedAbout_data()
    {
        QTest::addColumn<QString>("effedate");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("member");
        const QString question = "此会员卡已过有效期（有效日期：2026-01-31），是否继续使用？";
        QTest::newRow("expired, declined") << "2026-01-31" << MsgNo << QStringList{question} << QString();
        QTest::newRow("expired, accepted") << "2026-01-31" << MsgYes << QStringList{question} << "李四";
        QTest::newRow("valid") << "2099-12-31" << MsgNo << QStringList() << "李四";
        QTest::newRow("no date") << "" << MsgNo << QStringList() << "李四";
    }
    void anExpiredCardIsAskedAbout()
    {
        QFETCH(QString, effedate);
        QFETCH(int, answer);
        QFETCH(QStringList, asked);
        QFETCH(QString, member);
        QCOMPARE(outcome(QueryExec("update csm_memberinfo set effedate=? where membercode='M02'", {effedate})), QString());
        MessageRecorder messages;
        messages.answers = {answer};
        Tfrm_Collect &w = open("A01");
        // Declined, the card's password is not even asked for (an unanswered password window
        // would hold the test up).
        if (!member.isEmpty())
            whenOpen<Tfrm_Inputpass>([](Tfrm_Inputpass &pass) {
                typeInto(child<QLineEdit>(pass, "Edi_pass1"), "123");
                typeInto(child<QLineEdit>(pass, "Edi_pass2"), "123");
                press(pass, "tBtn_ok");
            });
        typeInto(child<QLineEdit>(w, "edt_membercode"), "M02");
        emit child<QLineEdit>(w, "edt_membercode")->returnPressed();
        QCOMPARE(messages.texts(), asked);
        QCOMPARE(text(w, "lblMemname"), member);
        QCOMPARE(text(w, "lblYSJE"), QString(member.isEmpty() ? "108.00" : "86.40"));
        QCOMPARE(child<QLineEdit>(w, "edt_membercode")->isEnabled(), member.isEmpty());
    }

    // A plain password kept from older data is accepted once typed right and then stored hashed.
    void aLegacyPasswordIsStoredHashed()
    {
        QCOMPARE(outcome(QueryExec("update csm_memberinfo set password='abc' where membercode='M02'")), QString());
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        whenOpen<Tfrm_Inputpass>([](Tfrm_Inputpass &pass) {
            typeInto(child<QLineEdit>(pass, "Edi_pass1"), "abc");
            typeInto(child<QLineEdit>(pass, "Edi_pass2"), "abc");
            press(pass, "tBtn_ok");
        });
        typeInto(child<QLineEdit>(w, "edt_membercode"), "M02");
        emit child<QLineEdit>(w, "edt_membercode")->returnPressed();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(text(w, "lblMemname"), QString("李四"));
        const QString stored = TextValue(QueryValue("select password from csm_memberinfo where membercode='M02'").value());
        QVERIFY(!IsLegacyPlainPassword(stored));
        QVERIFY(CardPasswordMatches(stored, "abc"));
    }

    // Cash 50 and the rest by bank card: one ledger row per means.
    void jointSettlement()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        whenOpen<Tfrm_ConCheck>([](Tfrm_ConCheck &joint) {
            QCOMPARE(text(joint, "edt_JSJE"), QString("88.00"));
            child<QCheckBox>(joint, "XJZFchk")->setChecked(true);
            typeInto(child<QLineEdit>(joint, "XJZFedt"), "50");
            QCOMPARE(text(joint, "edt_YFJE"), QString("38.00"));
            child<QCheckBox>(joint, "YHKZFchk")->setChecked(true);
            QCOMPARE(text(joint, "YHKZFedt"), QString("38.00"));
            QCOMPARE(text(joint, "edt_YFJE"), QString("0.00"));
            press(joint, "btn_add");
        });
        press(w, "btn_concheck");
        QCOMPARE(messages.texts(), QStringList{"结账成功！"});
        const QString number = text(w, "lblBillcode");
        QCOMPARE(ledger(), number + "|0|-|50.00; " + number + "|1|-|38.00");
        QCOMPARE(bill(), QString("1|108.00|0.00|88.00|-"));
    }

    // Every line has uses left on the counted card: the card pays the whole bill at once, and
    // the deposit goes back as change.
    void countedCardPaysEverything()
    {
        MessageRecorder messages;
        messages.answers = {MsgYes};
        Tfrm_Collect &w = open("A01");
        whenOpen<Tfrm_JCarditem>([](Tfrm_JCarditem &choice) { press(choice, "btn_add"); });
        typeInto(child<QLineEdit>(w, "edt_membercode"), "M03");
        emit child<QLineEdit>(w, "edt_membercode")->returnPressed();
        QCOMPARE(messages.texts(), (QStringList{"计次卡可支付所有项目，是否结账吗？", "结账成功!"}));
        QCOMPARE(text(w, "Label15"), QString("用卡支付："));
        QCOMPARE(text(w, "edt_SYJE"), QString("86.40"));
        QCOMPARE(text(w, "lblChange"), QString("20.00"));
        QCOMPARE(RowsText("tt", "select brandcode,times from csm_cardrecord order by brandcode"), QString("1001|3; 2001|1"));
        QCOMPARE(ledger(), text(w, "lblBillcode") + "|4|M03|86.40");
        QCOMPARE(bill(), QString("1|108.00|21.60|86.40|M03"));
        QCOMPARE(VALUE(QueryValue("select dqjf from csm_memberinfo where membercode='M03'")).toInt(), 86);
    }

    // One of the two waters went back: the card offers the one left and still covers the bill.
    void countedCardOnAReturnedLine()
    {
        const int water = VALUE(QueryValue("select id from csm_tmpdetail where brandcode='1001'")).toInt();
        QCOMPARE(outcome(ReturnLine({water, Money::fromInt(1), QStringLiteral("不要了")}, "1001", "收银员")), QString());
        MessageRecorder messages;
        messages.answers = {MsgYes};
        Tfrm_Collect &w = open("A01");
        whenOpen<Tfrm_JCarditem>([](Tfrm_JCarditem &choice) {
            const auto *model = child<QTableView>(choice, "dbgList")->model();
            QCOMPARE(model->rowCount(), 2);
            QCOMPARE(model->index(1, 2).data().toString(), QString("矿泉水"));
            QCOMPARE(model->index(1, 4).data().toString(), QString("1.00"));
            QCOMPARE(model->index(1, 6).data().toString(), QString("5.00"));
            press(choice, "btn_add");
        });
        typeInto(child<QLineEdit>(w, "edt_membercode"), "M03");
        emit child<QLineEdit>(w, "edt_membercode")->returnPressed();
        QCOMPARE(messages.texts(), (QStringList{"计次卡可支付所有项目，是否结账吗？", "结账成功!"}));
        QCOMPARE(RowsText("tt", "select brandcode,times from csm_cardrecord order by brandcode"), QString("1001|4; 2001|1"));
        QCOMPARE(ledger(), text(w, "lblBillcode") + "|4|M03|82.40");
        QCOMPARE(bill(), QString("1|103.00|20.60|82.40|M03"));
    }

    // A deposit of 200 covers the bill: the stored-value card is not charged, the desk hands
    // back what the deposit leaves.
    void theDepositIsSpentBeforeTheCard()
    {
        EXEC("update csm_tmpmaster set deposit=200 where romhandcode='A01'");
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        acceptStoredValueCard(w);
        QCOMPARE(text(w, "lblYSJE"), QString("86.40"));
        QCOMPARE(text(w, "lblChange"), QString("113.60"));
        press(w, "btn_check");
        QCOMPARE(messages.texts(), QStringList{"结账成功!"});
        QCOMPARE(ledger(), text(w, "lblBillcode") + "|0|M02|86.40");
        QCOMPARE(bill(), QString("1|108.00|21.60|86.40|M02"));
        QCOMPARE(RowsText("mt", "select cardbalace,dqjf from csm_memberinfo where membercode='M02'"), QString("100.00|0"));
    }

    // The joint settlement refuses a card amount above what is still to pay (only cash gives
    // change); the card and cash then book what each really paid.
    void jointSettlementRefusesACardAboveWhatIsDue()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        acceptStoredValueCard(w);
        whenOpen<Tfrm_ConCheck>([&messages](Tfrm_ConCheck &joint) {
            QCOMPARE(text(joint, "edt_JSJE"), QString("66.40"));
            child<QCheckBox>(joint, "CCKZFchk")->setChecked(true);
            QCOMPARE(text(joint, "CCKZFedt"), QString("66.40"));
            typeInto(child<QLineEdit>(joint, "CCKZFedt"), "1000");
            QCOMPARE(text(joint, "lblChangemny"), QString("933.60"));
            press(joint, "btn_add");
            QCOMPARE(messages.last(), QString("储值卡的金额超过了应付金额，只有现金可以找零！"));
            QCOMPARE(ledger(), QString());
            typeInto(child<QLineEdit>(joint, "CCKZFedt"), "50");
            child<QCheckBox>(joint, "XJZFchk")->setChecked(true);
            typeInto(child<QLineEdit>(joint, "XJZFedt"), "50");
            QCOMPARE(text(joint, "lblChangemny"), QString("33.60"));
            press(joint, "btn_add");
        });
        press(w, "btn_concheck");
        QCOMPARE(messages.last(), QString("结账成功！"));
        const QString number = text(w, "lblBillcode");
        QCOMPARE(ledger(), number + "|0|M02|16.40; " + number + "|3|M02|50.00");
        QCOMPARE(bill(), QString("1|108.00|21.60|66.40|M02"));
        QCOMPARE(RowsText("mt", "select cardbalace,dqjf from csm_memberinfo where membercode='M02'"), QString("50.00|50"));
    }

    // A discount card carries no money: its member pays like any guest, by the means chosen.
    void aDiscountCardPaysLikeAnyGuest()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        typeInto(child<QLineEdit>(w, "edt_membercode"), "M01");
        emit child<QLineEdit>(w, "edt_membercode")->returnPressed();
        QCOMPARE(text(w, "edt_SJYS"), QString("66.40"));
        press(w, "btn_check");
        QCOMPARE(messages.texts(), QStringList{"付款金额不足，不能结账！"});
        QCOMPARE(bill(), QString());
        typeInto(child<QLineEdit>(w, "edt_SYJE"), "70");
        QCOMPARE(text(w, "lblChange"), QString("3.60"));
        press(w, "btn_check");
        QCOMPARE(messages.last(), QString("结账成功!"));
        QCOMPARE(ledger(), text(w, "lblBillcode") + "|0|M01|66.40");
        QCOMPARE(bill(), QString("1|108.00|21.60|66.40|M01"));
    }

    // The cashier's figures are large and bold beside their captions, and what is still owed
    // shows beside the change in red, hidden once the guest paid enough; the joint window
    // does the same beside its change.
    void theShortfallIsShownPlainly()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        auto *change = child<QLabel>(w, "lblChange");
        auto *owed = child<QLabel>(w, "lblShortfall");
        QVERIFY(change->font().bold());
        QVERIFY(change->font().pointSizeF() > w.font().pointSizeF());
        QVERIFY(change->alignment() & Qt::AlignRight);
        QVERIFY(child<QLineEdit>(w, "edt_SYJE")->font().bold());
        QCOMPARE(owed->palette().color(owed->foregroundRole()), QColor(Qt::red));
        QCOMPARE(owed->text(), QString("还差：88.00"));
        QVERIFY(!owed->isHidden());
        typeInto(child<QLineEdit>(w, "edt_SYJE"), "75.50");
        QCOMPARE(text(w, "lblChange"), QString("-12.50"));
        QCOMPARE(owed->text(), QString("还差：12.50"));
        QVERIFY(!owed->isHidden());
        // the shortfall coming and going moves nothing else on the desk
        const auto gridWidth = [&] {
            w.layout()->activate();
            return child<QTableView>(w, "dbgList")->width();
        };
        const int owingWidth = gridWidth();
        typeInto(child<QLineEdit>(w, "edt_SYJE"), "88");
        QVERIFY(owed->isHidden());
        QCOMPARE(gridWidth(), owingWidth);
        typeInto(child<QLineEdit>(w, "edt_SYJE"), "100");
        QCOMPARE(text(w, "lblChange"), QString("12.00"));
        QVERIFY(owed->isHidden());
        // a free bill owes nothing
        typeInto(child<QLineEdit>(w, "edt_SYJE"), "");
        child<QCheckBox>(w, "chkMF")->setChecked(true);
        QVERIFY(owed->isHidden());
        child<QCheckBox>(w, "chkMF")->setChecked(false);
        QCOMPARE(owed->text(), QString("还差：88.00"));

        whenOpen<Tfrm_ConCheck>([](Tfrm_ConCheck &joint) {
            auto *jointOwed = child<QLabel>(joint, "lblShortfall");
            QCOMPARE(jointOwed->text(), QString("还差：88.00"));
            QVERIFY(!jointOwed->isHidden());
            child<QCheckBox>(joint, "XJZFchk")->setChecked(true);
            QVERIFY(jointOwed->isHidden());
            typeInto(child<QLineEdit>(joint, "XJZFedt"), "50");
            QCOMPARE(text(joint, "edt_YFJE"), QString("38.00"));
            QCOMPARE(jointOwed->text(), QString("还差：38.00"));
            QVERIFY(!jointOwed->isHidden());
            typeInto(child<QLineEdit>(joint, "XJZFedt"), "90");
            QCOMPARE(text(joint, "lblChangemny"), QString("2.00"));
            QVERIFY(jointOwed->isHidden());
            press(joint, "btn_edit");
        });
        press(w, "btn_concheck");
        QCOMPARE(ledger(), QString());
    }

    // The joint window offers every payment type the centre set up beside the built-in
    // means, and the settlement books each under its own code.
    void theJointWindowOffersTheCentresTypes()
    {
        EXEC("insert into csm_paytype(paycode,payname,sysflag) values('6',?,0),('5',?,0)",
             {QStringLiteral("支付宝"), QStringLiteral("微信支付")});
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        whenOpen<Tfrm_ConCheck>([](Tfrm_ConCheck &joint) {
            QStringList offered;
            for (QCheckBox *box : joint.findChildren<QCheckBox *>())
                offered << box->text();
            QCOMPARE(offered, (QStringList{"计次卡支付", "储值卡支付", "现金支付", "银行卡支付", "信用卡支付",
                                           "微信支付", "支付宝"}));
            QVERIFY(!child<QLineEdit>(joint, "PAY5edt")->isEnabled());
            child<QCheckBox>(joint, "PAY5chk")->setChecked(true);
            QCOMPARE(text(joint, "PAY5edt"), QString("88.00"));
            typeInto(child<QLineEdit>(joint, "PAY5edt"), "60");
            QCOMPARE(text(joint, "edt_YFJE"), QString("28.00"));
            child<QCheckBox>(joint, "PAY6chk")->setChecked(true);
            QCOMPARE(text(joint, "PAY6edt"), QString("28.00"));
            QCOMPARE(text(joint, "edt_YFJE"), QString("0.00"));
            press(joint, "btn_add");
        });
        press(w, "btn_concheck");
        QCOMPARE(messages.texts(), QStringList{"结账成功！"});
        const QString number = text(w, "lblBillcode");
        QCOMPARE(ledger(), number + "|5|-|60.00; " + number + "|6|-|28.00");
        QCOMPARE(bill(), QString("1|108.00|0.00|88.00|-"));
    }

    // Once a card is accepted the desk shows that it pays, with its balance or uses before and
    // after this bill; nothing is owed beyond what the card pays.
    void theCardThatPaysIsShown()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        QVERIFY(child<QLabel>(w, "lblCardpay")->isHidden());
        acceptStoredValueCard(w);
        QVERIFY(!child<QLabel>(w, "lblCardpay")->isHidden());
        QCOMPARE(text(w, "lblCardpay"), QString("储值卡支付"));
        QCOMPARE(text(w, "lblCardafter"), QString("卡内余额：本单前 100.00元，本单后 33.60元"));
        QVERIFY(child<QLabel>(w, "lblShortfall")->isHidden());
        press(w, "btn_exit");

        messages.answers = {MsgNo};  // not settled at once
        Tfrm_Collect &again = open("A01");
        whenOpen<Tfrm_JCarditem>([](Tfrm_JCarditem &choice) { press(choice, "btn_add"); });
        typeInto(child<QLineEdit>(again, "edt_membercode"), "M03");
        emit child<QLineEdit>(again, "edt_membercode")->returnPressed();
        QCOMPARE(messages.last(), QString("计次卡可支付所有项目，是否结账吗？"));
        QCOMPARE(text(again, "lblCardpay"), QString("计次卡支付"));
        QCOMPARE(text(again, "lblCardafter"), QString("剩余次数（本单前→本单后）：足疗 2→1，矿泉水 5→3；合计 7→4"));
        QVERIFY(child<QLabel>(again, "lblShortfall")->isHidden());
        QCOMPARE(bill(), QString());
    }

    // The keys of the cash desk and of the joint window are named in the tool tips of the
    // buttons and fields they act on; the captions stay as they were.
    void keysAreNamedInTheToolTips()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        const KeyTips desk = keyTipsOf(w, {"btn_check", "btn_exit", "edt_SYJE", "edt_membercode"});
        QCOMPARE(desk.tips, (QStringList{"btn_check=结账 (F9)", "btn_exit=取消 (Esc)",
                                         "edt_SYJE=输入客人支付的金额；结账 (Enter)",
                                         "edt_membercode=输入会员编码；读取会员卡 (Enter)"}));
        QCOMPARE(desk.unnamed, QStringList());
        QCOMPARE(child<QPushButton>(w, "btn_check")->text(), QString(" 结     账      "));
        KeyTips joint;
        whenOpen<Tfrm_ConCheck>([&joint](Tfrm_ConCheck &window) {
            joint = keyTipsOf(window, {"btn_add", "btn_edit"});
            press(window, "btn_edit");
        });
        press(w, "btn_concheck");
        QCOMPARE(joint.tips, (QStringList{"btn_add=结账 (Alt+O)", "btn_edit=取消 (Alt+C / Esc)"}));
        QCOMPARE(joint.unnamed, QStringList());
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(bill(), QString());
    }

    void memberCredit()
    {
        MessageRecorder messages;
        Tfrm_Collect &w = open("A01");
        typeInto(child<QLineEdit>(w, "edt_membercode"), "M01");
        emit child<QLineEdit>(w, "edt_membercode")->returnPressed();
        messages.answers = {MsgNo};  // the deposit is not handed back
        child<QCheckBox>(w, "chkGZ")->setChecked(true);
        QCOMPARE(text(w, "edt_SJYS"), QString("0.00"));
        press(w, "btn_check");
        QCOMPARE(messages.texts(), (QStringList{"挂账时要退还押金吗？", "结账成功!"}));
        QCOMPARE(bill(), QString("4|108.00|21.60|0.00|M01"));
        QCOMPARE(ledger(), QString());
    }
};

QTEST_MAIN(CheckoutWindowTest)
#include "uitest_checkout.moc"
