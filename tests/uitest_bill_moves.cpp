// The bill-move windows as a desk drives them, offscreen: a share of a line moved from the
// consumption window (and the refusals it gives), two bills merged from the board, a bill
// split, a hand tag and a room changed; a move another desk defeated keeps its window open
// (or sends the consumption window back to the bill as it is).
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "core/TNumberEdit.h"
#include "core/records.h"
#include "bills/bill_moves.h"
#include "bills/line_commands.h"
#include "client/register_windows.h"
#include "frontdesk/Tfrm_AddConsume.h"
#include "frontdesk/Tfrm_ChangeHand.h"
#include "frontdesk/Tfrm_ChangeRoom.h"
#include "frontdesk/Tfrm_ConBill.h"
#include "frontdesk/Tfrm_FenchaiBill.h"
#include "frontdesk/Tfrm_Main.h"
#include "frontdesk/Tfrm_TrunFee.h"
#include "frontdesk/window_tag_grid.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Right-clicks the line and runs the command, if the menu offers it; whether it did.
bool lineCommand(Tfrm_AddConsume &w, int row, const char *command)
{
    auto *lines = child<QTableView>(w, "dbg_lines");
    lines->selectRow(row);
    emit lines->customContextMenuRequested(lines->visualRect(lines->model()->index(row, 0)).center());
    QAction *action = child<QAction>(w, command);
    const bool offered = action->isEnabled();
    child<QMenu>(w, "pop_lines")->close();
    if (offered)
        action->trigger();
    return offered;
}

QString shownLines(Tfrm_AddConsume &w)
{
    auto *model = child<QTableView>(w, "dbg_lines")->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r)
        rows << model->index(r, 1).data().toString() + ':' + model->index(r, 2).data().toString() + ':'
                + model->index(r, 4).data().toString();
    return rows.join(' ');
}

QString bills()
{
    return RowsText("tt", "select romhandcode,mromhandcode from csm_tmpmaster where coalesce(status,0)=0 order by romhandcode");
}

QStringList gridCodes(QWidget &w, const char *grid)
{
    auto *view = child<QTableView>(w, grid);
    QStringList codes;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        codes << view->model()->index(r, 0).data().toString();
    return codes;
}

void chooseRow(QWidget &w, const char *grid, const QString &code)
{
    const int row = int(gridCodes(w, grid).indexOf(code));
    QVERIFY2(row >= 0, qPrintable("no row " + code));
    SetCurrentTagRow(child<QTableView>(w, grid), row);
}
} // namespace

class BillMoveWindowsTest : public DatabaseTestCase {
    Q_OBJECT
    int water = 0;

private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        // A01 pays alone with 3 waters and 1.5 units of towels; A02 pays for A03.
        WriteOpenBill("A01", "A01");
        WriteOpenBill("A02", "A02");
        WriteOpenBill("A03", "A02");
        water = WriteBillLine("A01", "1001", Money::fromInt(3), Money::fromInt(5));
        WriteBillLine("A01", "010", *Money::parse("1.5"), Money::fromInt(5));
    }

    // Two waters to A02 after a refused zero; a fraction of the towels; a returned line is
    // refused before the window opens.
    void transferAShareOfALine()
    {
        MessageRecorder messages;
        std::unique_ptr<Tfrm_AddConsume> window;
        Tfrm_AddConsume &w = ShowDeskWindow(window, "A01");
        QCOMPARE(shownLines(w), QString("矿泉水:3.00:15.00 毛巾:1.50:7.50"));

        QStringList shown;
        whenOpen<Tfrm_TrunFee>([&](Tfrm_TrunFee &t) {
            shown << child<QLabel>(t, "lblCurHand")->text() << child<QLabel>(t, "lblItem")->text()
                  << child<QLabel>(t, "lblItem")->property("hint").toString() << child<QLabel>(t, "lblCando")->text();
            // whole waters are moved in whole units, with no sign
            QCOMPARE(child<TNumberEdit>(t, "edt_number")->rules().decimals, 0);
            QVERIFY(!child<TNumberEdit>(t, "edt_number")->rules().negativeAllowed);
            typeInto(child<QLineEdit>(t, "edt_desHand"), "A02");
            typeInto(child<QLineEdit>(t, "edt_number"), "0");
            child<QPushButton>(t, "btn_ok")->click();
            shown << messages.last();
            QVERIFY(t.isVisible());
            typeInto(child<QLineEdit>(t, "edt_number"), "2");
            child<QPushButton>(t, "btn_ok")->click();
        });
        QVERIFY(lineCommand(w, 0, "act_transfer"));
        QCOMPARE(shown, QStringList({"A01", "矿泉水", "1001", "3", TransferQuantityInvalidMessage}));
        QCOMPARE(messages.last(), TransferDoneMessage);
        QCOMPARE(shownLines(w), QString("矿泉水:1.00:5.00 毛巾:1.50:7.50"));

        whenOpen<Tfrm_TrunFee>([](Tfrm_TrunFee &t) {
            QCOMPARE(child<TNumberEdit>(t, "edt_number")->rules().decimals, 4);
            typeInto(child<QLineEdit>(t, "edt_desHand"), "A03");
            typeInto(child<QLineEdit>(t, "edt_number"), "0.5");
            child<QPushButton>(t, "btn_ok")->click();
        });
        QVERIFY(lineCommand(w, 1, "act_transfer"));
        QCOMPARE(shownLines(w), QString("矿泉水:1.00:5.00 毛巾:1.00:5.00"));
        QCOMPARE(RowsText("ttmm", "select b.romhandcode,a.brandcode,a.number,a.xfmny from csm_tmpdetail a "
                                  "join csm_tmpmaster b on a.DPK=b.MPK where b.romhandcode<>'A01' order by a.id"),
                 QString("A02|1001|2.00|10.00; A03|010|0.50|2.50"));

        // a return line is no move source
        QCOMPARE(outcome(ReturnLine({water, Money::fromInt(1), {}}, "1001", "收银员")), QString());
        window.reset();
        Tfrm_AddConsume &again = ShowDeskWindow(window, "A01");
        QVERIFY(lineCommand(again, 2, "act_transfer"));
        QCOMPARE(messages.last(), AlreadyReturnedMessage);
    }

    // Another desk moved the line first: the transfer says so, its window closes without OK,
    // and the consumption window lists the bill as it is now.
    void aDefeatedTransfer()
    {
        MessageRecorder messages;
        std::unique_ptr<Tfrm_AddConsume> window;
        Tfrm_AddConsume &w = ShowDeskWindow(window, "A01");
        QCOMPARE(outcome(TransferLine({water, Money::fromInt(3), "A01", "A03"})), QString());
        int result = -1;
        whenOpen<Tfrm_TrunFee>([&](Tfrm_TrunFee &t) {
            typeInto(child<QLineEdit>(t, "edt_desHand"), "A02");
            child<QPushButton>(t, "btn_ok")->click();
            result = t.result();
        });
        QVERIFY(lineCommand(w, 0, "act_transfer"));
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(messages.last(), LineChangedMessage);
        QCOMPARE(shownLines(w), QString("毛巾:1.50:7.50"));
    }

    // From the board: the starting bill stays in the merge area, A02's bill joins, A02 is made
    // the paying tag.
    void mergeTwoBillsFromTheBoard()
    {
        RegisterAllWindows();
        SystemInfomation.OperatorRights = "QMWR";
        SystemInfomation.BoardRefreshMs = SystemInfomation.BookingCheckMs = 3600 * 1000;
        MessageRecorder messages;
        Tfrm_Main board;
        board.show();
        QVERIFY(board.QuickFind("A01"));
        QStringList seen;
        whenOpen<Tfrm_ConBill>([&](Tfrm_ConBill &m) {
            auto *ok = child<QPushButton>(m, "btn_ok");
            seen << gridCodes(m, "grd_available").join(',') << gridCodes(m, "grd_chosen").join(',')
                 << child<QLineEdit>(m, "edt_mainhand")->text() << (ok->isEnabled() ? "on" : "off");
            // the starting bill stays
            chooseRow(m, "grd_chosen", "A01");
            child<QPushButton>(m, "btn_unchoose")->click();
            chooseRow(m, "grd_available", "A02");
            child<QPushButton>(m, "btn_choose")->click();
            seen << gridCodes(m, "grd_chosen").join(',') << (ok->isEnabled() ? "on" : "off");
            chooseRow(m, "grd_chosen", "A02");
            child<QAction>(m, "mnu_setMain")->trigger();
            seen << child<QLineEdit>(m, "edt_mainhand")->text();
            ok->click();
        });
        board.findChild<QAction *>("act_conbill")->trigger();
        QCOMPARE(seen, QStringList({"A02", "A01", "A01", "off", "A01,A02", "on", "A02"}));
        QCOMPARE(messages.last(), MergeDoneMessage);
        QCOMPARE(bills(), QString("A01|A02; A02|A02; A03|A02"));
    }

    // The bill to merge was merged elsewhere meanwhile: the window says so, stays open and
    // lists the bills as they are now.
    void aDefeatedMerge()
    {
        MessageRecorder messages;
        WriteOpenBill("A04", "A04");
        std::unique_ptr<Tfrm_ConBill> window;
        Tfrm_ConBill &m = ShowDeskWindow(window, "A01");
        QCOMPARE(gridCodes(m, "grd_available"), QStringList({"A02", "A04"}));
        chooseRow(m, "grd_available", "A02");
        child<QPushButton>(m, "btn_choose")->click();
        QCOMPARE(outcome(MergeBills({"A02", "A04"}, "A04")), QString());
        child<QPushButton>(m, "btn_ok")->click();
        QVERIFY(messages.last().contains(BillMovedMessage));
        QCOMPARE(messages.shown.last().kind, MessageKind::Warning);
        QVERIFY(m.isVisible());
        QCOMPARE(gridCodes(m, "grd_available"), QStringList({"A04"}));
        QCOMPARE(gridCodes(m, "grd_chosen"), QStringList({"A01"}));
        QVERIFY(!child<QPushButton>(m, "btn_ok")->isEnabled());
        QCOMPARE(bills(), QString("A01|A01; A02|A04; A03|A04; A04|A04"));
    }

    // The paying tag stays with its bill; the first tag split off pays for the new one.
    void splitABill()
    {
        MessageRecorder messages;
        std::unique_ptr<Tfrm_FenchaiBill> window;
        Tfrm_FenchaiBill &s = ShowDeskWindow(window, "A03");
        QCOMPARE(child<QLabel>(s, "lblMainhand")->text(), QString("A02"));
        chooseRow(s, "grd_available", "A02");
        child<QPushButton>(s, "btn_choose")->click();
        QCOMPARE(gridCodes(s, "grd_chosen"), QStringList());
        chooseRow(s, "grd_available", "A03");
        child<QPushButton>(s, "btn_choose")->click();
        QCOMPARE(child<QLineEdit>(s, "edt_mainhand")->text(), QString("A03"));
        child<QPushButton>(s, "btn_ok")->click();
        QCOMPARE(messages.last(), SplitDoneMessage);
        QCOMPARE(s.result(), int(QDialog::Accepted));
        QCOMPARE(bills(), QString("A01|A01; A02|A02; A03|A03"));
    }

    // A taken tag is refused and the window stays; a free one is asked for and taken.
    void changeAHandTag()
    {
        MessageRecorder messages;
        std::unique_ptr<Tfrm_ChangeHand> window;
        Tfrm_ChangeHand &c = ShowDeskWindow(window, "A02");
        QCOMPARE(child<QLabel>(c, "Label3")->text(), QString("A02"));
        typeInto(child<QLineEdit>(c, "edt_desHand"), "A01");
        child<QPushButton>(c, "btn_ok")->click();
        QCOMPARE(messages.last(), TagTargetTakenMessage);
        QVERIFY(c.isVisible());
        typeInto(child<QLineEdit>(c, "edt_desHand"), "A04");
        messages.answers = {MsgYes};
        child<QPushButton>(c, "btn_ok")->click();
        QCOMPARE(messages.texts().mid(1), QStringList({AskTagChangeMessage("A02", "A04"), TagChangeDoneMessage}));
        QCOMPARE(c.result(), int(QDialog::Accepted));
        QCOMPARE(bills(), QString("A01|A01; A03|A04; A04|A04"));
        QCOMPARE(PlaceStatus("A02"), 0);
        QCOMPARE(PlaceStatus("A04"), 1);
    }

    // No leaves everything as it was (no transaction left open); Yes moves the running charge.
    void changeARoom()
    {
        MessageRecorder messages;
        const int room = WriteBillLine("A03", "V01", Money::fromInt(1), Money(), true);
        EXEC("update csm_romhandinfo set status=1 where romhandcode='V01'");
        std::unique_ptr<Tfrm_ChangeRoom> window;
        Tfrm_ChangeRoom &c = ShowDeskWindow(window, "V01");
        QCOMPARE(child<QLabel>(c, "Label3")->text(), QString("V01"));
        typeInto(child<QLineEdit>(c, "edt_deshand"), "V02");
        child<QPushButton>(c, "btn_ok")->click();
        QCOMPARE(messages.last(), AskRoomChangeMessage("V01", "V02"));
        QVERIFY(!DMMain().inTransaction());
        QCOMPARE(PlaceStatus("V01"), 1);
        QCOMPARE(PlaceStatus("V02"), 0);
        QVERIFY(c.isVisible());
        messages.answers = {MsgYes};
        child<QPushButton>(c, "btn_ok")->click();
        QCOMPARE(messages.last(), RoomChangeDoneMessage);
        QCOMPARE(c.result(), int(QDialog::Accepted));
        QCOMPARE(PlaceStatus("V01"), 0);
        QCOMPARE(PlaceStatus("V02"), 1);
        QCOMPARE(RowsText("t", "select brandcode from csm_tmpdetail where id=?", {room}), QString("V02"));
    }
};

QTEST_MAIN(BillMoveWindowsTest)
#include "uitest_bill_moves.moc"
