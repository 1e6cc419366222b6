// The consumption window as a desk drives it, offscreen: goods found by pinyin, the goods list
// narrowed as the cashier types, a package, a service with its technician (found with Enter,
// taken only with its line), a time charge stopped, a line gifted or returned, and the refusals.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/message_recorder.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "client/register_windows.h"
#include "frontdesk/Tfrm_AddConsume.h"
#include "frontdesk/Tfrm_Main.h"
#include "frontdesk/Tfrm_Openbill.h"
#include "frontdesk/Tfrm_ChoiceServer.h"
#include "frontdesk/Tfrm_xftd.h"
#include "technicians/technician_assignment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

void find(Tfrm_AddConsume &w, const QString &text)
{
    typeInto(child<QLineEdit>(w, "edt_code"), text);
    emit child<QLineEdit>(w, "edt_code")->returnPressed();
}

void addGoods(Tfrm_AddConsume &w, const QString &code, const QString &quantity = "1")
{
    find(w, code);
    typeInto(child<QLineEdit>(w, "edt_number"), quantity);
    child<QAction>(w, "act_add")->trigger();
}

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
        rows << model->index(r, 1).data().toString() + ':' + model->index(r, 4).data().toString() + ':'
                + model->index(r, 5).data().toString();
    return rows.join(' ');
}

// The codes of the goods listed, in the order shown, and the one current.
QStringList listedGoods(Tfrm_AddConsume &w)
{
    const QAbstractItemModel *model = child<QTableView>(w, "dbg_goods")->model();
    QStringList codes;
    for (int r = 0; r < model->rowCount(); ++r)
        codes << model->index(r, 0).data().toString();
    return codes;
}

QString currentGoods(Tfrm_AddConsume &w)
{
    return child<QTableView>(w, "dbg_goods")->currentIndex().siblingAtColumn(0).data().toString();
}

// The key as the cashier presses it in the code field: it reaches the window's shortcuts.
void press(Tfrm_AddConsume &w, Qt::Key key)
{
    QTest::keyClick(child<QLineEdit>(w, "edt_code"), key);
}

QString written()
{
    return RowsText("tmmtt", "select brandcode,number,xfmny,servercode,roundflag from csm_tmpdetail order by id");
}
} // namespace

class ConsumptionWindowTest : public DatabaseTestCase {
    Q_OBJECT
    std::unique_ptr<Tfrm_AddConsume> window;

    Tfrm_AddConsume &open(const QString &tag) { return ShowDeskWindow(window, tag); }

private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteOpenBill("A01", "A01");
    }
    void cleanup()
    {
        window.reset();
        DatabaseTestCase::cleanup();
    }

    // A package, a requested technician for a service, a time charge; confirmed; then the
    // charge stopped and the package returned in a second visit.
    void consumeStopAndReturn()
    {
        MessageRecorder messages;
        Tfrm_AddConsume &w = open("A01");
        QCOMPARE(child<QLabel>(w, "lbl_tag")->text(), QString("A01"));
        addGoods(w, "zytp");
        whenOpen<Tfrm_ChoiceServer>([](Tfrm_ChoiceServer &choice) {
            child<QTableView>(choice, "dbg_server")->selectRow(1);  // T02, second in the rotation
            child<QRadioButton>(choice, "rb_request")->setChecked(true);
            child<QPushButton>(choice, "btn_ok")->click();
        });
        addGoods(w, "ZL");
        addGoods(w, "3001");
        QCOMPARE(shownLines(w), QString("足浴套票:120.00: 矿泉水:0.00: 足疗:0.00: 足疗:98.00:技师T02 棋牌室:30.00:"));
        QCOMPARE(TechnicianStatusOf("T02"), 0);  // noted on the line, taken with it
        child<QPushButton>(w, "btn_ok")->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(written(), QString("8001|1.00|120.00|-|0; 1001|1.00|0.00|-|0; 2001|1.00|0.00|-|0; 2001|1.00|98.00|T02|1; "
                                    "3001|1.00|30.00|-|0"));
        QCOMPARE(StockOf("1001"), Money::fromInt(9));
        QCOMPARE(TechnicianStatusOf("T02"), 1);  // serving the written line

        Tfrm_AddConsume &again = open("A01");
        QCOMPARE(shownLines(again).count(' '), 4);
        // nothing to stop on the package; the time charge stops once
        QVERIFY(!lineCommand(again, 0, "act_stop"));
        messages.answers = {MsgYes};
        QVERIFY(lineCommand(again, 4, "act_stop"));
        QCOMPARE(messages.last(), QString("计费停止成功！"));
        QVERIFY(!lineCommand(again, 4, "act_stop"));
        QCOMPARE(VALUE(QueryValue("select overflag from csm_tmpdetail where brandcode='3001'")).toInt(), 1);

        whenOpen<Tfrm_xftd>([](Tfrm_xftd &ret) {
            QCOMPARE(child<QLineEdit>(ret, "edt_returnable")->text(), QString("1"));
            typeInto(child<QLineEdit>(ret, "edt_reason"), "客人不要了");
            child<QPushButton>(ret, "btn_ok")->click();
        });
        QVERIFY(lineCommand(again, 0, "act_return"));
        QVERIFY(shownLines(again).endsWith("足浴套票(退):-120.00:"));
        QCOMPARE(RowsText("tmt", "select brandcode,xfmny,tdreason from csm_tmpdetail where xfstatus=1"),
                 QString("8001|-120.00|客人不要了"));
        // returned whole: neither returned nor gifted again
        QVERIFY(lineCommand(again, 0, "act_return"));
        QCOMPARE(messages.last(), QString("此消费项目已退单！"));
    }

    // From the board as the desk works: the free tag opened through the opening window, then
    // a drink booked through the consumption window; the board shows the bill.
    void fromTheBoard()
    {
        RegisterAllWindows();
        SystemInfomation.OperatorRights = "QMWR";
        SystemInfomation.BoardRefreshMs = SystemInfomation.BookingCheckMs = 3600 * 1000;
        MessageRecorder messages;
        Tfrm_Main board;
        board.show();
        QVERIFY(board.QuickFind("A02"));
        whenOpen<Tfrm_Openbill>([](Tfrm_Openbill &opening) { child<QPushButton>(opening, "btn_open")->click(); });
        board.findChild<QAction *>("act_openbill")->trigger();
        QCOMPARE(PlaceStatus("A02"), 1);
        QVERIFY(board.QuickFind("A02"));
        whenOpen<Tfrm_AddConsume>([](Tfrm_AddConsume &consume) {
            addGoods(consume, "kqs", "2");
            child<QPushButton>(consume, "btn_ok")->click();
        });
        QVERIFY(board.findChild<QAction *>("act_addconsume")->isEnabled());
        board.findChild<QAction *>("act_addconsume")->trigger();
        QCOMPARE(RowsText("tm", "select a.brandcode,a.xfmny from csm_tmpdetail a join csm_tmpmaster b on a.DPK=b.MPK "
                                "where b.romhandcode='A02' order by a.id"),
                 QString("001|38.00; 010|5.00; 1001|10.00"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        messages.answers = {MsgYes};
        board.close();
    }

    void refusalsAddNothing()
    {
        EXEC("update csm_romhandinfo set status=3 where romhandcode='V02'");
        MessageRecorder messages;
        Tfrm_AddConsume &w = open("A01");
        addGoods(w, "kl", "0");
        addGoods(w, "kl", "-1");
        addGoods(w, "kl", "4");
        addGoods(w, "V01");
        addGoods(w, "V01");
        QCOMPARE(messages.texts(), (QStringList{"消费数量不能为零", "消费数量不能为负数！", "库存数量不足！",
                                                "此房间消费已添加！"}));
        QCOMPARE(shownLines(w), QString("包间V01:80.00:"));

        // a code that matches nothing says so and leaves nothing to add by mistake
        messages.clear();
        addGoods(w, "kl");
        find(w, "zzz");
        QCOMPARE(messages.texts(), QStringList{GoodsNotFoundMessage("zzz")});
        QVERIFY(!child<QTableView>(w, "dbg_goods")->currentIndex().isValid());
        child<QAction>(w, "act_add")->trigger();
        QCOMPARE(shownLines(w), QString("包间V01:80.00: 可乐:6.00:"));
        // a room not free is not even on sale
        find(w, "bjv02");
        QCOMPARE(messages.last(), GoodsNotFoundMessage("bjv02"));
        QVERIFY(!child<QTableView>(w, "dbg_goods")->currentIndex().isValid());
    }

    // A bill at the edge of the money range: a line that would take it beyond is refused as it
    // is added, and a sum already beyond (from stored lines) shows the limit, never a wrapped
    // amount.
    void sumAtTheMoneyRange()
    {
        WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(60'000'000'000));
        WriteBillLine("A01", "2001", Money::fromInt(1), *Money::parse("39999999999.99"));
        MessageRecorder messages;
        Tfrm_AddConsume &w = open("A01");
        QCOMPARE(child<QLabel>(w, "lbl_sum")->text(), QString("99,999,999,999.99"));
        addGoods(w, "kl");
        QCOMPARE(messages.texts(), QStringList{BillTotalOutOfRangeMessage()});
        QCOMPARE(child<QLabel>(w, "lbl_count")->text(), QString("2"));

        WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(60'000'000'000));
        Tfrm_AddConsume &again = open("A01");
        QCOMPARE(child<QLabel>(again, "lbl_sum")->text(), MoneyLimit.toGroupedString());
    }

    // Typing narrows the goods to those whose code, pinyin code or name holds the text, the best
    // match first and current; Insert adds it, and the code field is empty and ready for the
    // next goods, the whole list back.
    void typingNarrowsTheGoods_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("line");
        QTest::newRow("part of a name") << "水" << QStringList{"1001"} << "矿泉水:5.00:";
        QTest::newRow("part of names, in code order") << "浴" << QStringList{"001", "8001"} << "男宾浴资:38.00:";
        QTest::newRow("pinyin initials") << "qps" << QStringList{"3001"} << "棋牌室:30.00:";
        QTest::newRow("initials in capitals") << "KQS" << QStringList{"1001"} << "矿泉水:5.00:";
        QTest::newRow("beginning before inside") << "q" << QStringList{"3001", "1001"} << "棋牌室:30.00:";
        QTest::newRow("part of a code") << "100" << QStringList{"1001", "1002"} << "矿泉水:5.00:";
        QTest::newRow("exact code first") << "001" << QStringList{"001", "1001", "2001", "3001", "8001"} << "男宾浴资:38.00:";
        QTest::newRow("spaces around") << " kl " << QStringList{"1002"} << "可乐:6.00:";
        QTest::newRow("initials of a name saved without them") << "mj" << QStringList{"010"} << "毛巾:5.00:";
    }
    void typingNarrowsTheGoods()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        QFETCH(QString, line);
        EXEC("update csm_brandinfo set pycode=null where brandcode='010'");
        MessageRecorder messages;
        Tfrm_AddConsume &w = open("A01");
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QStringList everything = listedGoods(w);
        QCOMPARE(everything.size(), 10);
        auto *code = child<QLineEdit>(w, "edt_code");

        typeInto(code, typed);
        QCOMPARE(listedGoods(w), listed);
        QCOMPARE(currentGoods(w), listed.first());
        press(w, Qt::Key_Insert);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(shownLines(w), line);
        QCOMPARE(code->text(), QString());
        QCOMPARE(w.focusWidget(), code);
        QCOMPARE(listedGoods(w), everything);
    }

    // Key by key, on and back: each text shows its own matches, whatever was typed before.
    void typingOnAndBack()
    {
        Tfrm_AddConsume &w = open("A01");
        const QList<std::pair<QString, QStringList>> steps{
            {"k", {"1001", "1002"}}, {"kl", {"1002"}},         {"k", {"1001", "1002"}},
            {"kq", {"1001"}},        {"q", {"3001", "1001"}}, {"", listedGoods(w)},
            {"j", {"010", "V01", "V02"}}, {"jv", {"V01", "V02"}}, {"jv0", {"V01", "V02"}},
            {"jv02", {"V02"}},      {"j", {"010", "V01", "V02"}}};
        for (const auto &[typed, listed] : steps) {
            typeInto(child<QLineEdit>(w, "edt_code"), typed);
            QCOMPARE(listedGoods(w), listed);
        }
    }

    // The goods-type choice and the typed text narrow together, each kept while the other
    // changes; an emptied field brings the whole list of the type back. Enter still finds the
    // exact code outside the type, showing every type.
    void typeAndTextNarrowTogether()
    {
        MessageRecorder messages;
        Tfrm_AddConsume &w = open("A01");
        auto *types = child<QComboBox>(w, "cmb_brandtype");
        auto *code = child<QLineEdit>(w, "edt_code");
        pick(types, "001");
        typeInto(code, "j");
        QCOMPARE(listedGoods(w), (QStringList{"010"}));
        pick(types, "ALL");
        QCOMPARE(listedGoods(w), (QStringList{"010", "V01", "V02"}));
        pick(types, "001");
        QCOMPARE(currentGoods(w), QString("010"));
        typeInto(code, "");
        QCOMPARE(listedGoods(w), (QStringList{"001", "002", "010"}));
        QCOMPARE(currentGoods(w), QString("001"));

        typeInto(code, "kl");
        QCOMPARE(listedGoods(w), QStringList());
        press(w, Qt::Key_Return);
        QCOMPARE(types->currentData().toString(), QString("ALL"));
        QCOMPARE(listedGoods(w), (QStringList{"1002"}));
        QCOMPARE(currentGoods(w), QString("1002"));
        QVERIFY(messages.shown.isEmpty());
    }

    // Enter moves back to the goods whose pinyin code, else code, is the text, wherever the
    // cashier moved in the narrowed list; the field keeps the text and the focus. A refused
    // Insert keeps the text too, for the cashier to mend the quantity.
    void enterFindsTheExactMatch()
    {
        MessageRecorder messages;
        Tfrm_AddConsume &w = open("A01");
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *code = child<QLineEdit>(w, "edt_code");
        code->setFocus();
        typeInto(code, "001");
        child<QTableView>(w, "dbg_goods")->selectRow(4);
        QCOMPARE(currentGoods(w), QString("8001"));
        press(w, Qt::Key_Return);
        QCOMPARE(currentGoods(w), QString("001"));
        QCOMPARE(code->text(), QString("001"));
        QCOMPARE(w.focusWidget(), code);

        typeInto(child<QLineEdit>(w, "edt_number"), "0");
        press(w, Qt::Key_Insert);
        QCOMPARE(messages.texts(), QStringList{"消费数量不能为零"});
        QCOMPARE(code->text(), QString("001"));
        QCOMPARE(shownLines(w), QString());
    }

    // Enter in "技师编码：" finds and highlights the technician, and an unknown code says so;
    // neither chooses anybody, "确认" does.
    void technicianFoundWithEnter()
    {
        MessageRecorder messages;
        Tfrm_AddConsume &w = open("A01");
        QString foundWithEnter, afterUnknown;
        bool stayedOpen = false;
        whenOpen<Tfrm_ChoiceServer>([&](Tfrm_ChoiceServer &choice) {
            auto *code = child<QLineEdit>(choice, "edt_servercode");
            auto *list = child<QTableView>(choice, "dbg_server");
            typeInto(code, "T02");
            QTest::keyClick(code, Qt::Key_Return);
            foundWithEnter = list->currentIndex().siblingAtColumn(0).data().toString();
            typeInto(code, "S99");
            QTest::keyClick(code, Qt::Key_Enter);
            afterUnknown = list->currentIndex().siblingAtColumn(0).data().toString();
            stayedOpen = choice.isVisible();
            child<QPushButton>(choice, "btn_ok")->click();
        });
        addGoods(w, "zl");
        QVERIFY(stayedOpen);
        QCOMPARE(foundWithEnter, QString("T02"));
        QCOMPARE(afterUnknown, QString("T02"));
        QCOMPARE(messages.texts(), QStringList{TechnicianUnknownMessage("S99")});
        QCOMPARE(shownLines(w), QString("足疗:98.00:技师T02"));
    }

    // The technician chosen for a new service is only noted on it: he stays idle, is shown
    // busy for the window's next service, and is busy serving the tag once "确认(&O)" writes.
    void aChosenTechnicianIsTakenWithTheLine()
    {
        MessageRecorder messages;
        Tfrm_AddConsume &w = open("A01");
        whenOpen<Tfrm_ChoiceServer>([](Tfrm_ChoiceServer &choice) {
            child<QTableView>(choice, "dbg_server")->selectRow(1);  // T02, second in the rotation
            child<QPushButton>(choice, "btn_ok")->click();
        });
        addGoods(w, "zl");
        QCOMPARE(shownLines(w), QString("足疗:98.00:技师T02"));
        QCOMPARE(TechnicianStatusOf("T02"), 0);

        QStringList offered;
        whenOpen<Tfrm_ChoiceServer>([&](Tfrm_ChoiceServer &choice) {
            auto *list = child<QTableView>(choice, "dbg_server");
            for (int r = 0; r < list->model()->rowCount(); ++r)
                offered << list->model()->index(r, 0).data().toString() + ':' + list->model()->index(r, 3).data().toString();
            list->selectRow(int(offered.indexOf("T02:繁忙")));
            child<QPushButton>(choice, "btn_ok")->click();
            child<QPushButton>(choice, "btn_cancel")->click();
        });
        addGoods(w, "zl");
        QCOMPARE(offered.join(' '), QString("T01:空闲 T02:繁忙 T03:停工"));
        QCOMPARE(messages.texts(), QStringList{TechnicianNotIdleMessage});
        QCOMPARE(shownLines(w), QString("足疗:98.00:技师T02"));

        child<QPushButton>(w, "btn_ok")->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(RowsText("tt", "select servercode,serverobj from csm_serverinfo where status=1"), QString("T02|A01"));
        QCOMPARE(written(), QString("2001|1.00|98.00|T02|0"));
    }

    // A gift shows the line at no price and no amount at once.
    void aGiftShowsNoPrice()
    {
        WriteBillLine("A01", "2001", Money::fromInt(2), Money::fromInt(98));
        MessageRecorder messages;
        messages.answers = {MsgYes};
        Tfrm_AddConsume &w = open("A01");
        QVERIFY(lineCommand(w, 0, "act_gift"));
        QCOMPARE(messages.texts(), QStringList{"确认要将此消费赠单吗？"});
        const QAbstractItemModel *lines = child<QTableView>(w, "dbg_lines")->model();
        QCOMPARE(lines->index(0, 1).data().toString() + ':' + lines->index(0, 3).data().toString() + ':'
                     + lines->index(0, 4).data().toString(),
                 QString("足疗(赠):0.00:0.00"));
    }

    // The connection lost while lines are added: the lost-connection text, and no line that
    // starts at a time the clock could not give.
    void aLostConnectionAddsNoLine()
    {
        MessageRecorder messages;
        Tfrm_AddConsume &w = open("A01");
        find(w, "kl");
        DMMain().close();
        child<QAction>(w, "act_add")->trigger();
        QCOMPARE(messages.texts(), QStringList{"添加消费失败！\n" + ConnectionLostMessage});
        QCOMPARE(shownLines(w), QString());
    }

    // Stock gone at the confirmation: a warning, the window stays and nothing is written, the
    // technician of the unwritten service not taken.
    void aFailedConfirmationLeavesNoTechnicianBusy()
    {
        MessageRecorder messages;
        Tfrm_AddConsume &w = open("A01");
        whenOpen<Tfrm_ChoiceServer>([](Tfrm_ChoiceServer &choice) { child<QPushButton>(choice, "btn_ok")->click(); });
        addGoods(w, "zl");
        addGoods(w, "kl", "3");
        EXEC("update csm_ck set brandnum=1 where brandcode='1002'");
        child<QPushButton>(w, "btn_ok")->click();
        QCOMPARE(messages.shown.last().kind, MessageKind::Warning);
        QCOMPARE(messages.last(), QString("商品“可乐”库存数量不足！"));
        QVERIFY(w.isVisible());
        QCOMPARE(written(), QString());
        QCOMPARE(TechnicianStatusOf("T01"), 0);
        child<QPushButton>(w, "btn_cancel")->click();
        QCOMPARE(TechnicianStatusOf("T01"), 0);
    }

    // A service whose technician window is cancelled is not added; a technician taken meanwhile
    // by another desk is refused with a message and the list shows him busy.
    void technicianWindowCancelledOrBeaten()
    {
        MessageRecorder messages;
        Tfrm_AddConsume &w = open("A01");
        whenOpen<Tfrm_ChoiceServer>([](Tfrm_ChoiceServer &choice) { child<QPushButton>(choice, "btn_cancel")->click(); });
        addGoods(w, "zl");
        QCOMPARE(shownLines(w), QString());

        whenOpen<Tfrm_ChoiceServer>([](Tfrm_ChoiceServer &choice) {
            EXEC("update csm_serverinfo set status=1,serverobj='A02' where servercode='T01'");
            child<QPushButton>(choice, "btn_ok")->click();  // T01, read as idle
            QVERIFY(choice.isVisible());
            child<QPushButton>(choice, "btn_cancel")->click();
        });
        addGoods(w, "zl");
        QCOMPARE(messages.texts(), QStringList{TechnicianTakenMessage("T01")});
        QCOMPARE(shownLines(w), QString());
        QCOMPARE(RowsText("tt", "select status,serverobj from csm_serverinfo where servercode='T01'"), QString("1|A02"));
    }
};

QTEST_MAIN(ConsumptionWindowTest)
#include "uitest_consumption.moc"
