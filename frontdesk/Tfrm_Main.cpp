/*
 * Builds the front desk's main window: a state panel, a board of zone tabs whose icons show each
 * tag's or room's status, a grid of the selected bill's lines, and the menus, toolbar and context
 * menus that run desk commands on the selected place. FullReload rebuilds every icon for a filter,
 * while StatusRefresh, run by the board timer, repaints only icons whose status changed; both
 * rebuild the tabs when the zones read no longer fit them. The selection is carried as
 * selectedIndex_, a row in the active tab's list or -1 for none, and as the code stored on each
 * command action. Commands reselect afterwards; the timers pause around modal work and stay
 * stopped once the connection is lost.
 */
#include "frontdesk/Tfrm_Main.h"

#include "core/basic_rules.h"
#include "core/window_key_tips.h"
#include "core/basic_services.h"
#include "core/window_rights.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_application.h"
#include "core/window_registry.h"
#include "core/window_value_label.h"
#include "frontdesk/board.h"
#include "bills/bill_lines.h"
#include "frontdesk/checkout_session.h"
#include "frontdesk/main_menu.h"
#include "places/place_bookings.h"
#include "bills/room_stop.h"
#include "frontdesk/window_board_icons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// This item data role holds the place's status code, which is compared with fresh reads to find
// the icons that changed.
constexpr int StatusRole = Qt::UserRole + 1;
// The catch-all tab is stored in lists_ under this code like any zone, so lookups compare against
// extraList_ explicitly.
const QString ExtraZone = QStringLiteral("other");

// These are the captions of the totals panel and also the keys of totalLabels_; applyTotals fills
// them in this order.
const char *const TotalKeys[] = {"手牌总数：", "已用手牌：", "可供手牌：", "停用手牌：", "预订手牌：",
                                 "房间总数：", "已用房间：", "可供房间：", "停用房间：", "预订房间："};

// addZoneTab stores a list's zone type in its "hint" property; a null list counts as not a room.
bool isRoomList(const QListWidget *list)
{
    return list && IsRoomZoneType(list->property("hint").toString());
}

PlaceKind kindOf(bool room) { return room ? PlaceKind::Room : PlaceKind::Tag; }

// The state panel's figures keep their column while they change.
constexpr int ValueWidth = 90;

// What an occupied place's tool tip tells: how long its bill has been open and what it comes
// to so far, as the state panel would show it when selected.
QString GlanceText(const BillGlance &glance, const QDateTime &now)
{
    return QStringLiteral("已用时间：") + FormatMinutes(glance.started, now) + QStringLiteral("\n应收金额：")
        + glance.amount.toString();
}
} // namespace

Tfrm_Main::Tfrm_Main(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Tfrm_Main"));
    setWindowTitle(QStringLiteral("Velmora洗浴管理系统V2.1"));
    // Errors no handler caught are routed to this window's ShowFailure, so they too beep and pause
    // the timers; the destructor unhooks this.
    VelmoraApplication::setErrorDisplay([this](const QString &message) { ShowUncaughtError(message); });

    // This timer drives only the status-bar clock, once a second, from the local clock.
    clockTimer = new QTimer(this);
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &Tfrm_Main::tickClock);
    boardTimer = new QTimer(this);
    boardTimer->setObjectName(QStringLiteral("tmr_board"));
    // The board and booking intervals are set in showEvent from the settings; these timers are not
    // started before then.
    connect(boardTimer, &QTimer::timeout, this, &Tfrm_Main::BoardTick);
    bookingTimer = new QTimer(this);
    bookingTimer->setObjectName(QStringLiteral("tmr_booking"));
    connect(bookingTimer, &QTimer::timeout, this, &Tfrm_Main::BookingTick);

    // Order matters: the context menus create the command actions setCommandStates needs, and the
    // layout creates the labels, detailModel and pgc_board before buildTabs adds tabs, whose
    // change signal clears the state panel.
    buildContextMenus();
    buildLayout();
    buildMenus();
    buildToolbar();
    buildTabs();
}

Tfrm_Main::~Tfrm_Main()
{
    // The error display is unhooked so no message is routed to a destroyed window.
    VelmoraApplication::setErrorDisplay(nullptr);
}

// ---------------------------------------------------------------- layout

void Tfrm_Main::buildLayout()
{
    auto *left = new QTabWidget(this);
    left->setObjectName(QStringLiteral("pgc_state"));
    auto *statePage = new QWidget(left);
    left->addTab(statePage, QStringLiteral("  消费状态    "));
    left->setFixedWidth(230);
    auto *leftLayout = new QVBoxLayout(statePage);

    auto *current = new QGroupBox(QStringLiteral("当前状态"), statePage);
    auto *currentForm = new QFormLayout(current);
    lbl_starttitle = new QLabel(QStringLiteral("开单时间："), current);
    lbl_starttime = NewValueLabel(current, "lbl_starttime", ValueWidth);
    lbl_usedtime = NewValueLabel(current, "lbl_usedtime", ValueWidth);
    lbl_amount = NewValueLabel(current, "lbl_amount", ValueWidth);
    lbl_persons = NewValueLabel(current, "lbl_persons", ValueWidth);
    lbl_state = NewValueLabel(current, "lbl_state", ValueWidth);
    lbl_grouptags = NewValueLabel(current, "lbl_grouptags", ValueWidth);
    lbl_groupamount = NewValueLabel(current, "lbl_groupamount", ValueWidth);
    currentForm->addRow(lbl_starttitle, lbl_starttime);
    currentForm->addRow(QStringLiteral("已用时间："), lbl_usedtime);
    currentForm->addRow(QStringLiteral("应收金额："), lbl_amount);
    currentForm->addRow(QStringLiteral("当前人数："), lbl_persons);
    currentForm->addRow(QStringLiteral("当前状态："), lbl_state);
    // A tag that pays with others: what the cash desk will ask of the whole group.
    currentForm->addRow(QStringLiteral("同付手牌："), lbl_grouptags);
    currentForm->addRow(QStringLiteral("同付金额："), lbl_groupamount);
    // Kept so showGroupRows can hide or show the two group rows.
    currentForm_ = currentForm;
    leftLayout->addWidget(current);

    auto *totals = new QGroupBox(QStringLiteral("总体状态"), statePage);
    auto *totalsForm = new QFormLayout(totals);
    int n = 0;
    for (const char *key : TotalKeys) {
        // The labels are named lbl_total0 to lbl_total9 in TotalKeys order and are found later by
        // their caption.
        QLabel *value = NewValueLabel(totals, QStringLiteral("lbl_total%1").arg(n++), ValueWidth);
        totalLabels_.insert(QString::fromUtf8(key), value);
        totalsForm->addRow(QString::fromUtf8(key), value);
    }
    leftLayout->addWidget(totals);
    leftLayout->addStretch();

    auto *find = new QGroupBox(QStringLiteral("快速定位："), statePage);
    auto *findLayout = new QVBoxLayout(find);
    edt_find = new QLineEdit(find);
    edt_find->setObjectName(QStringLiteral("edt_find"));
    edt_find->setPlaceholderText(QStringLiteral("手牌或房间号，回车"));
    edt_find->setToolTip(QStringLiteral("输入手牌或房间号，按回车键(Enter)定位"));
    // Its result is not used, so a code that matches no icon leaves the board as it is.
    connect(edt_find, &QLineEdit::returnPressed, this, [this] { QuickFind(edt_find->text()); });
    findLayout->addWidget(edt_find);
    leftLayout->addWidget(find);

    pgc_board = new QTabWidget(this);
    pgc_board->setObjectName(QStringLiteral("pgc_board"));
    pgc_board->setTabPosition(QTabWidget::South);
    // A tab shown anew has nothing selected until an icon is picked: its old selection may
    // describe a state of long ago.
    connect(pgc_board, &QTabWidget::currentChanged, this, [this] {
        // -1 means no selection: hasSelection, Reselect and the selected-command entries then do
        // nothing.
        selectedIndex_ = -1;
        if (QListWidget *list = ActiveList()) {
            // Signals are blocked so clearing the current item does not run the list's selection
            // handlers.
            const QSignalBlocker quiet(list);
            list->setCurrentItem(nullptr);
            list->clearSelection();
        }
        clearStatePanel();
    });

    auto *buttons = new QHBoxLayout;
    auto *btnAll = new QPushButton(QStringLiteral("全部显示"), this);
    btnAll->setObjectName(QStringLiteral("btn_all"));
    // This reloads with every state; each filter entry below reloads with one state, and
    // FullReload remembers the filter in filter_.
    connect(btnAll, &QPushButton::clicked, this, [this] { FullReload(AllStates); });
    auto *btnFilter = new QToolButton(this);
    btnFilter->setObjectName(QStringLiteral("btn_filter"));
    btnFilter->setText(QStringLiteral("过滤状态"));
    btnFilter->setPopupMode(QToolButton::InstantPopup);
    auto *filterMenu = new QMenu(btnFilter);
    const char *const filters[] = {"可供状态", "占用状态", "结账状态", "预订状态", "停用状态"};
    // Entry n passes n as the filter to ReadBoardPlaces, so the captions follow the order of the
    // status codes.
    for (int state = 0; state < AllStates; ++state) {
        QAction *a = filterMenu->addAction(QString::fromUtf8(filters[state]));
        a->setObjectName(QStringLiteral("act_filter%1").arg(state));
        connect(a, &QAction::triggered, this, [this, state] { FullReload(state); });
    }
    btnFilter->setMenu(filterMenu);
    auto *btnView = new QToolButton(this);
    btnView->setObjectName(QStringLiteral("btn_view"));
    btnView->setText(QStringLiteral("查看方式"));
    btnView->setPopupMode(QToolButton::InstantPopup);
    auto *viewMenu = new QMenu(btnView);
    QAction *large = viewMenu->addAction(QStringLiteral("大图标"));
    large->setObjectName(QStringLiteral("act_largeicons"));
    // Large icons reload the board after resizing; small icons only resize the lists.
    connect(large, &QAction::triggered, this, [this] { setIconSizeMode(true); FullReload(filter_); });
    QAction *small = viewMenu->addAction(QStringLiteral("小图标"));
    small->setObjectName(QStringLiteral("act_smallicons"));
    connect(small, &QAction::triggered, this, [this] { setIconSizeMode(false); });
    btnView->setMenu(viewMenu);
    auto *btnRefresh = new QPushButton(QStringLiteral("显示刷新"), this);
    btnRefresh->setObjectName(QStringLiteral("btn_refresh"));
    btnRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    btnRefresh->setToolTip(KeyedToolTip(btnRefresh->text(), btnRefresh->shortcut()));
    connect(btnRefresh, &QPushButton::clicked, this, [this] { FullReload(filter_); });
    buttons->addWidget(btnAll);
    buttons->addWidget(btnFilter);
    buttons->addWidget(btnView);
    buttons->addWidget(btnRefresh);
    buttons->addStretch();

    auto *boardArea = new QWidget(this);
    auto *boardLayout = new QVBoxLayout(boardArea);
    boardLayout->setContentsMargins(0, 0, 0, 0);
    boardLayout->addWidget(pgc_board);
    boardLayout->addLayout(buttons);

    detailModel = new QStandardItemModel(0, 9, this);
    detailModel->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("消费项目"), QStringLiteral("消费数量"),
                                            QStringLiteral("单价"), QStringLiteral("打折比率"), QStringLiteral("消费金额"),
                                            QStringLiteral("服务生"), QStringLiteral("计费开始时间"),
                                            QStringLiteral("记帐人")});
    dbg_detail = new QTableView(this);
    dbg_detail->setObjectName(QStringLiteral("dbg_detail"));
    dbg_detail->setModel(detailModel);
    dbg_detail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_detail->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg_detail->verticalHeader()->hide();
    dbg_detail->horizontalHeader()->setStretchLastSection(true);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(boardArea);
    splitter->addWidget(dbg_detail);
    // The board takes three parts of any spare height to the detail grid's one.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({520, 200});

    auto *centre = new QWidget(this);
    auto *centreLayout = new QHBoxLayout(centre);
    centreLayout->addWidget(left);
    centreLayout->addWidget(splitter, 1);
    setCentralWidget(centre);

    lbl_operator = new QLabel(this);
    lbl_operator->setObjectName(QStringLiteral("lbl_operator"));
    lbl_clock = new QLabel(this);
    lbl_clock->setObjectName(QStringLiteral("lbl_clock"));
    lbl_logintime = new QLabel(this);
    lbl_logintime->setObjectName(QStringLiteral("lbl_logintime"));
    statusBar()->addWidget(lbl_operator, 1);
    statusBar()->addWidget(lbl_clock, 1);
    statusBar()->addWidget(lbl_logintime, 1);
}

void Tfrm_Main::buildContextMenus()
{
    // One menu is built per kind; each action is stored by its command in commandActions_, where
    // commandAction finds it later.
    for (PlaceKind kind : {PlaceKind::Tag, PlaceKind::Room}) {
        auto *menu = new QMenu(this);
        menu->setObjectName(kind == PlaceKind::Room ? QStringLiteral("pop_room") : QStringLiteral("pop_hand"));
        for (const DeskCommandEntry &entry : DeskCommandsOf(kind)) {
            if (entry.startsGroup)
                menu->addSeparator();
            QAction *a = menu->addAction(QString::fromUtf8(entry.caption));
            a->setObjectName(QString::fromLatin1(entry.objectName));
            // Without keys the tip is the caption, which the booking command changes.
            if (const QStringList keys = DeskCommandKeys(entry.command); !keys.isEmpty())
                a->setToolTip(KeyedToolTip(a->text(), keys));
            const DeskCommand command = entry.command;
            connect(a, &QAction::triggered, this, [this, command] { runDeskCommand(command); });
            // Indexed by the command's numeric value, as commandAction reads it back.
            commandActions_[size_t(command)] = a;
        }
        menu->setToolTipsVisible(true);
        contextMenus_[size_t(kind)] = menu;
        // Each kind's actions start from status -1 and an empty code, the same call used when
        // nothing is selected.
        setCommandStates(-1, kind == PlaceKind::Room, QString());
    }
}

QAction *Tfrm_Main::commandAction(DeskCommand command) const
{
    return commandActions_[size_t(command)];
}

void Tfrm_Main::setUpEntry(QAction *action, const MainEntry &entry)
{
    action->setObjectName(EntryObjectName(entry));
    // An empty shortcut string leaves the action without a key.
    if (*entry.shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
    const QString window = QString::fromLatin1(entry.window);
    switch (entry.action) {
    case EntryAction::Exit:
        break;
    case EntryAction::OpenReport:
        // A report needs both its condition window (window) and its report window (detail) to be
        // available, as openReport opens them in turn.
        action->setEnabled(WindowAvailable(window) && WindowAvailable(QString::fromLatin1(entry.detail)));
        break;
    case EntryAction::OpenWindow:
    case EntryAction::SelectedCommand:
    case EntryAction::OpenBillAnyway:
        action->setEnabled(WindowAvailable(window));
        break;
    }
    // The action holds a reference to the entry, not a copy, and hands it to runEntry when
    // triggered.
    connect(action, &QAction::triggered, this, [this, &entry] { runEntry(entry); });
}

void Tfrm_Main::buildMenus()
{
    QHash<QString, QMenu *> menus; // by caption, a submenu by its menu's caption and its own
    for (const MainEntry &entry : MainMenuEntries()) {
        const QString top = QString::fromUtf8(entry.menu);
        QMenu *menu = menus.value(top);
        // Top menus are created on first use, in the order the entries first name them.
        if (!menu)
            menus.insert(top, menu = menuBar()->addMenu(top));
        if (*entry.submenu) {
            const QString path = top + QLatin1Char('/') + QString::fromUtf8(entry.submenu);
            QMenu *sub = menus.value(path);
            // Submenus are keyed by "menu/submenu", so one submenu caption under two menus gives
            // two separate submenus.
            if (!sub)
                menus.insert(path, sub = menu->addMenu(QString::fromUtf8(entry.submenu)));
            menu = sub;
        }
        if (entry.separatorBefore)
            menu->addSeparator();
        setUpEntry(menu->addAction(QString::fromUtf8(entry.caption)), entry);
    }
}

void Tfrm_Main::buildToolbar()
{
    QToolBar *bar = addToolBar(QStringLiteral("toolbar"));
    bar->setObjectName(QStringLiteral("tlb_main"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    for (const MainEntry &entry : ToolbarEntries()) {
        if (entry.separatorBefore)
            bar->addSeparator();
        const QString caption = QString::fromUtf8(entry.caption);
        // The toolbar picture is the board's state picture, at 32 pixels, for the entry's state
        // and kind.
        QAction *a = bar->addAction(StatePicture(entry.pictureState, entry.pictureRoom, 32), caption);
        setUpEntry(a, entry);
        // Set after setUpEntry, so this tip, with the entry's key, is the one kept.
        a->setToolTip(KeyedToolTip(caption, QStringList{QString::fromLatin1(entry.shortcut)}));
    }
}

void Tfrm_Main::runEntry(const MainEntry &entry)
{
    switch (entry.action) {
    case EntryAction::OpenWindow:
        openWindow(entry);
        break;
    case EntryAction::OpenReport:
        openReport(entry);
        break;
    case EntryAction::SelectedCommand:
        // The active tab decides the kind; a command of the other kind does nothing.
        if (hasSelection()) {
            const std::optional<DeskCommand> command = EntryCommand(entry, kindOf(activeTabIsRoomZone()));
            // Triggering the action sends the command through runDeskCommand and its rights check;
            // a disabled command is skipped without a message.
            if (command && commandAction(*command)->isEnabled())
                commandAction(*command)->trigger();
        }
        break;
    case EntryAction::OpenBillAnyway:
        toolbarOpenBill();
        break;
    case EntryAction::Exit:
        close();
        break;
    }
}

QListWidget *Tfrm_Main::addZoneTab(const QString &code, const QString &caption, const QString &typecode)
{
    auto *page = new QWidget(pgc_board);
    // Page and list names come from the zone code; rebuildTabs finds the tab shown before by the
    // page's name.
    page->setObjectName(QStringLiteral("sht") + code);
    page->setToolTip(typecode);
    auto *list = new QListWidget(page);
    list->setObjectName(QStringLiteral("lst") + code);
    // The zone type is read back here by isRoomList and tabsFitZones.
    list->setProperty("hint", typecode);
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setCursor(Qt::PointingHandCursor);
    // Context menu requests go to popupFor, which chooses the menu by the list's kind.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    pgc_board->addTab(page, caption);
    lists_.insert(code, list);

    // Captured once per list: a zone whose type changes fails tabsFitZones and gets a new tab.
    const bool room = IsRoomZoneType(typecode);
    // Moving to an icon selects it; a click on the icon already current selects it again,
    // since its state may have changed since. A press that has just moved the current icon
    // has been handled by the move.
    connect(list, &QListWidget::currentItemChanged, this, [this, list, room](QListWidgetItem *item) {
        if (!item)
            return;
        selectItem(list, item, room);
        // Remembered only until the event loop runs again, so the itemPressed of the same mouse
        // press is the one skipped.
        justSelected_ = item;
        QTimer::singleShot(0, this, [this] { justSelected_ = nullptr; });
    });
    connect(list, &QListWidget::itemPressed, this, [this, list, room](QListWidgetItem *item) {
        if (item != justSelected_)
            selectItem(list, item, room);
    });
    // A double click or Enter runs the icon's command; a single click only selects, whatever
    // the desktop's single-click setting.
    connect(list, &QListWidget::itemDoubleClicked, this, [this, room](QListWidgetItem *item) { activateItem(item, room); });
    // As a WidgetShortcut, Enter activates only while this list has focus.
    auto *enter = new QShortcut(QKeySequence(Qt::Key_Return), list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this, list, room] {
        if (QListWidgetItem *item = list->currentItem())
            activateItem(item, room);
    });
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint &pos) { popupFor(list, pos); });
    // The viewport filter lets eventFilter see tooltip events and read the glances lazily.
    list->viewport()->installEventFilter(this);
    return list;
}

void Tfrm_Main::buildTabs()
{
    // A failed read leaves no zone tabs, so every icon then goes to the extra tab.
    if (const Result<QList<BoardZone>> zones = ReadBoardZones(); !zones)
        ShowFailure(zones.error());
    else
        for (const BoardZone &zone : *zones)
            addZoneTab(zone.itemcode, zone.itemname, zone.typecode);
    // New lists take the current icon size.
    setIconSizeMode(largeIcons_);
    if (pgc_board->count() > 0)
        pgc_board->setCurrentIndex(0);
}

bool Tfrm_Main::tabsFitZones(const QList<BoardPlace> &places) const
{
    for (const BoardPlace &p : places) {
        QListWidget *list = lists_.value(p.itemcode);
        // The extra tab counts as no tab: a place shown there must be one whose zone does not
        // exist.
        if (list == extraList_)
            list = nullptr;
        // A zone created or removed during the session, or one that changed its nature.
        if (p.zoneExists != (list != nullptr))
            return false;
        if (list && list->property("hint").toString() != p.typecode)
            return false;
    }
    return true;
}

void Tfrm_Main::rebuildTabs()
{
    // Remembered by page name, which comes from the zone code, so the same zone is shown again
    // after the rebuild.
    const QString shown = pgc_board->currentWidget() ? pgc_board->currentWidget()->objectName() : QString();
    {
        // Signals are blocked so removing and adding tabs does not run the tab-change handler at
        // each step; the selection and panel are cleared once at the end.
        const QSignalBlocker quiet(pgc_board);
        while (pgc_board->count() > 0) {
            QWidget *page = pgc_board->widget(0);
            pgc_board->removeTab(0);
            // The press or tick being handled may have come from this page's list.
            page->setParent(nullptr);
            page->deleteLater();
        }
        // Every pointer into the old lists is dropped: icons_ and justSelected_ point to items
        // that go away with their pages.
        lists_.clear();
        icons_.clear();
        extraList_ = nullptr;
        justSelected_ = nullptr;
        buildTabs();
        for (int tab = 0; tab < pgc_board->count(); ++tab)
            if (pgc_board->widget(tab)->objectName() == shown)
                pgc_board->setCurrentIndex(tab);
    }
    selectedIndex_ = -1;
    clearStatePanel();
}

QListWidget *Tfrm_Main::extraList()
{
    // Places whose zone has no tab still belong on the board.
    if (!extraList_) {
        // Created on demand with the tag zone type, so its places count as tags.
        extraList_ = addZoneTab(ExtraZone, QStringLiteral("其他"), QString::fromLatin1(TagZoneType));
        setIconSizeMode(largeIcons_);
    }
    return extraList_;
}

QListWidget *Tfrm_Main::listForZone(const QString &itemcode)
{
    QListWidget *list = lists_.value(itemcode);
    // An unknown zone, or the extra tab's own code, sends the place to the extra tab.
    return list && list != extraList_ ? list : extraList();
}

void Tfrm_Main::setIconSizeMode(bool large)
{
    largeIcons_ = large;
    for (QListWidget *list : std::as_const(lists_)) {
        list->setIconSize(large ? QSize(64, 64) : QSize(48, 48));
        list->setGridSize(large ? QSize(80, 100) : QSize(60, 80));
    }
}

// ---------------------------------------------------------------- board

void Tfrm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    FullReload(filter_);
    // Set after FullReload has cleared it, so Reselect picks the active tab's first icon, or none
    // if that tab is empty.
    selectedIndex_ = 0;
    Reselect(false);
    // The intervals come from the settings; ResumeTimers skips a timer whose interval is 0.
    boardTimer->setInterval(SystemInfomation.BoardRefreshMs);
    bookingTimer->setInterval(SystemInfomation.BookingCheckMs);
    // Starts the timers unless pauses are pending or the connection has been lost.
    ResumeTimers();
    showOperator();
    clockTimer->start();
    tickClock();
    if (const Result<QDateTime> now = ReadServerNow(); now)
        lbl_logintime->setText(QStringLiteral("登陆时间：") + now->toString(QStringLiteral("HH:mm:ss")));
    else
        ShowFailure(now.error());
}

void Tfrm_Main::tickClock()
{
    // The clock uses local time, whereas the login time is read from the server.
    lbl_clock->setText(QStringLiteral("当前时间：") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void Tfrm_Main::showOperator()
{
    lbl_operator->setText(QStringLiteral("当前操作员：") + SystemInfomation.OperatorName);
}

void Tfrm_Main::FullReload(int filter)
{
    filter_ = filter;
    // The places for this filter are read, and every icon is rebuilt from them.
    const Result<QList<BoardPlace>> read = ReadBoardPlaces(filter);
    if (!read) {
        ShowFailure(read.error());
        return;
    }
    const QList<BoardPlace> &places = *read;
    // A zone mismatch rebuilds the tabs first, which also clears the selection, before any icon is
    // added.
    if (!tabsFitZones(places))
        rebuildTabs();
    // Signals are blocked so clearing a list does not fire currentItemChanged for the items being
    // removed.
    for (QListWidget *list : std::as_const(lists_)) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
    icons_.clear();
    for (const BoardPlace &p : places) {
        QListWidget *list = listForZone(p.itemcode);
        const QSignalBlocker quiet(list);
        auto *item = new QListWidgetItem(StatePicture(p.status, IsRoomZoneType(p.typecode), 64), p.code, list);
        item->setData(StatusRole, p.status);
        item->setTextAlignment(Qt::AlignHCenter);
        // A code found twice keeps its first icon; StatusRefresh and showGlances then update only
        // that one.
        if (!icons_.contains(p.code))
            icons_.insert(p.code, item);
    }
    // Totals are counted only from a full read; a filtered board keeps the last totals.
    if (filter == AllStates)
        applyTotals(CountBoardTotals(places));
    // The tips are only marked out of date here and are read at the next tooltip event.
    glancesStale_ = true;
    selectedIndex_ = -1;
    clearStatePanel();
}

bool Tfrm_Main::eventFilter(QObject *watched, QEvent *event)
{
    // The occupied places' tips are read when the pointer first rests on the board after a
    // refresh, once for every place: the refresh tick itself stays as cheap as before.
    if (event->type() == QEvent::ToolTip && glancesStale_) {
        // Cleared before the read, so a failure is not retried on every tooltip until the next
        // refresh.
        glancesStale_ = false;
        if (const Result<> told = showGlances(); !told)
            ShowFailure(told.error());
    }
    return QMainWindow::eventFilter(watched, event);
}

Result<> Tfrm_Main::showGlances()
{
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    const Result<BillGlances> read = ReadBillGlances(*now);
    if (!read)
        return Forward(read.error());
    for (QListWidgetItem *item : std::as_const(icons_)) {
        QString text;
        // Only occupied places get a tip; any other place gets an empty text, which removes an old
        // tip.
        if (item->data(StatusRole).toInt() == StatusOccupied) {
            // Room and tag bills are looked up in separate tables, so a room and a tag may share a
            // code.
            const QHash<QString, BillGlance> &glances = isRoomList(item->listWidget()) ? read->rooms : read->tags;
            if (const auto glance = glances.constFind(item->text()); glance != glances.cend())
                text = GlanceText(*glance, *now);
        }
        // Most places tell what they told before: those icons are not touched.
        if (item->toolTip() != text)
            item->setToolTip(text);
    }
    return {};
}

Result<> Tfrm_Main::StatusRefresh()
{
    // Every state is always read: the totals need all places, and a filtered board simply finds no
    // icon for places it does not show.
    const Result<QList<BoardPlace>> read = ReadBoardPlaces(AllStates);
    if (!read)
        return Forward(read.error());
    const QList<BoardPlace> &places = *read;
    // Zones are few and rarely change; when one did, the board is built anew for it.
    if (!tabsFitZones(places)) {
        FullReload(filter_);
        return {};
    }
    for (const BoardPlace &p : places) {
        QListWidgetItem *item = icons_.value(p.code);
        // Icons not on the board and unchanged statuses are skipped, so a tick touches only what
        // changed.
        if (!item || item->data(StatusRole).toInt() == p.status)
            continue;
        item->setData(StatusRole, p.status);
        item->setIcon(StatePicture(p.status, IsRoomZoneType(p.typecode), 64));
        // The selected place changed at another desk: its commands follow its new state.
        if (hasSelection() && ActiveList()->item(selectedIndex_) == item) {
            setCommandStates(p.status, IsRoomZoneType(p.typecode), p.code);
            lbl_state->setText(PlaceStatusCaption(p.status));
        }
    }
    // Totals are recounted every tick from the full read, even under a filter.
    applyTotals(CountBoardTotals(places));
    glancesStale_ = true;
    return {};
}

void Tfrm_Main::applyTotals(const BoardTotals &t)
{
    // The status indexes follow the filter menu (1 used, 0 free, 4 stopped, 3 booked), in
    // TotalKeys order: tags first, then rooms.
    const int values[] = {t.tagTotal, t.tags[1], t.tags[0], t.tags[4], t.tags[3],
                          t.roomTotal, t.rooms[1], t.rooms[0], t.rooms[4], t.rooms[3]};
    int i = 0;
    for (const char *key : TotalKeys)
        totalLabels_.value(QString::fromUtf8(key))->setText(QString::number(values[i++]));
}

QListWidget *Tfrm_Main::ActiveList() const
{
    QWidget *page = pgc_board->currentWidget();
    // Each page holds one list, found as the page's child.
    return page ? page->findChild<QListWidget *>() : nullptr;
}

bool Tfrm_Main::activeTabIsRoomZone() const
{
    return isRoomList(ActiveList());
}

bool Tfrm_Main::hasSelection() const
{
    QListWidget *list = ActiveList();
    // This is also false once the list has shrunk below the remembered row.
    return list && selectedIndex_ >= 0 && selectedIndex_ < list->count();
}

QString Tfrm_Main::selectedCode() const
{
    return hasSelection() ? ActiveList()->item(selectedIndex_)->text() : QString();
}

bool Tfrm_Main::QuickFind(const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return false;
    // Tabs are searched in order, stopping at the first icon whose trimmed code matches regardless
    // of case; for example, "a12 " finds "A12".
    for (int tab = 0; tab < pgc_board->count(); ++tab) {
        auto *list = pgc_board->widget(tab)->findChild<QListWidget *>();
        if (!list)
            continue;
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            if (item->text().trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            // Changing tab clears the selection through the tab handler; the item is then made
            // current with signals blocked and selected explicitly, so it is selected only once.
            pgc_board->setCurrentIndex(tab);
            {
                const QSignalBlocker quiet(list);
                list->setCurrentItem(item);
            }
            selectItem(list, item, isRoomList(list));
            list->scrollToItem(item);
            list->setFocus();
            return true;
        }
    }
    return false;
}

// Refreshes the board and selects the remembered row again, so the panel and commands show the
// place as it is after a command; with no selection, nothing is read.
void Tfrm_Main::Reselect(bool)
{
    if (selectedIndex_ == -1)
        return;
    if (const Result<> refreshed = StatusRefresh(); !refreshed) {
        ShowFailure(refreshed.error());
        return;
    }
    // The refresh rebuilt the board for a new zone: nothing is selected any more.
    if (selectedIndex_ == -1)
        return;
    QListWidget *list = ActiveList();
    if (!list || list->count() == 0) {
        selectedIndex_ = -1;
        return;
    }
    // Clamped when the list has shrunk: with row 7 remembered and 5 icons, row 4 is selected.
    const int index = qMin(selectedIndex_, list->count() - 1);
    QListWidgetItem *item = list->item(index);
    {
        const QSignalBlocker quiet(list);
        list->setCurrentItem(item);
    }
    // setCurrentItem ran with signals blocked, so the selection is set and handled here.
    item->setSelected(true);
    // The active tab decides the kind: a command may have been started from another one.
    selectItem(list, item, isRoomList(list));
}

void Tfrm_Main::selectItem(QListWidget *list, QListWidgetItem *item, bool room)
{
    // The row is what hasSelection, selectedCode and Reselect use afterwards.
    selectedIndex_ = list->row(item);
    const int status = item->data(StatusRole).toInt();
    const QString code = item->text();
    setCommandStates(status, room, code);
    fillStatePanel(code, room, status);
}

void Tfrm_Main::setCommandStates(int status, bool room, const QString &code)
{
    const PlaceKind kind = kindOf(room);
    // The status is remembered per kind, and openBill and bookOrCancel decide from it when the
    // command runs.
    commandStatus_[size_t(kind)] = status;
    for (const DeskCommandEntry &entry : DeskCommandsOf(kind)) {
        QAction *a = commandAction(entry.command);
        const QString window = DeskCommandWindow(entry.command, status);
        // A command is enabled when its state rule allows it and, if it opens a window, that
        // window is available.
        a->setEnabled(DeskCommandAllowed(entry.command, status) && (window.isEmpty() || WindowAvailable(window)));
        // Each action carries the place's code, which runDeskCommand reads back.
        a->setData(code);
    }
    // The booking command's caption follows the status, since bookOrCancel cancels instead of
    // booking for some states.
    commandAction(room ? DeskCommand::BookRoom : DeskCommand::Book)->setText(BookingCommandCaption(status, kind));
}

void Tfrm_Main::clearStatePanel()
{
    for (QLabel *l : {lbl_starttime, lbl_usedtime, lbl_amount, lbl_persons, lbl_state, lbl_grouptags, lbl_groupamount})
        l->clear();
    showGroupRows(false);
    detailModel->removeRows(0, detailModel->rowCount());
}

void Tfrm_Main::fillStatePanel(const QString &code, bool room, int status)
{
    clearStatePanel();
    lbl_starttitle->setText(room ? QStringLiteral("开房时间：") : QStringLiteral("开单时间："));
    lbl_state->setText(PlaceStatusCaption(status));
    const Result<QDateTime> now = ReadServerNow();
    // Server time feeds the bill read; if either read fails, the panel stays cleared except for
    // the state.
    const Result<PlaceBill> read = now ? ReadPlaceBill(code, room, *now) : Forward(now.error());
    if (!read) {
        ShowFailure(read.error());
        return;
    }
    const PlaceBill &bill = *read;
    if (bill.found) {
        lbl_persons->setText(QString::number(bill.persons));
        lbl_starttime->setText(bill.started.toString(QStringLiteral("HH:mm:ss")));
        // Used time runs to the local clock, while the bill itself was read against the server's
        // time.
        lbl_usedtime->setText(FormatMinutes(bill.started, QDateTime::currentDateTime()));
    }
    for (const BillLine &l : bill.lines) {
        QList<QStandardItem *> row;
        for (const QString &text : {l.brandcode, l.shownName(), l.valuedNumber().toString(), l.valuedPrice().toString(),
                                    l.zkrate.toString(), l.valuedAmount().toString(), l.servername,
                                    l.starttime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), l.tallymen})
            row << new QStandardItem(text);
        // Columns 2 to 5 hold the quantity, price, rate and amount.
        for (int c : {2, 3, 4, 5})
            row[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        detailModel->appendRow(row);
    }
    lbl_amount->setText(bill.receivable.toString());
    // Group rows appear only for a tag whose bill has more than one person; with persons 3, for
    // example, the panel shows 3 and the group's receivable.
    if (!room && bill.found && bill.persons > 1) {
        lbl_grouptags->setText(QString::number(bill.persons));
        lbl_groupamount->setText(bill.groupReceivable.toString());
        showGroupRows(true);
    }
}

void Tfrm_Main::showGroupRows(bool shown)
{
    currentForm_->setRowVisible(lbl_grouptags, shown);
    currentForm_->setRowVisible(lbl_groupamount, shown);
}

void Tfrm_Main::popupFor(QListWidget *list, const QPoint &pos)
{
    QListWidgetItem *item = list->itemAt(pos);
    if (!item)
        return;
    const bool room = isRoomList(list);
    // Right-clicking another icon selects it first, so the menu's actions carry its code and
    // state.
    if (list->currentItem() != item) {
        const QSignalBlocker quiet(list);
        list->setCurrentItem(item);
    }
    selectItem(list, item, room);
    // The menu opens at the click, mapped from viewport to screen coordinates.
    contextMenus_[size_t(kindOf(room))]->popup(list->viewport()->mapToGlobal(pos));
}

void Tfrm_Main::activateItem(QListWidgetItem *item, bool room)
{
    // The commands must speak of this icon, whatever was selected before.
    QListWidget *list = item->listWidget();
    // The icon is selected only when it is not already the selection, which spares a second read
    // of its bill.
    if (list != ActiveList() || list->row(item) != selectedIndex_) {
        const QSignalBlocker quiet(list);
        list->setCurrentItem(item);
        selectItem(list, item, room);
    }
    // If there is no default command, or the default is disabled, nothing happens.
    const std::optional<DeskCommand> command = DefaultDeskCommand(item->data(StatusRole).toInt(), kindOf(room));
    if (command && commandAction(*command)->isEnabled())
        commandAction(*command)->trigger();
}

// ---------------------------------------------------------------- commands

void Tfrm_Main::runDeskCommand(DeskCommand command)
{
    const DeskCommandEntry &entry = DeskCommandInfo(command);
    // Rights are checked per command before anything is read.
    if (!CheckRight(QString::fromLatin1(entry.right)))
        return;
    // The code is the one stored on the action when the place was selected.
    const QString code = commandAction(command)->data().toString();
    const bool room = entry.kind == PlaceKind::Room;
    switch (command) {
    case DeskCommand::OpenBill:
    case DeskCommand::OpenRoom:
        openBill(code, room);
        break;
    case DeskCommand::Checkout:
    case DeskCommand::RoomCheckout:
        checkout(code, room);
        break;
    case DeskCommand::Book:
    case DeskCommand::BookRoom:
        bookOrCancel(code, room);
        break;
    case DeskCommand::StopRoom:
        stopRoom(code);
        break;
    case DeskCommand::AddConsume:
    case DeskCommand::ChangeTag:
    case DeskCommand::MergeBills:
    case DeskCommand::SplitBill:
    case DeskCommand::ChangeRoom:
        // The board is reselected only when OpenDeskWindow returns true.
        if (OpenDeskWindow(QString::fromLatin1(entry.window), this, code))
            Reselect(room);
        break;
    }
}

void Tfrm_Main::openBill(const QString &code, bool room)
{
    std::optional<PendingBooking> booking;
    // This uses the status remembered at selection, not a fresh read.
    if (commandStatus_[size_t(kindOf(room))] == StatusBooked) {
        const Result<std::optional<PendingBooking>> pending = EarliestPendingBooking(code);
        if (!pending) {
            ShowFailure(pending.error());
            return;
        }
        booking = *pending;
        // A booked place with no pending booking opens without asking; answering No opens nothing.
        if (booking && AskYesNo(OpenBookedPlaceQuestion(code, room, *booking)) != MsgYes)
            return;
    }
    // The opening window uses the booking up in its own write sequence, so a place is never
    // opened with its booking left behind, nor the booking lost without the opening.
    OpenDeskWindow(QString::fromLatin1(DeskCommandInfo(room ? DeskCommand::OpenRoom : DeskCommand::OpenBill).window), this, code);
    // Reselect runs whatever the window's outcome.
    Reselect(room);
}

void Tfrm_Main::checkout(const QString &code, bool room)
{
    // The bill goes into checkout here, re-checked by the write, so that two desks can never
    // both have it at the cash desk.
    CheckoutSession session(SysConInfomation, SystemInfomation.OperatorName);
    // A failed claim is shown, and nothing else changes.
    if (const Result<> claimed = session.claim(code, kindOf(room)); !claimed) {
        ShowFailure(claimed.error());
        return;
    }
    // A room whose charge is no longer running has no bill to settle.
    if (!session.hasBill())
        return;
    // The icon shows checkout at once, before the next tick reads the state from the database.
    if (QListWidgetItem *item = hasSelection() ? ActiveList()->item(selectedIndex_) : nullptr) {
        item->setIcon(StatePicture(StatusCheckout, room, 64));
        item->setData(StatusRole, StatusCheckout);
    }
    // Settling frees the places itself; a checkout left without settling gives them back. The
    // window settles the whole paying group; a tag's checkout is shown under the tag chosen,
    // a room's under the tag that pays for it.
    const QString shownTag = room ? session.payingTag() : code;
    // The session is passed by address and lives in this stack frame, so it is valid only while
    // the window runs.
    if (!OpenDeskWindow(QStringLiteral("Tfrm_Collect"), this, shownTag, 0, QVariant::fromValue(&session))) {
        // The claim is released only when the window returns false.
        if (const Result<> released = session.release(); !released)
            ShowFailure(released.error());
    }
    Reselect(room);
}

void Tfrm_Main::bookOrCancel(const QString &code, bool room)
{
    // BookingCommandCancels decides, from the remembered status, whether this command cancels or
    // books.
    const bool cancels = BookingCommandCancels(commandStatus_[size_t(kindOf(room))]);
    if (cancels)
        cancelBooking(code, room);
    else
        OpenDeskWindow(QStringLiteral("Tfrm_Guestbooking"), this, code, room ? 1 : 0);
    // A cancelled room booking shows at the next tick.
    if (!room || !cancels)
        Reselect(room);
}

void Tfrm_Main::cancelBooking(const QString &code, bool room)
{
    const Result<std::optional<PendingBooking>> booking = EarliestPendingBooking(code);
    if (!booking) {
        ShowFailure(booking.error());
        return;
    }
    // With no pending booking, or a No answer, everything stays as it is.
    if (!*booking || AskYesNo(CancelBookingQuestion(code, room, **booking)) != MsgYes)
        return;
    const Result<> cancelled = CancelBooking(code, **booking);
    if (cancelled)
        ShowInfo(QStringLiteral("预订取消成功！"));
    else
        ShowFailure(cancelled.error(), {QStringLiteral("预订取消失败！"), ConflictShown::AsFailure});
}

void Tfrm_Main::stopRoom(const QString &code)
{
    // An empty result means the room has no running charge line, so its charge has already
    // stopped.
    const Result<std::optional<RunningRoomLine>> line = FindRunningRoomLine(code);
    if (!line) {
        ShowFailure(line.error());
        return;
    }
    if (!*line) {
        ShowInfo(RoomAlreadyStoppedMessage);
        return;
    }
    if (AskYesNo(QStringLiteral("确认要停上此房间的计费吗？")) != MsgYes)
        return;
    const Result<QDateTime> now = ReadServerNow();
    // The stop is stamped with server time; a failed time read fails the stop.
    const Result<> stopped = now ? StopRoomCharge(code, **line, *now) : Forward(now.error());
    if (stopped)
        ShowInfo(QStringLiteral("退房成功！"));
    else
        ShowFailure(stopped.error(), QStringLiteral("退房失败！"));
    // Reselect runs in room mode whatever the outcome.
    Reselect(true);
}

void Tfrm_Main::toolbarOpenBill()
{
    // No rights or booking check on this path: the opening window does its own checks.
    QAction *openBill = commandAction(DeskCommand::OpenBill);
    // The selected code is passed only when it is a tag whose open command is enabled; otherwise
    // the window opens with no code.
    const QString code = hasSelection() && !activeTabIsRoomZone() && openBill->isEnabled()
        ? openBill->data().toString() : QString();
    if (OpenDeskWindow(QStringLiteral("Tfrm_Openbill"), this, code))
        Reselect(false);
}

void Tfrm_Main::openWindow(const MainEntry &entry)
{
    if (*entry.right && !CheckRight(QString::fromLatin1(entry.right)))
        return;
    // Timers pause only for windows that change the board, and FullReload follows so that new tags
    // and zones appear.
    const bool pauseTimers = entry.after == AfterClose::ReloadBoard;
    if (pauseTimers)
        PauseTimers();
    OpenDeskWindow(QString::fromLatin1(entry.window), this, QString::fromUtf8(entry.detail));
    switch (entry.after) {
    case AfterClose::ReloadBoard:
        ResumeTimers();
        // Tags and zones may have been added or removed.
        FullReload(filter_);
        break;
    case AfterClose::ReloadSettings:
        LoadSetCollectIgnoringErrors();
        break;
    case AfterClose::ShowOperator:
        showOperator();
        break;
    case AfterClose::Nothing:
        break;
    }
}

void Tfrm_Main::openReport(const MainEntry &entry)
{
    if (!CheckRight(QString::fromLatin1(entry.right)))
        return;
    const QString condition = QString::fromLatin1(entry.window);
    // The condition window opens first; the report opens only when that returns true, and it
    // receives the condition window's name.
    if (OpenDeskWindow(condition, this))
        OpenDeskWindow(QString::fromLatin1(entry.detail), this, condition);
}

void Tfrm_Main::LoadSetCollectIgnoringErrors()
{
    // The settings stay as they were when they cannot be read; the desk goes on working.
    (void)LoadSetCollect();
}

// ---------------------------------------------------------------- timers and errors

void Tfrm_Main::PauseTimers()
{
    // Pauses are counted, so nested pauses need as many resumes before the timers restart.
    ++timerPauses_;
    boardTimer->stop();
    bookingTimer->stop();
}

void Tfrm_Main::ResumeTimers()
{
    if (timerPauses_ > 0)
        --timerPauses_;
    // Once ShowFailure has set connectionLost_, the timers stay stopped here.
    if (timerPauses_ > 0 || connectionLost_)
        return;
    // An interval of 0 means the timer is off.
    if (boardTimer->interval() > 0)
        boardTimer->start();
    if (bookingTimer->interval() > 0)
        bookingTimer->start();
}

bool Tfrm_Main::TimersRunning() const
{
    return boardTimer->isActive() || bookingTimer->isActive();
}

void Tfrm_Main::BoardTick()
{
    // One statement per tick; the data module tells a lost connection from a failed statement.
    if (const Result<> refreshed = StatusRefresh(); !refreshed)
        ShowFailure(refreshed.error());
}

void Tfrm_Main::BookingTick()
{
    // Any other failure rolls back silently: the next tick tries again.
    const Result<QDateTime> now = ReadServerNow();
    // Only a lost connection is shown, and ShowFailure then stops both timers.
    if (const Result<> expired = now ? ExpireBookings(*now) : Forward(now.error());
        !expired && expired.error().is(ErrorKind::ConnectionLost))
        ShowFailure(expired.error());
}

void Tfrm_Main::ShowUncaughtError(const QString &message)
{
    // Uncaught errors are shown as database failures with the default wording.
    ShowFailure(Error{ErrorKind::DatabaseFailure, message, QString(), ErrorReason::None});
}

void Tfrm_Main::ShowFailure(const Error &error, const FailureWording &wording)
{
    // A lasting error must not stack a box on every tick.
    static bool showing = false;
    // The flag is static and set only while a box is open; a failure raised meanwhile, from any
    // window instance, is dropped.
    if (showing)
        return;
    const QScopedValueRollback<bool> guard(showing, true);
    QApplication::beep();
    if (error.is(ErrorKind::ConnectionLost)) {
        // The first loss shows one box; later losses are silent and only keep the timers stopped.
        const bool first = !connectionLost_;
        connectionLost_ = true;
        boardTimer->stop();
        bookingTimer->stop();
        if (first)
            ::ShowFailure({}, error);
        return;
    }
    // The timers stay paused while the box is open, so no tick can stack another failure behind
    // it.
    PauseTimers();
    ::ShowFailure(wording, error);
    ResumeTimers();
}

void Tfrm_Main::closeEvent(QCloseEvent *event)
{
    if (AskYesNo(QStringLiteral("确认要退出系统吗？")) != MsgYes) {
        event->ignore();
        return;
    }
    // Leaving must work even when the database is gone: a log row that cannot be written
    // does not keep the desk open (its cause is in the log file).
    (void)WriteOperationLog(QStringLiteral("退出系统"), QStringLiteral("退出系统"));
    boardTimer->stop();
    bookingTimer->stop();
    // The data module is closed only if it exists.
    if (HasDMMain())
        DMMain().close();
    event->accept();
}
