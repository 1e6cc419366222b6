/*
 * Defines the main window's menu bar and toolbar as two constant MainEntry tables, with designated
 * initialisers so each row sets only what differs from the header's defaults. MainMenuEntries and
 * ToolbarEntries expose the tables in display order. EntryObjectName derives an action name when a
 * row gives none, and EntryCommand turns a SelectedCommand row into the tag or room command for
 * the current tab. DeskCommandKeys scans both tables, toolbar first, for the shortcuts that reach
 * one desk command. The tables are read-only, so the functions need no call order.
 */
#include "frontdesk/main_menu.h"

#include "frontdesk/rights.h"

namespace {
// Menu bar titles; the letter after & is the keyboard mnemonic, and each MenuEntries row names its
// menu by one of these pointers.
constexpr const char *SystemMenu = "系统管理(&S)";
constexpr const char *BasicMenu = "基础信息(&B)";
constexpr const char *DeskMenu = "前台管理(&E)";
constexpr const char *StockMenu = "库存管理(&D)";
constexpr const char *ReportMenu = "营业查询(&C)";
constexpr const char *HelpMenu = "帮助(&H)";

using enum EntryAction;

// Menu rows in display order, grouped by menu. Desk rows carry a command only for the kinds they
// serve: MergeBills and SplitBill have only a tag command and OpenRoom only a room command, so
// EntryCommand yields none on the other tab. The three stock rows sharing TFrm_purchase differ
// only in detail, which EntryObjectName appends to keep them apart. Report rows put the condition
// window in window and the result window in detail.
const MainEntry MenuEntries[] = {
    {.menu = SystemMenu, .caption = "用户管理", .right = Rights::Users, .window = "Tfrm_RightUser"},
    {.menu = SystemMenu, .caption = "用户组设置", .right = Rights::UserGroups, .window = "TFrm_RightGroup"},
    {.menu = SystemMenu, .submenu = "数据管理", .caption = "数据库备份", .right = Rights::Backup, .window = "TFrm_databack"},
    {.menu = SystemMenu, .submenu = "数据管理", .caption = "数库库还原", .right = Rights::Restore, .window = "TFrm_datarestore"},
    {.menu = SystemMenu, .caption = "系统日志", .right = Rights::OperationLog, .window = "TFrm_syslogin"},
    {.menu = SystemMenu, .caption = "退出系统(&X)", .objectName = "mnu_exit", .action = Exit, .separatorBefore = true},

    {.menu = BasicMenu, .caption = "项目信息", .right = Rights::Zones, .window = "Tfrm_iteminfo", .after = AfterClose::ReloadBoard},
    {.menu = BasicMenu, .caption = "手牌包间", .right = Rights::TagsAndRooms, .window = "Tfrm_RomhandInfo", .after = AfterClose::ReloadBoard},
    {.menu = BasicMenu, .caption = "商品类别", .right = Rights::GoodsTypes, .window = "Tfrm_brandtype"},
    {.menu = BasicMenu, .caption = "商品信息", .right = Rights::Goods, .window = "Tfrm_brandinfo"},
    {.menu = BasicMenu, .caption = "套票信息", .right = Rights::Packages, .window = "Tfrm_TicketInfo"},
    {.menu = BasicMenu, .caption = "计时方案", .right = Rights::TimeChargeSchemes, .window = "Tfrm_jsfa"},
    {.menu = BasicMenu, .caption = "付款方式", .right = Rights::PaymentTypes, .window = "Tfrm_Paytype"},
    {.menu = BasicMenu, .caption = "服务班次", .right = Rights::Shifts, .window = "Tfrm_classinfo"},
    {.menu = BasicMenu, .caption = "技师类型", .right = Rights::None, .window = "Tfrm_Servertype"},
    {.menu = BasicMenu, .caption = "技师信息", .right = Rights::Technicians, .window = "Tfrm_ServerInfo"},
    {.menu = BasicMenu, .caption = "会员类型", .right = Rights::MemberTypes, .window = "Tfrm_Membertype"},
    {.menu = BasicMenu, .caption = "计次卡类型", .right = Rights::CountedCardTypes, .window = "Tfrm_jcCardinfo"},

    {.menu = DeskMenu, .caption = "客人结账", .objectName = "mnu_checkout", .window = "Tfrm_Collect", .shortcut = "Ctrl+J",
     .action = SelectedCommand, .tagCommand = DeskCommand::Checkout, .roomCommand = DeskCommand::RoomCheckout},
    {.menu = DeskMenu, .caption = "合并账单", .objectName = "mnu_conbill", .window = "Tfrm_ConBill", .shortcut = "Ctrl+H",
     .action = SelectedCommand, .tagCommand = DeskCommand::MergeBills},
    {.menu = DeskMenu, .caption = "分拆账单", .objectName = "mnu_fenchai", .window = "Tfrm_FenchaiBill", .shortcut = "Ctrl+F",
     .action = SelectedCommand, .tagCommand = DeskCommand::SplitBill},
    {.menu = DeskMenu, .caption = "开出房间", .objectName = "mnu_openroom", .window = "Tfrm_OpenRoom", .shortcut = "Ctrl+R",
     .action = SelectedCommand, .roomCommand = DeskCommand::OpenRoom},
    {.menu = DeskMenu, .caption = "已挂账单查询", .right = Rights::CreditBills, .window = "Tfrm_MemberGZ", .separatorBefore = true},
    {.menu = DeskMenu, .caption = "免单退单查询", .right = Rights::FreeAndReturnedBills, .window = "Tfrm_Backbill"},
    {.menu = DeskMenu, .caption = "消费明细查询", .right = Rights::ConsumptionQuery, .window = "Tfrm_xfmx"},

    {.menu = StockMenu, .caption = "采购进货", .right = Rights::Purchase, .window = "TFrm_purchase", .detail = "进货"},
    {.menu = StockMenu, .caption = "采购退货", .right = Rights::PurchaseReturn, .window = "TFrm_purchase", .detail = "退货"},
    {.menu = StockMenu, .caption = "库存调拨", .right = Rights::StockTransfer, .window = "TFrm_purchase", .detail = "库存调拨"},
    {.menu = StockMenu, .caption = "库存盘点", .right = Rights::Stocktaking, .window = "TFrm_brandsy"},
    {.menu = StockMenu, .caption = "单据查询", .right = Rights::DocumentQuery, .window = "TFrm_djselect"},
    {.menu = StockMenu, .caption = "库存查询", .right = Rights::StockQuery, .window = "TFrm_ckselect"},
    {.menu = StockMenu, .caption = "库存报警", .right = Rights::None, .window = "TFrm_ckdmanager"},
    {.menu = StockMenu, .caption = "供货商结账", .right = Rights::None, .window = "TFrm_suppayment"},
    {.menu = StockMenu, .caption = "供货商信息", .right = Rights::Suppliers, .window = "Tfrm_Supplierinfo"},
    {.menu = StockMenu, .caption = "仓库信息", .right = Rights::Warehouses, .window = "Tfrm_warehouse"},

    {.menu = ReportMenu, .caption = "收银汇总表", .right = Rights::CashSummary, .window = "Tfrm_Consyhz", .detail = "Tfrm_Selectsyhz", .action = OpenReport},
    {.menu = ReportMenu, .caption = "收银明细表", .right = Rights::CashDetails, .window = "Tfrm_Consymx", .detail = "Tfrm_Selectsymx", .action = OpenReport},
    {.menu = ReportMenu, .caption = "项目汇总表", .right = Rights::ItemSummary, .window = "Tfrm_Conditonxmhz", .detail = "Tfrm_Selectxmhz", .action = OpenReport},
    {.menu = ReportMenu, .caption = "营业汇总表", .right = Rights::BusinessSummary, .window = "Tfrm_Conditonyyhz", .detail = "Tfrm_Selectyyhz", .action = OpenReport},
    {.menu = ReportMenu, .caption = "技师提成明细", .right = Rights::CommissionDetails, .window = "Tfrm_Conditontcmx", .detail = "Tfrm_Selecttcmx", .action = OpenReport},
    {.menu = ReportMenu, .caption = "技师提成汇总", .right = Rights::CommissionByTechnician, .window = "Tfrm_ConditionJStchz", .detail = "Tfrm_SelectJStchz", .action = OpenReport},
    {.menu = ReportMenu, .caption = "项目提成汇总", .right = Rights::CommissionByItem, .window = "Tfrm_ConditonHMtchz", .detail = "Tfrm_SelectHMtchz", .action = OpenReport},

    {.menu = HelpMenu, .caption = "关于(&About)", .right = Rights::None, .window = "Tfrm_About"},
};

// Toolbar rows have no menu and each sets its own objectName. The first row uses OpenBillAnyway
// rather than SelectedCommand, so it sets no command fields and DeskCommandKeys matches it to
// OpenBill explicitly. pictureState and pictureRoom pick which state picture the button shows.
const MainEntry ToolEntries[] = {
    {.caption = "顾客开单", .objectName = "tb_openbill", .window = "Tfrm_Openbill", .shortcut = "F2", .action = OpenBillAnyway,
     .pictureState = 1},
    {.caption = "添加消费", .objectName = "tb_addconsume", .window = "Tfrm_AddConsume", .shortcut = "F3",
     .action = SelectedCommand, .tagCommand = DeskCommand::AddConsume, .pictureState = 0},
    {.caption = "宾客结账", .objectName = "tb_checkout", .window = "Tfrm_Collect", .shortcut = "F4", .action = SelectedCommand,
     .tagCommand = DeskCommand::Checkout, .roomCommand = DeskCommand::RoomCheckout, .pictureState = 2},
    {.caption = "预订管理", .objectName = "tb_guestbook", .right = Rights::Booking, .window = "Tfrm_guestbook", .shortcut = "F6",
     .separatorBefore = true, .pictureState = 0, .pictureRoom = true},
    {.caption = "会员管理", .objectName = "tb_member", .right = Rights::Members, .window = "Tfrm_MemberInfo", .shortcut = "F7",
     .pictureState = 1, .pictureRoom = true},
    {.caption = "技师管理", .objectName = "tb_server", .right = Rights::TechnicianManagement, .window = "Tfrm_serverclass",
     .shortcut = "F8", .pictureState = 2, .pictureRoom = true},
    {.caption = "库存管理", .objectName = "tb_stock", .right = Rights::StockManagement, .window = "TFrm_brandmanage",
     .shortcut = "F9", .pictureState = 3, .pictureRoom = true},
    {.caption = "系统设置", .objectName = "tb_sysconfig", .right = Rights::SystemSettings, .window = "Tfrm_SysConfig",
     .shortcut = "F11", .after = AfterClose::ReloadSettings, .pictureState = 4, .pictureRoom = true},
    {.caption = "换班登记", .objectName = "tb_changelogin", .right = Rights::None, .window = "Tfrm_ChangeLogin",
     .shortcut = "F12", .after = AfterClose::ShowOperator, .pictureState = 0, .pictureRoom = true},
    {.caption = "退出系统", .objectName = "tb_exit", .shortcut = "Alt+X", .action = Exit, .separatorBefore = true,
     .pictureState = 4, .pictureRoom = true},
};
} // namespace

// The spans point into static arrays and stay valid for the program's life.
std::span<const MainEntry> MainMenuEntries() { return MenuEntries; }

std::span<const MainEntry> ToolbarEntries() { return ToolEntries; }

QString EntryObjectName(const MainEntry &entry)
{
    // The first character is tested because every field defaults to "" rather than null; a
    // non-empty objectName wins.
    if (*entry.objectName)
        return QString::fromLatin1(entry.objectName);
    // Built from the window, e.g. mnu_Tfrm_brandinfo for 商品信息; both Exit rows set a name, so none
    // is built from their empty window.
    QString name = QStringLiteral("mnu_") + QString::fromLatin1(entry.window);
    // Only OpenWindow rows append detail, which there is a code handed to the window. This keeps
    // the purchase rows distinct as mnu_TFrm_purchase_进货, mnu_TFrm_purchase_退货 and
    // mnu_TFrm_purchase_库存调拨. A report's detail is its result window and is left out, giving e.g.
    // mnu_Tfrm_Consyhz; fromUtf8 is used because details are Chinese.
    if (entry.action == EntryAction::OpenWindow && *entry.detail)
        name += QLatin1Char('_') + QString::fromUtf8(entry.detail);
    return name;
}

QStringList DeskCommandKeys(DeskCommand command)
{
    QStringList keys;
    // The toolbar is scanned first, so its keys lead: Checkout and RoomCheckout both give F4 then
    // Ctrl+J, since the toolbar and menu checkout rows carry both commands.
    for (const std::span<const MainEntry> entries : {ToolbarEntries(), MainMenuEntries()})
        for (const MainEntry &entry : entries) {
            // An unset optional never equals a command, so rows without command fields never
            // match; the OpenBillAnyway row is the exception, and OpenBill gets only F2 because no
            // menu row carries it.
            const bool runs = entry.action == EntryAction::OpenBillAnyway ? command == DeskCommand::OpenBill
                                                                           : entry.tagCommand == command
                                                                                 || entry.roomCommand == command;
            // Matching rows without a shortcut add nothing; AddConsume, for example, yields F3
            // alone.
            if (runs && *entry.shortcut)
                keys << QString::fromLatin1(entry.shortcut);
        }
    return keys;
}

std::optional<DeskCommand> EntryCommand(const MainEntry &entry, PlaceKind kind)
{
    // OpenBillAnyway also returns none here, even though it opens a bill.
    if (entry.action != EntryAction::SelectedCommand)
        return std::nullopt;
    // A row whose field for this kind is unset also yields none, e.g. OpenRoom on a tag tab.
    return kind == PlaceKind::Room ? entry.roomCommand : entry.tagCommand;
}
