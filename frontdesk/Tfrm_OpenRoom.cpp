/*
 * Opens the desk's room for the hand tags moved to the chosen side, or adds tags to the room's
 * bill when the room is already open. FormShow reads the room and the tags that can be given to
 * it, fills the labels, and lists the bill's existing tags on the chosen side. tagChosen,
 * tagUnchosen and the menu keep the paying-tag field in step with the choices, but they only set a
 * new paying tag while the room is not yet open. btn_okClick sends the tags added here together
 * with the paying tag, reminder minutes, memo and deposit. After a conflict it reads everything
 * again.
 */
#include "frontdesk/Tfrm_OpenRoom.h"

#include "core/messages.h"
#include "core/records.h"
#include "core/window_registry.h"
#include "bills/bill_opening.h"
#include "core/window_failures.h"
#include "core/window_value_label.h"
#include "frontdesk/window_tag_chooser.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Rows added here on the light blue of an inactive title bar's text, rows already on the
// bill on cream, both with black text.
const QColor AddedRowColour(216, 228, 248);
const QColor BillRowColour(255, 251, 240);

// Only the code is shown as text. onBill is true for tags already on the room's bill and false for
// tags offered to add.
ChooserTag chooserTag(const RoomTagChoice &tag, bool onBill)
{
    return {tag.code, {tag.code}, QString(), tag.status, onBill};
}
} // namespace

Tfrm_OpenRoom::Tfrm_OpenRoom(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_OpenRoom"));
    setWindowTitle(QStringLiteral("开房间"));
    resize(460, 520);

    auto *roomBox = new QGroupBox(QStringLiteral("房间信息"), this);
    lbl_room_ = NewValueLabel(roomBox, "lbl_room");
    lbl_persons_ = NewValueLabel(roomBox, "lbl_persons");
    lbl_count_ = NewValueLabel(roomBox, "lbl_count");
    lbl_lastconsume_ = NewValueLabel(roomBox, "lbl_lastconsume");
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
    // Several tags can be chosen at once, and the lists show a single 手牌号 column.
    tags_ = new TagChooser(TagChooser::Choice::Several, {QStringLiteral("手牌号")}, openBox);
    // Added rows and rows already on the bill get different colours, so the user can see which
    // tags are new.
    tags_->setChosenColours(AddedRowColour, BillRowColour);
    QLineEdit *edt_tag = tags_->addFindField(QStringLiteral("edt_tag"));
    QAction *paying = tags_->addChosenMenu(QStringLiteral("结账手牌"), QStringLiteral("mnu_payingTag"));
    // Reminder minutes are whole minutes.
    edt_remind_ = new QSpinBox(openBox);
    edt_remind_->setObjectName(QStringLiteral("edt_remind"));
    edt_remind_->setRange(0, 99999);

    auto *openLayout = new QGridLayout(openBox);
    openLayout->addWidget(new QLabel(QStringLiteral("开房手牌编号："), openBox), 0, 0, Qt::AlignRight);
    openLayout->addWidget(edt_tag, 0, 1, 1, 2);
    openLayout->addWidget(new QLabel(QStringLiteral("计费提醒时间："), openBox), 1, 0, Qt::AlignRight);
    openLayout->addWidget(edt_remind_, 1, 1);
    openLayout->addWidget(new QLabel(QStringLiteral("分钟"), openBox), 1, 2);
    openLayout->addWidget(tags_, 2, 0, 1, 3);

    edt_payingTag_ = new QLineEdit(this);
    edt_payingTag_->setObjectName(QStringLiteral("edt_payingTag"));
    // The paying tag cannot be typed. Only choosing tags or the 结账手牌 menu sets it.
    edt_payingTag_->setReadOnly(true);
    edt_memo_ = new QLineEdit(this);
    edt_memo_->setObjectName(QStringLiteral("edt_memo"));
    edt_memo_->setReadOnly(true);
    // Stays hidden. FormShow writes the open bill's deposit into it, or 0 for a room that is not
    // yet open.
    edt_deposit_ = new QLineEdit(QStringLiteral("0"), this);
    edt_deposit_->setObjectName(QStringLiteral("edt_deposit"));
    edt_deposit_->hide();

    auto *ok = new QPushButton(QStringLiteral("确认(&O)"), this);
    ok->setObjectName(QStringLiteral("btn_ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btn_cancel"));
    // Enter confirms, because only the OK button takes the default.
    cancel->setAutoDefault(false);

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

    connect(tags_, &TagChooser::tagChosen, this, &Tfrm_OpenRoom::tagChosen);
    connect(tags_, &TagChooser::tagUnchosen, this, &Tfrm_OpenRoom::tagUnchosen);
    connect(paying, &QAction::triggered, this, &Tfrm_OpenRoom::mnu_payingTagClick);
    connect(ok, &QPushButton::clicked, this, &Tfrm_OpenRoom::btn_okClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm_OpenRoom::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs automatically on the first show only. btn_okClick calls it again after a
    // conflict.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void Tfrm_OpenRoom::FormShow()
{
    // The room is the one named by the desk's code. Both reads must succeed before anything on
    // screen or in room_ is replaced.
    const Result<RoomForOpening> room = ReadRoomForOpening(DeskCode(this));
    const Result<QList<RoomTagChoice>> tags = HandTagsForRoom();
    if (!room || !tags) {
        // If both reads failed, the room's error is the one shown.
        ShowFailure(QStringLiteral("数据读取失败！"), !room ? room.error() : tags.error());
        return;
    }
    room_ = *room;
    lbl_room_->setText(room_.room);
    lbl_persons_->setText(QString::number(room_.persons));
    // The current head count is the number of tags already on the bill.
    lbl_count_->setText(QString::number(room_.billTags.size()));
    lbl_lastconsume_->setText(room_.lastconsume.toString());
    edt_payingTag_->setText(room_.payingTag);
    edt_deposit_->setText(room_.alreadyOpen() ? room_.deposit.toDecimalText() : QStringLiteral("0"));

    // The tags on the room's bill are on the right already, and only there.
    const QSet<QString> onBill(room_.billTags.cbegin(), room_.billTags.cend());
    QList<ChooserTag> available;
    for (const RoomTagChoice &tag : *tags)
        if (!onBill.contains(tag.code))
            available << chooserTag(tag, false);
    QList<ChooserTag> chosen;
    for (const QString &code : std::as_const(room_.billTags))
        chosen << chooserTag({code, 0}, true);
    tags_->setTags(available, chosen);
}

void Tfrm_OpenRoom::tagChosen(const ChooserTag &tag)
{
    // An open room keeps the paying tag it has.
    if (!room_.alreadyOpen())
        edt_payingTag_->setText(tag.code);
}

void Tfrm_OpenRoom::tagUnchosen(const ChooserTag &tag)
{
    // Unchoosing the tag that was paying empties the field, so OK never sends a paying tag that is
    // no longer chosen.
    if (tag.code == edt_payingTag_->text().trimmed())
        edt_payingTag_->clear();
}

void Tfrm_OpenRoom::mnu_payingTagClick()
{
    // The tags joining an open room pay with its paying tag, whatever is chosen here.
    const std::optional<ChooserTag> tag = tags_->currentChosenTag();
    // Nothing happens when no chosen row is current.
    if (tag && !room_.alreadyOpen())
        edt_payingTag_->setText(tag->code);
}

void Tfrm_OpenRoom::btn_okClick()
{
    RoomOpening opening;
    opening.room = room_;
    // Tags listed from the bill are skipped; the bill itself travels in opening.room.
    for (const ChooserTag &tag : tags_->chosenTags())
        if (!tag.fixed)
            opening.newTags << RoomTagChoice{tag.code, tag.status};
    opening.payingTag = edt_payingTag_->text().trimmed();
    // Whole minutes from 0 up to 99999.
    opening.remindMinutes = edt_remind_->value();
    opening.memo = edt_memo_->text();
    // The tags joining an open room bring the deposit of its bill; a new room starts with none.
    const Result<> opened = OpenRoom(opening, SystemInfomation.OperatorName,
                                     room_.alreadyOpen() ? room_.deposit : Money());
    // On success the dialog closes as Accepted.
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
