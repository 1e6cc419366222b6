// Bookings driven as the desk does, offscreen, on a small centre. The quick booking from the
// board's command: the window comes with the tag and its nature, a refused entry keeps it open
// with the reason, a stored booking shows the tag booked, and the picker offers the free places
// of the chosen nature. The booking list: adding, moving and deleting a booking with the
// place's state following it.
#include "support/board_fixture.h"
#include "core/basic_services.h"
#include "core/records.h"
#include "core/window_code_lists.h"
#include "core/window_registry.h"
#include "client/register_windows.h"
#include "frontdesk/Tfrm_Main.h"
#include "frontdesk/Tfrm_guestbook.h"
#include "places/place_bookings.h"
#include "places/place_states.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/small_centre.h"
#include "support/window_driving.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>
#include <functional>

// Drives the quick booking window from the board and the booking list window against a small
// centre written in init. Each test gets a newly shown board, which cleanup closes and destroys.
class BookingWindowsTest : public DatabaseTestCase {
    Q_OBJECT

private:
    std::unique_ptr<Tfrm_Main> board;

    // Runs `fill` on the quick booking window once it shows, then closes it if still open;
    // what the window showed is left in `seen`.
    struct Seen {
        QString code, nature;
        bool stayedOpen = false;
    };
    // The zero timer fires only once the event loop runs, which happens inside the modal loop that
    // triggering the booking action starts; by then the booking window is the active modal widget.
    // `seen` is captured by reference and must outlive the trigger call. Rejecting a window that
    // is still open ends its modal loop, so the trigger returns.
    void whenBookingShows(Seen &seen, std::function<void(QDialog &)> fill)
    {
        QTimer::singleShot(0, [&seen, fill] {
            auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(w && w->objectName() == "Tfrm_Guestbooking");
            seen.code = child<QLineEdit>(*w, "edt_hand")->text();
            seen.nature = SelectedComboCode(child<QComboBox>(*w, "cmb_type"));
            fill(*w);
            // Read after `fill` has clicked OK: a stored booking closes the window, and a refused
            // one leaves it visible.
            seen.stayedOpen = w->isVisible();
            if (seen.stayedOpen)
                w->reject();
        });
    }
    // The arrival is split across the separate date and time editors before OK is clicked; the
    // phone number is the same for every entry.
    static void enter(QDialog &w, const QString &name, const QDateTime &arrival)
    {
        typeInto(child<QLineEdit>(w, "edt_name"), name);
        typeInto(child<QLineEdit>(w, "edt_phone"), "13800000000");
        child<QDateEdit>(w, "dtp_date")->setDate(arrival.date());
        child<QTimeEdit>(w, "dtp_time")->setTime(arrival.time());
        child<QPushButton>(w, "btn_ok")->click();
    }

private slots:
    // Registered once for the whole case so that the board can open windows by name.
    void initTestCase() { RegisterAllWindows(); }
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        // An empty outcome text means the write succeeded.
        QCOMPARE(outcome(WriteSmallPlaces()), QString());
        // Clears settings left by earlier tests. Both the board refresh and the booking check are
        // set to an hour, so neither is expected to fire during a test.
        SystemInfomation = {};
        SystemInfomation.OperatorName = "收银员";
        SystemInfomation.OperatorRights = "QMWR";
        SystemInfomation.BoardRefreshMs = 3600 * 1000;
        SystemInfomation.BookingCheckMs = 3600 * 1000;
        board = std::make_unique<Tfrm_Main>();
        board->show();
    }
    void cleanup()
    {
        // Any question the board asks while closing is answered Yes, so the close does not block.
        MessageRecorder closing;
        closing.answers = {MsgYes};
        board->close();
        board.reset();
        DatabaseTestCase::cleanup();
    }

    void quickBookingFromTheBoard()
    {
        // Arrivals are built from the server's clock, which is the clock the past-arrival refusal
        // is tested against.
        const QDateTime now = VALUE(ReadServerNow());
        MessageRecorder messages;
        QVERIFY(board->QuickFind("A004"));
        QAction *book = board->findChild<QAction *>("act_book");
        // The action text changes to 取消预订 once the tag is booked, as checked at the end of this
        // test.
        QCOMPARE(book->text(), QString("客人预订"));

        // An arrival already passed: refused, the window stays, nothing is booked.
        Seen seen;
        whenBookingShows(seen, [now](QDialog &w) { enter(w, "张三", now.addSecs(-3600)); });
        book->trigger();
        QCOMPARE(seen.code, QString("A004"));
        QCOMPARE(seen.nature, QString("001"));
        QVERIFY(seen.stayedOpen);
        QCOMPARE(messages.texts(), QStringList{ArrivalNotFutureMessage});
        QCOMPARE(StatusOf("A004"), int(StatusFree));

        messages.clear();
        const QDateTime arrival = now.addSecs(2 * 3600);
        whenBookingShows(seen, [arrival](QDialog &w) { enter(w, "张三", arrival); });
        book->trigger();
        QVERIFY(!seen.stayedOpen);
        QCOMPARE(messages.texts(), QStringList{"客人预订成功！"});
        QCOMPARE(StatusOf("A004"), int(StatusBooked));
        const std::optional<PendingBooking> booking = VALUE(EarliestPendingBooking("A004"));
        QVERIFY(booking);
        QCOMPARE(booking->name, QString("张三"));
        // The stored arrival keeps hours, minutes and seconds only, so the expected value is
        // rebuilt without milliseconds.
        QCOMPARE(booking->cometime, QDateTime(arrival.date(), QTime(arrival.time().hour(), arrival.time().minute(),
                                                                     arrival.time().second())));
        QCOMPARE(VALUE(QueryValue("select bookmen from csm_bookinfo where ID=?", {booking->id})).toString(),
                 QString("收银员"));
        QCOMPARE(book->text(), QString("取消预订"));
    }

    // Another nature leaves no code; the picker then offers only the free places of it.
    void quickBookingPicksAFreePlace()
    {
        // Marking V01 taken leaves V02 and V03 as the free places of nature 002 that the picker
        // offers.
        EXEC("update csm_romhandinfo set status=1 where romhandcode='V01'");
        QVERIFY(board->QuickFind("A004"));
        QString caption, afterNature, picked;
        QStringList offered;
        Seen seen;
        whenBookingShows(seen, [&](QDialog &w) {
            pick(child<QComboBox>(w, "cmb_type"), "002");
            // Choosing another nature clears the code typed for the old one.
            afterNature = child<QLineEdit>(w, "edt_hand")->text();
            // Queued to run once the picker is the active modal window; it collects column 0 of
            // every row in its dbgBase grid.
            QTimer::singleShot(0, [&offered] {
                auto *rc = qobject_cast<Tfrm_BaseRC *>(QApplication::activeModalWidget());
                QVERIFY(rc);
                auto *grid = rc->findChild<QAbstractItemView *>("dbgBase");
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    offered << grid->model()->index(r, 0).data().toString();
            });
            answerPickerWith("V02", &caption);
            child<QToolButton>(w, "btn_hand")->click();
            picked = child<QLineEdit>(w, "edt_hand")->text();
        });
        board->findChild<QAction *>("act_book")->trigger();
        QCOMPARE(afterNature, QString());
        QCOMPARE(caption, QString("手牌参照"));
        QCOMPARE(offered, (QStringList{"V02", "V03"}));
        QCOMPARE(picked, QString("V02"));
    }

    // The list proposes the smallest code of the nature, which saving refuses while it is
    // taken; a picked free place is booked, moved to another and freed by the delete.
    void bookingList()
    {
        // With A001 taken, the list still proposes it as the smallest code of nature 001. Saving
        // is then refused with PlaceNotFreeMessage, the record stays in editing and no row is
        // written.
        EXEC("update csm_romhandinfo set status=1 where romhandcode='A001'");
        const QDateTime arrival = VALUE(ReadServerNow()).addSecs(3 * 3600);
        MessageRecorder messages;
        std::unique_ptr<Tfrm_guestbook> list;
        // An empty hint opens the list with no place chosen.
        Tfrm_guestbook &w = ShowDeskWindow(list, QString());
        QCOMPARE(w.windowTitle(), QString("客人预订登记"));

        trigger(w, "btn_add");
        typeInto(child<QLineEdit>(w, "name"), "李四");
        typeInto(child<QLineEdit>(w, "phone"), "13900000000");
        pick(child<QComboBox>(w, "itemcode"), "001");
        QCOMPARE(w.adobase->text("handcode"), QString("A001"));
        child<QDateTimeEdit>(w, "cometime")->setDateTime(arrival);
        trigger(w, "btn_save");
        QCOMPARE(messages.texts(), QStringList{PlaceNotFreeMessage("A001")});
        QVERIFY(w.adobase->editing());
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_bookinfo")).toInt(), 0);

        messages.clear();
        QString caption;
        // Picking A003 replaces the proposed code. The save then goes through with no message, and
        // A003 shows as booked.
        answerPickerWith("A003", &caption);
        child<QToolButton>(w, "btn_hand")->click();
        QCOMPARE(caption, QString("手牌参照"));
        trigger(w, "btn_save");
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(!w.adobase->editing());
        QCOMPARE(StatusOf("A003"), int(StatusBooked));
        QCOMPARE(listedKeys(w).size(), 1);
        QCOMPARE(w.adobase->text("bookmen"), QString("收银员"));

        // Changing the place frees the old one (A003) and books the new one (A005) in the same
        // save.
        trigger(w, "btn_change");
        answerPickerWith("A005", &caption);
        child<QToolButton>(w, "btn_hand")->click();
        trigger(w, "btn_save");
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(StatusOf("A003"), int(StatusFree));
        QCOMPARE(StatusOf("A005"), int(StatusBooked));
        QCOMPARE(w.adobase->text("handcode"), QString("A005"));

        // The delete asks for confirmation. Answered Yes, it removes the row and frees A005.
        messages.answers = {MsgYes};
        trigger(w, "btn_delete");
        QCOMPARE(messages.texts(), QStringList{"是否确认要删除记录吗？"});
        QVERIFY(w.adobase->isEmpty());
        QCOMPARE(StatusOf("A005"), int(StatusFree));

        messages.clear();
        // With the list empty, printing gives a message instead of a report.
        w.dxBarButton11Click();
        QCOMPARE(messages.texts(), QStringList{"没有可供打印的记录!!"});
    }
};

QTEST_MAIN(BookingWindowsTest)
#include "uitest_bookings.moc"
