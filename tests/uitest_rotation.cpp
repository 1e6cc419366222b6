// The rotation board as a desk drives it: its rows and colours, the reordering buttons, the
// filters and the search, a row dragged onto another, and the state menu with its question.
#include "core/messages.h"
#include "core/sql_values.h"
#include "core/window_registry.h"
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/message_recorder.h"
#include "support/test_database.h"
#include "support/window_driving.h"
#include "technicians/Tfrm_serverclass.h"
#include "technicians/window_register_technicians.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

namespace {
// Joins the texts of column 0, the technician codes, with commas in row order, e.g.
// "T01,T02,T03,T04"; the tests compare the board's order through this string.
QString listed(QTableWidget *list)
{
    QStringList codes;
    for (int row = 0; row < list->rowCount(); ++row)
        codes << list->item(row, 0)->text();
    return codes.join(',');
}

// Gives the top row of the first selection range, or -1 when nothing is selected.
int selectedRow(QTableWidget *list)
{
    const QList<QTableWidgetSelectionRange> ranges = list->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

// Reads the stored places straight from the table, ordered by code, so the window's order can be
// checked against what was written, e.g. "T01|3; T02|2; T03|1; T04|4".
QString places()
{
    return RowsText("tt", "select servercode,sortid from csm_serverinfo order by servercode");
}

// Takes column 1's cell, so the point is in viewport coordinates, which is where the mouse and
// drop events below are sent.
QPoint rowCentre(QTableWidget *list, int row)
{
    return list->visualItemRect(list->item(row, 1)).center();
}

// A row dragged with the left button from one row and dropped at a point of the list.
void dragRow(QTableWidget *list, int from, const QPoint &to)
{
    // The press and release first select the source row; then a drag-enter and a drop carrying
    // that row's model data are sent by hand. The enter must be accepted or the view would not
    // take the drop, and the window must report a copy, not a move.
    QWidget *viewport = list->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, rowCentre(list, from));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, rowCentre(list, from));
    // The events do not own the mime data, so it is held here until both have been sent.
    std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(from, 0)}));
    QDragEnterEvent enter(to, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(to), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
}
} // namespace

class RotationWindowTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    // Two classes, the second with no times; T04 joins with place 4; every technician starts idle,
    // with T01 and T03 on class 01 and the rest on 02.
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        EXEC("insert into csm_classinfo(classcode,classname,begintime,overttime) "
             "values('01','早班','1899-12-30 09:00:00','1899-12-30 17:00:00'),('02','晚班',null,null)");
        EXEC("insert into csm_serverinfo(servercode,servername,sex,typecode,status,sortid) values('T04','技师T04','1','01',0,4)");
        EXEC("update csm_serverinfo set status=0,classcode=case when servercode in ('T01','T03') then '01' else '02' end");
    }

    void registered()
    {
        RegisterTechnicianWindows();
        QVERIFY(WindowAvailable("Tfrm_serverclass"));
    }

    // The buttons exchange the selected technician with one other row; the filters replace one
    // another; the search selects an exact code or name; a board another desk has reordered
    // meanwhile says so and is read again.
    void buttonsFiltersAndSearch()
    {
        MessageRecorder messages;
        Tfrm_serverclass w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("技师管理"));
        auto *list = child<QTableWidget>(w, "lstClass");
        QCOMPARE(listed(list), QString("T01,T02,T03,T04"));
        QCOMPARE(selectedRow(list), 0);
        QCOMPARE(list->item(0, 6)->text() + "-" + list->item(0, 7)->text(), QString("09:00:00-17:00:00"));
        QCOMPARE(list->item(0, 0)->background().color(), QColor(Qt::yellow));

        // T03 at row 2 goes to the top by swapping places with T01: T03,T02,T01,T04 with places 1
        // and 3 exchanged. Then up from row 2 moves T01 above T02, and bottom swaps T01 with T04,
        // giving T03,T04,T02,T01.
        list->selectRow(2);
        child<QPushButton>(w, "btn_top")->click();
        QCOMPARE(listed(list), QString("T03,T02,T01,T04"));
        QCOMPARE(selectedRow(list), 0);
        QCOMPARE(places(), QString("T01|3; T02|2; T03|1; T04|4"));
        child<QPushButton>(w, "btn_up")->click();  // the first row goes nowhere
        list->selectRow(2);
        child<QPushButton>(w, "btn_up")->click();
        child<QPushButton>(w, "btn_bottom")->click();
        QCOMPARE(listed(list), QString("T03,T04,T02,T01"));
        QCOMPARE(selectedRow(list), 3);
        QCOMPARE(places(), QString("T01|4; T02|3; T03|1; T04|2"));

        // The off filter leaves no rows here; class 01 then lists its two members in board order.
        child<QPushButton>(w, "btn_off")->click();
        QCOMPARE(list->rowCount(), 0);
        pick(child<QComboBox>(w, "cmb_filter"), "01");
        QCOMPARE(listed(list), QString("T03,T01"));
        pick(child<QComboBox>(w, "cmb_filter"), "ALL");
        QCOMPARE(list->rowCount(), 4);
        auto *key = child<QLineEdit>(w, "edt_key");
        // The spaces around the name are dropped and the exact name selects T02, now at row 2;
        // "T0" matches no whole code or name, so the selection stays and no message appears.
        key->setText(" 技师T02 ");
        emit key->returnPressed();
        QCOMPARE(selectedRow(list), 2);
        key->setText("T0");
        emit key->returnPressed();
        QCOMPARE(selectedRow(list), 2);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));

        // another desk exchanges T02 and T01 meanwhile
        EXEC("update csm_serverinfo set sortid=null where servercode='T02'");
        EXEC("update csm_serverinfo set sortid=3 where servercode='T01'");
        EXEC("update csm_serverinfo set sortid=4 where servercode='T02'");
        // The down button sees the stored order differ from the one shown, so it exchanges
        // nothing: it shows the message, reads the board again, and keeps row 2 selected, which
        // now holds T01.
        child<QPushButton>(w, "btn_down")->click();
        QCOMPARE(messages.texts(), QStringList{RotationChangedMessage});
        QCOMPARE(places(), QString("T01|3; T02|4; T03|1; T04|2"));
        QCOMPARE(listed(list), QString("T03,T04,T01,T02"));
        QCOMPARE(selectedRow(list), 2);
    }

    // Dropping a row onto another exchanges the two; onto itself or below the rows, nothing.
    void dragAndDrop()
    {
        MessageRecorder messages;
        Tfrm_serverclass w;
        w.show();
        auto *list = child<QTableWidget>(w, "lstClass");
        // Each test starts again from T01..T04. T04 dropped on T01 swaps just those two, places 1
        // and 4; dropping T02 onto itself, or below the last row, changes neither the list nor the
        // table.
        dragRow(list, 3, rowCentre(list, 0));
        QCOMPARE(listed(list), QString("T04,T02,T03,T01"));
        QCOMPARE(places(), QString("T01|4; T02|2; T03|3; T04|1"));
        dragRow(list, 1, rowCentre(list, 1));
        dragRow(list, 1, QPoint(rowCentre(list, 1).x(), list->viewport()->height() - 2));
        QCOMPARE(listed(list), QString("T04,T02,T03,T01"));
        QCOMPARE(places(), QString("T01|4; T02|2; T03|3; T04|1"));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
    }

    // The menu offers what the selected technician's state allows; setting a serving technician
    // free asks first and ends his line; the board is read again at the same row.
    void stateMenu()
    {
        // T02 serves bill A01 with one open line and T03 gets state 2. The board lists idle
        // technicians first, then by state, each group in place order: T01,T04,T02,T03.
        WriteOpenBill("A01", "A01");
        EXEC("update csm_serverinfo set status=1,serverobj='A01' where servercode='T02'");
        EXEC("update csm_serverinfo set status=2 where servercode='T03'");
        const int line = WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98), true);
        EXEC("update csm_tmpdetail set servercode='T02' where id=?", {line});
        MessageRecorder messages;
        Tfrm_serverclass w;
        w.show();
        auto *list = child<QTableWidget>(w, "lstClass");
        QCOMPARE(listed(list), QString("T01,T04,T02,T03"));
        QCOMPARE(list->item(2, 8)->text(), QString("正在为：A01做足疗服务"));
        QCOMPARE(list->item(2, 2)->background().color(), QColor(Qt::red));
        QCOMPARE(list->item(3, 2)->background().color(), QColor(Qt::blue));
        // One digit each for free, busy and off enabled. The action for the technician's current
        // state is off: idle gives 011, serving 101, state 2 gives 110.
        const auto offered = [&](int row) {
            list->selectRow(row);
            QString on;
            for (const char *name : {"act_free", "act_busy", "act_off"})
                on += w.findChild<QAction *>(name)->isEnabled() ? "1" : "0";
            return on;
        };
        QCOMPARE(offered(0), QString("011"));
        QCOMPARE(offered(2), QString("101"));
        QCOMPARE(offered(3), QString("110"));

        // With no answer queued, the question is shown and T02 stays busy. With yes, T02 is freed
        // and his line is marked over. After the reread T02 moves to row 1 and loses his service
        // text, while row 2 stays selected.
        list->selectRow(2);
        w.findChild<QAction *>("act_free")->trigger();
        QCOMPARE(messages.texts(), QStringList{"服务生“技师T02”正在为：A01做足疗服务,确认要停止此项消费吗？"});
        QCOMPARE(TechnicianStatusOf("T02"), int(TechnicianBusy));
        messages.clear();
        messages.answers << MsgYes;
        w.findChild<QAction *>("act_free")->trigger();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(TechnicianStatusOf("T02"), int(TechnicianIdle));
        QCOMPARE(RowsText("t", "select overflag from csm_tmpdetail where id=?", {line}), QString("1"));
        QCOMPARE(listed(list), QString("T01,T02,T04,T03"));
        QCOMPARE(selectedRow(list), 2);
        QVERIFY(list->item(1, 8)->text().isEmpty());

        messages.clear();
        // Going from state 2 to busy asks nothing.
        list->selectRow(3);
        w.findChild<QAction *>("act_busy")->trigger();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(TechnicianStatusOf("T03"), int(TechnicianBusy));
    }
};

QTEST_MAIN(RotationWindowTest)
#include "uitest_rotation.moc"
