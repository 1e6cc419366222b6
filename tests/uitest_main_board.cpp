// The main window's board as the desk uses it, offscreen, on the small centre's places.
#include "support/board_fixture.h"
#include "core/basic_services.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "frontdesk/Tfrm_Main.h"
#include "places/place_states.h"
#include "bills/checkout_claim.h"
#include "bills/room_stop.h"
#include "core/window_help.h"
#include "core/window_registry.h"
#include "client/register_windows.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/small_centre.h"
#include "support/test_database.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHelpEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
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

// An open bill of `room`'s time charge, paid by the tag `payer`, running for `minutes`; the
// room and the tag occupied.
void openRoomBill(const QString &mpk, const QString &payer, const QString &room, int minutes)
{
    exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billdate,status) values(?,?,?,0,?,0)",
         {mpk, payer, payer, SqlDateTime(VALUE(ReadServerNow()))});
    exec("insert into csm_tmpdetail(DPK,brandcode,number,price,zkrate,xfmny,starttime,overflag,tallymen) "
         "values(?,?,0,0,1,0,?,0,'收银员')", {mpk, room, SqlDateTime(VALUE(ReadServerNow()).addSecs(-minutes * 60))});
    exec("update csm_romhandinfo set status=1 where romhandcode in (?,?)", {payer, room});
}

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

private:
    std::unique_ptr<Tfrm_Main> window;

    QListWidget *list(const QString &zone) { return window->findChild<QListWidget *>("lst" + zone); }
    QListWidgetItem *icon(const QString &zone, const QString &code)
    {
        const auto found = list(zone)->findItems(code, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    QAction *action(const char *name) { return window->findChild<QAction *>(name); }
    QTabWidget *tabs() { return window->findChild<QTabWidget *>("pgc_board"); }
    // Rests the pointer on a place of the shown tab; its tool tip as the board has it then.
    QString tipOf(const QString &zone, const QString &code)
    {
        QListWidget *l = list(zone);
        tabs()->setCurrentWidget(l->parentWidget());
        const QPoint at = l->visualItemRect(icon(zone, code)).center();
        QHelpEvent rest(QEvent::ToolTip, at, l->viewport()->mapToGlobal(at));
        QApplication::sendEvent(l->viewport(), &rest);
        return icon(zone, code)->toolTip();
    }
    void showBoard()
    {
        window = std::make_unique<Tfrm_Main>();
        window->show();
    }
    void clickOn(const QString &zone, const QString &code, bool twice)
    {
        QListWidget *l = list(zone);
        tabs()->setCurrentWidget(l->parentWidget());
        const QPoint at = l->visualItemRect(icon(zone, code)).center();
        if (twice)
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    }
    // Another desk makes the room zone 888 with the free room N01 and the occupied N02.
    void addRoomZoneAtAnotherDesk()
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

private slots:
    // The program's windows first, so that a test's stand-in replaces the real one.
    void initTestCase() { RegisterAllWindows(); }

    // The places of support/small_centre.h: tags A001–A006 (zone 001) and B001–B003 (zone
    // 003, B003 out of service), rooms V01–V03 (zone 002), all else free.
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        QCOMPARE(outcome(WriteSmallPlaces()), QString());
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

    // A tab for each zone in code order, each with its places; a tag whose zone has no row is
    // not lost but shown on an extra tab.
    void eachZoneHasItsTab()
    {
        exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('Z01','Z01','777',0)");
        showBoard();
        QStringList captions;
        for (int tab = 0; tab < tabs()->count(); ++tab)
            captions << tabs()->tabText(tab);
        QCOMPARE(captions, (QStringList{"男宾区", "包间区", "女宾区", "其他"}));
        QVERIFY(window->findChild<QWidget *>("sht001"));
        QCOMPARE(list("001")->count(), 6);
        QCOMPARE(list("002")->count(), 3);
        QCOMPARE(list("003")->count(), 3);
        QVERIFY(icon("other", "Z01"));
    }

    // Tags and rooms are counted apart; a tag whose zone has no row counts as a tag.
    void totalsCountTagsAndRoomsApart()
    {
        exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('Z01','Z01','777',0)");
        showBoard();
        QCOMPARE(label(window.get(), "lbl_total0"), QString("10")); // 手牌总数: A001–A006, B001–B003, Z01
        QCOMPARE(label(window.get(), "lbl_total5"), QString("3"));  // 房间总数
        QCOMPARE(label(window.get(), "lbl_total3"), QString("1"));  // 停用手牌: B003
    }

    // Selected at start: the first icon of the first tab.
    void theFirstIconIsSelectedAtStart()
    {
        showBoard();
        QCOMPARE(window->SelectedIndex(), 0);
        QCOMPARE(label(window.get(), "lbl_state"), QString("可供"));
    }

    // A zone made during the session is found at the next refresh without a restart; the
    // tab that was shown stays shown.
    void aNewZoneGetsItsTabAtTheNextTick()
    {
        exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('Z01','Z01','777',1)");
        showBoard();
        const int before = tabs()->count();
        QVERIFY(icon("other", "Z01"));
        tabs()->setCurrentWidget(list("003")->parentWidget());
        addRoomZoneAtAnotherDesk();
        window->BoardTick();
        QCOMPARE(tabs()->count(), before + 1);
        QCOMPARE(list("888")->count(), 2);
        QCOMPARE(tabs()->tabText(tabs()->indexOf(list("888")->parentWidget())), QString("新包间区"));
        QCOMPARE(label(window.get(), "lbl_total5"), QString("5")); // 房间总数: counted as rooms
        QCOMPARE(tabs()->currentWidget()->objectName(), QString("sht003"));
    }

    // A place of a room zone made during the session is a room: its commands are a room's.
    void aPlaceOfANewRoomZoneIsARoom()
    {
        showBoard();
        addRoomZoneAtAnotherDesk();
        window->BoardTick();
        QVERIFY(window->QuickFind("N02"));
        QCOMPARE(label(window.get(), "lbl_state"), QString("占用"));
        QVERIFY(action("act_stoproom")->isEnabled());
    }

    // The zone of a tag that had none is made a room zone; the board is reloaded after the
    // zone window, as the menu does: the room leaves the extra tab for its own.
    void aTagsZoneMadeARoomZoneMovesItAtTheReload()
    {
        exec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('Z01','Z01','777',1)");
        showBoard();
        QVERIFY(icon("other", "Z01"));
        QCOMPARE(label(window.get(), "lbl_total0"), QString("10")); // 手牌总数
        exec("insert into csm_iteminfo(itemcode,itemname,typecode) values('777','贵宾房','002')");
        window->FullReload(AllStates);
        QVERIFY(icon("777", "Z01"));
        QVERIFY(!list("other"));
        QCOMPARE(label(window.get(), "lbl_total5"), QString("4")); // 房间总数
        QCOMPARE(label(window.get(), "lbl_total0"), QString("9"));
    }

    void anotherDesksChangeShowsAtTheNextTick()
    {
        showBoard();
        {
            TDMMain otherDesk;
            QVERIFY(otherDesk.open(db->target()));
            QSqlQuery q(otherDesk.database());
            QVERIFY(q.exec("update csm_romhandinfo set status=3 where romhandcode='A004'"));
        }
        QCOMPARE(iconStatus(icon("001", "A004")), 0);
        window->BoardTick();
        QCOMPARE(iconStatus(icon("001", "A004")), 3);
        QCOMPARE(label(window.get(), "lbl_total4"), QString("1")); // 预订手牌
    }

    // The booked filter shows only booked places; later ticks change pictures, not icons.
    void theBookedFilterKeepsItsIconsAtLaterTicks()
    {
        exec("update csm_romhandinfo set status=3 where romhandcode='A004'");
        showBoard();
        window->FullReload(StatusBooked);
        QCOMPARE(list("001")->count(), 1);
        QVERIFY(icon("001", "A004"));
        exec("update csm_romhandinfo set status=0 where romhandcode='A004'");
        window->BoardTick();
        QCOMPARE(list("001")->count(), 1);
        QCOMPARE(iconStatus(icon("001", "A004")), 0);
    }

    // Quick find takes the code whatever its case and spaces, and selects its icon.
    void quickFindSelectsThePlace()
    {
        showBoard();
        QVERIFY(!window->QuickFind("nope"));
        QVERIFY(window->QuickFind(" a005 "));
        QCOMPARE(window->SelectedIndex(), 4); // the fifth tag of zone 001
        QCOMPARE(label(window.get(), "lbl_state"), QString("可供"));
    }

    // The selected tag shows the bill it pays: its persons, amount, time and lines.
    void aSelectedTagShowsItsBill()
    {
        const QDateTime now = VALUE(ReadServerNow());
        exec("insert into csm_brandinfo(brandcode,brandname,bdprice,kcflag) values('1001','矿泉水',5,1)");
        exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billdate,status) values('{M1}','A005','A005',0,?,0)",
             {SqlDateTime(now.addSecs(-125 * 60))});
        exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billdate,status) values('{M2}','A006','A005',0,?,0)",
             {SqlDateTime(now)});
        exec("update csm_romhandinfo set status=1 where romhandcode in ('A005','A006')");
        exec("insert into csm_tmpdetail(DPK,brandcode,number,price,zkrate,xfmny,overflag,tallymen) "
             "values('{M1}','1001',2,5,1,10,1,'收银员')");
        exec("insert into csm_tmpdetail(DPK,brandcode,number,price,zkrate,xfmny,overflag,tallymen) "
             "values('{M2}','1001',1,5,1,5,1,'收银员')");
        showBoard();
        auto groupShown = [this] { return window->findChild<QLabel *>("lbl_grouptags")->isVisibleTo(window.get()); };
        QVERIFY(window->QuickFind("A005"));
        QCOMPARE(label(window.get(), "lbl_state"), QString("占用"));
        QCOMPARE(label(window.get(), "lbl_persons"), QString("2"));
        QCOMPARE(label(window.get(), "lbl_amount"), Money::fromInt(10).toString());
        QVERIFY(label(window.get(), "lbl_usedtime").startsWith("2小时"));
        QCOMPARE(window->findChild<QTableView *>("dbg_detail")->model()->rowCount(), 1);
        // A005 pays for A006 too: the cash desk will ask for both tags' lines.
        QVERIFY(groupShown());
        QCOMPARE(label(window.get(), "lbl_grouptags"), QString("2"));
        QCOMPARE(label(window.get(), "lbl_groupamount"), Money::fromInt(15).toString());
        QVERIFY(window->QuickFind("A006"));
        QCOMPARE(label(window.get(), "lbl_amount"), Money::fromInt(5).toString());
        QCOMPARE(label(window.get(), "lbl_groupamount"), Money::fromInt(15).toString());
        // a tag alone, and a free one, show no group
        QVERIFY(window->QuickFind("A001"));
        QVERIFY(!groupShown());
        QVERIFY(label(window.get(), "lbl_groupamount").isEmpty());
    }

    // An occupied place tells at a glance how long its bill runs and what it comes to, as its
    // panel would, every place from the one read made when the pointer first rests on the board;
    // another desk's consumption shows after the next tick, a freed place tells nothing.
    void anOccupiedPlaceTellsItsBillAtAGlance()
    {
        const QDateTime now = VALUE(ReadServerNow());
        exec("insert into csm_brandinfo(brandcode,brandname,bdprice,kcflag) values('1001','矿泉水',5,1)");
        exec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billdate,status) values('{M1}','A005','A005',0,?,0)",
             {SqlDateTime(now.addSecs(-125 * 60))});
        exec("update csm_romhandinfo set status=1 where romhandcode='A005'");
        exec("insert into csm_tmpdetail(DPK,brandcode,number,price,zkrate,xfmny,overflag,tallymen) "
             "values('{M1}','1001',2,5,1,10,1,'收银员')");
        openRoomBill("{M9}", "A002", "V01", 30);
        showBoard();
        QCOMPARE(tipOf("001", "A005"), "已用时间：2小时5分\n应收金额：" + Money::fromInt(10).toString());
        QVERIFY(icon("001", "A001")->toolTip().isEmpty());
        const QString room = icon("002", "V01")->toolTip();
        QVERIFY2(room.startsWith("已用时间：0小时30分\n应收金额："), qPrintable(room));
        QVERIFY(window->QuickFind("V01"));
        QVERIFY(room.endsWith("：" + label(window.get(), "lbl_amount")));

        exec("insert into csm_tmpdetail(DPK,brandcode,number,price,zkrate,xfmny,overflag,tallymen) "
             "values('{M1}','1001',1,5,1,5,1,'收银员')");
        window->BoardTick();
        QVERIFY(tipOf("001", "A005").endsWith("应收金额：" + Money::fromInt(15).toString()));
        exec("update csm_romhandinfo set status=0 where romhandcode='A005'");
        window->BoardTick();
        QVERIFY(tipOf("001", "A005").isEmpty());
    }

    // The keys of the desk are named where the user looks for them: on the buttons and on the
    // commands they run.
    void keysAreNamedInTheToolTips()
    {
        showBoard();
        QCOMPARE(window->findChild<QPushButton *>("btn_refresh")->toolTip(), QString("显示刷新 (F5)"));
        QVERIFY(window->findChild<QLineEdit *>("edt_find")->toolTip().contains("回车"));
        const struct {
            const char *action;
            const char *tip;
        } tips[] = {{"act_openbill", "客人开单 (F2)"},      {"act_checkout", "客人结账 (F4 / Ctrl+J)"},
                    {"act_addconsume", "增加消费 (F3)"},    {"act_conbill", "合并账单 (Ctrl+H)"},
                    {"act_fenchai", "分拆账单 (Ctrl+F)"},   {"act_openroom", "开出房间 (Ctrl+R)"},
                    {"act_roomcheckout", "房间结账 (F4 / Ctrl+J)"}, {"act_stoproom", "退回房间"},
                    {"tb_checkout", "宾客结账 (F4)"},       {"tb_exit", "退出系统 (Alt+X)"}};
        for (const auto &t : tips)
            QCOMPARE(action(t.action)->toolTip(), QString(t.tip));
        // the booking command's tip follows its caption
        exec("update csm_romhandinfo set status=3 where romhandcode='A002'");
        window->FullReload(AllStates);
        QVERIFY(window->QuickFind("A002"));
        QCOMPARE(action("act_book")->toolTip(), QString("取消预订"));
    }

    // F1 opens the help at the window's own topic.
    void f1OpensTheHelpAtTheWindowsTopic()
    {
        QVERIFY(QDir(db->home()).mkpath("HELP"));
        QVERIFY(QFile::copy(QFINDTESTDATA("../HELP/VELMHELP.html"), db->home() + "/HELP/VELMHELP.html"));
        InstallHelpKey(qApp);
        showBoard();
        QString topic;
        QString text;
        QTimer::singleShot(0, [&] {
            QWidget *help = QApplication::activeModalWidget();
            if (auto *browser = help ? help->findChild<QTextBrowser *>("help_browser") : nullptr) {
                topic = browser->source().fragment();
                text = browser->toPlainText();
            }
            if (help)
                help->close();
        });
        QTest::keyClick(window->findChild<QLineEdit *>("edt_find"), Qt::Key_F1);
        QCOMPARE(topic, QString("Tfrm_Main"));
        QVERIFY(text.contains("前台快捷键"));
    }

    // Commands by state, and only where their window exists: without the tag-changing window
    // among the program's windows (cleanup registers it again) its command is off.
    void commandsNeedTheirWindow()
    {
        RegisterWindow(QStringLiteral("Tfrm_ChangeHand"), nullptr);
        exec("update csm_romhandinfo set status=1 where romhandcode='A003'");
        showBoard();
        QVERIFY(window->QuickFind("A003"));
        QVERIFY(!action("act_openbill")->isEnabled());
        QVERIFY(action("act_checkout")->isEnabled());
        QVERIFY(!action("act_changehand")->isEnabled());
        QVERIFY(!action("act_book")->isEnabled());
    }

    void aFreeRoomShowsNoStartTime()
    {
        showBoard();
        QVERIFY(window->QuickFind("V03"));
        QVERIFY(window->findChild<QLabel *>("lbl_starttime")->text().isEmpty());
        QCOMPARE(action("act_bookroom")->text(), QString("预订房间"));
    }

    // Checkout passes the code and holds the tag while its window is open, so that no other
    // desk can take it; a window closed without settling gives it back.
    void checkoutHoldsTheTagWhileItsWindowIsOpen()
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
        action("act_checkout")->trigger();
        QTRY_COMPARE(collect.opened, 1);
        QCOMPARE(collect.code, QString("A003"));
        QCOMPARE(storedWhileOpen, int(StatusCheckout));
        QCOMPARE(StatusOf("A003"), int(StatusOccupied));
        QCOMPARE(iconStatus(icon("001", "A003")), int(StatusOccupied));
    }

    void checkoutRefusedWhileAnotherDeskChecksOut()
    {
        FakeWindow collect;
        collect.registerAs("Tfrm_Collect");
        exec("update csm_romhandinfo set status=1 where romhandcode='A003'");
        showBoard();
        QVERIFY(window->QuickFind("A003"));
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QVERIFY(other.run([] { return ClaimCheckout("A003", PlaceKind::Tag); }));
        MessageRecorder messages;
        action("act_checkout")->trigger();
        QCOMPARE(messages.last(), QString("已在结账中，不允许重复操作！"));
        QTest::qWait(20);
        QCOMPARE(collect.opened, 0);
    }

    // A desk that crashed at the cash desk left the tag in checkout: once its hold has lapsed,
    // the board checks the bill out again.
    void checkoutTakesOverALapsedCheckout()
    {
        FakeWindow collect;
        collect.accept = false;
        collect.registerAs("Tfrm_Collect");
        exec("update csm_romhandinfo set status=1 where romhandcode='A003'");
        {
            OtherDesk crashed(*db);
            QVERIFY(crashed.ok());
            QVERIFY(crashed.run([] { return ClaimCheckout("A003", PlaceKind::Tag); }));
        }
        exec("update csm_checkoutlease set leaseuntil=?", {SqlDateTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)))});
        showBoard();
        QVERIFY(window->QuickFind("A003"));
        QVERIFY(action("act_checkout")->isEnabled());
        action("act_checkout")->trigger();
        QTRY_COMPARE(collect.opened, 1);
        // closed without settling: the tag is back in use, no hold remains
        QCOMPARE(StatusOf("A003"), int(StatusOccupied));
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_checkoutlease")).toInt(), 0);
    }

    // A room's checkout opens the bill of the tag that pays for it, holding both meanwhile.
    void roomCheckoutSettlesThePayingTag()
    {
        FakeWindow collect;
        collect.accept = false;
        QString storedWhileOpen;
        collect.whileOpen = [&] { storedWhileOpen = QString("%1 %2").arg(StatusOf("V02")).arg(StatusOf("A006")); };
        collect.registerAs("Tfrm_Collect");
        openRoomBill("{R}", "A006", "V02", 60);
        showBoard();
        QVERIFY(window->QuickFind("V02"));
        QVERIFY(action("act_roomcheckout")->isEnabled());
        action("act_roomcheckout")->trigger();
        QTRY_COMPARE(collect.opened, 1);
        QCOMPARE(collect.code, QString("A006"));
        QCOMPARE(storedWhileOpen, QString("2 2"));
        QCOMPARE(QString("%1 %2").arg(StatusOf("V02")).arg(StatusOf("A006")), QString("1 1"));
    }

    // The room's charge was stopped meanwhile: no bill, nothing opens.
    void aStoppedRoomOpensNoCheckout()
    {
        FakeWindow collect;
        collect.registerAs("Tfrm_Collect");
        openRoomBill("{R}", "A006", "V02", 60);
        showBoard();
        QVERIFY(window->QuickFind("V02"));
        exec("update csm_tmpdetail set overflag=1 where DPK='{R}'");
        action("act_roomcheckout")->trigger();
        QTest::qWait(20);
        QCOMPARE(collect.opened, 0);
        QCOMPARE(StatusOf("V02"), int(StatusOccupied));
    }

    void commandsFollowTheState_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("enabled"); // the commands enabled, by object name
        QTest::addColumn<QString>("bookingCaption");
        QTest::newRow("tag free") << "A004" << 0 << "act_openbill act_book" << "客人预订";
        QTest::newRow("tag occupied") << "A004" << 1
                                      << "act_checkout act_addconsume act_changehand act_conbill act_fenchai" << "客人预订";
        QTest::newRow("tag in checkout") << "A004" << 2 << "act_checkout" << "客人预订";
        QTest::newRow("tag booked") << "A004" << 3 << "act_openbill act_book" << "取消预订";
        QTest::newRow("tag disabled") << "A004" << 4 << "" << "客人预订";
        QTest::newRow("room free") << "V03" << 0 << "act_openroom act_bookroom" << "预订房间";
        QTest::newRow("room occupied") << "V03" << 1 << "act_roomcheckout act_stoproom act_changeroom" << "预订房间";
        QTest::newRow("room in checkout") << "V03" << 2 << "act_roomcheckout" << "预订房间";
        QTest::newRow("room booked") << "V03" << 3 << "act_openroom act_bookroom" << "取消预订";
        QTest::newRow("room disabled") << "V03" << 4 << "" << "预订房间";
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

    // Back on the first tab, a click on the icon that was current there selects it again:
    // the double click acts on it, not on the icon clicked on the other tab.
    void aClickActsOnTheClickedIconAfterAnotherTab()
    {
        FakeWindow openBill;
        openBill.registerAs("Tfrm_Openbill");
        showBoard();
        clickOn("001", "A001", false);
        clickOn("003", "B002", false);
        QCOMPARE(label(window.get(), "lbl_state"), QString("可供"));
        QTest::qWait(20);
        QCOMPARE(openBill.opened, 0);
        clickOn("001", "A001", true);
        QTRY_COMPARE(openBill.opened, 1);
        QCOMPARE(openBill.code, QString("A001"));
    }

    // Another desk opened the selected tag meanwhile: after the tick its commands are an
    // occupied tag's.
    void theSelectedIconsCommandsFollowAnotherDesk()
    {
        FakeWindow openBill;
        openBill.registerAs("Tfrm_Openbill");
        FakeWindow consume;
        consume.registerAs("Tfrm_AddConsume");
        showBoard();
        clickOn("001", "A002", false);
        QVERIFY(action("act_openbill")->isEnabled());
        exec("update csm_romhandinfo set status=1 where romhandcode='A002'");
        window->BoardTick();
        QVERIFY(!action("act_openbill")->isEnabled());
        QVERIFY(action("act_addconsume")->isEnabled());
    }

    // A double click on an icon that went into checkout or out of service does nothing.
    void aDoubleClickOnAnIconOutOfUseDoesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("in checkout") << int(StatusCheckout);
        QTest::newRow("out of service") << 4;
    }
    void aDoubleClickOnAnIconOutOfUseDoesNothing()
    {
        QFETCH(int, status);
        FakeWindow openBill;
        openBill.registerAs("Tfrm_Openbill");
        FakeWindow consume;
        consume.registerAs("Tfrm_AddConsume");
        exec("update csm_romhandinfo set status=1 where romhandcode='A002'");
        showBoard();
        clickOn("001", "A002", false);
        exec("update csm_romhandinfo set status=? where romhandcode='A002'", {status});
        window->BoardTick();
        QCOMPARE(iconStatus(icon("001", "A002")), status);
        clickOn("001", "A002", true);
        QTest::qWait(50);
        QCOMPARE(openBill.opened + consume.opened, 0);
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

    void cancellingABooking()
    {
        exec("update csm_romhandinfo set status=3 where romhandcode='A004'");
        exec("insert into csm_bookinfo(name,itemcode,handcode,booktime,cometime,status) values('张三','001','A004',?,?,0)",
             {SqlDateTime(VALUE(ReadServerNow())), SqlDateTime(VALUE(ReadServerNow()).addSecs(3600))});
        showBoard();
        MessageRecorder messages;
        QVERIFY(window->QuickFind("A004"));
        QCOMPARE(action("act_book")->text(), QString("取消预订"));
        QVERIFY(action("act_book")->isEnabled());
        messages.answers = {MsgYes};
        action("act_book")->trigger();
        QCOMPARE(messages.texts().last(), QString("预订取消成功！"));
        QVERIFY(messages.texts().first().startsWith("此手牌“A004”已被“张三”预订"));
        QCOMPARE(iconStatus(icon("001", "A004")), 0);
    }

    void stoppingARoomAsksFirst()
    {
        openRoomBill("{ROOM}", "A006", "V02", 3 * 60);
        showBoard();
        MessageRecorder messages;
        QVERIFY(window->QuickFind("V02"));
        QVERIFY(action("act_stoproom")->isEnabled());
        messages.answers = {MsgNo};
        action("act_stoproom")->trigger();
        QCOMPARE(messages.texts(), QStringList{"确认要停上此房间的计费吗？"});
        QCOMPARE(StatusOf("V02"), int(StatusOccupied));
        QCOMPARE(iconStatus(icon("002", "V02")), int(StatusOccupied));
    }

    // A stopped room is free, and its line charged for the time it ran.
    void stoppingARoomFreesItAndChargesItsTime()
    {
        openRoomBill("{ROOM}", "A006", "V02", 3 * 60);
        showBoard();
        MessageRecorder messages;
        QVERIFY(window->QuickFind("V02"));
        messages.answers = {MsgYes};
        action("act_stoproom")->trigger();
        QCOMPARE(messages.last(), QString("退房成功！"));
        QCOMPARE(iconStatus(icon("002", "V02")), 0);
        QVERIFY(MoneyValue(VALUE(QueryValue("select xfmny from csm_tmpdetail where DPK='{ROOM}'"))) > Money());
    }

    // A desk whose board still shows the room running, after another desk stopped it.
    void aRoomStoppedAtAnotherDeskIsReported()
    {
        openRoomBill("{ROOM}", "A006", "V02", 3 * 60);
        showBoard();
        MessageRecorder messages;
        QVERIFY(window->QuickFind("V02"));
        QVERIFY(action("act_stoproom")->isEnabled());
        {
            OtherDesk other(*db);
            QVERIFY(other.ok());
            const QString stopped = other.run([] {
                const std::optional<RunningRoomLine> line = VALUE(FindRunningRoomLine("V02"));
                return line ? outcome(StopRoomCharge("V02", *line, VALUE(ReadServerNow()))) : QString("no running line");
            });
            QCOMPARE(stopped, QString());
        }
        messages.answers = {MsgYes};
        action("act_stoproom")->trigger();
        QCOMPARE(messages.last(), QString("此房间已被其他操作员停止计费！"));
    }

    // A menu entry is enabled only where its window exists.
    void menuEntriesNeedTheirWindow()
    {
        FakeWindow zones;
        zones.registerAs("Tfrm_iteminfo");
        showBoard();
        QVERIFY(!action("mnu_Tfrm_RightUser")->isEnabled()); // its window does not exist yet
        QVERIFY(action("mnu_Tfrm_About")->isEnabled());
        QVERIFY(action("mnu_Tfrm_iteminfo")->isEnabled());
    }

    void aMenuEntryNeedsItsRight()
    {
        FakeWindow zones;
        zones.registerAs("Tfrm_iteminfo");
        showBoard();
        MessageRecorder messages;
        SystemInfomation.OperatorRights = "&0101&";
        action("mnu_Tfrm_iteminfo")->trigger();
        QCOMPARE(messages.last(), QString("对不起，您没有此权限！"));
        QCOMPARE(zones.opened, 0);
        SystemInfomation.OperatorRights = "&0201&";
        action("mnu_Tfrm_iteminfo")->trigger();
        QTRY_COMPARE(zones.opened, 1);
    }

    void timersArePausedWhileAWindowIsOpen()
    {
        FakeWindow zones;
        bool timersWhileOpen = true;
        zones.whileOpen = [&] { timersWhileOpen = window->TimersRunning(); };
        zones.registerAs("Tfrm_iteminfo");
        showBoard();
        QVERIFY(window->TimersRunning());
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
    }

    void anUncaughtErrorIsShownWithItsCause()
    {
        showBoard();
        MessageRecorder messages;
        window->ShowUncaughtError("磁盘已满");
        QCOMPARE(messages.shown.last().caption, QString("错误，请与管理员联系！"));
        QCOMPARE(messages.last(), QString("出错原因：\n   磁盘已满"));
    }

    void closingAsksFirst()
    {
        showBoard();
        MessageRecorder messages;
        messages.answers = {MsgNo};
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(DMMain().isOpen());
    }

    void closingDisconnectsAndLogsTheExit()
    {
        showBoard();
        MessageRecorder messages;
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
