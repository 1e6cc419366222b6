// Quick booking of a tag from the board's command, driven as the desk does, offscreen, on a
// small centre: the window comes with the tag and its nature, a refused entry keeps it open
// with the reason, and a stored booking shows the tag booked.
#include "support/board_fixture.h"
#include "core/basic_services.h"
#include "core/records.h"
#include "core/window_code_lists.h"
#include "core/window_registry.h"
#include "client/register_windows.h"
#include "frontdesk/Tfrm_Main.h"
#include "places/place_bookings.h"
#include "places/place_states.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/small_centre.h"
#include "support/window_driving.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QtTest>
#include <functional>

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
    void whenBookingShows(Seen &seen, std::function<void(QDialog &)> fill)
    {
        QTimer::singleShot(0, [&seen, fill] {
            auto *w = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(w && w->objectName() == "Tfrm_Guestbooking");
            seen.code = child<QLineEdit>(*w, "edt_hand")->text();
            seen.nature = SelectedComboCode(child<QComboBox>(*w, "cmb_type"));
            fill(*w);
            seen.stayedOpen = w->isVisible();
            if (seen.stayedOpen)
                w->reject();
        });
    }
    static void enter(QDialog &w, const QString &name, const QDateTime &arrival)
    {
        typeInto(child<QLineEdit>(w, "edt_name"), name);
        typeInto(child<QLineEdit>(w, "edt_phone"), "13800000000");
        child<QDateEdit>(w, "dtp_date")->setDate(arrival.date());
        child<QTimeEdit>(w, "dtp_time")->setTime(arrival.time());
        child<QPushButton>(w, "btn_ok")->click();
    }

private slots:
    void initTestCase() { RegisterAllWindows(); }
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        QCOMPARE(outcome(WriteSmallPlaces()), QString());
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
        MessageRecorder closing;
        closing.answers = {MsgYes};
        board->close();
        board.reset();
        DatabaseTestCase::cleanup();
    }

    void quickBookingFromTheBoard()
    {
        const QDateTime now = VALUE(ReadServerNow());
        MessageRecorder messages;
        QVERIFY(board->QuickFind("A004"));
        QAction *book = board->findChild<QAction *>("act_book");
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
        QCOMPARE(booking->cometime, QDateTime(arrival.date(), QTime(arrival.time().hour(), arrival.time().minute(),
                                                                     arrival.time().second())));
        QCOMPARE(VALUE(QueryValue("select bookmen from csm_bookinfo where ID=?", {booking->id})).toString(),
                 QString("收银员"));
        QCOMPARE(book->text(), QString("取消预订"));
    }
};

QTEST_MAIN(BookingWindowsTest)
#include "uitest_bookings.moc"
