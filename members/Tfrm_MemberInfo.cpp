/*
 * Member management dialog. The first tab lists members in adoMember, beside a panel (adoList) of
 * the current counted card's items. Each of the other four tabs queries one kind of record by date
 * range and member text into its own RecordList, with export and print. Moving in the member grid
 * sets adoMember's current row, and currentChanged then mirrors that row back to the grid and
 * reloads the items. Add, edit, top-up, transfer and delete run other windows or writes, then
 * reload the list with the same member current where it still exists.
 */
#include "members/Tfrm_MemberInfo.h"

#include "core/basic_services.h"
#include "core/messages.h"
#include "core/sql_values.h"
#include "core/window_failures.h"
#include "core/window_registry.h"
#include "maintenance/record_list.h"
#include "members/Tfrm_MemeberAdd.h"
#include "members/member_card.h"
#include "members/member_register.h"
#include "output/window_grid_output.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString NothingToExportMessage = QStringLiteral("没有要输出的记录,请检查!");
const QString NothingToPrintMessage = QStringLiteral("没有要打印的记录,请检查!");
// Column format for amounts, with two decimals.
const QString Money2 = QStringLiteral("###0.00");

// autoDefault is off so that Enter in the search box and the member boxes does not also press a
// dialog button; their returnPressed handlers do that work instead.
QPushButton *newButton(QWidget *parent, const QString &caption, const QString &name)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The grid is read-only and selects one row at a time. The current grid row is copied into `rows`
// in one direction only, and an invalid index (a cleared selection) is ignored. The connection
// follows setModel, which replaces the selection model.
QTableView *newGrid(QWidget *parent, const QString &name, RecordList *rows)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(rows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, rows,
                     [rows](const QModelIndex &current) {
                         if (current.isValid())
                             rows->setCurrentRow(current.row());
                     });
    return grid;
}

} // namespace

Tfrm_MemberInfo::Tfrm_MemberInfo(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_MemberInfo"));
    setWindowTitle(QStringLiteral("会员信息管理"));
    adoMember = new RecordList(this);
    adoList = new RecordList(this);

    pgcMember = new QTabWidget(this);
    pgcMember->setObjectName(QStringLiteral("pgcMember"));
    pgcMember->addTab(newMembersPage(), QStringLiteral("会员基本信息"));
    // Numbers 1 to 4 only tell the pages' widgets apart by objectName. The third argument titles
    // the printout, while the tab itself is labelled as a query page.
    pgcMember->addTab(newRecordsPage(1, MemberRecords::Consumption, QStringLiteral("会员消费信息"),
                                     {{QStringLiteral("membercode"), QStringLiteral("会员编号")},
                                      {QStringLiteral("membername"), QStringLiteral("会员名称")},
                                      {QStringLiteral("billcode"), QStringLiteral("账单号")},
                                      {QStringLiteral("billstatusname"), QStringLiteral("账单状态")},
                                      {QStringLiteral("feemny"), QStringLiteral("消费金额"), Money2},
                                      {QStringLiteral("primny"), QStringLiteral("优惠金额"), Money2},
                                      {QStringLiteral("actmny"), QStringLiteral("实收金额"), Money2},
                                      {QStringLiteral("storedvalue"), QStringLiteral("储值卡"), Money2},
                                      {QStringLiteral("counted"), QStringLiteral("计次卡"), Money2},
                                      {QStringLiteral("acctdate"), QStringLiteral("结账时间")}}),
                      QStringLiteral("会员消费信息查询"));
    pgcMember->addTab(newRecordsPage(2, MemberRecords::StoredValueTopUps, QStringLiteral("储值卡充值记录"),
                                     {{QStringLiteral("bancode"), QStringLiteral("会员编码")},
                                      {QStringLiteral("membername"), QStringLiteral("会员名称")},
                                      {QStringLiteral("bandate"), QStringLiteral("充值时间")},
                                      {QStringLiteral("banmny"), QStringLiteral("本次充值金额"), Money2},
                                      {QStringLiteral("zdmny"), QStringLiteral("充值折兑金额"), Money2},
                                      {QStringLiteral("banbody"), QStringLiteral("收款人")}}),
                      QStringLiteral("储值卡充值记录查询"));
    pgcMember->addTab(newRecordsPage(3, MemberRecords::Transfers, QStringLiteral("储值卡转账记录"),
                                     {{QStringLiteral("membercode"), QStringLiteral("会员编码")},
                                      {QStringLiteral("membername"), QStringLiteral("会员名称")},
                                      {QStringLiteral("type"), QStringLiteral("转账类型")},
                                      {QStringLiteral("acctmny"), QStringLiteral("转账金额"), Money2},
                                      {QStringLiteral("acctdate"), QStringLiteral("转账日期")},
                                      {QStringLiteral("acctbody"), QStringLiteral("经手人")}}),
                      QStringLiteral("储值卡转账记录查询"));
    // On this tab zdmny is headed and formatted as a count of uses; on the stored-value tab the
    // same field is an amount.
    pgcMember->addTab(newRecordsPage(4, MemberRecords::CountedTopUps, QStringLiteral("计次卡充值记录"),
                                     {{QStringLiteral("bancode"), QStringLiteral("会员编码")},
                                      {QStringLiteral("membername"), QStringLiteral("会员名称")},
                                      {QStringLiteral("bandate"), QStringLiteral("充值时间")},
                                      {QStringLiteral("zdmny"), QStringLiteral("本次充值次数"), IntegerFormat},
                                      {QStringLiteral("banmny"), QStringLiteral("本次充值金额"), Money2},
                                      {QStringLiteral("banbody"), QStringLiteral("收款人")}}),
                      QStringLiteral("计次卡充值记录查询"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgcMember);
    resize(960, 600);

    // The query ranges start at today.
    const Result<QDateTime> now = ReadServerNow();
    // Falls back to this computer's date when the server's time cannot be read.
    const QDate today = now ? now->date() : QDate::currentDate();
    // tabs_ is complete at this point, since each newRecordsPage call above appended its tab.
    for (RecordsTab &tab : tabs_) {
        tab.begin->setDate(today);
        tab.end->setDate(today);
    }

    adoMember->setColumns({{QStringLiteral("membercode"), QStringLiteral("会员编码")},
                           {QStringLiteral("membername"), QStringLiteral("会员名称")},
                           {QStringLiteral("columnname"), QStringLiteral("卡类型")},
                           {QStringLiteral("memtypename"), QStringLiteral("会员类型")},
                           {QStringLiteral("sexvalue"), QStringLiteral("性别")},
                           {QStringLiteral("dqjf"), QStringLiteral("当前积分"), IntegerFormat},
                           {QStringLiteral("csny"), QStringLiteral("出生年月")},
                           {QStringLiteral("lxdf"), QStringLiteral("联系电话")},
                           {QStringLiteral("carddate"), QStringLiteral("登记日期")},
                           {QStringLiteral("statuvalue"), QStringLiteral("当前状态")},
                           {QStringLiteral("cardbalace"), QStringLiteral("卡内余额"), Money2},
                           {QStringLiteral("bmemo"), QStringLiteral("备注")}});
    adoList->setColumns({{QStringLiteral("membercode"), QStringLiteral("会员编码")},
                         {QStringLiteral("brandname"), QStringLiteral("消费项目")},
                         {QStringLiteral("times"), QStringLiteral("当前可刷次数"), Money2}});
    // Keeps the grid on adoMember's current row whenever the list moves it, for example after a
    // reload or setCurrentRow, and reloads the counted items on every change.
    connect(adoMember, &RecordList::currentChanged, this, [this] {
        const int row = adoMember->currentRow();
        // row >= 0 skips an empty list; comparing rows skips a move the grid itself made.
        if (row >= 0 && dbg_Meminfo->currentIndex().row() != row) {
            // Blocks the grid's currentRowChanged so that this move does not feed back into
            // setCurrentRow.
            const QSignalBlocker quiet(dbg_Meminfo->selectionModel());
            dbg_Meminfo->setCurrentIndex(adoMember->index(row, 0));
            dbg_Meminfo->selectRow(row);
        }
        loadCountedItems();
    });
}

// Builds the member tab: command buttons and the search box in one row, with the member grid
// beside the counted-items group below. Each button is wired to its handler.
QWidget *Tfrm_MemberInfo::newMembersPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabMembers"));
    btn_add = newButton(page, QStringLiteral("新增"), QStringLiteral("btn_add"));
    btn_edit = newButton(page, QStringLiteral("修改"), QStringLiteral("btn_edit"));
    btn_addvalue = newButton(page, QStringLiteral("充值"), QStringLiteral("btn_addvalue"));
    btn_accountout = newButton(page, QStringLiteral("转账"), QStringLiteral("btn_accountout"));
    btn_delete = newButton(page, QStringLiteral("删除"), QStringLiteral("btn_delete"));
    btn_print = newButton(page, QStringLiteral("打印"), QStringLiteral("btn_print"));
    btn_exit = newButton(page, QStringLiteral("退出"), QStringLiteral("btn_exit"));
    edt_find = new QLineEdit(page);
    edt_find->setObjectName(QStringLiteral("edt_find"));
    edt_find->setPlaceholderText(QStringLiteral("姓名/编码/电话"));
    edt_find->setToolTip(QStringLiteral("输入会员姓名、编码或电话后按回车查找"));

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btn_add, btn_edit, btn_addvalue, btn_accountout, btn_delete, btn_print, btn_exit})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("查找会员："), page));
    buttons->addWidget(edt_find);

    dbg_Meminfo = newGrid(page, QStringLiteral("dbg_Meminfo"), adoMember);

    auto *items = new QGroupBox(QStringLiteral("计次卡消费项目信息"), page);
    items->setObjectName(QStringLiteral("grpItems"));
    Label2 = new QLabel(items);
    Label2->setObjectName(QStringLiteral("Label2"));
    dbgList = newGrid(items, QStringLiteral("dbgList"), adoList);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("计次卡类型："), items));
    typeRow->addWidget(Label2, 1);
    auto *itemsLayout = new QVBoxLayout(items);
    itemsLayout->addLayout(typeRow);
    itemsLayout->addWidget(dbgList);

    auto *body = new QHBoxLayout;
    body->addWidget(dbg_Meminfo, 3);
    // Members take three quarters of the width and the items panel one quarter.
    body->addWidget(items, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(buttons);
    layout->addLayout(body);

    connect(btn_add, &QPushButton::clicked, this, &Tfrm_MemberInfo::btn_addClick);
    connect(btn_edit, &QPushButton::clicked, this, &Tfrm_MemberInfo::btn_editClick);
    connect(btn_addvalue, &QPushButton::clicked, this, &Tfrm_MemberInfo::btn_addvalueClick);
    connect(btn_accountout, &QPushButton::clicked, this, &Tfrm_MemberInfo::btn_accountoutClick);
    connect(btn_delete, &QPushButton::clicked, this, &Tfrm_MemberInfo::btn_deleteClick);
    connect(btn_print, &QPushButton::clicked, this, &Tfrm_MemberInfo::btn_printClick);
    connect(btn_exit, &QPushButton::clicked, this, &QWidget::close);
    connect(edt_find, &QLineEdit::returnPressed, this, &Tfrm_MemberInfo::findMember);
    // A double-click edits the member, the same as 修改.
    connect(dbg_Meminfo, &QTableView::doubleClicked, this, &Tfrm_MemberInfo::btn_editClick);
    return page;
}

// Builds one record tab and registers it in tabs_; `number` only distinguishes the objectNames.
QWidget *Tfrm_MemberInfo::newRecordsPage(int number, MemberRecords records, const QString &printTitle,
                                         const QList<RecordColumn> &columns)
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabRecords%1").arg(number));
    // Built locally and copied into tabs_ at the end; the copy shares the widget and RecordList
    // pointers.
    RecordsTab tab{records, printTitle};
    const auto dateEdit = [page](const QString &name) {
        auto *edit = new QDateEdit(page);
        edit->setObjectName(name);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setCalendarPopup(true);
        return edit;
    };
    tab.begin = dateEdit(QStringLiteral("dtpBegin%1").arg(number));
    tab.end = dateEdit(QStringLiteral("dtpEnd%1").arg(number));
    tab.member = new QLineEdit(page);
    tab.member->setObjectName(QStringLiteral("edtMember%1").arg(number));
    // The rows belong to the dialog, the widgets to the page.
    tab.rows = new RecordList(this);
    tab.rows->setColumns(columns);
    tab.grid = newGrid(page, QStringLiteral("dbgRecords%1").arg(number), tab.rows);
    auto *query = newButton(page, QStringLiteral("查询"), QStringLiteral("btnQuery%1").arg(number));
    auto *output = newButton(page, QStringLiteral("输出"), QStringLiteral("btnOutput%1").arg(number));
    auto *exit = newButton(page, QStringLiteral("退出"), QStringLiteral("btnExit%1").arg(number));
    auto *print = newButton(page, QStringLiteral("打印"), QStringLiteral("btnPrint%1").arg(number));

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("起始时间："), page));
    filters->addWidget(tab.begin);
    filters->addWidget(new QLabel(QStringLiteral("终止时间："), page));
    filters->addWidget(tab.end);
    filters->addWidget(new QLabel(QStringLiteral("会员姓名/编码："), page));
    filters->addWidget(tab.member);
    for (QPushButton *b : {query, output, exit, print})
        filters->addWidget(b);
    filters->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(filters);
    layout->addWidget(tab.grid);

    // The handlers capture the record kind and find the tab through recordsTab on each call. They
    // hold no reference into tabs_, whose elements later appends may move.
    connect(query, &QPushButton::clicked, this, [this, records] { queryRecords(records); });
    // Enter in the member box runs the same query as 查询.
    connect(tab.member, &QLineEdit::returnPressed, this, [this, records] { queryRecords(records); });
    connect(output, &QPushButton::clicked, this, [this, records] { exportRecords(records); });
    connect(print, &QPushButton::clicked, this, [this, records] { printRecords(records); });
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    tabs_.append(tab);
    return page;
}

// A linear search over the tabs. Every kind callers pass has a tab built in the constructor, so
// falling out of the loop is a broken precondition.
Tfrm_MemberInfo::RecordsTab &Tfrm_MemberInfo::recordsTab(MemberRecords records)
{
    for (RecordsTab &tab : tabs_)
        if (tab.records == records)
            return tab;
    Q_UNREACHABLE();
}

void Tfrm_MemberInfo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first showing loads; a dialog shown again keeps its rows and positions.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    loadMembers();
    // The consumption records wait for 查询: they are the long list.
    for (MemberRecords records :
         {MemberRecords::StoredValueTopUps, MemberRecords::Transfers, MemberRecords::CountedTopUps})
        queryRecords(records);
}

// Empty when there is no current row.
QString Tfrm_MemberInfo::currentCode() const
{
    return adoMember->currentRow() < 0 ? QString() : adoMember->text(QStringLiteral("membercode"));
}

void Tfrm_MemberInfo::loadMembers(const QString &keepCode)
{
    const BoundStatement list = MemberListStatement();
    adoMember->setStatement(list.sql, list.args);
    // A failed refresh is reported, and the steps below still run on whatever rows it left.
    if (const Result<> loaded = adoMember->refresh(); !loaded)
        ShowFailure({}, loaded.error());
    // goToMember loads the items itself when it finds the member; otherwise they are loaded here
    // for whatever row the refresh left current.
    if (keepCode.isEmpty() || !goToMember(keepCode))
        loadCountedItems();
}

bool Tfrm_MemberInfo::goToMember(const QString &code)
{
    // Scans every row, comparing membercode as text; the first match wins and the grid scrolls to
    // it. Returns false when no row has the code.
    for (int row = 0; row < adoMember->count(); ++row)
        if (TextValue(adoMember->valueAt(row, QStringLiteral("membercode"))) == code) {
            adoMember->setCurrentRow(row);
            // Moving to the row it was on already announces nothing: show it all the same.
            loadCountedItems();
            // The grid's own currentRowChanged then sets the same row on adoMember, which changes
            // nothing.
            dbg_Meminfo->setCurrentIndex(adoMember->index(row, 0));
            dbg_Meminfo->selectRow(row);
            dbg_Meminfo->scrollTo(adoMember->index(row, 0));
            return true;
        }
    return false;
}

void Tfrm_MemberInfo::loadCountedItems()
{
    // The empty check comes first so that text() is never read with no current row. counted holds
    // only when the member's card type code is CountedCard.
    const bool counted = !adoMember->isEmpty() &&
                         adoMember->text(QStringLiteral("cardtypecode")) == QLatin1String(CountedCard);
    Label2->setText(counted ? adoMember->text(QStringLiteral("jccardtypename")) : QString());
    // Other members get the statement with an empty code, so the panel's query still runs and
    // replaces the previous member's items.
    const BoundStatement items = CountedItemsStatement(counted ? currentCode() : QString());
    adoList->setStatement(items.sql, items.args);
    if (const Result<> loaded = adoList->refresh(); !loaded)
        ShowFailure({}, loaded.error());
}

void Tfrm_MemberInfo::btn_addClick()
{
    Tfrm_MemeberAdd dialog(this);
    // Reloads the list and selects the new member by the code the dialog's form holds after it
    // closes.
    if (dialog.exec() == QDialog::Accepted)
        loadMembers(dialog.form().code);
}

void Tfrm_MemberInfo::btn_editClick()
{
    // Edit, top-up and delete do nothing on an empty list.
    if (adoMember->isEmpty())
        return;
    // The member is read afresh by code rather than taken from the grid row, so the dialog edits
    // what the database holds now.
    const QString code = currentCode();
    const Result<MemberForm> member = ReadMemberForm(code);
    if (!member) {
        // Another desk deleted it: show the list as it is now.
        ShowFailure({}, member.error());
        loadMembers();
        return;
    }
    Tfrm_MemeberAdd dialog(this);
    dialog.editMember(*member);
    if (dialog.exec() == QDialog::Accepted)
        loadMembers(code);
}

bool Tfrm_MemberInfo::openCardWindow(const char *className, const QString &hint, bool withBalance)
{
    // When the window is available, the result is whatever OpenDeskWindow returns, and callers
    // reload the list only on true.
    const QString name = QString::fromLatin1(className);
    // A window of a module this program was built without: the command does nothing.
    if (!WindowAvailable(name))
        return false;
    // The keys are the objectNames of the card windows' value labels. Each one is set through its
    // "text" property in the callback passed to OpenDeskWindow, and a window without a label of
    // that name skips it.
    QList<QPair<QString, QString>> labels{{QStringLiteral("lblMemcode"), currentCode()},
                                          {QStringLiteral("lblMemname"), adoMember->text(QStringLiteral("membername"))}};
    // A balance never set is an empty card. The password stays out: the window checks the
    // typed one against the stored hash itself.
    if (withBalance)
        labels.append({QStringLiteral("lblBalance"), MoneyValue(adoMember->value(QStringLiteral("cardbalace"))).toString()});
    return OpenDeskWindow(name, this, hint, 0, QVariant(), [&labels](QDialog &window) {
        // std::as_const keeps the range-for from detaching the captured QList.
        for (const auto &[label, text] : std::as_const(labels))
            if (QObject *shown = window.findChild<QObject *>(label))
                shown->setProperty("text", text);
    });
}

void Tfrm_MemberInfo::btn_addvalueClick()
{
    if (adoMember->isEmpty())
        return;
    // The card type code chooses the window. Discount cards are refused, and counted cards get
    // Tfrm_JCardValue with the card's counted type code as hint and no balance. Stored-value cards
    // get Tfrm_Addvalue with the member code and the balance. Any other code does nothing.
    const QString kind = adoMember->text(QStringLiteral("cardtypecode"));
    const QString code = currentCode();
    if (kind == QLatin1String(DiscountCard)) {
        ShowInfo(QStringLiteral("折扣卡不能进行充值！"));
    } else if (kind == QLatin1String(CountedCard)) {
        // The uses bought show in the item grid.
        if (openCardWindow("Tfrm_JCardValue", adoMember->text(QStringLiteral("jccardtypecode")), false))
            loadMembers(code);
    } else if (kind == QLatin1String(StoredValueCard)) {
        if (openCardWindow("Tfrm_Addvalue", code, true))
            loadMembers(code);
    }
}

void Tfrm_MemberInfo::btn_accountoutClick()
{
    // An empty list gets the same message as a card of another type.
    if (adoMember->isEmpty() || adoMember->text(QStringLiteral("cardtypecode")) != QLatin1String(StoredValueCard)) {
        ShowInfo(QStringLiteral("非储值卡不允许进行此操作！"));
        return;
    }
    const QString code = currentCode();
    // The member code serves as the hint, and the balance label is filled.
    if (openCardWindow("Tfrm_AccountOut", code, true))
        loadMembers(code);
}

void Tfrm_MemberInfo::btn_deleteClick()
{
    if (adoMember->isEmpty())
        return;
    if (AskYesNo(QStringLiteral("删除后将不可恢复，确认要删除吗？")) != MsgYes)
        return;
    // The delete decides, on the rows as they are now, whether the member may go.
    Succeeded(DeleteMember(currentCode()), QStringLiteral("数据删除失败！"));
    // The list reloads whatever the delete returned, so a refused or failed delete still shows the
    // current rows. The position, not the code, is restored, so after a delete that row holds the
    // member that followed.
    const int row = adoMember->currentRow();
    loadMembers();
    adoMember->setCurrentRow(row);
}

void Tfrm_MemberInfo::btn_printClick()
{
    // Prints the member grid as shown, under the 会员基本信息 title.
    if (adoMember->isEmpty()) {
        ShowInfo(NothingToPrintMessage);
        return;
    }
    PrintGrid(dbg_Meminfo, QStringLiteral("会员基本信息"), 1);
}

void Tfrm_MemberInfo::findMember()
{
    const QString text = edt_find->text().trimmed();
    if (text.isEmpty())
        return;
    // The same text again steps to the next match; a new text starts from the first member.
    const Result<QString> found = FindMember(text, text == lastFind_ ? currentCode() : QString());
    // Recorded even when the search fails, so retrying the same text continues from the current
    // member.
    lastFind_ = text;
    if (!found) {
        ShowFailure({}, found.error());
        return;
    }
    // A successful search that returns an empty code means no member matched.
    if (found->isEmpty()) {
        ShowInfo(QStringLiteral("没有找到此会员！"));
        return;
    }
    // A member another desk added since the list was read is there after a reload.
    if (!goToMember(*found)) {
        loadMembers();
        goToMember(*found);
    }
}

void Tfrm_MemberInfo::queryRecords(MemberRecords records)
{
    RecordsTab &tab = recordsTab(records);
    // The member text goes in untrimmed, along with both dates of the tab's range.
    const BoundStatement query =
        MemberRecordsStatement(records, {tab.begin->date(), tab.end->date(), tab.member->text()});
    tab.rows->setStatement(query.sql, query.args);
    if (const Result<> loaded = tab.rows->refresh(); !loaded)
        ShowFailure({}, loaded.error());
}

void Tfrm_MemberInfo::exportRecords(MemberRecords records)
{
    RecordsTab &tab = recordsTab(records);
    // Export and print both refuse an empty result with a message.
    if (tab.rows->isEmpty()) {
        ShowInfo(NothingToExportMessage);
        return;
    }
    ExportGrid(tab.grid);
}

void Tfrm_MemberInfo::printRecords(MemberRecords records)
{
    RecordsTab &tab = recordsTab(records);
    if (tab.rows->isEmpty()) {
        ShowInfo(NothingToPrintMessage);
        return;
    }
    PrintGrid(tab.grid, tab.printTitle, 1);
}
