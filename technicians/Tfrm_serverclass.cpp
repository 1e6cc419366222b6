/*
 * Builds and drives the technician rotation dialog: a filter row, a table of technicians, reorder
 * buttons and a context menu for state changes. All data passes through the RotationBoard member.
 * refresh reads it, loadBoard rebuilds every cell from its shown rows, and the filter, search and
 * reorder steps act on board positions, which equal table rows because the table is rebuilt after
 * each change. Button reorders and drag-and-drop both end in a board exchange, and a Conflict from
 * another desk leads to a fresh read. State changes call the busy and service-ending functions and
 * then usually read the board again.
 */
#include "technicians/Tfrm_serverclass.h"

#include "core/messages.h"
#include "core/window_code_lists.h"
#include "core/window_failures.h"
#include "bills/technician_service_end.h"
#include "maintenance/TCodeComboBox.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The order matches both the header labels and the texts built in loadBoard. ColumnCount sizes the
// table and the per-row loop, so a new column needs all three changed together.
enum Column {
    ColCode, ColName, ColState, ColSex, ColType, ColShift, ColBegin, ColEnd, ColService, ColStart, ColPhone, ColZone,
    ColNature, ColumnCount
};

// The painting of a row by state: free yellow, busy red, off work blue.
void paintCell(QTableWidgetItem *item, int status)
{
    // Any status other than idle or busy, including an unknown one, is painted blue; only idle
    // rows get black text.
    item->setBackground(status == TechnicianIdle ? QColor(Qt::yellow) : status == TechnicianBusy ? QColor(Qt::red) : QColor(Qt::blue));
    item->setForeground(status == TechnicianIdle ? QColor(Qt::black) : QColor(Qt::white));
}

// An invalid time shows as an empty cell instead of text.
QString timeText(const QTime &time) { return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString(); }

// What a drag from a list carries.
bool fromAList(const QMimeData *data)
{
    // This is the format Qt item views put on their own drags, so drags carrying anything else are
    // refused.
    return data && data->hasFormat(QStringLiteral("application/x-qabstractitemmodeldatalist"));
}

// Both wordings show a Conflict as a warning. The first is used by the reorder and exchange paths,
// the second by setState.
const FailureWording ReorderFailed(QStringLiteral("技师排班调整失败！"), ConflictShown::AsWarning);
const FailureWording StateFailed(QStringLiteral("技师状态修改失败！"), ConflictShown::AsWarning);
} // namespace

Tfrm_serverclass::Tfrm_serverclass(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_serverclass"));
    setWindowTitle(QStringLiteral("技师管理"));

    auto *page = new QWidget(this);
    cmb_filter = new TCodeComboBox(page);
    cmb_filter->setObjectName(QStringLiteral("cmb_filter"));
    cmb_filter->addCode(QStringLiteral("--(全部)--"), QStringLiteral("ALL"));
    FillDistinctValues(cmb_filter, QStringLiteral("classname"), QStringLiteral("classcode"), QStringLiteral("csm_classinfo"));
    cmb_filter->setCurrentIndex(0);
    edt_key = new QLineEdit(page);
    edt_key->setObjectName(QStringLiteral("edt_key"));
    // Every button is built the same way, parented to the page so that the layouts can place it.
    const auto button = [page](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, page);
        b->setObjectName(QString::fromLatin1(name));
        // Enter belongs to the search field, never to a button.
        b->setAutoDefault(false);
        return b;
    };
    btn_free = button(QStringLiteral("空闲状态"), "btn_free");
    btn_busy = button(QStringLiteral("繁忙状态"), "btn_busy");
    btn_off = button(QStringLiteral("停工状态"), "btn_off");
    btn_refresh = button(QStringLiteral("刷新状态"), "btn_refresh");
    btn_exit = button(QStringLiteral("退出(&X)"), "btn_exit");
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("服务班次："), page));
    top->addWidget(cmb_filter);
    top->addWidget(new QLabel(QStringLiteral("姓名/编码："), page));
    top->addWidget(edt_key);
    for (QPushButton *b : {btn_free, btn_busy, btn_off, btn_refresh, btn_exit})
        top->addWidget(b);
    top->addStretch();

    lstClass = new QTableWidget(0, ColumnCount, page);
    lstClass->setObjectName(QStringLiteral("lstClass"));
    lstClass->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("姓名"), QStringLiteral("当前状态"), QStringLiteral("性别"),
                               QStringLiteral("技师类型"), QStringLiteral("服务班次"), QStringLiteral("上班时间"),
                               QStringLiteral("下班时间"), QStringLiteral("当前服务对象"), QStringLiteral("上钟时间"),
                               QStringLiteral("联系电话"), QStringLiteral("服务区域"), QStringLiteral("服务性质")});
    lstClass->setShowGrid(true);
    lstClass->verticalHeader()->hide();
    lstClass->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstClass->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; the item flags set in loadBoard repeat this for each cell.
    lstClass->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstClass->horizontalHeader()->setSectionsMovable(false);
    // Narrow where the texts are short, so that the service in progress shows without scrolling.
    const QList<std::pair<Column, int>> widths{{ColCode, 60}, {ColName, 80},   {ColState, 70},    {ColSex, 50},
                                               {ColType, 90}, {ColShift, 80},  {ColBegin, 80},    {ColEnd, 80},
                                               {ColService, 220}, {ColStart, 140}, {ColPhone, 110}, {ColZone, 90},
                                               {ColNature, 80}};
    for (const auto &[column, width] : widths)
        lstClass->setColumnWidth(column, width);
    // A row is dragged onto another; the drop exchanges the two and moves nothing else, so it
    // is a copy for the view (a move would have the view remove the dragged row).
    lstClass->setDragEnabled(true);
    lstClass->setAcceptDrops(true);
    lstClass->setDragDropMode(QAbstractItemView::DragDrop);
    lstClass->setDefaultDropAction(Qt::CopyAction);
    lstClass->setContextMenuPolicy(Qt::CustomContextMenu);
    // The viewport receives the mouse and drag events. Filtering it lets eventFilter record the
    // pressed row and take over drops before the view handles them.
    lstClass->viewport()->installEventFilter(this);

    btn_top = button(QStringLiteral("置顶"), "btn_top");
    btn_up = button(QStringLiteral("上移"), "btn_up");
    btn_down = button(QStringLiteral("下移"), "btn_down");
    btn_bottom = button(QStringLiteral("置底"), "btn_bottom");
    auto *right = new QVBoxLayout;
    for (QPushButton *b : {btn_top, btn_up, btn_down, btn_bottom})
        right->addWidget(b);
    right->addStretch();

    auto *middle = new QHBoxLayout;
    middle->addWidget(lstClass, 1);
    middle->addLayout(right);
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(top);
    pageLayout->addLayout(middle, 1);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pgc_main"));
    tabs->addTab(page, QStringLiteral("技师排班与状态管理"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    resize(1000, 560);

    pm_state = new QMenu(this);
    pm_state->setObjectName(QStringLiteral("pm_state"));
    act_free = pm_state->addAction(QStringLiteral("空闲"));
    act_free->setObjectName(QStringLiteral("act_free"));
    act_busy = pm_state->addAction(QStringLiteral("繁忙"));
    act_busy->setObjectName(QStringLiteral("act_busy"));
    act_off = pm_state->addAction(QStringLiteral("停工"));
    act_off->setObjectName(QStringLiteral("act_off"));

    // These buttons filter the board to one state. refresh keeps whichever filter is set.
    connect(btn_free, &QPushButton::clicked, this, [this] { filterByStatus(TechnicianIdle); });
    connect(btn_busy, &QPushButton::clicked, this, [this] { filterByStatus(TechnicianBusy); });
    connect(btn_off, &QPushButton::clicked, this, [this] { filterByStatus(TechnicianOff); });
    connect(btn_refresh, &QPushButton::clicked, this, [this] { refresh(); });
    connect(btn_exit, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on a user's choice, so setting the index in code above does not filter.
    connect(cmb_filter, &QComboBox::activated, this, &Tfrm_serverclass::shiftChosen);
    connect(edt_key, &QLineEdit::returnPressed, this, &Tfrm_serverclass::findTechnician);
    connect(btn_top, &QPushButton::clicked, this, [this] { reorder(Reorder::ToTop); });
    connect(btn_up, &QPushButton::clicked, this, [this] { reorder(Reorder::Up); });
    connect(btn_down, &QPushButton::clicked, this, [this] { reorder(Reorder::Down); });
    connect(btn_bottom, &QPushButton::clicked, this, [this] { reorder(Reorder::ToBottom); });
    // Each selection change re-evaluates which state actions the menu offers.
    connect(lstClass, &QTableWidget::itemSelectionChanged, this, &Tfrm_serverclass::updateStateActions);
    connect(lstClass, &QTableWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QTableWidgetItem *item = lstClass->itemAt(at);
        if (!item)
            return;
        // A right click selects its row first, so the menu's actions apply to the row clicked and
        // not to an earlier selection.
        lstClass->selectRow(item->row());
        updateStateActions();
        pm_state->popup(lstClass->viewport()->mapToGlobal(at));
    });
    connect(act_free, &QAction::triggered, this, [this] { setState(TechnicianIdle); });
    connect(act_busy, &QAction::triggered, this, [this] { setState(TechnicianBusy); });
    connect(act_off, &QAction::triggered, this, [this] { setState(TechnicianOff); });
    // With no rows yet, every menu action starts disabled.
    updateStateActions();
}

void Tfrm_serverclass::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The board is read on the first show only; later shows keep the rows already read until
    // refresh is called.
    if (!shown_) {
        shown_ = true;
        refresh();
    }
}

void Tfrm_serverclass::refresh(int position)
{
    // A failed read leaves the board empty, so the table that follows shows no rows instead of
    // stale ones.
    if (Result<> read = board_.reload(); !read)
        ShowFailure(FailureWording(QStringLiteral("技师读取失败！")), read.error());
    loadBoard(position);
}

void Tfrm_serverclass::loadBoard(int position)
{
    // Every cell is recreated from the board, which keeps table rows equal to board positions;
    // clearContents deletes the previous items.
    lstClass->clearContents();
    lstClass->setRowCount(board_.count());
    for (int i = 0; i < board_.count(); ++i) {
        const RotationRow &r = board_.row(i);
        // The texts follow the Column order. The service start shows date and time, while the
        // shift hours show the time only.
        const QStringList texts{
            r.servercode, r.servername, r.statusvalue, r.sexvalue, r.typename_, r.classname, timeText(r.begintime),
            timeText(r.overttime), r.serverinfo,
            r.starttime.isValid() ? r.starttime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(), r.phone,
            r.itemname, r.columnname};
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            // Dropped onto, never edited.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
            paintCell(item, r.status);
            lstClass->setItem(i, c, item);
        }
    }
    // Example: with three shown rows, position 5 falls back to row 0. With no rows nothing is
    // selected, and updateStateActions then disables every action.
    if (board_.count() > 0)
        lstClass->selectRow(position >= 0 && position < board_.count() ? position : 0);
    updateStateActions();
}

int Tfrm_serverclass::selectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = lstClass->selectedRanges();
    // Selection is single-row, so the first range's top row is the selected row; -1 means none.
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void Tfrm_serverclass::filterByStatus(int status)
{
    // The filter applies to rows already read, without a database read, and loadBoard then selects
    // the first row.
    board_.setFilter(RotationFilter::ByStatus(status));
    loadBoard();
}

void Tfrm_serverclass::shiftChosen(int index)
{
    // An item without text or code is ignored and the current filter kept. The ALL item yields the
    // unfiltered view through ByShift.
    const QString name = cmb_filter->itemText(index).trimmed();
    const QString code = cmb_filter->itemData(index).toString().trimmed();
    if (name.isEmpty() || code.isEmpty())
        return;
    board_.setFilter(RotationFilter::ByShift(code));
    loadBoard();
}

void Tfrm_serverclass::findTechnician()
{
    // Only rows the current filter shows are searched, so a technician hidden by the filter is not
    // found; on no match the selection stays.
    const int row = board_.find(edt_key->text());
    if (row < 0)
        return;
    lstClass->selectRow(row);
    lstClass->scrollToItem(lstClass->item(row, ColCode));
}

void Tfrm_serverclass::exchangeRows(int a, int b)
{
    if (a == b)
        return;
    // After a Conflict the board is read again, keeping the current row selected. Other failures
    // leave the board as it was. On success the dropped-on row is selected, and it now holds the
    // dragged technician.
    if (Result<> exchanged = board_.exchange(a, b); !exchanged) {
        ShowFailure(ReorderFailed, exchanged.error());
        if (exchanged.error().is(ErrorKind::Conflict))
            refresh(selectedRow());
        return;
    }
    loadBoard(b);
}

void Tfrm_serverclass::reorder(Reorder which)
{
    const int selected = selectedRow();
    if (selected < 0)
        return;
    // moved is the row to select afterwards. At an edge, for example Up on row 0, the exchange is
    // with itself, nothing is written and row 0 stays selected.
    const Result<int> moved = board_.reorder(which, selected);
    if (!moved) {
        ShowFailure(ReorderFailed, moved.error());
        if (moved.error().is(ErrorKind::Conflict))
            refresh(selected);
        return;
    }
    loadBoard(*moved);
}

void Tfrm_serverclass::updateStateActions()
{
    const int row = selectedRow();
    // Status -1 stands for no selection, which disables all three actions.
    const int status = row < 0 ? -1 : board_.row(row).status;
    act_free->setEnabled(row >= 0 && status != TechnicianIdle);
    // A busy technician serves a guest; he is freed or set off work, never made busy again.
    act_busy->setEnabled(status == TechnicianIdle || status == TechnicianOff);
    act_off->setEnabled(row >= 0 && status != TechnicianOff);
}

void Tfrm_serverclass::setState(int status)
{
    const int row = selectedRow();
    if (row < 0)
        return;
    const RotationRow technician = board_.row(row);
    // The state shown goes to SetTechnicianBusy, and the board is read again whether or not it
    // succeeded.
    if (status == TechnicianBusy) {
        if (Result<> set = SetTechnicianBusy(technician.servercode, technician.status); !set)
            ShowFailure(StateFailed, set.error());
        refresh(row);
        return;
    }
    // What runs is read now, not taken from the row: the question names what will end.
    const Result<QList<RunningService>> running = ReadRunningServices(technician.servercode);
    if (!running) {
        ShowFailure(StateFailed, running.error());
        return;
    }
    // ServiceStop carries the code, the state shown, the new state and the confirmed line ids. The
    // ids stay empty when nothing runs.
    ServiceStop stop{technician.servercode, technician.status, status, {}};
    if (!running->isEmpty()) {
        // Any answer but yes leaves everything unchanged and skips the refresh.
        if (AskYesNo(StopServiceQuestion(technician.servername, RunningServiceText(*running))) != MsgYes)
            return;
        // Only the lines named in the question are confirmed, by their ids.
        for (const RunningService &line : *running)
            stop.confirmed << line.lineId;
    }
    if (Result<> stopped = StopTechnicianService(stop); !stopped)
        ShowFailure(StateFailed, stopped.error());
    // The board is read again whatever the outcome, with the same row selected.
    refresh(row);
}

bool Tfrm_serverclass::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != lstClass->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        // Only a left press sets the drag source. A press on empty space sets it to -1, and later
        // drag events are then refused.
        if (press->button() == Qt::LeftButton) {
            QTableWidgetItem *item = lstClass->itemAt(press->position().toPoint());
            dragRow_ = item ? item->row() : -1;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (fromAList(drag->mimeData()) && dragRow_ >= 0) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Returning true keeps the view from handling the drag itself.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // The source is cleared first, so a later drag cannot reuse this row without a new press.
        const int from = dragRow_;
        dragRow_ = -1;
        if (!fromAList(drop->mimeData()) || from < 0) {
            drop->ignore();
            return true;
        }
        // The drop is accepted as a copy, so the view removes nothing; exchangeRows rebuilds the
        // table instead. A drop on empty space is accepted but changes nothing.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (QTableWidgetItem *target = lstClass->itemAt(drop->position().toPoint()))
            exchangeRows(from, target->row());
        return true;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}
