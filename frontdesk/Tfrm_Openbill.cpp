#include "frontdesk/Tfrm_Openbill.h"

#include "core/messages.h"
#include "core/records.h"
#include "core/window_registry.h"
#include "places/place_states.h"
#include "frontdesk/window_tag_grid.h"
#include "maintenance/TCodeComboBox.h"
#include "maintenance/window_column_width.h"
#include "core/window_failures.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString AllZones = QStringLiteral("ALL");

QList<QStringList> gridRows(const QList<OpeningTag> &tags, const QList<int> &shown)
{
    QList<QStringList> rows;
    for (int i : shown)
        rows << QStringList{tags[i].code, tags[i].name};
    return rows;
}

QList<int> allIndexes(qsizetype count)
{
    QList<int> indexes;
    for (int i = 0; i < count; ++i)
        indexes << i;
    return indexes;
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
    const QStringList columns{QStringLiteral("手牌号"), QStringLiteral("名称")};
    grd_available_ = NewTagGrid(this, QStringLiteral("grd_available"), columns);
    grd_chosen_ = NewTagGrid(this, QStringLiteral("grd_chosen"), columns);

    auto *choose = new QPushButton(QStringLiteral("选择"), this);
    choose->setObjectName(QStringLiteral("btn_choose"));
    auto *unchoose = new QPushButton(QStringLiteral("取消"), this);
    unchoose->setObjectName(QStringLiteral("btn_unchoose"));

    auto *payingMenu = new QMenu(grd_chosen_);
    QAction *paying = payingMenu->addAction(QStringLiteral("结账手牌"));
    paying->setObjectName(QStringLiteral("mnu_payingTag"));
    grd_chosen_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grd_chosen_, &QWidget::customContextMenuRequested, this, [this, payingMenu](const QPoint &pos) {
        // The menu speaks of the row under the mouse.
        if (const QModelIndex at = grd_chosen_->indexAt(pos); at.isValid())
            SetCurrentTagRow(grd_chosen_, at.row());
        payingMenu->popup(grd_chosen_->viewport()->mapToGlobal(pos));
    });

    edt_payingTag_ = new QLineEdit(this);
    edt_payingTag_->setObjectName(QStringLiteral("edt_payingTag"));
    edt_payingTag_->setReadOnly(true);
    edt_deposit_ = new QLineEdit(QStringLiteral("0.00"), this);
    edt_deposit_->setObjectName(QStringLiteral("edt_deposit"));
    edt_deposit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edt_memo_ = new QLineEdit(this);
    edt_memo_->setObjectName(QStringLiteral("edt_memo"));
    LimitToColumn(edt_memo_, QStringLiteral("csm_tmpmaster"), QStringLiteral("bmemo"));

    auto *open = new QPushButton(QStringLiteral("开单(&O)"), this);
    open->setObjectName(QStringLiteral("btn_open"));
    open->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btn_cancel"));
    // Enter anywhere opens the bill; only the default button answers it.
    for (QPushButton *button : {choose, unchoose, cancel})
        button->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("可供手牌"), this));
    top->addWidget(cmb_zone_, 1);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("开出手牌"), this), 1);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(choose);
    moves->addWidget(unchoose);
    moves->addStretch();
    auto *grids = new QHBoxLayout;
    grids->addWidget(grd_available_, 1);
    grids->addLayout(moves);
    grids->addWidget(grd_chosen_, 1);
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
    layout->addLayout(grids, 1);
    layout->addLayout(bottom);
    layout->addLayout(buttons);

    connect(cmb_zone_, &QComboBox::currentIndexChanged, this, &Tfrm_Openbill::cmb_zoneChange);
    connect(choose, &QPushButton::clicked, this, &Tfrm_Openbill::btn_chooseClick);
    connect(grd_available_, &QTableView::doubleClicked, this, &Tfrm_Openbill::btn_chooseClick);
    connect(unchoose, &QPushButton::clicked, this, &Tfrm_Openbill::btn_unchooseClick);
    connect(grd_chosen_, &QTableView::doubleClicked, this, &Tfrm_Openbill::btn_unchooseClick);
    connect(paying, &QAction::triggered, this, &Tfrm_Openbill::mnu_payingTagClick);
    connect(open, &QPushButton::clicked, this, &Tfrm_Openbill::btn_openClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edt_deposit_, &QLineEdit::editingFinished, this, [this] {
        // Shown as an amount once typed, unless that would change the value typed.
        const std::optional<Money> deposit = Money::parse(edt_deposit_->text());
        if (deposit && *deposit == deposit->rounded(2))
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
        const QSignalBlocker quiet(cmb_zone_);
        cmb_zone_->clear();
        cmb_zone_->addCode(QStringLiteral("(--全部--)"), AllZones);
        const Result<QList<CodeItem>> zones = HandTagZones();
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
    const QString hint = DeskCode(this).trimmed();
    const Result<QList<OpeningTag>> free = FreeTagsToOpen(hint);
    Result<std::optional<OpeningTag>> hinted = std::optional<OpeningTag>();
    if (!hint.isEmpty())
        hinted = TagToOpen(hint);
    if (!free || !hinted) {
        ShowFailure(QStringLiteral("数据读取失败！"), !free ? free.error() : hinted.error());
        return;
    }
    // The desk's own tag is offered for as long as it can be opened: free, or booked for the
    // guest who has come.
    QList<OpeningTag> openable = *free;
    const bool hintOpenable =
        *hinted && ((*hinted)->status == StatusFree || (*hinted)->status == StatusBooked);
    if (hintOpenable)
        openable.prepend(**hinted);

    QList<OpeningTag> chosen;
    if (keepChoice) {
        for (const OpeningTag &tag : std::as_const(chosen_))
            for (const OpeningTag &now : std::as_const(openable))
                if (now.code == tag.code && now.status == tag.status)
                    chosen << now;
    } else if (hintOpenable) {
        chosen << **hinted;
    }
    QSet<QString> chosenCodes;
    for (const OpeningTag &tag : std::as_const(chosen))
        chosenCodes << tag.code;
    available_.clear();
    for (const OpeningTag &tag : std::as_const(openable))
        if (!chosenCodes.contains(tag.code))
            available_ << tag;
    chosen_ = chosen;

    if (!keepChoice)
        edt_payingTag_->setText(chosen_.isEmpty() ? QString() : chosen_.first().code);
    else if (!chosenCodes.contains(edt_payingTag_->text().trimmed()))
        edt_payingTag_->clear();
    showTags(0, 0);
}

void Tfrm_Openbill::showTags(int availableRow, int chosenRow)
{
    const QString zone = cmb_zone_->SelectedCode();
    shownAvailable_.clear();
    for (int i = 0; i < available_.size(); ++i)
        if (zone.isEmpty() || zone == AllZones || available_[i].itemcode == zone)
            shownAvailable_ << i;
    FillTagGrid(grd_available_, gridRows(available_, shownAvailable_), availableRow);
    FillTagGrid(grd_chosen_, gridRows(chosen_, allIndexes(chosen_.size())), chosenRow);
}

void Tfrm_Openbill::cmb_zoneChange()
{
    showTags(0, CurrentTagRow(grd_chosen_));
}

void Tfrm_Openbill::btn_chooseClick()
{
    const int row = CurrentTagRow(grd_available_);
    if (row < 0)
        return;
    chosen_ << available_.takeAt(shownAvailable_[row]);
    if (chosen_.size() == 1)
        edt_payingTag_->setText(chosen_.first().code);
    showTags(row, int(chosen_.size()) - 1);
}

void Tfrm_Openbill::btn_unchooseClick()
{
    const int row = CurrentTagRow(grd_chosen_);
    if (row < 0)
        return;
    const OpeningTag tag = chosen_.takeAt(row);
    if (tag.code == edt_payingTag_->text().trimmed())
        edt_payingTag_->clear();
    available_ << tag;
    showTags(CurrentTagRow(grd_available_), row);
}

void Tfrm_Openbill::mnu_payingTagClick()
{
    if (const int row = CurrentTagRow(grd_chosen_); row >= 0)
        edt_payingTag_->setText(chosen_[row].code);
}

void Tfrm_Openbill::btn_openClick()
{
    // No deposit is none; text that is no amount at all is refused like one out of range.
    const QString depositText = edt_deposit_->text().trimmed();
    const std::optional<Money> deposit = depositText.isEmpty() ? Money() : Money::parse(depositText);
    if (!deposit) {
        ShowInfo(DepositOutOfRangeMessage());
        return;
    }
    const Result<> opened =
        OpenTags({chosen_, edt_payingTag_->text().trimmed(), *deposit, edt_memo_->text()}, SystemInfomation.OperatorName);
    if (opened) {
        accept();
        return;
    }
    ShowFailure({QStringLiteral("开单失败！"), ConflictShown::AsWarning}, opened.error());
    // The lists show what another desk took meanwhile.
    if (opened.error().is(ErrorKind::Conflict))
        readTags(true);
}
