/*
 * Runs the add-consumption window of one hand tag. On its first show the window reads the tag with
 * DeskCode and builds a ConsumptionDraft for it. The left side filters SaleGoodsModel by type and
 * typed text; Insert, a double click or the goods action hands the current goods and the typed
 * quantity to the draft. The right side is rebuilt from the draft's lines by showLines after every
 * change. Commands on written lines write at once and re-read the draft through loadLines, while
 * unwritten lines are stored only when btn_OkClick confirms the draft.
 */
#include "frontdesk/Tfrm_AddConsume.h"

#include "core/TNumberEdit.h"
#include "core/window_key_tips.h"

#include "core/basic_services.h"
#include "output/grid_export.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_code_lists.h"
#include "output/window_grid_output.h"
#include "core/window_registry.h"
#include "frontdesk/Tfrm_ChoiceServer.h"
#include "frontdesk/Tfrm_TrunFee.h"
#include "frontdesk/Tfrm_xftd.h"
#include "frontdesk/window_consumption_colours.h"
#include "frontdesk/window_sale_goods_model.h"
#include "bills/bill_moves.h"
#include "bills/line_commands.h"
#include "core/window_failures.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Item data of the "all types" entry, kept apart from real type codes; showGoods maps it to an
// empty type filter.
const QString AllTypes = QStringLiteral("ALL");

// An invalid time shows as an empty cell instead of placeholder text.
QString timeText(const QDateTime &time) { return time.isValid() ? time.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString(); }

// Read-only grid with single whole-row selection, so a row index alone identifies the goods or the
// line.
QTableView *grid(QWidget *parent, const char *name, QAbstractItemModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setModel(model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    return view;
}
} // namespace

Tfrm_AddConsume::Tfrm_AddConsume(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_AddConsume"));
    setWindowTitle(QStringLiteral("添加消费"));

    cmb_brandtype = new QComboBox(this);
    cmb_brandtype->setObjectName(QStringLiteral("cmb_brandtype"));
    cmb_brandtype->addItem(QStringLiteral("(--全部--)"), AllTypes);
    // The type entries follow the "all" entry at index 0; showEvent and findGoods rely on that
    // index.
    FillDistinctValues(cmb_brandtype, QStringLiteral("brandtypename"), QStringLiteral("brandtypecode"),
                       QStringLiteral("csm_brandtype"));
    lbl_tag = new QLabel(this);
    lbl_tag->setObjectName(QStringLiteral("lbl_tag"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("消费商品清单："), this));
    top->addWidget(cmb_brandtype);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("手牌:"), this));
    top->addWidget(lbl_tag);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("客人消费清单"), this));
    top->addStretch();

    edt_code = new QLineEdit(this);
    edt_code->setObjectName(QStringLiteral("edt_code"));
    // Signed, so that a negative quantity is typed and refused with its own message.
    edt_number = new TNumberEdit(SignedQuantityInput, QStringLiteral("1"), this);
    edt_number->setObjectName(QStringLiteral("edt_number"));
    edt_code->setToolTip(QStringLiteral("输入编码、简码或名称的一部分筛选商品；")
                         + KeyedToolTip(QStringLiteral("查找简码或编码相同的商品"), QKeySequence(Qt::Key_Enter)));
    goodsModel_ = new SaleGoodsModel(this);
    dbg_goods = grid(this, "dbg_goods", goodsModel_);
    dbg_goods->setColumnHidden(SaleGoodsModel::PinyinColumn, true);
    dbg_goods->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *addAction = new QAction(QStringLiteral("添加消费"), dbg_goods);
    addAction->setObjectName(QStringLiteral("act_add"));
    addAction->setShortcut(QKeySequence(Qt::Key_Insert));
    // The window context lets Insert add goods while the focus is in the code or quantity field,
    // not only while it is in the grid.
    addAction->setShortcutContext(Qt::WindowShortcut);
    addAction->setToolTip(KeyedToolTip(addAction->text(), addAction->shortcut()));
    dbg_goods->addAction(addAction);
    auto *left = new QGridLayout;
    left->addWidget(new QLabel(QStringLiteral("商品编码/简码："), this), 0, 0);
    left->addWidget(edt_code, 0, 1);
    left->addWidget(new QLabel(QStringLiteral("添加商品数量："), this), 1, 0);
    left->addWidget(edt_number, 1, 1);
    left->addWidget(dbg_goods, 2, 0, 1, 2);

    // Nine columns, which showLines fills in this header order.
    linesModel_ = new QStandardItemModel(0, 9, this);
    linesModel_->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("数量"),
                                            QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("服务生"),
                                            QStringLiteral("计费开始时间"), QStringLiteral("计费结束时间"),
                                            QStringLiteral("记帐人")});
    dbg_lines = grid(this, "dbg_lines", linesModel_);
    dbg_lines->setContextMenuPolicy(Qt::CustomContextMenu);
    lbl_count = new QLabel(this);
    lbl_count->setObjectName(QStringLiteral("lbl_count"));
    lbl_sum = new QLabel(this);
    lbl_sum->setObjectName(QStringLiteral("lbl_sum"));
    auto *footer = new QHBoxLayout;
    footer->addWidget(new QLabel(QStringLiteral("项数："), this));
    footer->addWidget(lbl_count);
    footer->addStretch();
    footer->addWidget(new QLabel(QStringLiteral("合计："), this));
    footer->addWidget(lbl_sum);
    auto *right = new QVBoxLayout;
    right->addWidget(dbg_lines, 1);
    right->addLayout(footer);

    pop_lines = new QMenu(this);
    pop_lines->setObjectName(QStringLiteral("pop_lines"));
    // Each context-menu command is a named action on pop_lines wired to one slot; lineMenu enables
    // the actions for the current line before it shows the menu.
    const auto command = [this](const char *name, const char *caption, void (Tfrm_AddConsume::*slot)()) {
        QAction *a = pop_lines->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    act_stop = command("act_stop", "停止计费", &Tfrm_AddConsume::stopCharge);
    act_delete = command("act_delete", "删除消费", &Tfrm_AddConsume::deleteLine);
    act_gift = command("act_gift", "消费赠单", &Tfrm_AddConsume::giftLine);
    act_return = command("act_return", "消费退单", &Tfrm_AddConsume::returnLine);
    act_transfer = command("act_transfer", "消费转单", &Tfrm_AddConsume::transferLine);
    act_technician = command("act_technician", "选择技师", &Tfrm_AddConsume::technicianForLine);

    btn_ok = new QPushButton(QStringLiteral("确认(&O)"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_print = new QPushButton(QStringLiteral("打印消费清单"), this);
    btn_print->setObjectName(QStringLiteral("btn_print"));
    // Enter belongs to the code field (finding goods), not to a default button.
    btn_ok->setAutoDefault(false);
    btn_cancel->setAutoDefault(false);
    btn_print->setAutoDefault(false);
    btn_ok->setToolTip(KeyedToolTip(QStringLiteral("确认"), QKeySequence::mnemonic(btn_ok->text())));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_print);
    buttons->addStretch();
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_cancel);

    auto *centre = new QHBoxLayout;
    centre->addLayout(left, 2);
    centre->addLayout(right, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(centre, 1);
    layout->addLayout(buttons);
    resize(1000, 600);

    // Changing the type or the typed text refilters the goods and reselects the first row;
    // pressing Enter searches instead of filtering.
    connect(cmb_brandtype, &QComboBox::currentIndexChanged, this, &Tfrm_AddConsume::showGoods);
    connect(edt_code, &QLineEdit::textChanged, this, &Tfrm_AddConsume::narrowGoods);
    connect(edt_code, &QLineEdit::returnPressed, this, &Tfrm_AddConsume::findGoods);
    // Moving in the goods grid resets the quantity to 1 through goodsMoved.
    connect(dbg_goods->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tfrm_AddConsume::goodsMoved);
    connect(dbg_goods, &QTableView::doubleClicked, this, &Tfrm_AddConsume::addConsumption);
    connect(addAction, &QAction::triggered, this, &Tfrm_AddConsume::addConsumption);
    connect(dbg_lines, &QTableView::customContextMenuRequested, this, &Tfrm_AddConsume::lineMenu);
    connect(btn_ok, &QPushButton::clicked, this, &Tfrm_AddConsume::btn_OkClick);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_print, &QPushButton::clicked, this,
            [this] { PrintGrid(dbg_lines, QStringLiteral("消 费 清 单"), 0); });
}

void Tfrm_AddConsume::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The desk data are read on the first show only: a later show, after the window was hidden,
    // keeps the draft and its unwritten lines.
    if (shown_)
        return;
    shown_ = true;
    // The tag comes from DeskCode, which the registry's windows read at show time; the draft of
    // that tag replaces the empty draft built with the window.
    tag_ = DeskCode(this).trimmed();
    draft_ = ConsumptionDraft(tag_, SysConInfomation.warehouseid, SystemInfomation.OperatorName);
    lbl_tag->setText(tag_);
    cmb_brandtype->setCurrentIndex(0);
    loadGoods();
    loadLines();
    // Deferred to the next event-loop turn, after the show has finished, so that the code field
    // ends up with the focus.
    QTimer::singleShot(0, edt_code, [this] { edt_code->setFocus(); });
}

void Tfrm_AddConsume::loadGoods()
{
    Result<QList<SaleGoods>> goods = GoodsForSale(SysConInfomation.warehouseid);
    if (!goods)
        ShowFailure(QStringLiteral("商品读取失败！"), goods.error());
    // On a read failure the model is emptied instead of keeping goods from an earlier read.
    goodsModel_->setGoods(goods ? *goods : QList<SaleGoods>());
    showFirstGoods();
}

void Tfrm_AddConsume::loadLines()
{
    // Lines added here and not yet written stay in the list.
    if (const Result<> read = draft_.readWritten(); !read)
        ShowFailure(QStringLiteral("消费读取失败！"), read.error());
    showLines();
}

void Tfrm_AddConsume::showGoods()
{
    const QString type = cmb_brandtype->currentData().toString();
    // An empty type removes the type filter.
    goodsModel_->setType(type == AllTypes ? QString() : type);
    showFirstGoods();
}

void Tfrm_AddConsume::narrowGoods()
{
    goodsModel_->setSearchText(edt_code->text());
    showFirstGoods();
}

void Tfrm_AddConsume::showFirstGoods()
{
    // The first goods shown is current, so that "添加消费" takes the best match at once.
    if (goodsModel_->rowCount() > 0)
        dbg_goods->selectRow(0);
    // Called even when there are no rows, so the quantity still resets and is enabled again when
    // nothing is current.
    goodsMoved();
}

void Tfrm_AddConsume::showLines()
{
    // The current row is kept across the rebuild. If it was 5 and three lines are left, the clamp
    // selects row 2; if nothing was current (-1), row 0 is selected.
    const int current = dbg_lines->currentIndex().row();
    const QList<BillLine> &lines = draft_.lines();
    linesModel_->removeRows(0, linesModel_->rowCount());
    for (const BillLine &l : lines) {
        QList<QStandardItem *> row{new QStandardItem(l.brandcode), new QStandardItem(l.shownName()),
                                   new QStandardItem(l.number.toString()), new QStandardItem(l.price.toString()),
                                   new QStandardItem(l.xfmny.toString()), new QStandardItem(l.servername),
                                   new QStandardItem(timeText(l.starttime)), new QStandardItem(timeText(l.overtime)),
                                   new QStandardItem(l.tallymen)};
        // Unwritten lines take NewLineColour whatever their status; written lines are coloured by
        // status, with returned checked before gifted.
        const QColor colour = l.added ? NewLineColour
            : l.xfstatus == LineReturned ? QColor(Qt::red)
            : l.xfstatus == LineGifted ? MoneyGreen
                                       : TooltipColour;
        for (QStandardItem *item : row) {
            item->setBackground(colour);
            item->setForeground(QColor(Qt::black));
        }
        linesModel_->appendRow(row);
    }
    // A sum beyond the money range (which adding and confirming refuse) shows as the limit,
    // never as a wrapped amount.
    const Money sum = draft_.total().value_or(MoneyLimit);
    lbl_count->setText(QString::number(lines.size()));
    lbl_sum->setText(sum.toGroupedString());
    // The count and sum are also set as footer data: labels under columns 0 and 3, values under
    // columns 1 and 4.
    linesModel_->setHeaderData(0, Qt::Horizontal, QStringLiteral("项数："), GridFooterRole);
    linesModel_->setHeaderData(1, Qt::Horizontal, QString::number(lines.size()), GridFooterRole);
    linesModel_->setHeaderData(3, Qt::Horizontal, QStringLiteral("合计："), GridFooterRole);
    linesModel_->setHeaderData(4, Qt::Horizontal, sum.toGroupedString(), GridFooterRole);
    if (!lines.isEmpty())
        dbg_lines->selectRow(std::clamp(current, 0, int(lines.size()) - 1));
}

const SaleGoods *Tfrm_AddConsume::currentGoods() const
{
    return goodsModel_->goodsAt(dbg_goods->currentIndex().row());
}

const BillLine *Tfrm_AddConsume::currentLine() const
{
    const int row = dbg_lines->currentIndex().row();
    // Grid rows match the draft's lines one for one because showLines rebuilds the grid in draft
    // order; a missing or out-of-range row gives null.
    return row >= 0 && row < draft_.lines().size() ? &draft_.lines()[row] : nullptr;
}

void Tfrm_AddConsume::goodsMoved()
{
    edt_number->setText(QStringLiteral("1"));
    const SaleGoods *goods = currentGoods();
    // A quantity can be typed only for goods whose roomflag is clear; with no goods current, the
    // field stays usable.
    edt_number->setEnabled(!goods || !goods->roomflag);
}

void Tfrm_AddConsume::findGoods()
{
    if (edt_code->text().trimmed().isEmpty())
        return;
    // FindSaleGoods gives an index into the full goods list, while rowOf gives that goods' row in
    // the filtered view, or a negative row when it is filtered out.
    const int found = FindSaleGoods(goodsModel_->goods(), edt_code->text());
    const int row = goodsModel_->rowOf(found);
    if (found < 0) {
        // Nothing stays selected, so that "添加消费" cannot add the goods found before.
        dbg_goods->selectionModel()->clear();
        ShowInfo(GoodsNotFoundMessage(edt_code->text()));
    } else if (row < 0) {
        // Found under another type: show all goods to show it.
        cmb_brandtype->setCurrentIndex(0);
        // When the index changes, currentIndexChanged runs showGoods before this line, so rowOf is
        // asked again instead of reusing the old row.
        dbg_goods->selectRow(goodsModel_->rowOf(found));
    } else {
        dbg_goods->selectRow(row);
    }
    edt_code->setFocus();
}

bool Tfrm_AddConsume::chooseTechnician(BillLine &line, qsizetype row)
{
    Tfrm_ChoiceServer window(this, tag_, line, draft_.techniciansHeld(row));
    // The line is copied back from the window only when the window closes with OK, so a cancel
    // leaves the caller's line unchanged.
    if (window.exec() != QDialog::Accepted)
        return false;
    line = window.line();
    return true;
}

void Tfrm_AddConsume::addConsumption()
{
    const SaleGoods *goods = currentGoods();
    if (!goods)
        return;
    // An empty or unreadable quantity counts as none.
    Result<BillLine> line = draft_.newLine(*goods, edt_number->value().value_or(Money()));
    if (!line) {
        ShowFailure(QStringLiteral("添加消费失败！"), line.error());
        return;
    }
    // The technician is chosen before the line enters the draft, so cancelling the choice adds
    // nothing.
    if (goods->serverflag && !chooseTechnician(*line, -1))
        return;
    // A package's failure is reported as a failed read of its content; any other goods' failure is
    // reported as a failed add.
    if (const Result<> added = draft_.add(*goods, *line); !added) {
        ShowFailure(goods->isPackage() ? QStringLiteral("套票内容读取失败！") : QStringLiteral("添加消费失败！"),
                    added.error());
        return;
    }
    showLines();
    // The new line is the last line of the draft, so the selection follows it.
    dbg_lines->selectRow(int(draft_.lines().size()) - 1);
    edt_number->setText(QStringLiteral("1"));
    // Ready for the next goods: the whole list again, the code field to type into.
    edt_code->clear();
    edt_code->setFocus();
}

void Tfrm_AddConsume::lineMenu(const QPoint &pos)
{
    // No menu appears for an empty list. A right click on a row first makes that row current, so
    // the commands act on it.
    if (draft_.lines().isEmpty())
        return;
    const QModelIndex at = dbg_lines->indexAt(pos);
    if (at.isValid())
        dbg_lines->selectRow(at.row());
    const BillLine *line = currentLine();
    if (!line)
        return;
    // An unwritten line allows only delete. A written line allows gift, return and transfer, and
    // allows stop only while its charge runs. The technician choice depends only on serverflag and
    // normal status.
    act_stop->setEnabled(!line->added && line->chargeRunning());
    act_delete->setEnabled(line->added);
    act_gift->setEnabled(!line->added);
    act_return->setEnabled(!line->added);
    act_transfer->setEnabled(!line->added);
    act_technician->setEnabled(line->serverflag && line->xfstatus == LineNormal);
    pop_lines->popup(dbg_lines->viewport()->mapToGlobal(pos));
}

void Tfrm_AddConsume::deleteLine()
{
    const BillLine *line = currentLine();
    // Only unwritten lines are removed; they are removed from the draft alone, with no write.
    if (!line || !line->added)
        return;
    // The current grid row is the line's index in the draft, as currentLine checked.
    draft_.remove(dbg_lines->currentIndex().row());
    showLines();
}

void Tfrm_AddConsume::technicianForLine()
{
    const BillLine *current = currentLine();
    if (!current || !current->serverflag)
        return;
    const int row = dbg_lines->currentIndex().row();
    // The copy is edited so that the draft's line changes only through noteTechnician; the list is
    // redrawn even when that fails.
    BillLine line = *current;
    if (!chooseTechnician(line, row))
        return;
    if (const Result<> noted = draft_.noteTechnician(row, line); !noted)
        ShowFailure(QStringLiteral("技师选择失败！"), noted.error());
    showLines();
}

void Tfrm_AddConsume::giftLine()
{
    const BillLine *line = currentLine();
    if (!line || line->added)
        return;
    // The rule check comes before the question, so the operator is not asked about a line that
    // cannot be gifted.
    if (const Result<> allowed = GiftAllowed(*line); !allowed) {
        ShowInfo(allowed.error().text);
        return;
    }
    if (AskYesNo(QStringLiteral("确认要将此消费赠单吗？")) != MsgYes)
        return;
    if (const Result<> gifted = GiftLine(line->id); !gifted)
        ShowFailure(QStringLiteral("消费赠单失败！"), gifted.error());
    // The gift is written at once; the draft then re-reads its written lines and keeps the
    // unwritten ones.
    loadLines();
}

void Tfrm_AddConsume::returnLine()
{
    const BillLine *line = currentLine();
    if (!line || line->added)
        return;
    if (const Result<> allowed = ReturnAllowed(*line); !allowed) {
        ShowInfo(allowed.error().text);
        return;
    }
    // The return window is bounded by ReturnableQuantity; the quantity and reason typed there go
    // to ReturnLine together with the warehouse and the operator.
    Tfrm_xftd window(this, tag_, ReturnableQuantity(*line));
    if (window.exec() != QDialog::Accepted)
        return;
    const Result<> returned =
        ReturnLine({line->id, window.quantity(), window.reason()}, SysConInfomation.warehouseid, SystemInfomation.OperatorName);
    if (!returned)
        ShowFailure(QStringLiteral("消费退单失败！"), returned.error());
    loadLines();
}

void Tfrm_AddConsume::transferLine()
{
    const BillLine *line = currentLine();
    if (!line || line->added)
        return;
    if (const Result<> allowed = TransferAllowed(*line); !allowed) {
        ShowInfo(allowed.error().text);
        return;
    }
    Tfrm_TrunFee window(this, tag_, *line);
    window.exec();
    // Moved or not, the list shows the bill as it is now.
    loadLines();
}

void Tfrm_AddConsume::stopCharge()
{
    const BillLine *line = currentLine();
    if (!line || line->added || !line->chargeRunning())
        return;
    if (AskYesNo(QStringLiteral("确认要停止此项目计费吗？")) == MsgNo)
        return;
    // The stop time comes from ReadServerNow, not from the local clock. A failure to read it
    // becomes the stop's failure, and then nothing is written.
    const Result<QDateTime> now = ReadServerNow();
    const Result<> stopped = now ? StopLineCharge(line->id, *now) : Forward(now.error());
    // The list is re-read before the message appears, so it already shows the outcome behind the
    // message box.
    loadLines();
    if (stopped)
        ShowInfo(QStringLiteral("计费停止成功！"));
    else
        ShowFailure(QStringLiteral("计费停止失败！"), stopped.error());
}

void Tfrm_AddConsume::btn_OkClick()
{
    // Every unwritten line is written by confirm. On failure the window stays open for another
    // try, and a conflict is shown as a warning instead of an error.
    const Result<> written = draft_.confirm();
    if (!written) {
        ShowFailure({QStringLiteral("消费保存失败！"), ConflictShown::AsWarning}, written.error());
        return;
    }
    accept();
}
