/*
 * Opens a bill on one or more free hand tags, with one of them paying, plus a deposit and a memo.
 * FormShow fills the zone filter and calls readTags. readTags reads the free tags and the desk's
 * own tag and loads them into the chooser. The zone combo only filters what the chooser shows.
 * Choosing, unchoosing and the menu keep the paying-tag field in step. btn_openClick checks the
 * deposit and sends the chosen tags with the states they were read in. On a conflict it calls
 * readTags(true), which keeps the choices that still hold.
 */
#include "frontdesk/Tfrm_Openbill.h"

#include "core/TNumberEdit.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_registry.h"
#include "places/place_states.h"
#include "frontdesk/window_tag_chooser.h"
#include "maintenance/TCodeComboBox.h"
#include "maintenance/window_column_width.h"
#include "core/window_failures.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Code of the 全部 entry. cmb_zoneChange turns it into an empty zone, which shows every tag.
const QString AllZones = QStringLiteral("ALL");

// Shows the code and the name. The tag's itemcode becomes the chooser zone, which showZone filters
// on.
ChooserTag chooserTag(const OpeningTag &tag)
{
    return {tag.code, {tag.code, tag.name}, tag.itemcode, tag.status};
}

// Reverses chooserTag. The name comes back from the second text, and the status read earlier is
// passed on unchanged.
OpeningTag openingTag(const ChooserTag &tag)
{
    return {tag.code, tag.texts.value(1), tag.zone, tag.status};
}
} // namespace

Tfrm_Openbill::Tfrm_Openbill(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_Openbill"));
    setWindowTitle(QStringLiteral("顾客开单"));
    resize(560, 460);

    cmb_zone_ = new TCodeComboBox(this);
    cmb_zone_->setObjectName(QStringLiteral("cmb_zone"));
    tags_ = new TagChooser(TagChooser::Choice::Several, {QStringLiteral("手牌号"), QStringLiteral("名称")}, this);
    QAction *paying = tags_->addChosenMenu(QStringLiteral("结账手牌"), QStringLiteral("mnu_payingTag"));

    edt_payingTag_ = new QLineEdit(this);
    edt_payingTag_->setObjectName(QStringLiteral("edt_payingTag"));
    edt_payingTag_->setReadOnly(true);
    // Accepts money input only, starting at 0.00.
    edt_deposit_ = new TNumberEdit(MoneyInput, QStringLiteral("0.00"), this);
    edt_deposit_->setObjectName(QStringLiteral("edt_deposit"));
    edt_deposit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edt_memo_ = new QLineEdit(this);
    edt_memo_->setObjectName(QStringLiteral("edt_memo"));
    // The memo is limited to the bmemo column of csm_tmpmaster.
    LimitToColumn(edt_memo_, QStringLiteral("csm_tmpmaster"), QStringLiteral("bmemo"));

    auto *open = new QPushButton(QStringLiteral("开单(&O)"), this);
    open->setObjectName(QStringLiteral("btn_open"));
    open->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btn_cancel"));
    // Enter anywhere opens the bill; only the default button answers it.
    cancel->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("可供手牌"), this));
    top->addWidget(cmb_zone_, 1);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("开出手牌"), this), 1);
    auto *bottom = new QGridLayout;
    bottom->addWidget(new QLabel(QStringLiteral("结账手牌："), this), 0, 0, Qt::AlignRight);
    bottom->addWidget(edt_payingTag_, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("押金："), this), 0, 2, Qt::AlignRight);
    bottom->addWidget(edt_deposit_, 0, 3);
    bottom->addWidget(new QLabel(QStringLiteral("备注："), this), 1, 0, Qt::AlignRight);
    bottom->addWidget(edt_memo_, 1, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(open);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tags_, 1);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    connect(cmb_zone_, &QComboBox::currentIndexChanged, this, &Tfrm_Openbill::cmb_zoneChange);
    connect(tags_, &TagChooser::tagChosen, this, &Tfrm_Openbill::tagChosen);
    connect(tags_, &TagChooser::tagUnchosen, this, &Tfrm_Openbill::tagUnchosen);
    connect(paying, &QAction::triggered, this, &Tfrm_Openbill::mnu_payingTagClick);
    connect(open, &QPushButton::clicked, this, &Tfrm_Openbill::btn_openClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edt_deposit_, &QLineEdit::editingFinished, this, [this] {
        // Shown as an amount once typed.
        if (const std::optional<Money> deposit = edt_deposit_->value())
            edt_deposit_->setText(deposit->toGroupedString());
    });
}

void Tfrm_Openbill::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void Tfrm_Openbill::FormShow()
{
    {
        // Blocking signals keeps cmb_zoneChange from running while the combo is cleared and
        // refilled. Index 0 is the 全部 entry.
        const QSignalBlocker quiet(cmb_zone_);
        cmb_zone_->clear();
        cmb_zone_->addCode(QStringLiteral("(--全部--)"), AllZones);
        const Result<QList<CodeItem>> zones = HandTagZones();
        // A failed zone read is reported, but the combo still gets 全部 and the tags are still read.
        if (!zones)
            ShowFailure(QStringLiteral("数据读取失败！"), zones.error());
        for (const CodeItem &zone : zones.value_or(QList<CodeItem>()))
            cmb_zone_->addCode(zone.name, zone.code);
        cmb_zone_->setCurrentIndex(0);
    }
    readTags(false);
}

void Tfrm_Openbill::readTags(bool keepChoice)
{
    // The hint is the desk's own code. When it is empty, no tag of its own is offered.
    const QString hint = DeskCode(this).trimmed();
    const Result<QList<OpeningTag>> free = FreeTagsToOpen(hint);
    // Starts as a successful read of no tag, so an empty hint never counts as a failure.
    Result<std::optional<OpeningTag>> hinted = std::optional<OpeningTag>();
    if (!hint.isEmpty())
        hinted = TagToOpen(hint);
    // Either failure leaves the chooser and the paying tag as they were.
    if (!free || !hinted) {
        ShowFailure(QStringLiteral("数据读取失败！"), !free ? free.error() : hinted.error());
        return;
    }
    // The desk's own tag is offered for as long as it can be opened: free, or booked for the
    // guest who has come.
    QList<OpeningTag> openable = *free;
    const bool hintOpenable =
        *hinted && ((*hinted)->status == StatusFree || (*hinted)->status == StatusBooked);
    // The desk's tag goes first in the list. If it is in use, it is neither listed nor chosen.
    if (hintOpenable)
        openable.prepend(**hinted);

    QList<ChooserTag> chosen;
    if (keepChoice) {
        // A chosen tag stays chosen only if it is still openable with the same status. For
        // example, a tag chosen while free that is now booked goes back to the available side, and
        // a tag that is now taken disappears.
        for (const ChooserTag &tag : tags_->chosenTags())
            for (const OpeningTag &now : std::as_const(openable))
                if (now.code == tag.code && now.status == tag.status)
                    chosen << chooserTag(now);
    } else if (hintOpenable) {
        chosen << chooserTag(**hinted);
    }
    QSet<QString> chosenCodes;
    for (const ChooserTag &tag : std::as_const(chosen))
        chosenCodes << tag.code;
    QList<ChooserTag> available;
    for (const OpeningTag &tag : std::as_const(openable))
        if (!chosenCodes.contains(tag.code))
            available << chooserTag(tag);
    tags_->setTags(available, chosen);

    // A fresh read makes the first chosen tag, the desk's own, the paying tag, or clears the
    // field. A kept choice keeps the paying tag only while it is still chosen.
    if (!keepChoice)
        edt_payingTag_->setText(chosen.isEmpty() ? QString() : chosen.first().code);
    else if (!chosenCodes.contains(edt_payingTag_->text().trimmed()))
        edt_payingTag_->clear();
}

void Tfrm_Openbill::cmb_zoneChange()
{
    const QString zone = cmb_zone_->SelectedCode();
    // Passing an empty zone shows all tags.
    tags_->showZone(zone == AllZones ? QString() : zone);
}

void Tfrm_Openbill::tagChosen()
{
    // The first tag chosen pays until another is made the paying tag.
    if (const QList<ChooserTag> chosen = tags_->chosenTags(); chosen.size() == 1)
        edt_payingTag_->setText(chosen.first().code);
}

void Tfrm_Openbill::tagUnchosen(const ChooserTag &tag)
{
    // The field is compared trimmed, so stray spaces don't keep a tag that is no longer chosen.
    if (tag.code == edt_payingTag_->text().trimmed())
        edt_payingTag_->clear();
}

void Tfrm_Openbill::mnu_payingTagClick()
{
    // Nothing happens when no chosen row is current.
    if (const std::optional<ChooserTag> tag = tags_->currentChosenTag())
        edt_payingTag_->setText(tag->code);
}

void Tfrm_Openbill::btn_openClick()
{
    // No deposit is none; text that is no amount at all is refused like one out of range.
    const std::optional<Money> deposit = edt_deposit_->isBlank() ? Money() : edt_deposit_->value();
    if (!deposit) {
        ShowInfo(DepositOutOfRangeMessage());
        return;
    }
    QList<OpeningTag> chosen;
    for (const ChooserTag &tag : tags_->chosenTags())
        chosen << openingTag(tag);
    // The tags go with the statuses they were read in, and the paying tag is trimmed.
    const Result<> opened =
        OpenTags({chosen, edt_payingTag_->text().trimmed(), *deposit, edt_memo_->text()}, SystemInfomation.OperatorName);
    if (opened) {
        // No success message is shown here; the dialog just closes as Accepted.
        accept();
        return;
    }
    ShowFailure({QStringLiteral("开单失败！"), ConflictShown::AsWarning}, opened.error());
    // The lists show what another desk took meanwhile.
    if (opened.error().is(ErrorKind::Conflict))
        readTags(true);
}
