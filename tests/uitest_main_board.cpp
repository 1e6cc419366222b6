// The main window's board as the desk uses it, offscreen, on the demo database.
#include "support/board_fixture.h"
#include "core/basic_services.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "frontdesk/Tfrm_Main.h"
#include "frontdesk/board.h"
#include "core/window_registry.h"
#include "client/register_windows.h"
#include "support/message_recorder.h"
#include "support/test_database.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

namespace {
void exec(const QString &sql, const QVariantList &args = {})
{
    EXEC(sql, args);
}

int iconStatus(QListWidgetItem *item) { return item->data(Qt::UserRole + 1).toInt(); }

QString label(QWidget *w, const char *name) { return w->findChild<QLabel *>(name)->text(); }

QStringList fakeClasses; // removed again after each test

// A stand-in for a desk window that is not built yet: remembers what it was given.
struct FakeWindow {
    QString code;
    int mode = -1;
    int opened = 0;
    bool accept = true;
    std::function<void()> whileOpen;
    void registerAs(const QString &className)
    {
        fakeClasses << className;
        RegisterWindow(className, [this](QWidget *parent) {
            auto *w = new QDialog(parent);
            QTimer::singleShot(0, w, [this, w] {
                ++opened;
                code = DeskCode(w);
                mode = DeskMode(w);
                if (whileOpen)
                    whileOpen();
                accept ? w->accept() : w->reject();
            });
            return w;
        });
    }
};
} // namespace

class MainBoardTest : public DatabaseTestCase {
    Q_OBJECT
public:
    MainBoardTest() : DatabaseTestCase(/*demo*/ true) {}

private:
    std::unique_ptr<Tfrm_Main> window;

    QListWidget *list(const QString &zone) { return window->findChild<QListWidget *>("lst" + zone); }
    QListWidgetItem *icon(const QString &zone, const QString &code)
    {
        const auto found = list(zone)->findItems(code, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    QAction *action(const char *name) { return window->findChild<QAction *>(name); }
    void showBoard()
    {
        window = std::make_unique<Tfrm_Main>();
        window->show();
    }

private slots:
    // The program's windows first, so that a test's stand-in replaces the real one.
    void initTestCase() { RegisterAllWindows(); }

    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        SystemInfomation = {};
        SystemInfomation.OperatorName = "收银员";
        SystemInfomation.OperatorRights = "QMWR";
        SystemInfomation.BoardRefreshMs = 3600 * 1000; // ticks are driven by hand here
        SystemInfomation.BookingCheckMs = 3600 * 1000;
    }
    void cleanup()
    {
        if (window) {
            MessageRecorder closing;
            closing.answers = {MsgYes};
            window->close();
        }
        window.reset();
        for (const QString &name : std::as_const(fakeClasses))
            RegisterWindow(name, nullptr);
        fakeClasses.clear();
        RegisterAllWindows();
        DatabaseTestCase::cleanup();
    }

    void zonesTabsAndTotals()
    {
        exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('Z01','Z01','777',0)");
        showBoard();
        auto *tabs = window->findChild<QTabWidget *>("pgc_board");
        QVERIFY(tabs->count() >= 4);
        QCOMPARE(tabs->tabText(0), QString("男宾区"));
        QVERIFY(window->findChild<QWidget *>("sht001"));
        QCOMPARE(list("001")->count(), 80);
        QCOMPARE(list("002")->count(), 8);
        // a tag whose zone has no tab is not lost
        QVERIFY(icon("other", "Z01"));
        QCOMPARE(label(window.get(), "lbl_total0"), QString("141"));  // 手牌总数
        QCOMPARE(label(window.get(), "lbl_total5"), QString("8"));    // 房间总数
        QCOMPARE(label(window.get(), "lbl_total3"), QString("1"));    // 停用手牌
        // selected at start: the first icon of the first tab
        QCOMPARE(window->SelectedIndex(), 0);
        QCOMPARE(label(window.get(), "lbl_state"), QString("可供"));
    }

    // Zones made during the session: the board finds them at the next refresh, or when it is
    // reloaded after the zone window, without a restart, and puts rooms on a room tab.
    void newZonesGetTheirTabs()
    {
        exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('Z01','Z01','777',1)");
        showBoard();
        auto *tabs = window->findChild<QTabWidget *>("pgc_board");
        const int before = tabs->count();
        QVERIFY(icon("other", "Z01"));
        tabs->setCurrentWidget(list("003")->parentWidget());
        {
            OtherDesk other(*db);
            QVERIFY(other.ok());
            QVERIFY(other.run([] {
                return QueryExec("insert into csm_iteminfo(itemcode,itemname,typecode) values('888','新包间区','002')");
            }));
            QVERIFY(other.run([] {
                return QueryExec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) "
                                 "values('N01','N01','888',0),('N02','N02','888',1)");
            }));
        }
        window->BoardTick();
        QCOMPARE(tabs->count(), before + 1);
        QCOMPARE(list("888")->count(), 2);
        QCOMPARE(tabs->tabText(tabs->indexOf(list("888")->parentWidget())), QString("新包间区"));
        QCOMPARE(label(window.get(), "lbl_total5"), QString("10")); // 房间总数: counted as rooms
        // the tab that was shown stays shown
        QCOMPARE(tabs->currentWidget()->objectName(), QString("sht003"));
        // a new room is a room: its commands are a room's
        QVERIFY(window->QuickFind("N02"));
        QCOMPARE(label(window.get(), "lbl_state"), QString("占用"));
        QVERIFY(action("act_stoproom")->isEnabled());

        // the zone of a tag that had none is made a room zone; the board is reloaded after the
        // zone window, as the menu does: the room leaves the extra tab for its own
        exec("insert into csm_iteminfo(itemcode,itemname,typecode) values('777','贵宾房','002')");
        window->FullReload(AllStates);
        QVERIFY(icon("777", "Z01"));
        QVERIFY(!list("other"));
        QCOMPARE(label(window.get(), "lbl_total5"), QString("11"));
        QCOMPARE(label(window.get(), "lbl_total0"), QString("140")); // 手牌总数
    }

    void anotherDesksChangeShowsAtTheNextTick()
    {
        showBoard();
        {
            TDMMain otherDesk;
            QVERIFY(otherDesk.open(db->target()));
            QSqlQuery q(otherDesk.database());
            QVERIFY(q.exec("update csm_romhandinfo set status=3 where romhandcode='A010'"));
        }
        QCOMPARE(iconStatus(icon("001", "A010")), 0);
        window->BoardTick();
        QCOMPARE(iconStatus(icon("001", "A010")), 3);
        QCOMPARE(label(window.get(), "lbl_total4"), QString("1")); // 预订手牌

        // the booked filter shows only booked places; later ticks change pictures, not icons
        window->FullReload(StatusBooked);
        QCOMPARE(list("001")->count(), 1);
        exec("update csm_romhandinfo set status=0 where romhandcode='A010'");
        window->BoardTick();
        QCOMPARE(list("001")->count(), 1);
        QCOMPARE(iconStatus(icon("001", "A010")), 0);
    }

    void quickFindAndSelection()
    {
        const QDateTime now = ServerNow();
        exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billdate,status) values('{M1}','A005','A005',0,?,0)",
             {SqlDateTime(now.addSecs(-125 * 60))});
        exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billdate,status) values('{M2}','A006','A005',0,?,0)",
             {SqlDateTime(now)});
        exec("update csm_romhandinfo set status=1 where romhandcode in ('A005','A006')");
        exec("insert into csm_tmpdetail(DPK,brandcode,number,price,zkrate,xfmny,overflag,tallymen) "
             "select '{M1}',brandcode,2,bdprice,1,bdprice*2,1,'收银员' from csm_brandinfo where brandcode="
             "(select min(brandcode) from csm_brandinfo where coalesce(kcflag,0)=1)");
        const Money amount = MoneyValue(VALUE(QueryValue("select xfmny from csm_tmpdetail where DPK='{M1}'")));
        showBoard();
        QVERIFY(!window->QuickFind("nope"));
        QVERIFY(window->QuickFind(" a005 "));
        QCOMPARE(window->SelectedIndex(), 4);
        QCOMPARE(label(window.get(), "lbl_state"), QString("占用"));
        QCOMPARE(label(window.get(), "lbl_persons"), QString("2"));
        QCOMPARE(label(window.get(), "lbl_amount"), amount.toString());
        QVERIFY(label(window.get(), "lbl_usedtime").startsWith("2小时"));
        QCOMPARE(window->findChild<QTableView *>("dbg_detail")->model()->rowCount(), 1);
        // commands by state, and only where their window exists
        QVERIFY(!action("act_openbill")->isEnabled());
        QVERIFY(!action("act_checkout")->isEnabled()); // checkout window not built yet
        QVERIFY(!action("act_book")->isEnabled());

        QVERIFY(window->QuickFind("V03"));
        QVERIFY(window->findChild<QLabel *>("lbl_starttime")->text().isEmpty());
        QVERIFY(action("act_bookroom")->text() == "预订房间");
    }

    void checkoutGuardsAndPassesTheCode()
    {
        FakeWindow collect;
        collect.accept = false;
        int storedWhileOpen = -1;
        collect.whileOpen = [&] { storedWhileOpen = StatusOf("A003"); };
        collect.registerAs("Tfrm_Collect");
        exec("update csm_romhandinfo set status=1 where romhandcode='A003'");
        showBoard();
        QVERIFY(window->QuickFind("A003"));
        QVERIFY(action("act_checkout")->isEnabled());
        MessageRecorder messages;
        action("act_checkout")->trigger();
        QTRY_COMPARE(collect.opened, 1);
        QCOMPARE(collect.code, QString("A003"));
        // held in checkout while the window was open, so that no other desk could take it
        QCOMPARE(storedWhileOpen, int(StatusCheckout));
        // the window closed without settling: given back, and the icon shows it again
        QCOMPARE(StatusOf("A003"), int(StatusOccupied));
        QCOMPARE(iconStatus(icon("001", "A003")), int(StatusOccupied));
        // another desk is checking it out already
        exec("update csm_romhandinfo set status=2 where romhandcode='A003'");
        action("act_checkout")->trigger();
        QCOMPARE(messages.last(), QString("已在结账中，不允许重复操作！"));
        QCOMPARE(collect.opened, 1);
    }

    void roomCheckoutSettlesThePayingTag()
    {
        FakeWindow collect;
        collect.accept = false;
        QString storedWhileOpen;
        collect.whileOpen = [&] { storedWhileOpen = QString("%1 %2").arg(StatusOf("V02")).arg(StatusOf("A008")); };
        collect.registerAs("Tfrm_Collect");
        exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billdate,status) values('{R}','A008','A008',0,?,0)",
             {SqlDateTime(ServerNow())});
        exec("insert into csm_tmpdetail(DPK,brandcode,number,price,zkrate,xfmny,starttime,overflag,tallymen) "
             "values('{R}','V02',0,0,1,0,?,0,'收银员')", {SqlDateTime(ServerNow().addSecs(-3600))});
        exec("update csm_romhandinfo set status=1 where romhandcode in ('A008','V02')");
        showBoard();
        QVERIFY(window->QuickFind("V02"));
        QVERIFY(action("act_roomcheckout")->isEnabled());
        action("act_roomcheckout")->trigger();
        QTRY_COMPARE(collect.opened, 1);
        QCOMPARE(collect.code, QString("A008"));
        QCOMPARE(storedWhileOpen, QString("2 2"));
        QCOMPARE(QString("%1 %2").arg(StatusOf("V02")).arg(StatusOf("A008")), QString("1 1"));
        // the room's charge was stopped meanwhile: no bill, nothing opens
        exec("update csm_tmpdetail set overflag=1 where DPK='{R}'");
        action("act_roomcheckout")->trigger();
        QTest::qWait(20);
        QCOMPARE(collect.opened, 1);
        QCOMPARE(StatusOf("V02"), int(StatusOccupied));
    }

    void commandsFollowTheState_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("enabled"); // the commands enabled, by object name
        QTest::addColumn<QString>("bookingCaption");
        QTest::newRow("tag free") << "A020" << 0 << "act_openbill act_book" << "客人预订";
        QTest::newRow("tag occupied") << "A020" << 1
                                      << "act_checkout act_addconsume act_changehand act_conbill act_fenchai" << "客人预订";
        QTest::newRow("tag in checkout") << "A020" << 2 << "" << "客人预订";
        QTest::newRow("tag booked") << "A020" << 3 << "act_openbill act_book" << "取消预订";
        QTest::newRow("tag disabled") << "A020" << 4 << "" << "客人预订";
        QTest::newRow("room free") << "V05" << 0 << "act_openroom act_bookroom" << "预订房间";
        QTest::newRow("room occupied") << "V05" << 1 << "act_roomcheckout act_stoproom act_changeroom" << "预订房间";
        QTest::newRow("room in checkout") << "V05" << 2 << "" << "预订房间";
        QTest::newRow("room booked") << "V05" << 3 << "act_openroom act_bookroom" << "取消预订";
        QTest::newRow("room disabled") << "V05" << 4 << "" << "预订房间";
    }
    void commandsFollowTheState()
    {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QString, enabled);
        QFETCH(QString, bookingCaption);
        FakeWindow any;
        for (const char *w : {"Tfrm_Openbill", "Tfrm_Collect", "Tfrm_AddConsume", "Tfrm_Guestbooking", "Tfrm_ChangeHand",
                              "Tfrm_ConBill", "Tfrm_FenchaiBill", "Tfrm_OpenRoom", "Tfrm_ChangeRoom"})
            any.registerAs(w);
        exec("update csm_romhandinfo set status=? where romhandcode=?", {status, code});
        showBoard();
        QVERIFY(window->QuickFind(code));
        const bool room = code.startsWith('V');
        const QStringList commands = room
            ? QStringList{"act_openroom", "act_roomcheckout", "act_stoproom", "act_changeroom", "act_bookroom"}
            : QStringList{"act_openbill", "act_checkout", "act_addconsume", "act_book", "act_changehand", "act_conbill",
                          "act_fenchai"};
        QStringList on;
        for (const QString &c : commands)
            if (window->findChild<QAction *>(c)->isEnabled())
                on << c;
        QCOMPARE(on.join(' '), enabled);
        QCOMPARE(action(room ? "act_bookroom" : "act_book")->text(), bookingCaption);
    }

    void clicksAlwaysActOnTheClickedIcon()
    {
        FakeWindow openBill;
        openBill.registerAs("Tfrm_Openbill");
        FakeWindow consume;
        consume.registerAs("Tfrm_AddConsume");
        showBoard();
        auto *tabs = window->findChild<QTabWidget *>("pgc_board");
        auto clickOn = [&](const QString &zone, const QString &code, bool twice) {
            QListWidget *l = list(zone);
            tabs->setCurrentWidget(l->parentWidget());
            const QPoint at = l->visualItemRect(icon(zone, code)).center();
            if (twice)
                QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        };
        clickOn("001", "A001", false);
        clickOn("003", "B005", false);
        QCOMPARE(label(window.get(), "lbl_state"), QString("可供"));
        QTest::qWait(20);
        QCOMPARE(openBill.opened, 0);
        // back on the first tab, the same icon as before: the click selects it again
        clickOn("001", "A001", true);
        QTRY_COMPARE(openBill.opened, 1);
        QCOMPARE(openBill.code, QString("A001"));

        // another desk opened A002 meanwhile: after the tick its commands are an occupied tag's
        clickOn("001", "A002", false);
        exec("update csm_romhandinfo set status=1 where romhandcode='A002'");
        window->BoardTick();
        QVERIFY(!action("act_openbill")->isEnabled());
        QVERIFY(action("act_addconsume")->isEnabled());
        // a double click on an icon in checkout or disabled does nothing
        exec("update csm_romhandinfo set status=2 where romhandcode='A002'");
        window->BoardTick();
        clickOn("001", "A002", true);
        QTest::qWait(50);
        QCOMPARE(openBill.opened + consume.opened, 1);
    }

    // The toolbar's and the desk menu's commands act on the place selected on the shown tab,
    // of that tab's kind, never on a place of the other kind selected earlier.
    void toolbarActsOnTheShownTabsPlace()
    {
        FakeWindow consume;
        consume.registerAs("Tfrm_AddConsume");
        FakeWindow collect;
        collect.accept = false;
        collect.registerAs("Tfrm_Collect");
        exec("update csm_romhandinfo set status=1 where romhandcode='A002'");
        showBoard();
        QVERIFY(window->QuickFind("A002"));
        QVERIFY(action("act_addconsume")->isEnabled());
        QVERIFY(window->QuickFind("V01")); // a free room on the room tab
        action("tb_addconsume")->trigger();
        action("tb_checkout")->trigger();
        action("mnu_conbill")->trigger();
        QTest::qWait(20);
        QCOMPARE(consume.opened + collect.opened, 0);
        QVERIFY(window->QuickFind("A002"));
        action("tb_addconsume")->trigger();
        QTRY_COMPARE(consume.opened, 1);
        QCOMPARE(consume.code, QString("A002"));
        action("mnu_checkout")->trigger();
        QTRY_COMPARE(collect.opened, 1);
        QCOMPARE(collect.code, QString("A002"));
    }

    void cancelBookingAndStopRoom()
    {
        exec("update csm_romhandinfo set status=3 where romhandcode='A007'");
        exec("insert into csm_bookinfo(name,itemcode,handcode,booktime,cometime,status) values('张三','001','A007',?,?,0)",
             {SqlDateTime(ServerNow()), SqlDateTime(ServerNow().addSecs(3600))});
        const QString mpk = "{ROOM}";
        exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billdate,status) values(?,'A008','A008',0,?,0)",
             {mpk, SqlDateTime(ServerNow())});
        exec("insert into csm_tmpdetail(DPK,brandcode,number,price,zkrate,xfmny,starttime,overflag,tallymen) "
             "values(?,'V02',0,0,1,0,?,0,'收银员')", {mpk, SqlDateTime(ServerNow().addSecs(-3 * 3600))});
        exec("update csm_romhandinfo set status=1 where romhandcode in ('A008','V02')");
        showBoard();

        MessageRecorder messages;
        QVERIFY(window->QuickFind("A007"));
        QCOMPARE(action("act_book")->text(), QString("取消预订"));
        QVERIFY(action("act_book")->isEnabled());
        messages.answers = {MsgYes};
        action("act_book")->trigger();
        QCOMPARE(messages.texts().last(), QString("预订取消成功！"));
        QVERIFY(messages.texts().first().startsWith("此手牌“A007”已被“张三”预订"));
        QCOMPARE(iconStatus(icon("001", "A007")), 0);

        messages.clear();
        QVERIFY(window->QuickFind("V02"));
        QVERIFY(action("act_stoproom")->isEnabled());
        messages.answers = {MsgNo};
        action("act_stoproom")->trigger();
        QCOMPARE(messages.texts(), QStringList{"确认要停上此房间的计费吗？"});
        messages.answers = {MsgYes};
        action("act_stoproom")->trigger();
        QCOMPARE(messages.last(), QString("退房成功！"));
        QCOMPARE(iconStatus(icon("002", "V02")), 0);
        QVERIFY(MoneyValue(VALUE(QueryValue("select xfmny from csm_tmpdetail where DPK=?", {mpk}))) > Money());
        // a second desk's menu, opened before the room was stopped
        action("act_stoproom")->setEnabled(true);
        action("act_stoproom")->trigger();
        QCOMPARE(messages.last(), QString("此房间已被其他操作员停止计费！"));
    }

    void menusRightsAndPausedTimers()
    {
        FakeWindow zones;
        bool timersWhileOpen = true;
        zones.whileOpen = [&] { timersWhileOpen = window->TimersRunning(); };
        zones.registerAs("Tfrm_iteminfo");
        showBoard();
        QVERIFY(window->TimersRunning());
        QVERIFY(!action("mnu_Tfrm_RightUser")->isEnabled()); // its window does not exist yet
        QVERIFY(action("mnu_Tfrm_About")->isEnabled());
        QVERIFY(action("mnu_Tfrm_iteminfo")->isEnabled());

        MessageRecorder messages;
        SystemInfomation.OperatorRights = "&0101&";
        action("mnu_Tfrm_iteminfo")->trigger();
        QCOMPARE(messages.last(), QString("对不起，您没有此权限！"));
        QCOMPARE(zones.opened, 0);
        SystemInfomation.OperatorRights = "&0201&";
        action("mnu_Tfrm_iteminfo")->trigger();
        QTRY_COMPARE(zones.opened, 1);
        QVERIFY(!timersWhileOpen);
        QVERIFY(window->TimersRunning());
    }

    void lostConnectionStopsTheTimersForGood()
    {
        showBoard();
        MessageRecorder messages;
        DMMain().close();
        window->BoardTick();
        QCOMPARE(messages.texts(), QStringList{"网络连接失败，请与管理员联系！"});
        QVERIFY(!window->TimersRunning());
        window->BookingTick(); // no second message
        window->PauseTimers();
        window->ResumeTimers();
        QVERIFY(!window->TimersRunning());
        QCOMPARE(messages.shown.size(), 1);
        window->ShowUncaughtError("磁盘已满");
        QCOMPARE(messages.shown.last().caption, QString("错误，请与管理员联系！"));
        QCOMPARE(messages.last(), QString("出错原因：\n   磁盘已满"));
    }

    void closingAsksAndLogs()
    {
        showBoard();
        MessageRecorder messages;
        messages.answers = {MsgNo};
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        messages.answers = {MsgYes};
        QVERIFY(window->close());
        QVERIFY(!DMMain().isOpen());
        QVERIFY(DMMain().open(db->target()));
        QCOMPARE(VALUE(QueryValue("select count(*) from syslogin where Ltype='退出系统' and LContents='退出系统'")).toInt(), 1);
        window.reset();
    }
};

QTEST_MAIN(MainBoardTest)
#include "uitest_main_board.moc"
