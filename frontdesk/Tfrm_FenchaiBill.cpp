/*
 * Builds the dialog that splits tags off one open bill and writes the split. On first show,
 * readBill loads the bill's paying tag and its open rows into the tag chooser. Choosing and
 * unchoosing tags keeps two things in step: edt_mainhand, the tag that will pay for the tags that
 * leave, and the OK button's enabled state. btn_OkClick sends payingTag_, the chosen codes and
 * that paying tag in one SplitBill call.
 */
#include "frontdesk/Tfrm_FenchaiBill.h"

#include "core/messages.h"
#include "core/window_dialog_buttons.h"
#include "core/window_failures.h"
#include "core/window_registry.h"
#include "bills/bill_moves.h"
#include "frontdesk/window_bill_row_tag.h"
#include "frontdesk/window_tag_chooser.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

Tfrm_FenchaiBill::Tfrm_FenchaiBill(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_FenchaiBill"));
    setWindowTitle(QStringLiteral("分拆帐单"));
    resize(640, 420);
    lblMainhand = new QLabel(this);
    lblMainhand->setObjectName(QStringLiteral("lblMainhand"));
    tags_ = new TagChooser(TagChooser::Choice::Several,
                           {QStringLiteral("手牌号"), QStringLiteral("开单时间"), QStringLiteral("开单人")}, this);
    // A menu on the chosen side lets the cashier name a paying tag other than the first one
    // chosen.
    QAction *setMain = tags_->addChosenMenu(QStringLiteral("设为主手牌"), QStringLiteral("mnu_setMain"));
    edt_key = tags_->addFindField(QStringLiteral("edt_key"));
    edt_mainhand = new QLineEdit(this);
    edt_mainhand->setObjectName(QStringLiteral("edt_mainhand"));
    edt_mainhand->setReadOnly(true);
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确认(&O)"), "btn_ok", "btn_cancel");
    btn_ok = buttons.ok;
    // The button stays disabled until at least one tag is chosen; tagChosen and tagUnchosen keep
    // it that way.
    btn_ok->setEnabled(false);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("帐单主手牌号："), this));
    top->addWidget(lblMainhand, 1);
    top->addWidget(new QLabel(QStringLiteral("帐单拆分区"), this), 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("手牌号："), this));
    bottom->addWidget(edt_key);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("分拆后主手牌："), this));
    bottom->addWidget(edt_mainhand);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tags_, 1);
    layout->addLayout(bottom);
    layout->addWidget(buttons.box);

    connect(tags_, &TagChooser::tagChosen, this, &Tfrm_FenchaiBill::tagChosen);
    connect(tags_, &TagChooser::tagUnchosen, this, &Tfrm_FenchaiBill::tagUnchosen);
    connect(setMain, &QAction::triggered, this, &Tfrm_FenchaiBill::setMainClick);
    connect(btn_ok, &QPushButton::clicked, this, &Tfrm_FenchaiBill::btn_OkClick);
}

void Tfrm_FenchaiBill::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The bill is read only on the first show, so hiding and showing the dialog again keeps the
    // cashier's choices.
    if (shown_)
        return;
    shown_ = true;
    readBill();
}

void Tfrm_FenchaiBill::readBill()
{
    // DeskCode gives the place the board passed in; the read returns that bill's paying tag and
    // its open rows.
    const Result<SplitChoice> choice = ReadSplitChoice(DeskCode(this));
    if (!choice) {
        ShowFailure(QStringLiteral("数据读取失败！"), choice.error());
        return;
    }
    payingTag_ = choice->payingTag;
    lblMainhand->setText(payingTag_);
    QList<ChooserTag> tags;
    // The paying tag stays with its bill.
    for (const OpenBillRow &row : choice->tags)
        tags << BillRowTag(row, row.romhandcode == payingTag_);
    // Replacing the tags drops any earlier choice, so the paying-tag box and OK are reset with
    // them.
    tags_->setTags(tags);
    edt_mainhand->clear();
    btn_ok->setEnabled(false);
}

void Tfrm_FenchaiBill::tagChosen()
{
    // The first tag split off pays for the new bill until another is chosen.
    const QList<ChooserTag> chosen = tags_->chosenTags();
    // Only the first choice fills the box. Choosing A then B leaves A; unchoosing A clears it;
    // choosing C while B is still chosen leaves the box empty until the menu sets one.
    if (chosen.size() == 1)
        edt_mainhand->setText(chosen.first().code);
    btn_ok->setEnabled(!chosen.isEmpty());
}

void Tfrm_FenchaiBill::tagUnchosen(const ChooserTag &tag)
{
    // The box is compared trimmed, so the unchosen paying tag still matches despite stray spaces.
    if (tag.code == edt_mainhand->text().trimmed())
        edt_mainhand->clear();
    btn_ok->setEnabled(!tags_->chosenTags().isEmpty());
}

void Tfrm_FenchaiBill::setMainClick()
{
    // Nothing happens when no chosen tag is current.
    if (const std::optional<ChooserTag> tag = tags_->currentChosenTag())
        edt_mainhand->setText(tag->code);
}

void Tfrm_FenchaiBill::btn_OkClick()
{
    const QString main = edt_mainhand->text().trimmed();
    // An empty box stops the split before anything is written; this happens, for example, after
    // the paying tag was unchosen.
    if (main.isEmpty()) {
        ShowInfo(SplitMainMissingMessage);
        return;
    }
    QStringList tags;
    for (const ChooserTag &tag : tags_->chosenTags())
        tags << tag.code;
    // One call writes the whole split: the old paying tag, the leaving tags and the new paying
    // tag.
    const Result<> split = SplitBill(payingTag_, tags, main);
    if (split) {
        ShowInfo(SplitDoneMessage);
        accept();
        return;
    }
    // A refused split leaves the window as it was, so the cashier can change the choice; any other
    // failure reloads the bill, which drops the choices made.
    ShowFailure({SplitFailedMessage, ConflictShown::AsFailure}, split.error());
    // The bill as it is now, after another desk's change.
    if (!split.error().is(ErrorKind::Refused))
        readBill();
}
