#include "frontdesk/Tfrm_OpenRoom.h"

#include "core/messages.h"
#include "core/records.h"
#include "core/window_registry.h"
#include "bills/bill_opening.h"
#include "frontdesk/window_tag_grid.h"
#include "core/window_failures.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Rows added here on the light blue of an inactive title bar's text, rows already on the
// bill on cream, both with black text.
const QColor AddedRowColour(216, 228, 248);
const QColor BillRowColour(255, 251, 240);

QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
} // namespace

Tfrm_OpenRoom::Tfrm_OpenRoom(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_OpenRoom"));
    setWindowTitle(QStringLiteral("开房间"));
    resize(460, 520);

    auto *roomBox = new QGroupBox(QStringLiteral("房间信息"), this);
    lbl_room_ = valueLabel(roomBox, "lbl_room");
    lbl_persons_ = valueLabel(roomBox, "lbl_persons");
    lbl_count_ = valueLabel(roomBox, "lbl_count");
    lbl_lastconsume_ = valueLabel(roomBox, "lbl_lastconsume");
    auto *roomLayout = new QGridLayout(roomBox);
    roomLayout->addWidget(new QLabel(QStringLiteral("房间编号："), roomBox), 0, 0, Qt::AlignRight);
    roomLayout->addWidget(lbl_room_, 0, 1);
    roomLayout->addWidget(new QLabel(QStringLiteral("可纳人数："), roomBox), 0, 2, Qt::AlignRight);
    roomLayout->addWidget(lbl_persons_, 0, 3);
    roomLayout->addWidget(new QLabel(QStringLiteral("当前人数："), roomBox), 1, 0, Qt::AlignRight);
    roomLayout->addWidget(lbl_count_, 1, 1);
    roomLayout->addWidget(new QLabel(QStringLiteral("最低消费："), roomBox), 1, 2, Qt::AlignRight);
    roomLayout->addWidget(lbl_lastconsume_, 1, 3);

    auto *openBox = new QGroupBox(QStringLiteral("开房信息"), this);
    edt_tag_ = new QLineEdit(openBox);
    edt_tag_->setObjectName(QStringLiteral("edt_tag"));
    edt_tag_->installEventFilter(this);
    // Reminder minutes are whole minutes.
    edt_remind_ = new QSpinBox(openBox);
    edt_remind_->setObjectName(QStringLiteral("edt_remind"));
    edt_remind_->setRange(0, 99999);
    const QStringList columns{QStringLiteral("手牌号")};
    grd_available_ = NewTagGrid(openBox, QStringLiteral("grd_available"), columns);
    grd_chosen_ = NewTagGrid(openBox, QStringLiteral("grd_chosen"), columns);
    auto *choose = new QPushButton(QStringLiteral("选择"), openBox);
    choose->setObjectName(QStringLiteral("btn_choose"));
    auto *unchoose = new QPushButton(QStringLiteral("取消"), openBox);
    unchoose->setObjectName(QStringLiteral("btn_unchoose"));

    auto *payingMenu = new QMenu(grd_chosen_);
    QAction *paying = payingMenu->addAction(QStringLiteral("结账手牌"));
    paying->setObjectName(QStringLiteral("mnu_payingTag"));
    grd_chosen_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grd_chosen_, &QWidget::customContextMenuRequested, this, [this, payingMenu](const QPoint &pos) {
        if (const QModelIndex at = grd_chosen_->indexAt(pos); at.isValid())
            SetCurrentTagRow(grd_chosen_, at.row());
        payingMenu->popup(grd_chosen_->viewport()->mapToGlobal(pos));
    });

    auto *openLayout = new QGridLayout(openBox);
    openLayout->addWidget(new QLabel(QStringLiteral("开房手牌编号："), openBox), 0, 0, Qt::AlignRight);
    openLayout->addWidget(edt_tag_, 0, 1, 1, 2);
    openLayout->addWidget(new QLabel(QStringLiteral("计费提醒时间："), openBox), 1, 0, Qt::AlignRight);
    openLayout->addWidget(edt_remind_, 1, 1);
    openLayout->addWidget(new QLabel(QStringLiteral("分钟"), openBox), 1, 2);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(choose);
    moves->addWidget(unchoose);
    moves->addStretch();
    auto *grids = new QHBoxLayout;
    grids->addWidget(grd_available_, 1);
    grids->addLayout(moves);
    grids->addWidget(grd_chosen_, 1);
    openLayout->addLayout(grids, 2, 0, 1, 3);

    edt_payingTag_ = new QLineEdit(this);
    edt_payingTag_->setObjectName(QStringLiteral("edt_payingTag"));
    edt_payingTag_->setReadOnly(true);
    edt_memo_ = new QLineEdit(this);
    edt_memo_->setObjectName(QStringLiteral("edt_memo"));
    edt_memo_->setReadOnly(true);
    edt_deposit_ = new QLineEdit(QStringLiteral("0"), this);
    edt_deposit_->setObjectName(QStringLiteral("edt_deposit"));
    edt_deposit_->hide();

    auto *ok = new QPushButton(QStringLiteral("确认(&O)"), this);
    ok->setObjectName(QStringLiteral("btn_ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btn_cancel"));
    for (QPushButton *button : {choose, unchoose, cancel})
        button->setAutoDefault(false);

    auto *bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("结账手牌："), this), 0, 0, Qt::AlignRight);
    bottom->addWidget(edt_payingTag_, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("备注："), this), 1, 0, Qt::AlignRight);
    bottom->addWidget(edt_memo_, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(roomBox);
    layout->addWidget(openBox, 1);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    connect(choose, &QPushButton::clicked, this, &Tfrm_OpenRoom::btn_chooseClick);
    connect(grd_available_, &QTableView::doubleClicked, this, &Tfrm_OpenRoom::btn_chooseClick);
    connect(unchoose, &QPushButton::clicked, this, &Tfrm_OpenRoom::btn_unchooseClick);
    connect(grd_chosen_, &QTableView::doubleClicked, this, &Tfrm_OpenRoom::btn_unchooseClick);
    connect(paying, &QAction::triggered, this, &Tfrm_OpenRoom::mnu_payingTagClick);
    connect(ok, &QPushButton::clicked, this, &Tfrm_OpenRoom::btn_okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm_OpenRoom::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

bool Tfrm_OpenRoom::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the tag number finds the tag; it must not also confirm the window.
    if (watched == edt_tag_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edt_tagEnter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_OpenRoom::FormShow()
{
    const Result<RoomForOpening> room = ReadRoomForOpening(DeskCode(this));
    const Result<QList<RoomTagChoice>> tags = HandTagsForRoom();
    if (!room || !tags) {
        ShowFailure(QStringLiteral("数据读取失败！"), !room ? room.error() : tags.error());
        return;
    }
    room_ = *room;
    lbl_room_->setText(room_.room);
    lbl_persons_->setText(QString::number(room_.persons));
    lbl_count_->setText(QString::number(room_.billTags.size()));
    lbl_lastconsume_->setText(room_.lastconsume.toString());
    edt_payingTag_->setText(room_.payingTag);
    edt_deposit_->setText(room_.alreadyOpen() ? room_.deposit.toDecimalText() : QStringLiteral("0"));

    // The tags on the room's bill are on the right already, and only there.
    const QSet<QString> onBill(room_.billTags.cbegin(), room_.billTags.cend());
    available_.clear();
    for (const RoomTagChoice &tag : *tags)
        if (!onBill.contains(tag.code))
            available_ << tag;
    chosen_.clear();
    for (const QString &code : std::as_const(room_.billTags))
        chosen_ << RoomTag{{code, 0}, false};
    showTags(0, 0);
}

void Tfrm_OpenRoom::showTags(int availableRow, int chosenRow)
{
    QList<QStringList> rows;
    for (const RoomTagChoice &tag : std::as_const(available_))
        rows << QStringList{tag.code};
    FillTagGrid(grd_available_, rows, availableRow);
    rows.clear();
    for (const RoomTag &tag : std::as_const(chosen_))
        rows << QStringList{tag.tag.code};
    FillTagGrid(grd_chosen_, rows, chosenRow);
    QStandardItemModel *model = TagGridModel(grd_chosen_);
    for (int row = 0; row < chosen_.size(); ++row) {
        QStandardItem *item = model->item(row, 0);
        item->setForeground(Qt::black);
        item->setBackground(chosen_[row].added ? AddedRowColour : BillRowColour);
    }
}

void Tfrm_OpenRoom::edt_tagEnter()
{
    const QString code = edt_tag_->text().trimmed();
    for (int row = 0; row < available_.size(); ++row)
        if (available_[row].code == code) {
            SetCurrentTagRow(grd_available_, row);
            break;
        }
    edt_tag_->selectAll();
}

void Tfrm_OpenRoom::btn_chooseClick()
{
    const int row = CurrentTagRow(grd_available_);
    if (row < 0)
        return;
    const RoomTagChoice tag = available_.takeAt(row);
    // An open room keeps the paying tag it has.
    if (!room_.alreadyOpen())
        edt_payingTag_->setText(tag.code);
    chosen_ << RoomTag{tag, true};
    showTags(row, int(chosen_.size()) - 1);
}

void Tfrm_OpenRoom::btn_unchooseClick()
{
    const int row = CurrentTagRow(grd_chosen_);
    if (row < 0 || !chosen_[row].added)
        return;
    const RoomTagChoice tag = chosen_.takeAt(row).tag;
    if (tag.code == edt_payingTag_->text().trimmed())
        edt_payingTag_->clear();
    available_ << tag;
    showTags(CurrentTagRow(grd_available_), row);
}

void Tfrm_OpenRoom::mnu_payingTagClick()
{
    // The tags joining an open room pay with its paying tag, whatever is chosen here.
    const int row = CurrentTagRow(grd_chosen_);
    if (row >= 0 && !room_.alreadyOpen())
        edt_payingTag_->setText(chosen_[row].tag.code);
}

void Tfrm_OpenRoom::btn_okClick()
{
    const QString depositText = edt_deposit_->text().trimmed();
    const std::optional<Money> deposit = depositText.isEmpty() ? Money() : Money::parse(depositText);
    if (!deposit) {
        ShowInfo(DepositOutOfRangeMessage());
        return;
    }
    RoomOpening opening;
    opening.room = room_;
    for (const RoomTag &tag : std::as_const(chosen_))
        if (tag.added)
            opening.newTags << tag.tag;
    opening.payingTag = edt_payingTag_->text().trimmed();
    opening.remindMinutes = edt_remind_->value();
    opening.memo = edt_memo_->text();
    const Result<> opened = OpenRoom(opening, SystemInfomation.OperatorName, *deposit);
    if (opened) {
        ShowInfo(QStringLiteral("开房成功！"));
        accept();
        return;
    }
    ShowFailure({QStringLiteral("开房失败！"), ConflictShown::AsFailure}, opened.error());
    // What this desk read no longer holds: it starts again from what is there now.
    if (opened.error().is(ErrorKind::Conflict))
        FormShow();
}
