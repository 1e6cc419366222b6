/*
 * Lets the cashier pick the open bills to merge with the starting bill and the tag that pays for
 * all of them, then writes the merge in one call. The constructor builds a TagChooser with an
 * unchosen and a chosen side and wires its chosen and unchosen signals, a menu action on chosen
 * tags and the confirm button; the first showEvent loads the bills through readBills.
 * chosenChanged enables confirm only while at least two bills are chosen, and edt_mainhand holds
 * the paying tag, falling back to startingMain_ when the tag shown there is unchosen. btn_OkClick
 * merges the chosen codes and then either closes the dialog or, after any failure but a refusal,
 * reloads the lists.
 */
#include "frontdesk/Tfrm_ConBill.h"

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

Tfrm_ConBill::Tfrm_ConBill(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_ConBill"));
    setWindowTitle(QStringLiteral("合并帐单"));
    resize(640, 420);
    tags_ = new TagChooser(TagChooser::Choice::Several,
                           {QStringLiteral("主单手牌"), QStringLiteral("开单时间"), QStringLiteral("开单人")}, this);
    tags_->setChosenColours(QColor(Qt::white), QColor(Qt::lightGray));
    QAction *setMain = tags_->addChosenMenu(QStringLiteral("设为主手牌"), QStringLiteral("mnu_setMain"));
    edt_key = tags_->addFindField(QStringLiteral("edt_key"));
    edt_mainhand = new QLineEdit(this);
    edt_mainhand->setObjectName(QStringLiteral("edt_mainhand"));
    edt_mainhand->setReadOnly(true);
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确认(&O)"), "btn_ok", "btn_cancel");
    btn_ok = buttons.ok;
    // Starts disabled because a single bill cannot be merged; chosenChanged turns it on once two
    // or more are chosen.
    btn_ok->setEnabled(false);

    auto *captions = new QHBoxLayout;
    captions->addWidget(new QLabel(QStringLiteral("可合并帐单列表"), this), 1);
    captions->addWidget(new QLabel(QStringLiteral("帐单合并区"), this), 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("手牌号："), this));
    bottom->addWidget(edt_key);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("合并后主手牌："), this));
    bottom->addWidget(edt_mainhand);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(captions);
    layout->addWidget(tags_, 1);
    layout->addLayout(bottom);
    layout->addWidget(buttons.box);

    connect(tags_, &TagChooser::tagChosen, this, &Tfrm_ConBill::chosenChanged);
    connect(tags_, &TagChooser::tagUnchosen, this, &Tfrm_ConBill::tagUnchosen);
    connect(setMain, &QAction::triggered, this, &Tfrm_ConBill::setMainClick);
    connect(btn_ok, &QPushButton::clicked, this, &Tfrm_ConBill::btn_OkClick);
}

void Tfrm_ConBill::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loading only on the first show keeps a later show from throwing away the cashier's choices.
    if (shown_)
        return;
    shown_ = true;
    readBills();
}

void Tfrm_ConBill::readBills()
{
    const Result<MergeChoice> choice = ReadMergeChoice(DeskCode(this));
    // On a read failure the lists, the paying tag and the button stay as they were, so on the
    // first show confirm stays disabled.
    if (!choice) {
        ShowFailure(QStringLiteral("数据读取失败！"), choice.error());
        return;
    }
    QList<ChooserTag> others, starting;
    for (const OpenBillRow &row : choice->others)
        others << BillRowTag(row);
    for (const OpenBillRow &row : choice->starting)
        starting << BillRowTag(row, true);
    tags_->setTags(others, starting);
    // The starting bill's paying tag pays for the merged bill until another is chosen.
    startingMain_ = choice->startingMain;
    edt_mainhand->setText(startingMain_);
    chosenChanged();
}

void Tfrm_ConBill::chosenChanged()
{
    // Example: the starting bill plus one other gives two chosen tags and enables the button;
    // taking the other off leaves one and disables it.
    btn_ok->setEnabled(tags_->chosenTags().size() > 1);
}

void Tfrm_ConBill::tagUnchosen(const ChooserTag &tag)
{
    // If the tag taken off was the paying one, the field falls back to startingMain_, which gives
    // the same code again when the starting bill itself was removed.
    if (tag.code == edt_mainhand->text().trimmed())
        edt_mainhand->setText(startingMain_);
    chosenChanged();
}

void Tfrm_ConBill::setMainClick()
{
    // Does nothing when no chosen tag is current.
    if (const std::optional<ChooserTag> tag = tags_->currentChosenTag())
        edt_mainhand->setText(tag->code);
}

void Tfrm_ConBill::btn_OkClick()
{
    const QString main = edt_mainhand->text().trimmed();
    // Checked before anything is written, so an empty paying tag never reaches MergeBills.
    if (main.isEmpty()) {
        ShowInfo(MergeMainMissingMessage);
        return;
    }
    QStringList bills;
    for (const ChooserTag &tag : tags_->chosenTags())
        bills << tag.code;
    // The chosen codes go in in the chooser's order, together with the paying tag.
    const Result<> merged = MergeBills(bills, main);
    if (merged) {
        ShowInfo(MergeDoneMessage);
        accept();
        return;
    }
    // A conflict is shown here as a failure, not as a warning.
    ShowFailure({MergeFailedMessage, ConflictShown::AsFailure}, merged.error());
    // The bills as they are now, after another desk's change.
    if (!merged.error().is(ErrorKind::Refused))
        readBills();
}
