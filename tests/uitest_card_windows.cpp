// The card top-up and transfer windows as the member window opens them: a stored-value top-up
// converted by the settings' ratio, a counted top-up with its change, a transfer refused for a
// wrong password and written with the right one; and the slip a top-up prints, read back from
// its PDF.
#include "client/register_windows.h"
#include "core/TNumberEdit.h"
#include "core/dmmain.h"
#include "core/passwords.h"
#include "core/program_folder.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "core/system_ini.h"
#include "core/window_registry.h"
#include "members/Tfrm_AccountOut.h"
#include "members/Tfrm_Addvalue.h"
#include "members/Tfrm_JCardValue.h"
#include "members/window_topup_slip.h"
#include "output/window_report_render.h"
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/small_centre.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {
// Reads a label if one with this name exists, otherwise the line edit of that name.
QString text(QWidget &w, const char *name)
{
    if (auto *label = w.findChild<QLabel *>(name))
        return label->text();
    return child<QLineEdit>(w, name)->text();
}
void press(QWidget &w, const char *name) { child<QPushButton>(w, name)->click(); }
void setLabel(QWidget &w, const char *name, const QString &value) { child<QLabel>(w, name)->setText(value); }

// The format string has one letter per selected column. A null balance shows as '-', as the M06
// rows expect.
QString members()
{
    return RowsText("tm", "select membercode,cardbalace from csm_memberinfo where cardtypecode='1' order by membercode");
}
// Every collection row in insert order: the cash taken and the amount credited, by operator.
QString ledger()
{
    return RowsText("tttmmt", "select bancode,type,paycode,banmny,zdmny,banbody from csm_collect order by id");
}
// Uses held per item for one member, ordered by item code.
QString uses(const QString &member)
{
    return RowsText("tt", "select brandcode,times from csm_cardrecord where membercode=? order by brandcode", {member});
}
// Ordered by amount, so the negative outgoing row comes before the incoming one.
QString transfers()
{
    return RowsText("ttmt", "select membercode,type,acctmny,acctbody from csm_accountout order by acctmny,membercode");
}

// Shows the window as the member window does: its labels filled by name, the hint set.
template <typename Window>
Window &showAs(std::unique_ptr<Window> &window, const QStringList &labels, const QString &hint = QString())
{
    // Replaces any window held in `window`, which destroys the earlier one; a reference taken to
    // it before must not be used after this call.
    window = std::make_unique<Window>();
    // Labels are filled in this order, so a counted card passes only code and name and its balance
    // label keeps its own text.
    static const char *names[] = {"lblMemcode", "lblMemname", "lblBalance"};
    for (qsizetype i = 0; i < labels.size(); ++i)
        setLabel(*window, names[i], labels[i]);
    // The hint carries the counted card type, such as J1, to the counted top-up window.
    window->setProperty("hint", hint);
    window->show();
    return *window;
}

// Runs pdftotext in layout mode with UTF-8 output to standard output. A timeout of 30 s or a
// nonzero exit gives an empty string, and verifyInOrder then fails on the first expected part.
QString PdfText(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

// Each test shows its windows through showAs into these members. cleanup destroys the windows
// before the database is cleaned up.
class CardWindowsTest : public DatabaseTestCase {
    Q_OBJECT
    std::unique_ptr<Tfrm_Addvalue> addvalue;
    std::unique_ptr<Tfrm_JCardValue> counted;
    std::unique_ptr<Tfrm_AccountOut> transfer;

private slots:
    // M02 李四 a stored-value card holding 100 with the password 123, M06 孙八 one whose balance
    // was never set, M03 王五 a counted card of type J1 (30 a use: 1001 and 2001, of which M03
    // has 5 and 2 uses, and 3001, of which it has none).
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
        // M06's balance is null, which members() shows as '-', and it is the transfer receiver.
        EXEC("insert into csm_memberinfo(membercode,membername,cardtypecode,memtypecode,cardbalace,status) "
             "values('M06','孙八','1','01',null,0)");
        EXEC("insert into csm_jccardtype(jccardtypecode,jccardtypename,cardmny,allitem) values('J1','足浴卡',30,0)");
        EXEC("insert into csm_jccardinfo(jccardtypecode,brandcode,price) values('J1','1001',5),('J1','2001',98),"
             "('J1','3001',30)");
        EXEC("update csm_memberinfo set jccardtypecode='J1' where membercode='M03'");
        // The default ratio of 1.2; storedValueTopUp sets its own ratio per row.
        EXEC("update csm_setcollect set CardDiscount=1.2");
        // Cleared so receipt printing stays off unless a test turns it on.
        SysConInfomation = {};
        SystemInfomation.OperatorName = QStringLiteral("收银员");
    }
    void cleanup()
    {
        addvalue.reset();
        counted.reset();
        transfer.reset();
        DatabaseTestCase::cleanup();
    }

    void theMemberWindowFindsThemByName()
    {
        RegisterAllWindows();
        for (const char *name : {"Tfrm_Addvalue", "Tfrm_JCardValue", "Tfrm_AccountOut"})
            QVERIFY2(WindowAvailable(name), name);
        QCOMPARE(Tfrm_Addvalue().windowTitle(), QString("储值卡允值"));
        QCOMPARE(Tfrm_JCardValue().windowTitle(), QString("计次卡充值"));
        QCOMPARE(Tfrm_AccountOut().windowTitle(), QString("储值卡转账"));
    }

    // The converted amount follows the typing at the settings' exact ratio; the label shows the
    // ratio rounded, which the credit does not use.
    void storedValueTopUp_data()
    {
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("rateShown");
        QTest::addColumn<QString>("credited");
        QTest::addColumn<QString>("balance");
        QTest::newRow("1.2") << "1.2" << "1.20" << "120.00" << "220.00";
        // The credit uses the exact ratio: 100 × 1.125 = 112.50, giving a balance of 100 + 112.50
        // = 212.50.
        QTest::newRow("1.125, shown as 1.13") << "1.125" << "1.13" << "112.50" << "212.50";
    }
    void storedValueTopUp()
    {
        QFETCH(QString, ratio);
        QFETCH(QString, rateShown);
        QFETCH(QString, credited);
        QFETCH(QString, balance);
        EXEC("update csm_setcollect set CardDiscount=?", {ratio});
        MessageRecorder messages;
        Tfrm_Addvalue &w = showAs(addvalue, {"M02", "李四", "100.00"});
        QCOMPARE(text(w, "lblRate"), rateShown);
        QVERIFY(child<QLineEdit>(w, "edt_zdmny")->isReadOnly());
        typeInto(child<QLineEdit>(w, "edt_mny"), "10");
        // The shown amount is the ratio times 10 at two decimals, computed the same way, for
        // example 12.00 at a ratio of 1.2.
        QCOMPARE(text(w, "edt_zdmny"), Money::fromText(ratio).checkedTimes(Money::fromInt(10), 2)->toString());
        typeInto(child<QLineEdit>(w, "edt_mny"), "100");
        QCOMPARE(text(w, "edt_zdmny"), credited);
        press(w, "btn_ok");
        QCOMPARE(messages.texts(), QStringList{"会员充值成功！"});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Only M02 changes; M06's balance stays null.
        QCOMPARE(members(), "M02|" + balance + "; M06|-");
        QCOMPARE(ledger(), "M02|1|3|100.00|" + credited + "|收银员");
    }

    // What is refused is said, the window stays open and nothing is written.
    void refusedTopUpsWriteNothing()
    {
        MessageRecorder messages;
        Tfrm_Addvalue &w = showAs(addvalue, {"M02", "李四", "100.00"});
        // An empty amount, then 0, are each refused with their own message before the stopped-card
        // case is tried.
        press(w, "btn_ok");
        typeInto(child<QLineEdit>(w, "edt_mny"), "0");
        press(w, "btn_ok");
        // A stopped card: the credit refuses it, the cash is not taken.
        EXEC("update csm_memberinfo set status=1 where membercode='M02'");
        typeInto(child<QLineEdit>(w, "edt_mny"), "50");
        press(w, "btn_ok");
        QCOMPARE(messages.texts(), (QStringList{TopUpAmountEmptyMessage, TopUpAmountZeroMessage, "此会员已停用，请检查！"}));
        QVERIFY(w.isVisible());
        QCOMPARE(members(), QString("M02|100.00; M06|-"));
        QCOMPARE(ledger(), QString());

        messages.clear();
        // With a ratio of 0 no rate and no converted amount are shown, and OK is refused.
        EXEC("update csm_setcollect set CardDiscount=0");
        // Replacing the window destroys the one bound to `w` above.
        Tfrm_Addvalue &noRatio = showAs(addvalue, {"M06", "孙八", ""});
        QCOMPARE(text(noRatio, "lblRate"), QString());
        typeInto(child<QLineEdit>(noRatio, "edt_mny"), "50");
        QCOMPARE(text(noRatio, "edt_zdmny"), QString());
        press(noRatio, "btn_ok");
        QCOMPARE(messages.texts(), QStringList{TopUpRatioMissingMessage});
        QVERIFY(noRatio.isVisible());
        QCOMPARE(ledger(), QString());

        messages.clear();
        Tfrm_JCardValue &c = showAs(counted, {"M03", "王五"}, "J1");
        // 20 is less than one use at 30, so the uses show 0 and OK is refused.
        typeInto(child<QLineEdit>(c, "edt_money"), "20");
        QCOMPARE(text(c, "edt_times"), QString("0"));
        press(c, "btn_ok");
        QCOMPARE(messages.texts(), QStringList{TopUpUsesZeroMessage});
        QVERIFY(c.isVisible());
        QCOMPARE(uses("M03"), QString("1001|5; 2001|2"));
        QCOMPARE(ledger(), QString());
    }

    // 100 at 30 a use: 3 uses of every item of the type, 90 taken, 10 given back.
    void countedTopUp()
    {
        MessageRecorder messages;
        Tfrm_JCardValue &w = showAs(counted, {"M03", "王五"}, "J1");
        QCOMPARE(text(w, "lblJCard"), QString("足浴卡"));
        QCOMPARE(text(w, "lblTimes"), QString("30.00"));
        QVERIFY(!child<QLineEdit>(w, "edt_times")->isEnabled());
        QCOMPARE(text(w, "edt_times"), QString());
        QTableView *grid = child<QTableView>(w, "dbgItems");
        QCOMPARE(grid->parentWidget()->property("title").toString(), QString("卡可允值项目"));
        QStringList rows;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 3; ++column)
                cells << grid->model()->index(row, column).data().toString();
            rows << cells.join('|');
        }
        // Columns are item code, name and the uses M03 holds. 3001 has no uses row, so it shows
        // 0.00.
        QCOMPARE(rows.join("; "), QString("1001|矿泉水|5.00; 2001|足疗|2.00; 3001|棋牌室|0.00"));
        typeInto(child<QLineEdit>(w, "edt_money"), "100");
        QCOMPARE(text(w, "edt_times"), QString("3"));
        // Clearing the amount clears the uses, rather than showing 0.
        typeInto(child<QLineEdit>(w, "edt_money"), "");
        QCOMPARE(text(w, "edt_times"), QString());
        typeInto(child<QLineEdit>(w, "edt_money"), "100");
        press(w, "btn_ok");
        // 100 / 30 gives 3 whole uses, 3 × 30 = 90 taken and 10 given back.
        QCOMPARE(messages.texts(), QStringList{"会员充值成功！\n充值折对次数：3次，实收金额：90.00，找零：10.00"});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // Every item of J1 gains 3 uses: 5→8, 2→5, and 0→3 for 3001.
        QCOMPARE(uses("M03"), QString("1001|8; 2001|5; 3001|3"));
        // The row records the 90 taken and the 3 uses in the amount column.
        QCOMPARE(ledger(), QString("M03|1|4|90.00|3.00|收银员"));
    }

    // The receiver is named as it is typed; a wrong password is refused before anything is
    // asked, the right one asks and moves the amount.
    void transferWithAWrongThenTheRightPassword()
    {
        MessageRecorder messages;
        Tfrm_AccountOut &w = showAs(transfer, {"M02", "李四", "100.00"});
        QLineEdit *password = child<QLineEdit>(w, "edt_pass1");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(password->toolTip().isEmpty());
        QVERIFY(!password->property("hint").isValid());
        QVERIFY(child<QLineEdit>(w, "edt_Desname")->isReadOnly());
        typeInto(child<QLineEdit>(w, "edt_Descode"), "M03");
        // M03 is rejected as a receiver and the receiver name stays empty; M06's stored-value card
        // is accepted.
        QVERIFY(!w.receiverValid());
        QCOMPARE(text(w, "edt_Desname"), QString());
        typeInto(child<QLineEdit>(w, "edt_Descode"), "M06");
        QVERIFY(w.receiverValid());
        QCOMPARE(text(w, "edt_Desname"), QString("孙八"));

        typeInto(password, "999");
        typeInto(child<QLineEdit>(w, "edt_balace"), "30");
        press(w, "btn_ok");
        // The wrong password gives this single message, with no confirmation question asked.
        QCOMPARE(messages.texts(), QStringList{"密码不正确，请重新输入！"});
        typeInto(password, "123");
        // 100.01 is one cent more than the balance of 100.00.
        typeInto(child<QLineEdit>(w, "edt_balace"), "100.01");
        press(w, "btn_ok");
        QCOMPARE(messages.last(), QString("当前余额不足！"));
        QVERIFY(w.isVisible());
        QCOMPARE(transfers(), QString());

        messages.clear();
        typeInto(child<QLineEdit>(w, "edt_balace"), "30");
        // Answers are used in order: No leaves nothing written, and the second OK is answered Yes.
        messages.answers = {MsgNo, MsgYes};
        press(w, "btn_ok");
        QCOMPARE(transfers(), QString());
        press(w, "btn_ok");
        const QString question = "确认要从“M02”转账到“M06”吗？";
        QCOMPARE(messages.texts(), (QStringList{question, question, "转账成功！"}));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(members(), QString("M02|70.00; M06|30.00"));
        // Each transfer writes two rows: the sender's amount as negative and the receiver's as
        // positive.
        QCOMPARE(transfers(), QString("M02|转出|-30.00|收银员; M06|转入|30.00|收银员"));
    }

    void escapeClosesTheTransfer()
    {
        MessageRecorder messages;
        Tfrm_AccountOut &w = showAs(transfer, {"M02", "李四", "100.00"});
        // Escape rejects the window without asking anything.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(messages.texts(), QStringList());
    }

    // Where the desk prints receipts, a top-up prints its slip; a slip that cannot be printed
    // is said, and the top-up stays written.
    void aSlipThatCannotPrintLeavesTheTopUp()
    {
        // Receipt printing is on, but no slip template is copied for this test. The first message
        // therefore ends with the missing-file text, and the balance still shows the top-up.
        SysConInfomation.printflag = true;
        MessageRecorder messages;
        Tfrm_Addvalue &w = showAs(addvalue, {"M02", "李四", "100.00"});
        typeInto(child<QLineEdit>(w, "edt_mny"), "100");
        press(w, "btn_ok");
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY2(messages.texts().first().endsWith("储值卡充值单.rtm 文件可能已丢失!"), qPrintable(messages.texts().first()));
        QCOMPARE(messages.last(), QString("会员充值成功！"));
        QCOMPARE(members(), QString("M02|220.00; M06|-"));
    }

    // The slips of both kinds of top-up, as the shipped template lays them out.
    void theSlipSaysWhatTheTopUpDid()
    {
        // The slip is read back as text through the pdftotext tool, which must be on the PATH.
        QVERIFY2(!QStandardPaths::findExecutable("pdftotext").isEmpty(), "pdftotext (poppler-utils) is needed");
        QVERIFY(QDir(ProgramFolder()).mkpath("report/RTM"));
        // QFile::copy does not overwrite an existing file, so this expects a program folder
        // without these templates.
        for (const QString file : {"储值卡充值单.rtm", "计次卡充值单.rtm"}) {
            const QString shipped = QFINDTESTDATA("../report/RTM/" + file);
            QVERIFY2(!shipped.isEmpty(), qPrintable(file));
            QVERIFY(QFile::copy(shipped, ProgramFolder() + "/report/RTM/" + file));
        }
        PrintSetIni printset;
        printset.paperhead = QStringLiteral("Velmora洗浴中心");
        printset.paperend = QStringLiteral("谢谢惠顾，欢迎再次光临");

        // The top-up is written first, so the slip shows the uses after it: 8, 5 and 3. The plan
        // repeats what countedTopUp showed: 3 uses, 90 taken and 10 back.
        QCOMPARE(outcome(TopUpCountedCard("M03", Money::fromInt(100), "收银员")), QString());
        const CountedTopUpPlan plan{3, Money::fromInt(90), Money::fromInt(10)};
        const QString countedText = slipText(CountedTopUpSlip("M03", "王五", Money::fromInt(100), plan), printset);
        // Each item appears as its name, the 3 uses added, then the uses now held.
        verifyInOrder(countedText, {"Velmora洗浴中心", "计次卡充值", "M03", "王五", "矿泉水", "3", "8", "足疗", "3", "5",
                                    "棋牌室", "3", "3", "100.00", "90.00", "10.00", "收银员", "谢谢惠顾"});

        // The stored-value slip lists 100 paid, 120 credited at 1.2 and the new balance of 220.
        QCOMPARE(outcome(TopUpStoredValue("M02", Money::fromInt(100), Money::fromText("1.2"), "收银员")), QString());
        const QString storedText =
            slipText(StoredValueTopUpSlip("M02", "李四", Money::fromInt(100), Money::fromInt(120)), printset);
        verifyInOrder(storedText, {"Velmora洗浴中心", "储值卡充值", "M02", "李四", "100.00", "120.00", "220.00", "收银员",
                                   "谢谢惠顾"});
    }

private:
    // Prepares the slip, saves it as a PDF named by member code in the program folder and returns
    // its text. A failing step returns its outcome text instead, which verifyInOrder then reports.
    QString slipText(const TopUpSlip &slip, const PrintSetIni &printset)
    {
        const Result<ReportDocument> document = PrepareTopUpSlip(slip, printset);
        if (!document)
            return outcome(document);
        const QString pdf = QDir(ProgramFolder()).filePath(slip.membercode + ".pdf");
        if (const Result<> saved = SaveReportPdf(*document, pdf); !saved)
            return outcome(saved);
        return PdfText(pdf);
    }
    // Each part is searched for only after the end of the previous match. Parts must appear in
    // order, and a repeated part such as "3" needs a later occurrence each time.
    static void verifyInOrder(const QString &text, const QStringList &expected)
    {
        qsizetype from = 0;
        for (const QString &part : expected) {
            const qsizetype at = text.indexOf(part, from);
            QVERIFY2(at >= 0, qPrintable(QString("“%1” is missing or out of order in:\n%2").arg(part, text)));
            from = at + part.size();
        }
    }
};

// Creates the application the tested windows need.
QTEST_MAIN(CardWindowsTest)
#include "uitest_card_windows.moc"
