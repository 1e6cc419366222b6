// Which desk commands a hand tag or a room allows in each state, what a double click runs,
// the booking command's two faces, and the main window's menu and toolbar tables.
#include "frontdesk/desk_commands.h"
#include "frontdesk/main_menu.h"

#include <QSet>
#include <QtTest>

namespace {
// Maps each command to the object name from DeskCommandInfo and joins the names with single
// spaces, so an empty list gives an empty string; rows expecting no commands compare against "".
QString names(const QList<DeskCommand> &commands)
{
    QStringList out;
    for (DeskCommand c : commands)
        out << QString::fromLatin1(DeskCommandInfo(c).objectName);
    return out.join(' ');
}
} // namespace

class DeskCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a status code, whether the place is a room, the allowed commands in menu
    // order, the command a double click runs ("" for none), the booking command's caption, and the
    // window that booking command opens ("" for none).
    void allowedByState_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("room");
        QTest::addColumn<QString>("allowed");
        QTest::addColumn<QString>("doubleClick");
        QTest::addColumn<QString>("bookingCaption");
        QTest::addColumn<QString>("bookingWindow");
        QTest::newRow("tag free") << 0 << false << "act_openbill act_book" << "act_openbill" << "客人预订" << "Tfrm_Guestbooking";
        QTest::newRow("tag occupied") << 1 << false << "act_checkout act_addconsume act_changehand act_conbill act_fenchai"
                                      << "act_addconsume" << "客人预订" << "Tfrm_Guestbooking";
        // a bill in checkout is offered again: the claim takes over a lapsed hold only
        QTest::newRow("tag in checkout") << 2 << false << "act_checkout" << "" << "客人预订" << "Tfrm_Guestbooking";
        // When a place is booked, the booking command shows the cancel caption and names no
        // window, for tags and rooms alike.
        QTest::newRow("tag booked") << 3 << false << "act_openbill act_book" << "act_openbill" << "取消预订" << "";
        QTest::newRow("tag disabled") << 4 << false << "" << "" << "客人预订" << "Tfrm_Guestbooking";
        // A status outside the five named ones allows nothing and has no double click, the same as
        // a disabled tag.
        QTest::newRow("tag unknown state") << 7 << false << "" << "" << "客人预订" << "Tfrm_Guestbooking";
        QTest::newRow("room free") << 0 << true << "act_openroom act_bookroom" << "act_openroom" << "预订房间" << "Tfrm_Guestbooking";
        QTest::newRow("room occupied") << 1 << true << "act_roomcheckout act_stoproom act_changeroom" << "act_roomcheckout"
                                       << "预订房间" << "Tfrm_Guestbooking";
        QTest::newRow("room in checkout") << 2 << true << "act_roomcheckout" << "" << "预订房间" << "Tfrm_Guestbooking";
        QTest::newRow("room booked") << 3 << true << "act_openroom act_bookroom" << "act_openroom" << "取消预订" << "";
        QTest::newRow("room disabled") << 4 << true << "" << "" << "预订房间" << "Tfrm_Guestbooking";
    }
    void allowedByState()
    {
        QFETCH(int, status);
        QFETCH(bool, room);
        QFETCH(QString, allowed);
        QFETCH(QString, doubleClick);
        QFETCH(QString, bookingCaption);
        QFETCH(QString, bookingWindow);
        // The bool column picks the place kind, so one table covers tags and rooms.
        const PlaceKind kind = room ? PlaceKind::Room : PlaceKind::Tag;
        QCOMPARE(names(AllowedDeskCommands(status, kind)), allowed);
        const std::optional<DeskCommand> click = DefaultDeskCommand(status, kind);
        // An empty optional becomes an empty string, which matches the "" rows such as "in
        // checkout" and "disabled".
        QCOMPARE(click ? names({*click}) : QString(), doubleClick);
        QCOMPARE(BookingCommandCaption(status, kind), bookingCaption);
        // DeskCommandWindow takes a command and a status but no kind, so the booking command is
        // chosen here: BookRoom for rooms, Book for tags.
        QCOMPARE(DeskCommandWindow(room ? DeskCommand::BookRoom : DeskCommand::Book, status), bookingWindow);
        // a double click only ever runs a command the state allows
        if (click)
            QVERIFY(DeskCommandAllowed(*click, status));
    }

    // Each entry is written as caption:right, followed by '|' when it starts a group. For tags,
    // groups start at the third and fifth entries; for rooms, at the third. Checkout uses right
    // 0303 and booking uses 0304 for both kinds.
    void contextMenusInOrderWithTheirRights()
    {
        QStringList tag, room;
        for (const DeskCommandEntry &e : DeskCommandsOf(PlaceKind::Tag))
            tag << QString::fromUtf8(e.caption) + ':' + e.right + (e.startsGroup ? "|" : "");
        for (const DeskCommandEntry &e : DeskCommandsOf(PlaceKind::Room))
            room << QString::fromUtf8(e.caption) + ':' + e.right + (e.startsGroup ? "|" : "");
        QCOMPARE(tag.join(' '), QString("客人开单:0301 客人结账:0303 增加消费:0302| 客人预订:0304 更换手牌:0312| "
                                        "合并账单:0306 分拆账单:0307"));
        QCOMPARE(room.join(' '), QString("开出房间:0308 房间结账:0303 退回房间:0313| 更换房间:0314 预订房间:0304"));
        // stopping a room opens no window; every other command names its own
        QVERIFY(DeskCommandWindow(DeskCommand::StopRoom, 1).isEmpty());
        QCOMPARE(DeskCommandWindow(DeskCommand::RoomCheckout, 1), QString("Tfrm_Collect"));
        // The checkout states are 1 and 2. These are the two states whose allowed lists above
        // contain a checkout command.
        QCOMPARE(CheckoutStates(), (QList<int>{1, 2}));
    }

    void menuAndToolbarTables()
    {
        // every action of the main window has its own name, so tests and shortcuts find it
        QSet<QString> seen;
        // The menu and the toolbar share one set of names, so a name that appears in both tables
        // also fails.
        for (auto entries : {MainMenuEntries(), ToolbarEntries()})
            for (const MainEntry &e : entries) {
                const QString name = EntryObjectName(e);
                // QVERIFY2 prints the duplicated name when this check fails.
                QVERIFY2(!seen.contains(name), qPrintable(name));
                seen.insert(name);
                // a command entry runs a command on some kind of place; a window entry opens one
                if (e.action == EntryAction::SelectedCommand)
                    QVERIFY(e.tagCommand || e.roomCommand);
                if (e.action == EntryAction::OpenWindow || e.action == EntryAction::OpenReport)
                    QVERIFY(*e.window);
                if (e.action == EntryAction::OpenReport)
                    QVERIFY(*e.detail);
            }
        // Object names can carry non-ASCII text and a window's class name. These two entries must
        // exist among the collected names.
        QVERIFY(seen.contains("mnu_TFrm_purchase_进货"));
        QVERIFY(seen.contains("mnu_Tfrm_Consyhz"));

        // Three menu entries are located by object name so their fields can be checked one by one.
        const MainEntry *checkout = nullptr, *openRoom = nullptr, *zones = nullptr;
        for (const MainEntry &e : MainMenuEntries()) {
            const QString name = EntryObjectName(e);
            if (name == "mnu_checkout")
                checkout = &e;
            else if (name == "mnu_openroom")
                openRoom = &e;
            else if (name == "mnu_Tfrm_iteminfo")
                zones = &e;
        }
        // This stops the test before any of the three pointers is dereferenced while still null.
        QVERIFY(checkout && openRoom && zones);
        QCOMPARE(QString(checkout->shortcut), QString("Ctrl+J"));
        // A single menu entry runs Checkout on a tag and RoomCheckout on a room. The open-room
        // entry has no tag command, so EntryCommand returns an empty optional for tags.
        QCOMPARE(EntryCommand(*checkout, PlaceKind::Tag), std::optional(DeskCommand::Checkout));
        QCOMPARE(EntryCommand(*checkout, PlaceKind::Room), std::optional(DeskCommand::RoomCheckout));
        QVERIFY(!EntryCommand(*openRoom, PlaceKind::Tag));
        QCOMPARE(EntryCommand(*openRoom, PlaceKind::Room), std::optional(DeskCommand::OpenRoom));
        QCOMPARE(QString(zones->right), QString("0201"));
        QCOMPARE(int(zones->after), int(AfterClose::ReloadBoard));

        // Each toolbar entry is written as caption, the shortcut in parentheses, then the right.
        // Entries without a right end at the parenthesis. The rights mix four-digit codes such as
        // 0304 with two-digit ones such as 06.
        QStringList tools;
        for (const MainEntry &e : ToolbarEntries())
            tools << QString::fromUtf8(e.caption) + '(' + e.shortcut + ')' + e.right;
        QCOMPARE(tools.join(' '), QString("顾客开单(F2) 添加消费(F3) 宾客结账(F4) 预订管理(F6)0304 会员管理(F7)06 "
                                          "技师管理(F8)07 库存管理(F9)04 系统设置(F11)08 换班登记(F12) 退出系统(Alt+X)"));
    }
};

QTEST_GUILESS_MAIN(DeskCommandsTest)
#include "test_desk_commands.moc"
