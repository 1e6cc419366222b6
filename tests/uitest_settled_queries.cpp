// The look-back windows driven offscreen on a few bills of 2026-03-01: the main menu opens
// each; a query shows its rows and totals (returns with their reason and marks); a refused
// query says so instead of showing an empty list; a credit bill is collected from the credit
// window by two means and leaves the list.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/message_recorder.h"
#include "support/sql_helpers.h"
#include "support/window_driving.h"
#include "client/register_windows.h"
#include "core/records.h"
#include "frontdesk/Tfrm_Backbill.h"
#include "frontdesk/Tfrm_CreditCheck.h"
#include "frontdesk/Tfrm_Inputpass.h"
#include "frontdesk/Tfrm_Main.h"
#include "frontdesk/Tfrm_MemberGZ.h"
#include "frontdesk/Tfrm_xfmx.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {
// Every query in these tests uses this day as both its first and its last day.
const QDate Mar1(2026, 3, 1);

// The grid's rows, the chosen columns of each joined by '|', rows by "; ".
QString gridText(QTableView *grid, const QList<int> &columns)
{
    QStringList rows;
    const QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c : columns)
            cells << model->index(r, c).data().toString();
        rows << cells.join('|');
    }
    return rows.join("; ");
}

// Sets a window's two date editors, found by object name, to the given range.
void setDays(QDialog &w, const char *begin, const char *end, const QDate &from, const QDate &to)
{
    child<QDateEdit>(w, begin)->setDate(from);
    child<QDateEdit>(w, end)->setDate(to);
}
} // namespace

class SettledQueryWindowsTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    // Runs once before all slots, so the main menu can open windows by name.
    void initTestCase() { RegisterAllWindows(); }
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
        // The global operator and system info are reset each time so one slot's settings never
        // reach the next; both refresh intervals are 3600*1000 ms, one hour.
        SystemInfomation = {};
        SystemInfomation.OperatorName = "收银员";
        SystemInfomation.OperatorRights = "QMWR";
        SystemInfomation.BoardRefreshMs = 3600 * 1000;
        SystemInfomation.BookingCheckMs = 3600 * 1000;
        // The business day runs from 10:00 to 02:00 the next morning.
        SysConInfomation.yystarttime = QDateTime(QDate(1899, 12, 30), QTime(10, 0));
        SysConInfomation.yyendtime = QDateTime(QDate(1899, 12, 30), QTime(2, 0));
        // The placeholders take billcode, membercode, billstatus, deposit, feemny, primny,
        // acctdate and bmemo, in that order; actmny is 0 for every bill.
        const QString bill = "insert into csm_billmaster(billcode,membercode,billstatus,feebodys,deposit,feemny,primny,"
                             "actmny,acctbody,acctdate,bmemo) values(?,?,?,1,?,?,?,0,'日班',?,?)";
        // R1 has status 2 and F1 status 3; the grid later labels them 退单 and 免单. Their fees, 100
        // and 60, give the total of 160, and their discounts, 10 and 60, give 70.
        EXEC(bill, {"R1", "", 2, 0, 100, 10, "2026-03-01 11:00:00", "客诉"});
        EXEC(bill, {"F1", "", 3, 0, 60, 60, "2026-03-02 01:30:00", "店庆"});
        // C1 owes 200 less 20 off less the 50 deposit, 130; C2 owes 80. Together that is the 210
        // credit total.
        EXEC(bill, {"C1", "M01", 4, 50, 200, 20, "2026-03-01 15:00:00", ""});
        EXEC(bill, {"C2", "M02", 4, 0, 80, 0, "2026-03-01 16:00:00", ""});
        // The room row ties A01 to bill S1 through the key '{S1-A01}', which the detail lines
        // below use.
        EXEC("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status,billcode) values('{S1-A01}','A01','A01',1,'S1')");
        const QString line = "insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,zkmny,xfstatus,tdid,tdreason,"
                             "tallymen,tallytime) values('{S1-A01}',?,?,?,?,?,?,?,?,'收银员',?)";
        // A sold line, 2 at 5 for 10; a returned line, -1 at 5 for -5, with its reason; and a
        // given line worth 0 with 98 off. These give the 98 discount and the 5 due in
        // failureSaysSo.
        EXEC(line, {"1001", 2, 5, 10, 0, 0, 0, QVariant(), "2026-03-01 12:00:00"});
        EXEC(line, {"1001", -1, 5, -5, 0, 1, 1, "过期", "2026-03-01 13:00:00"});
        EXEC(line, {"2001", 1, 98, 0, 98, 2, 0, QVariant(), "2026-03-01 14:00:00"});
    }

    // Each command of the desk menu opens its window.
    void mainMenuOpensThem()
    {
        Tfrm_Main board;
        board.show();
        for (const auto &[caption, name] : {std::pair{"已挂账单查询", "Tfrm_MemberGZ"}, std::pair{"免单退单查询", "Tfrm_Backbill"},
                                            std::pair{"消费明细查询", "Tfrm_xfmx"}}) {
            // The command is found by its menu text, since the actions are looked up by caption
            // rather than by object name.
            QAction *command = nullptr;
            for (QAction *a : board.findChildren<QAction *>())
                if (a->text() == QString::fromUtf8(caption))
                    command = a;
            QVERIFY2(command, caption);
            QString opened;
            // trigger() does not return until the modal window closes, so a zero timer, which runs
            // once that window's event loop starts, records its name and rejects it.
            QTimer::singleShot(0, [&opened] {
                if (auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    opened = w->objectName();
                    w->reject();
                }
            });
            command->trigger();
            QCOMPARE(opened, QString::fromLatin1(name));
        }
        MessageRecorder closing;
        // Closing the board asks for confirmation, and MsgYes is queued for it.
        closing.answers = {MsgYes};
        board.close();
    }

    void freeAndReturned()
    {
        MessageRecorder messages;
        Tfrm_Backbill w;
        w.show();
        setDays(w, "dtp_Bbegin", "dtp_Bend", Mar1, Mar1);
        child<QPushButton>(w, "btn_query")->click();
        // F1 at 01:30 on the 2nd belongs to the business day of the 1st.
        QCOMPARE(gridText(w.dbg_bill, {0, 1, 4, 8, 9}),
                 QString("R1|退单|100.00|2026-03-01 11:00:00|客诉; F1|免单|60.00|2026-03-02 01:30:00|店庆"));
        QCOMPARE(w.lbl_Btotal->text(), QString("合计：2条    消费人数：2    押金：0.00    消费金额：160.00    "
                                               "优惠金额：70.00    实收金额：0.00"));
        // Filtering on status 2 leaves only R1, whose billstatus is 2.
        pick(w.cmb_Bstatus, "2");
        child<QPushButton>(w, "btn_query")->click();
        QCOMPARE(gridText(w.dbg_bill, {0}), QString("R1"));

        // The second tab lists single lines, returned and given ones, each with its mark shown in
        // the goods name.
        w.pgc_back->setCurrentIndex(1);
        setDays(w, "dtp_Tbegin", "dtp_Tend", Mar1, Mar1);
        child<QPushButton>(w, "btn_query")->click();
        QCOMPARE(gridText(w.dbg_item, {0, 1, 2, 7, 10}), QString("S1|退单|矿泉水(退)|-5.00|过期; S1|赠单|足疗(赠)|0.00|"));
        QVERIFY(w.lbl_Ttotal->text().contains("折扣金额：98.00    消费金额：-5.00"));
        QVERIFY(messages.texts().isEmpty());

        // Nothing to print is said, not printed.
        child<QLineEdit>(w, "edt_Tditemcode")->setText("9999");
        child<QPushButton>(w, "btn_query")->click();
        child<QPushButton>(w, "btn_print")->click();
        QCOMPARE(messages.texts(), QStringList{"没有要打印的记录,请检查!"});
    }

    // A query the database refuses is told as such, and leaves no rows of an earlier one.
    void failureSaysSo()
    {
        MessageRecorder messages;
        Tfrm_xfmx w;
        w.show();
        setDays(w, "dtp_begin", "dtp_end", Mar1, Mar1);
        child<QPushButton>(w, "btn_query")->click();
        QCOMPARE(gridText(w.dbg_xfmx, {0, 1, 6}), QString("A01|矿泉水|10.00; A01|矿泉水(退)|-5.00; A01|足疗(赠)|0.00"));
        QVERIFY(w.lbl_total->text().contains("优惠金额：98.00    应收金额：5.00"));
        QVERIFY(messages.texts().isEmpty());
        // Dropping the table makes the next query fail; the grid loses the earlier rows and
        // exactly one message is shown.
        EXEC("drop table csm_tmpdetail");
        child<QPushButton>(w, "btn_query")->click();
        QCOMPARE(w.dbg_xfmx->model()->rowCount(), 0);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.last().contains("查询失败！"), qPrintable(messages.last()));
    }

    void collectCredit()
    {
        MessageRecorder messages;
        Tfrm_MemberGZ w;
        w.show();
        setDays(w, "dtp_begin", "dtp_end", Mar1, Mar1);
        child<QPushButton>(w, "btn_query")->click();
        QCOMPARE(gridText(w.dbg_gz, {0, 1, 2, 8, 10}), QString("C1|M01|挂账|130.00|2026-03-01; C2|M02|挂账|80.00|2026-03-01"));
        QVERIFY(w.lbl_total->text().contains("挂账金额：210.00"));

        // btn_check opens the collection dialog as a modal, so the dialog is driven from a zero
        // timer that runs inside its event loop.
        w.dbg_gz->selectRow(0);
        QString owed;
        QTimer::singleShot(0, [&owed] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(d && d->objectName() == "Tfrm_CreditCheck");
            owed = child<QLineEdit>(*d, "edt_JSJE")->text();
            // 100 in cash, the rest by bank card.
            typeInto(child<QLineEdit>(*d, "XJZFedt"), "100");
            child<QCheckBox>(*d, "YHKZFchk")->setChecked(true);
            typeInto(child<QLineEdit>(*d, "edt_memo"), "月结");
            child<QPushButton>(*d, "btn_add")->click();
        });
        child<QPushButton>(w, "btn_check")->click();
        QCOMPARE(owed, QString("130.00"));
        QCOMPARE(messages.texts(), QStringList{"结账成功！"});
        QCOMPARE(gridText(w.dbg_gz, {0}), QString("C2"));
        // C1 moves from status 4 to 1 and keeps its own acctdate and acctbody.
        QCOMPARE(RowsText("tdtm", "select billstatus,acctdate,acctbody,actmny from csm_billmaster where billcode='C1'"),
                 QString("1|2026-03-01 15:00:00|日班|0.00"));
        // Two collection rows of type 3: 100 under paycode 0 and the remaining 30 under paycode 1,
        // both carrying the card and the memo.
        QCOMPARE(RowsText("ttttmt", "select bancode,type,paycode,cardcode,banmny,bmemo from csm_collect order by id"),
                 QString("C1|3|0|M01|100.00|月结; C1|3|1|M01|30.00|月结"));
    }

    // M02's own stored value pays, once the password is typed, never more than the card holds.
    void collectFromStoredValue()
    {
        // With a balance of 50 against 80 owed, the card can pay only part of the bill.
        EXEC("update csm_memberinfo set cardbalace=50 where membercode='M02'");
        MessageRecorder messages;
        Tfrm_MemberGZ w;
        w.show();
        setDays(w, "dtp_begin", "dtp_end", Mar1, Mar1);
        child<QPushButton>(w, "btn_query")->click();
        w.dbg_gz->selectRow(1);
        QString card;
        whenOpen<Tfrm_CreditCheck>([&card](Tfrm_CreditCheck &d) {
            // Ticking the stored-value box opens the password dialog, so that handler has to be
            // queued before the tick.
            whenOpen<Tfrm_Inputpass>([](Tfrm_Inputpass &pass) {
                typeInto(child<QLineEdit>(pass, "Edi_pass1"), "123");
                typeInto(child<QLineEdit>(pass, "Edi_pass2"), "123");
                child<QPushButton>(pass, "tBtn_ok")->click();
            });
            // Cash no longer, the card first, then the rest in cash.
            child<QCheckBox>(d, "XJZFchk")->setChecked(false);
            child<QCheckBox>(d, "CCKZFchk")->setChecked(true);
            // The card amount offered is the whole balance, 50.00, and not the 80 owed; cash,
            // ticked again afterwards, covers the other 30.
            card = child<QLineEdit>(d, "CCKZFedt")->text();
            child<QCheckBox>(d, "XJZFchk")->setChecked(true);
            child<QPushButton>(d, "btn_add")->click();
        });
        child<QPushButton>(w, "btn_check")->click();
        QCOMPARE(card, QString("50.00"));
        QCOMPARE(messages.texts(), QStringList{"结账成功！"});
        // The balance is used up, and the two payments are stored as 30 under paycode 0 and 50
        // under paycode 3.
        QCOMPARE(RowsText("m", "select cardbalace from csm_memberinfo where membercode='M02'"), QString("0.00"));
        QCOMPARE(RowsText("ttm", "select bancode,paycode,banmny from csm_collect order by id"),
                 QString("C2|0|30.00; C2|3|50.00"));
    }

    // Another desk collected the bill after the list was read: told, and the list re-read.
    void collectedElsewhere()
    {
        MessageRecorder messages;
        Tfrm_MemberGZ w;
        w.show();
        setDays(w, "dtp_begin", "dtp_end", Mar1, Mar1);
        child<QPushButton>(w, "btn_query")->click();
        // The status is changed after the list was read, so the window still shows C1 as open when
        // btn_check is clicked.
        EXEC("update csm_billmaster set billstatus=1 where billcode='C1'");
        w.dbg_gz->selectRow(0);
        child<QPushButton>(w, "btn_check")->click();
        QCOMPARE(messages.texts(), QStringList{"此挂账单已被其他操作员结账！"});
        QCOMPARE(gridText(w.dbg_gz, {0}), QString("C2"));
    }
};

// As in the other test file, QTEST_MAIN runs each private slot, and the moc include serves the
// Q_OBJECT class in this .cpp.
QTEST_MAIN(SettledQueryWindowsTest)
#include "uitest_settled_queries.moc"
