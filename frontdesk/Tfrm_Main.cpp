#include "frontdesk/Tfrm_Main.h"

#include "core/basic_rules.h"
#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_application.h"
#include "frontdesk/board.h"
#include "frontdesk/window_board_icons.h"
#include "core/window_registry.h"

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
constexpr int StatusRole = Qt::UserRole + 1;
const QString ExtraZone = QStringLiteral("other");

const char *const TotalKeys[] = {"手牌总数：", "已用手牌：", "可供手牌：", "停用手牌：", "预订手牌：",
                                 "房间总数：", "已用房间：", "可供房间：", "停用房间：", "预订房间："};

bool isRoomList(const QListWidget *list)
{
    return list && IsRoomZoneType(list->property("hint").toString());
}

QLabel *valueLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(90);
    return label;
}
} // namespace

Tfrm_Main::Tfrm_Main(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Tfrm_Main"));
    setWindowTitle(QStringLiteral("Velmora洗浴管理系统V2.1"));
    VelmoraApplication::setErrorDisplay([this](const QString &message) { ShowUncaughtError(message); });

    clockTimer = new QTimer(this);
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &Tfrm_Main::tickClock);
    boardTimer = new QTimer(this);
    boardTimer->setObjectName(QStringLiteral("tmr_board"));
    connect(boardTimer, &QTimer::timeout, this, &Tfrm_Main::BoardTick);
    bookingTimer = new QTimer(this);
    bookingTimer->setObjectName(QStringLiteral("tmr_booking"));
    connect(bookingTimer, &QTimer::timeout, this, &Tfrm_Main::BookingTick);

    buildContextMenus();
    buildLayout();
    buildMenus();
    buildToolbar();
    buildTabs();
}

Tfrm_Main::~Tfrm_Main()
{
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
    lbl_starttime = valueLabel(current, QStringLiteral("lbl_starttime"));
    lbl_usedtime = valueLabel(current, QStringLiteral("lbl_usedtime"));
    lbl_amount = valueLabel(current, QStringLiteral("lbl_amount"));
    lbl_persons = valueLabel(current, QStringLiteral("lbl_persons"));
    lbl_state = valueLabel(current, QStringLiteral("lbl_state"));
    currentForm->addRow(lbl_starttitle, lbl_starttime);
    currentForm->addRow(QStringLiteral("已用时间："), lbl_usedtime);
    currentForm->addRow(QStringLiteral("应收金额："), lbl_amount);
    currentForm->addRow(QStringLiteral("当前人数："), lbl_persons);
    currentForm->addRow(QStringLiteral("当前状态："), lbl_state);
    leftLayout->addWidget(current);

    auto *totals = new QGroupBox(QStringLiteral("总体状态"), statePage);
    auto *totalsForm = new QFormLayout(totals);
    int n = 0;
    for (const char *key : TotalKeys) {
        QLabel *value = valueLabel(totals, QStringLiteral("lbl_total%1").arg(n++));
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
    connect(edt_find, &QLineEdit::returnPressed, this, [this] { QuickFind(edt_find->text()); });
    findLayout->addWidget(edt_find);
    leftLayout->addWidget(find);

    pgc_board = new QTabWidget(this);
    pgc_board->setObjectName(QStringLiteral("pgc_board"));
    pgc_board->setTabPosition(QTabWidget::South);
    // A tab shown anew has nothing selected until an icon is picked: its old selection may
    // describe a state of long ago.
    connect(pgc_board, &QTabWidget::currentChanged, this, [this] {
        selectedIndex_ = -1;
        if (QListWidget *list = ActiveList()) {
            const QSignalBlocker quiet(list);
            list->setCurrentItem(nullptr);
            list->clearSelection();
        }
        clearStatePanel();
    });

    auto *buttons = new QHBoxLayout;
    auto *btnAll = new QPushButton(QStringLiteral("全部显示"), this);
    btnAll->setObjectName(QStringLiteral("btn_all"));
    connect(btnAll, &QPushButton::clicked, this, [this] { FullReload(AllStates); });
    auto *btnFilter = new QToolButton(this);
    btnFilter->setObjectName(QStringLiteral("btn_filter"));
    btnFilter->setText(QStringLiteral("过滤状态"));
    btnFilter->setPopupMode(QToolButton::InstantPopup);
    auto *filterMenu = new QMenu(btnFilter);
    const char *const filters[] = {"可供状态", "占用状态", "结账状态", "预订状态", "停用状态"};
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
    connect(large, &QAction::triggered, this, [this] { setIconSizeMode(true); FullReload(filter_); });
    QAction *small = viewMenu->addAction(QStringLiteral("小图标"));
    small->setObjectName(QStringLiteral("act_smallicons"));
    connect(small, &QAction::triggered, this, [this] { setIconSizeMode(false); });
    btnView->setMenu(viewMenu);
    auto *btnRefresh = new QPushButton(QStringLiteral("显示刷新"), this);
    btnRefresh->setObjectName(QStringLiteral("btn_refresh"));
    btnRefresh->setShortcut(QKeySequence(Qt::Key_F5));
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
    auto command = [this](QMenu *menu, const char *name, const QString &caption) {
        QAction *a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    tagMenu = new QMenu(this);
    tagMenu->setObjectName(QStringLiteral("pop_hand"));
    act_openbill = command(tagMenu, "act_openbill", QStringLiteral("客人开单"));
    act_checkout = command(tagMenu, "act_checkout", QStringLiteral("客人结账"));
    tagMenu->addSeparator();
    act_addconsume = command(tagMenu, "act_addconsume", QStringLiteral("增加消费"));
    act_book = command(tagMenu, "act_book", QStringLiteral("客人预订"));
    tagMenu->addSeparator();
    act_changehand = command(tagMenu, "act_changehand", QStringLiteral("更换手牌"));
    act_conbill = command(tagMenu, "act_conbill", QStringLiteral("合并账单"));
    act_fenchai = command(tagMenu, "act_fenchai", QStringLiteral("分拆账单"));

    roomMenu = new QMenu(this);
    roomMenu->setObjectName(QStringLiteral("pop_room"));
    act_openroom = command(roomMenu, "act_openroom", QStringLiteral("开出房间"));
    act_roomcheckout = command(roomMenu, "act_roomcheckout", QStringLiteral("房间结账"));
    roomMenu->addSeparator();
    act_stoproom = command(roomMenu, "act_stoproom", QStringLiteral("退回房间"));
    act_changeroom = command(roomMenu, "act_changeroom", QStringLiteral("更换房间"));
    act_bookroom = command(roomMenu, "act_bookroom", QStringLiteral("预订房间"));

    connect(act_openbill, &QAction::triggered, this, [this] { openBill(act_openbill->data().toString(), false); });
    connect(act_checkout, &QAction::triggered, this, [this] { checkout(false); });
    connect(act_addconsume, &QAction::triggered, this, &Tfrm_Main::addConsume);
    connect(act_book, &QAction::triggered, this, [this] { bookOrCancel(false); });
    connect(act_changehand, &QAction::triggered, this,
            [this] { deskCommand(act_changehand, QStringLiteral("Tfrm_ChangeHand"), QStringLiteral("0312"), false); });
    connect(act_conbill, &QAction::triggered, this,
            [this] { deskCommand(act_conbill, QStringLiteral("Tfrm_ConBill"), QStringLiteral("0306"), false); });
    connect(act_fenchai, &QAction::triggered, this,
            [this] { deskCommand(act_fenchai, QStringLiteral("Tfrm_FenchaiBill"), QStringLiteral("0307"), false); });
    connect(act_openroom, &QAction::triggered, this, [this] { openBill(act_openroom->data().toString(), true); });
    connect(act_roomcheckout, &QAction::triggered, this, [this] { checkout(true); });
    connect(act_stoproom, &QAction::triggered, this, &Tfrm_Main::stopRoom);
    connect(act_changeroom, &QAction::triggered, this,
            [this] { deskCommand(act_changeroom, QStringLiteral("Tfrm_ChangeRoom"), QStringLiteral("0314"), true); });
    connect(act_bookroom, &QAction::triggered, this, [this] { bookOrCancel(true); });
    setCommandStates(-1, false, QString());
    setCommandStates(-1, true, QString());
}

QAction *Tfrm_Main::windowEntry(QMenu *menu, const QString &caption, const QString &right, const QString &className,
                                bool pauseTimers, const QString &code)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QStringLiteral("mnu_") + className + (code.isEmpty() ? QString() : QLatin1Char('_') + code));
    a->setEnabled(WindowAvailable(className));
    connect(a, &QAction::triggered, this,
            [this, className, right, pauseTimers, code] { openWindow(className, right, pauseTimers, code); });
    return a;
}

void Tfrm_Main::buildMenus()
{
    QMenu *system = menuBar()->addMenu(QStringLiteral("系统管理(&S)"));
    windowEntry(system, QStringLiteral("用户管理"), QStringLiteral("0101"), QStringLiteral("Tfrm_RightUser"));
    windowEntry(system, QStringLiteral("用户组设置"), QStringLiteral("0102"), QStringLiteral("TFrm_RightGroup"));
    QMenu *data = system->addMenu(QStringLiteral("数据管理"));
    windowEntry(data, QStringLiteral("数据库备份"), QStringLiteral("010301"), QStringLiteral("TFrm_databack"));
    windowEntry(data, QStringLiteral("数库库还原"), QStringLiteral("010302"), QStringLiteral("TFrm_datarestore"));
    windowEntry(system, QStringLiteral("系统日志"), QStringLiteral("0104"), QStringLiteral("TFrm_syslogin"));
    system->addSeparator();
    QAction *quit = system->addAction(QStringLiteral("退出系统(&X)"));
    quit->setObjectName(QStringLiteral("mnu_exit"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    QMenu *basic = menuBar()->addMenu(QStringLiteral("基础信息(&B)"));
    windowEntry(basic, QStringLiteral("项目信息"), QStringLiteral("0201"), QStringLiteral("Tfrm_iteminfo"), true);
    windowEntry(basic, QStringLiteral("手牌包间"), QStringLiteral("0203"), QStringLiteral("Tfrm_RomhandInfo"), true);
    windowEntry(basic, QStringLiteral("商品类别"), QStringLiteral("0205"), QStringLiteral("Tfrm_brandtype"));
    windowEntry(basic, QStringLiteral("商品信息"), QStringLiteral("0206"), QStringLiteral("Tfrm_brandinfo"));
    windowEntry(basic, QStringLiteral("套票信息"), QStringLiteral("0204"), QStringLiteral("Tfrm_TicketInfo"));
    windowEntry(basic, QStringLiteral("计时方案"), QStringLiteral("0209"), QStringLiteral("Tfrm_jsfa"));
    windowEntry(basic, QStringLiteral("付款方式"), QStringLiteral("0202"), QStringLiteral("Tfrm_Paytype"));
    windowEntry(basic, QStringLiteral("服务班次"), QStringLiteral("0207"), QStringLiteral("Tfrm_classinfo"));
    windowEntry(basic, QStringLiteral("技师类型"), QString(), QStringLiteral("Tfrm_Servertype"));
    windowEntry(basic, QStringLiteral("技师信息"), QStringLiteral("0208"), QStringLiteral("Tfrm_ServerInfo"));
    windowEntry(basic, QStringLiteral("会员类型"), QStringLiteral("0211"), QStringLiteral("Tfrm_Membertype"));
    windowEntry(basic, QStringLiteral("计次卡类型"), QStringLiteral("0210"), QStringLiteral("Tfrm_jcCardinfo"));

    QMenu *desk = menuBar()->addMenu(QStringLiteral("前台管理(&E)"));
    QAction *guestCheckout = desk->addAction(QStringLiteral("客人结账"));
    guestCheckout->setObjectName(QStringLiteral("mnu_checkout"));
    guestCheckout->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
    guestCheckout->setEnabled(WindowAvailable(QStringLiteral("Tfrm_Collect")));
    connect(guestCheckout, &QAction::triggered, this, &Tfrm_Main::toolbarCheckout);
    auto tagShortcut = [this, desk](const QString &caption, const char *name, const char *keys, QAction *command,
                                    const char *window) {
        QAction *a = desk->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        a->setEnabled(WindowAvailable(QString::fromLatin1(window)));
        connect(a, &QAction::triggered, this, [this, command] {
            if (hasSelection() && !activeTabIsRoomZone() && command->isEnabled())
                command->trigger();
        });
    };
    tagShortcut(QStringLiteral("合并账单"), "mnu_conbill", "Ctrl+H", act_conbill, "Tfrm_ConBill");
    tagShortcut(QStringLiteral("分拆账单"), "mnu_fenchai", "Ctrl+F", act_fenchai, "Tfrm_FenchaiBill");
    QAction *openRoom = desk->addAction(QStringLiteral("开出房间"));
    openRoom->setObjectName(QStringLiteral("mnu_openroom"));
    openRoom->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    openRoom->setEnabled(WindowAvailable(QStringLiteral("Tfrm_OpenRoom")));
    connect(openRoom, &QAction::triggered, this, [this] {
        if (hasSelection() && activeTabIsRoomZone() && act_openroom->isEnabled())
            act_openroom->trigger();
    });
    desk->addSeparator();
    windowEntry(desk, QStringLiteral("已挂账单查询"), QStringLiteral("0309"), QStringLiteral("Tfrm_MemberGZ"));
    windowEntry(desk, QStringLiteral("免单退单查询"), QStringLiteral("0310"), QStringLiteral("Tfrm_Backbill"));
    windowEntry(desk, QStringLiteral("消费明细查询"), QStringLiteral("0311"), QStringLiteral("Tfrm_xfmx"));

    QMenu *stock = menuBar()->addMenu(QStringLiteral("库存管理(&D)"));
    windowEntry(stock, QStringLiteral("采购进货"), QStringLiteral("0401"), QStringLiteral("TFrm_purchase"), false,
                QStringLiteral("进货"));
    windowEntry(stock, QStringLiteral("采购退货"), QStringLiteral("0402"), QStringLiteral("TFrm_purchase"), false,
                QStringLiteral("退货"));
    windowEntry(stock, QStringLiteral("库存调拨"), QStringLiteral("0403"), QStringLiteral("TFrm_purchase"), false,
                QStringLiteral("库存调拨"));
    windowEntry(stock, QStringLiteral("库存盘点"), QStringLiteral("0404"), QStringLiteral("TFrm_brandsy"));
    windowEntry(stock, QStringLiteral("单据查询"), QStringLiteral("0405"), QStringLiteral("TFrm_djselect"));
    windowEntry(stock, QStringLiteral("库存查询"), QStringLiteral("0406"), QStringLiteral("TFrm_ckselect"));
    windowEntry(stock, QStringLiteral("库存报警"), QString(), QStringLiteral("TFrm_ckdmanager"));
    windowEntry(stock, QStringLiteral("供货商结账"), QString(), QStringLiteral("TFrm_suppayment"));
    windowEntry(stock, QStringLiteral("供货商信息"), QStringLiteral("0407"), QStringLiteral("Tfrm_Supplierinfo"));
    windowEntry(stock, QStringLiteral("仓库信息"), QStringLiteral("0408"), QStringLiteral("Tfrm_warehouse"));

    QMenu *reports = menuBar()->addMenu(QStringLiteral("营业查询(&C)"));
    const struct { const char *caption, *right, *condition, *result; } reportEntries[] = {
        {"收银汇总表", "0501", "Tfrm_Consyhz", "Tfrm_Selectsyhz"},
        {"收银明细表", "0502", "Tfrm_Consymx", "Tfrm_Selectsymx"},
        {"项目汇总表", "0503", "Tfrm_Conditonxmhz", "Tfrm_Selectxmhz"},
        {"营业汇总表", "0504", "Tfrm_Conditonyyhz", "Tfrm_Selectyyhz"},
        {"技师提成明细", "050501", "Tfrm_Conditontcmx", "Tfrm_Selecttcmx"},
        {"技师提成汇总", "050502", "Tfrm_ConditionJStchz", "Tfrm_SelectJStchz"},
        {"项目提成汇总", "050503", "Tfrm_ConditonHMtchz", "Tfrm_SelectHMtchz"},
    };
    for (const auto &r : reportEntries) {
        const QString condition = QString::fromLatin1(r.condition), result = QString::fromLatin1(r.result),
                      right = QString::fromLatin1(r.right);
        QAction *a = reports->addAction(QString::fromUtf8(r.caption));
        a->setObjectName(QStringLiteral("mnu_") + condition);
        a->setEnabled(WindowAvailable(condition) && WindowAvailable(result));
        connect(a, &QAction::triggered, this, [this, condition, result, right] { openReport(condition, result, right); });
    }

    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    windowEntry(help, QStringLiteral("关于(&About)"), QString(), QStringLiteral("Tfrm_About"));
}

void Tfrm_Main::buildToolbar()
{
    QToolBar *bar = addToolBar(QStringLiteral("toolbar"));
    bar->setObjectName(QStringLiteral("tlb_main"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    auto tool = [bar](const char *name, const QString &caption, const char *key, const QIcon &icon) {
        QAction *a = bar->addAction(icon, caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(QString::fromLatin1(key)));
        a->setToolTip(caption + QStringLiteral(" (") + QString::fromLatin1(key) + QLatin1Char(')'));
        return a;
    };
    tb_openbill = tool("tb_openbill", QStringLiteral("顾客开单"), "F2", StatePicture(StatusOccupied, false, 32));
    connect(tb_openbill, &QAction::triggered, this, &Tfrm_Main::toolbarOpenBill);
    tb_addconsume = tool("tb_addconsume", QStringLiteral("添加消费"), "F3", StatePicture(StatusFree, false, 32));
    connect(tb_addconsume, &QAction::triggered, this, [this] {
        if (hasSelection() && act_addconsume->isEnabled())
            act_addconsume->trigger();
    });
    tb_checkout = tool("tb_checkout", QStringLiteral("宾客结账"), "F4", StatePicture(StatusCheckout, false, 32));
    connect(tb_checkout, &QAction::triggered, this, &Tfrm_Main::toolbarCheckout);
    bar->addSeparator();
    const struct { const char *name, *caption, *key, *right, *window; } windows[] = {
        {"tb_guestbook", "预订管理", "F6", "0304", "Tfrm_guestbook"},
        {"tb_member", "会员管理", "F7", "06", "Tfrm_MemberInfo"},
        {"tb_server", "技师管理", "F8", "07", "Tfrm_serverclass"},
        {"tb_stock", "库存管理", "F9", "04", "TFrm_brandmanage"},
        {"tb_sysconfig", "系统设置", "F11", "08", "Tfrm_SysConfig"},
        {"tb_changelogin", "换班登记", "F12", "", "Tfrm_ChangeLogin"},
    };
    int n = 0;
    for (const auto &w : windows) {
        const QString window = QString::fromLatin1(w.window), right = QString::fromLatin1(w.right);
        QAction *a = tool(w.name, QString::fromUtf8(w.caption), w.key, StatePicture(n++ % 5, true, 32));
        a->setEnabled(WindowAvailable(window));
        connect(a, &QAction::triggered, this, [this, window, right] { openWindow(window, right, false); });
    }
    bar->addSeparator();
    QAction *quit = tool("tb_exit", QStringLiteral("退出系统"), "Alt+X", StatePicture(StatusDisabled, true, 32));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    refreshToolbarStates();
}

void Tfrm_Main::refreshToolbarStates()
{
    tb_openbill->setEnabled(WindowAvailable(QStringLiteral("Tfrm_Openbill")));
    tb_addconsume->setEnabled(WindowAvailable(QStringLiteral("Tfrm_AddConsume")));
    tb_checkout->setEnabled(WindowAvailable(QStringLiteral("Tfrm_Collect")));
}

QListWidget *Tfrm_Main::addZoneTab(const QString &code, const QString &caption, const QString &typecode)
{
    auto *page = new QWidget(pgc_board);
    page->setObjectName(QStringLiteral("sht") + code);
    page->setToolTip(typecode);
    auto *list = new QListWidget(page);
    list->setObjectName(QStringLiteral("lst") + code);
    list->setProperty("hint", typecode);
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setCursor(Qt::PointingHandCursor);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    pgc_board->addTab(page, caption);
    lists_.insert(code, list);

    const bool room = IsRoomZoneType(typecode);
    // Moving to an icon selects it; a click on the icon already current selects it again,
    // since its state may have changed since. A press that has just moved the current icon
    // has been handled by the move.
    connect(list, &QListWidget::currentItemChanged, this, [this, list, room](QListWidgetItem *item) {
        if (!item)
            return;
        selectItem(list, item, room);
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
    auto *enter = new QShortcut(QKeySequence(Qt::Key_Return), list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this, [this, list, room] {
        if (QListWidgetItem *item = list->currentItem())
            activateItem(item, room);
    });
    connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint &pos) { popupFor(list, pos); });
    return list;
}

void Tfrm_Main::buildTabs()
{
    if (const Result<QList<BoardZone>> zones = ReadBoardZones(); !zones)
        ShowDatabaseError(zones.error());
    else
        for (const BoardZone &zone : *zones)
            addZoneTab(zone.itemcode, zone.itemname, zone.typecode);
    setIconSizeMode(true);
    if (pgc_board->count() > 0)
        pgc_board->setCurrentIndex(0);
}

QListWidget *Tfrm_Main::extraList()
{
    // Places whose zone has no tab still belong on the board.
    if (!extraList_) {
        extraList_ = addZoneTab(ExtraZone, QStringLiteral("其他"), QString::fromLatin1(TagZoneType));
        setIconSizeMode(largeIcons_);
    }
    return extraList_;
}

QListWidget *Tfrm_Main::listForZone(const QString &itemcode)
{
    QListWidget *list = lists_.value(itemcode);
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
    selectedIndex_ = 0;
    Reselect(false);
    boardTimer->setInterval(SystemInfomation.BoardRefreshMs);
    bookingTimer->setInterval(SystemInfomation.BookingCheckMs);
    ResumeTimers();
    showOperator();
    clockTimer->start();
    tickClock();
    lbl_logintime->setText(QStringLiteral("登陆时间：") + ServerNow().toString(QStringLiteral("HH:mm:ss")));
}

void Tfrm_Main::tickClock()
{
    lbl_clock->setText(QStringLiteral("当前时间：") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void Tfrm_Main::showOperator()
{
    lbl_operator->setText(QStringLiteral("当前操作员：") + SystemInfomation.OperatorName);
}

void Tfrm_Main::FullReload(int filter)
{
    filter_ = filter;
    const Result<QList<BoardPlace>> read = ReadBoardPlaces(filter);
    if (!read) {
        ShowDatabaseError(read.error());
        return;
    }
    const QList<BoardPlace> &places = *read;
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
        if (!icons_.contains(p.code))
            icons_.insert(p.code, item);
    }
    if (filter == AllStates)
        applyTotals(CountBoardTotals(places));
    selectedIndex_ = -1;
    clearStatePanel();
}

Result<> Tfrm_Main::StatusRefresh()
{
    const Result<QList<BoardPlace>> read = ReadBoardPlaces(AllStates);
    if (!read)
        return Forward(read.error());
    const QList<BoardPlace> &places = *read;
    for (const BoardPlace &p : places) {
        QListWidgetItem *item = icons_.value(p.code);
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
    applyTotals(CountBoardTotals(places));
    return {};
}

void Tfrm_Main::applyTotals(const BoardTotals &t)
{
    const int values[] = {t.tagTotal, t.tags[1], t.tags[0], t.tags[4], t.tags[3],
                          t.roomTotal, t.rooms[1], t.rooms[0], t.rooms[4], t.rooms[3]};
    int i = 0;
    for (const char *key : TotalKeys)
        totalLabels_.value(QString::fromUtf8(key))->setText(QString::number(values[i++]));
}

QListWidget *Tfrm_Main::ActiveList() const
{
    QWidget *page = pgc_board->currentWidget();
    return page ? page->findChild<QListWidget *>() : nullptr;
}

bool Tfrm_Main::activeTabIsRoomZone() const
{
    return isRoomList(ActiveList());
}

bool Tfrm_Main::hasSelection() const
{
    QListWidget *list = ActiveList();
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
    for (int tab = 0; tab < pgc_board->count(); ++tab) {
        auto *list = pgc_board->widget(tab)->findChild<QListWidget *>();
        if (!list)
            continue;
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem *item = list->item(row);
            if (item->text().trimmed().compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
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

void Tfrm_Main::Reselect(bool)
{
    if (selectedIndex_ == -1)
        return;
    if (const Result<> refreshed = StatusRefresh(); !refreshed) {
        ShowDatabaseError(refreshed.error());
        return;
    }
    QListWidget *list = ActiveList();
    if (!list || list->count() == 0) {
        selectedIndex_ = -1;
        return;
    }
    const int index = qMin(selectedIndex_, list->count() - 1);
    QListWidgetItem *item = list->item(index);
    {
        const QSignalBlocker quiet(list);
        list->setCurrentItem(item);
    }
    item->setSelected(true);
    // The active tab decides the kind: a command may have been started from another one.
    selectItem(list, item, isRoomList(list));
}

void Tfrm_Main::selectItem(QListWidget *list, QListWidgetItem *item, bool room)
{
    selectedIndex_ = list->row(item);
    const int status = item->data(StatusRole).toInt();
    const QString code = item->text();
    setCommandStates(status, room, code);
    fillStatePanel(code, room, status);
}

void Tfrm_Main::setCommandStates(int status, bool room, const QString &code)
{
    auto set = [&code](QAction *a, bool enabled, const QString &window) {
        a->setEnabled(enabled && (window.isEmpty() || WindowAvailable(window)));
        a->setData(code);
    };
    const bool canOpen = status == StatusFree || status == StatusBooked;
    const bool occupied = status == StatusOccupied;
    // In state 3 the booking command cancels, which needs no window.
    const QString bookingWindow = status == StatusBooked ? QString() : QStringLiteral("Tfrm_Guestbooking");
    if (room) {
        set(act_openroom, canOpen, QStringLiteral("Tfrm_OpenRoom"));
        set(act_roomcheckout, occupied, QStringLiteral("Tfrm_Collect"));
        set(act_stoproom, occupied, QString());
        set(act_changeroom, occupied, QStringLiteral("Tfrm_ChangeRoom"));
        act_bookroom->setText(status == StatusBooked ? QStringLiteral("取消预订") : QStringLiteral("预订房间"));
        set(act_bookroom, canOpen, bookingWindow);
    } else {
        set(act_openbill, canOpen, QStringLiteral("Tfrm_Openbill"));
        set(act_checkout, occupied, QStringLiteral("Tfrm_Collect"));
        set(act_addconsume, occupied, QStringLiteral("Tfrm_AddConsume"));
        act_book->setText(status == StatusBooked ? QStringLiteral("取消预订") : QStringLiteral("客人预订"));
        set(act_book, canOpen, bookingWindow);
        set(act_changehand, occupied, QStringLiteral("Tfrm_ChangeHand"));
        set(act_conbill, occupied, QStringLiteral("Tfrm_ConBill"));
        set(act_fenchai, occupied, QStringLiteral("Tfrm_FenchaiBill"));
    }
}

void Tfrm_Main::clearStatePanel()
{
    for (QLabel *l : {lbl_starttime, lbl_usedtime, lbl_amount, lbl_persons, lbl_state})
        l->clear();
    detailModel->removeRows(0, detailModel->rowCount());
}

void Tfrm_Main::fillStatePanel(const QString &code, bool room, int status)
{
    clearStatePanel();
    lbl_starttitle->setText(room ? QStringLiteral("开房时间：") : QStringLiteral("开单时间："));
    lbl_state->setText(PlaceStatusCaption(status));
    const Result<PlaceBill> read = ReadPlaceBill(code, room, ServerNow());
    if (!read) {
        ShowDatabaseError(read.error());
        return;
    }
    const PlaceBill &bill = *read;
    if (bill.found) {
        lbl_persons->setText(QString::number(bill.persons));
        lbl_starttime->setText(bill.started.toString(QStringLiteral("HH:mm:ss")));
        lbl_usedtime->setText(FormatMinutes(bill.started, QDateTime::currentDateTime()));
    }
    for (const BoardLine &l : bill.lines) {
        QList<QStandardItem *> row;
        for (const QString &text : {l.brandcode, l.brandname, l.number.toString(), l.price.toString(),
                                    l.zkrate.toString(), l.xfmny.toString(), l.servername,
                                    l.starttime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), l.tallymen})
            row << new QStandardItem(text);
        for (int c : {2, 3, 4, 5})
            row[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        detailModel->appendRow(row);
    }
    lbl_amount->setText(bill.receivable.toString());
}

void Tfrm_Main::popupFor(QListWidget *list, const QPoint &pos)
{
    QListWidgetItem *item = list->itemAt(pos);
    if (!item)
        return;
    const bool room = isRoomList(list);
    if (list->currentItem() != item) {
        const QSignalBlocker quiet(list);
        list->setCurrentItem(item);
    }
    selectItem(list, item, room);
    (room ? roomMenu : tagMenu)->popup(list->viewport()->mapToGlobal(pos));
}

void Tfrm_Main::activateItem(QListWidgetItem *item, bool room)
{
    // The commands must speak of this icon, whatever was selected before.
    QListWidget *list = item->listWidget();
    if (list != ActiveList() || list->row(item) != selectedIndex_) {
        const QSignalBlocker quiet(list);
        list->setCurrentItem(item);
        selectItem(list, item, room);
    }
    const int status = item->data(StatusRole).toInt();
    QAction *command = nullptr;
    if (status == StatusFree || status == StatusBooked)
        command = room ? act_openroom : act_openbill;
    else if (status == StatusOccupied)
        command = room ? act_roomcheckout : act_addconsume;
    if (command && command->isEnabled())
        command->trigger();
}

// ---------------------------------------------------------------- commands

void Tfrm_Main::openBill(const QString &code, bool room)
{
    if (!CheckRight(room ? QStringLiteral("0308") : QStringLiteral("0301")))
        return;
    std::optional<PendingBooking> booking;
    if (hasSelection() && ActiveList()->item(selectedIndex_)->data(StatusRole).toInt() == StatusBooked) {
        const Result<std::optional<PendingBooking>> pending = EarliestPendingBooking(code);
        if (!pending) {
            ShowDatabaseError(pending.error());
            return;
        }
        booking = *pending;
        if (booking && AskYesNo(OpenBookedPlaceQuestion(code, room, *booking)) != MsgYes)
            return;
    }
    if (OpenDeskWindow(room ? QStringLiteral("Tfrm_OpenRoom") : QStringLiteral("Tfrm_Openbill"), this, code)
        && booking) {
        // Another desk may have cancelled the booking meanwhile: then there is nothing to remove.
        if (const Result<> taken = DeleteBooking(*booking); !taken && !taken.error().is(ErrorKind::Conflict))
            ShowDatabaseError(taken.error());
    }
    Reselect(room);
}

void Tfrm_Main::addConsume()
{
    if (!CheckRight(QStringLiteral("0302")))
        return;
    if (OpenDeskWindow(QStringLiteral("Tfrm_AddConsume"), this, act_addconsume->data().toString()))
        Reselect(false);
}

void Tfrm_Main::checkout(bool room)
{
    if (!CheckRight(QStringLiteral("0303")))
        return;
    const QString code = (room ? act_roomcheckout : act_checkout)->data().toString();
    QString payer = code;
    const Result<bool> inCheckout = PlaceInCheckout(code);
    if (!inCheckout) {
        ShowDatabaseError(inCheckout.error());
        return;
    }
    if (*inCheckout) {
        ShowInfo(QStringLiteral("已在结账中，不允许重复操作！"));
        return;
    }
    if (room) {
        const Result<QString> paying = PayingTagOfRoom(code);
        if (!paying) {
            ShowDatabaseError(paying.error());
            return;
        }
        payer = *paying;
        if (payer.isEmpty())
            return;
    }
    if (QListWidgetItem *item = hasSelection() ? ActiveList()->item(selectedIndex_) : nullptr) {
        item->setIcon(StatePicture(StatusCheckout, room, 64));
        item->setData(StatusRole, StatusCheckout);
    }
    OpenDeskWindow(QStringLiteral("Tfrm_Collect"), this, payer);
    Reselect(room);
}

void Tfrm_Main::bookOrCancel(bool room)
{
    QAction *command = room ? act_bookroom : act_book;
    if (!CheckRight(QStringLiteral("0304")))
        return;
    const QString code = command->data().toString();
    if (command->text() == QStringLiteral("取消预订")) {
        cancelBooking(code, room);
    } else {
        OpenDeskWindow(QStringLiteral("Tfrm_Guestbooking"), this, code, room ? 1 : 0);
    }
    // A cancelled room booking shows at the next tick.
    if (!room || command->text() != QStringLiteral("取消预订"))
        Reselect(room);
}

void Tfrm_Main::cancelBooking(const QString &code, bool room)
{
    const Result<std::optional<PendingBooking>> booking = EarliestPendingBooking(code);
    if (!booking) {
        ShowDatabaseError(booking.error());
        return;
    }
    if (!*booking || AskYesNo(CancelBookingQuestion(code, room, **booking)) != MsgYes)
        return;
    const Result<> cancelled = CancelBooking(code, **booking);
    if (cancelled)
        ShowInfo(QStringLiteral("预订取消成功！"));
    else if (cancelled.error().is(ErrorKind::ConnectionLost))
        ShowDatabaseError(cancelled.error());
    else
        ShowInfo(QStringLiteral("预订取消失败！"));
}

void Tfrm_Main::deskCommand(QAction *command, const QString &window, const QString &right, bool room)
{
    if (!CheckRight(right))
        return;
    if (OpenDeskWindow(window, this, command->data().toString()))
        Reselect(room);
}

void Tfrm_Main::stopRoom()
{
    if (!CheckRight(QStringLiteral("0313")))
        return;
    const QString code = act_stoproom->data().toString();
    const Result<std::optional<RunningRoomLine>> line = FindRunningRoomLine(code);
    if (!line) {
        ShowDatabaseError(line.error());
        return;
    }
    if (!*line) {
        ShowInfo(RoomAlreadyStoppedMessage);
        return;
    }
    if (AskYesNo(QStringLiteral("确认要停上此房间的计费吗？")) != MsgYes)
        return;
    const Result<> stopped = StopRoomCharge(code, **line, ServerNow());
    if (stopped) {
        ShowInfo(QStringLiteral("退房成功！"));
        Reselect(true);
    } else if (stopped.error().is(ErrorKind::Conflict)) {
        ShowInfo(stopped.error().text);
        Reselect(true);
    } else if (stopped.error().is(ErrorKind::ConnectionLost)) {
        ShowDatabaseError(stopped.error());
    } else {
        ShowWarning(QStringLiteral("退房失败！"));
    }
}

void Tfrm_Main::toolbarOpenBill()
{
    // No rights or booking check on this path: the opening window does its own checks.
    const QString code = hasSelection() && !activeTabIsRoomZone() && act_openbill->isEnabled()
        ? act_openbill->data().toString() : QString();
    if (OpenDeskWindow(QStringLiteral("Tfrm_Openbill"), this, code))
        Reselect(false);
}

void Tfrm_Main::toolbarCheckout()
{
    if (!hasSelection())
        return;
    if (!activeTabIsRoomZone()) {
        if (act_checkout->isEnabled())
            act_checkout->trigger();
    } else if (act_roomcheckout->isEnabled()) {
        act_roomcheckout->trigger();
    }
}

void Tfrm_Main::openWindow(const QString &className, const QString &right, bool pauseTimers, const QString &code)
{
    if (!right.isEmpty() && !CheckRight(right))
        return;
    if (pauseTimers)
        PauseTimers();
    OpenDeskWindow(className, this, code);
    if (pauseTimers) {
        ResumeTimers();
        // Tags and zones may have been added or removed.
        FullReload(filter_);
    }
    if (className == QLatin1String("Tfrm_SysConfig"))
        LoadSetCollectIgnoringErrors();
    else if (className == QLatin1String("Tfrm_ChangeLogin"))
        showOperator();
}

void Tfrm_Main::openReport(const QString &condition, const QString &result, const QString &right)
{
    if (!CheckRight(right))
        return;
    if (OpenDeskWindow(condition, this))
        OpenDeskWindow(result, this, condition);
}

void Tfrm_Main::LoadSetCollectIgnoringErrors()
{
    // The settings stay as they were when they cannot be read; the desk goes on working.
    (void)LoadSetCollect();
}

// ---------------------------------------------------------------- timers and errors

void Tfrm_Main::PauseTimers()
{
    ++timerPauses_;
    boardTimer->stop();
    bookingTimer->stop();
}

void Tfrm_Main::ResumeTimers()
{
    if (timerPauses_ > 0)
        --timerPauses_;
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
        ShowDatabaseError(refreshed.error());
}

void Tfrm_Main::BookingTick()
{
    // Any other failure rolls back silently: the next tick tries again.
    if (const Result<> expired = ExpireBookings(ServerNow()); !expired && expired.error().is(ErrorKind::ConnectionLost))
        ShowDatabaseError(expired.error());
}

void Tfrm_Main::ShowUncaughtError(const QString &message)
{
    ShowDatabaseError(Error{ErrorKind::DatabaseFailure, message, QString()});
}

void Tfrm_Main::ShowDatabaseError(const Error &error)
{
    // A lasting error must not stack a box on every tick.
    static bool showing = false;
    if (showing)
        return;
    const QScopedValueRollback<bool> guard(showing, true);
    QApplication::beep();
    if (error.is(ErrorKind::ConnectionLost)) {
        const bool first = !connectionLost_;
        connectionLost_ = true;
        boardTimer->stop();
        bookingTimer->stop();
        if (first)
            ShowError(ConnectionLostMessage);
        return;
    }
    PauseTimers();
    if (error.is(ErrorKind::DatabaseFailure))
        ShowMessage(MessageKind::Error, QStringLiteral("错误，请与管理员联系！"), QStringLiteral("出错原因：\r   ") + error.text);
    else
        ShowInfo(error.text);
    ResumeTimers();
}

void Tfrm_Main::closeEvent(QCloseEvent *event)
{
    if (AskYesNo(QStringLiteral("确认要退出系统吗？")) != MsgYes) {
        event->ignore();
        return;
    }
    // Leaving must work even when the database is gone.
    try {
        WriteOperationLog(QStringLiteral("退出系统"), QStringLiteral("退出系统"));
    } catch (const DatabaseError &) {
    }
    boardTimer->stop();
    bookingTimer->stop();
    if (HasDMMain())
        DMMain().close();
    event->accept();
}
