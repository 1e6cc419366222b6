/*
 * Implements a tag-picking panel over one or two tag grids, holding the tags as working lists
 * available_ and chosen_ that the grids only display. Every change (new tags, a zone, colours, a
 * move) goes through showTags, which rebuilds shown_ (the left grid's rows as indexes into
 * available_) and refills the grids. In One mode only the left grid exists, so grd_chosen_ stays
 * null and the code checks it before touching the right side.
 */
#include "frontdesk/window_tag_chooser.h"

#include "frontdesk/window_tag_grid.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TagChooser::TagChooser(Choice choice, const QStringList &headers, QWidget *parent)
    : QWidget(parent), choice_(choice)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    grd_available_ = NewTagGrid(this, QStringLiteral("grd_available"), headers);
    layout->addWidget(grd_available_, 1);
    // One mode ends here: no right grid or buttons are built, and a double click reports the row
    // as the choice.
    if (choice_ == Choice::One) {
        connect(grd_available_, &QTableView::doubleClicked, this, &TagChooser::choose);
        return;
    }

    grd_chosen_ = NewTagGrid(this, QStringLiteral("grd_chosen"), headers);
    auto *chooseButton = new QPushButton(QStringLiteral("选择"), this);
    chooseButton->setObjectName(QStringLiteral("btn_choose"));
    auto *unchooseButton = new QPushButton(QStringLiteral("取消"), this);
    unchooseButton->setObjectName(QStringLiteral("btn_unchoose"));
    // Enter belongs to the window's default button, never to a move.
    chooseButton->setAutoDefault(false);
    unchooseButton->setAutoDefault(false);
    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(chooseButton);
    moves->addWidget(unchooseButton);
    moves->addStretch();
    layout->addLayout(moves);
    layout->addWidget(grd_chosen_, 1);

    connect(chooseButton, &QPushButton::clicked, this, &TagChooser::choose);
    connect(grd_available_, &QTableView::doubleClicked, this, &TagChooser::choose);
    connect(unchooseButton, &QPushButton::clicked, this, &TagChooser::unchoose);
    connect(grd_chosen_, &QTableView::doubleClicked, this, &TagChooser::unchoose);
}

void TagChooser::setTags(const QList<ChooserTag> &available, const QList<ChooserTag> &chosen)
{
    available_ = available;
    // One mode has no right list; its choice is the left grid's current row, so any chosen tags
    // passed in are dropped.
    chosen_ = choice_ == Choice::Several ? chosen : QList<ChooserTag>();
    showTags(0, 0);
}

QList<ChooserTag> TagChooser::chosenTags() const
{
    if (choice_ == Choice::Several)
        return chosen_;
    const int row = CurrentTagRow(grd_available_);
    // Grid rows count only the tags of the shown zone, so the row goes through shown_ to reach
    // available_.
    return row < 0 ? QList<ChooserTag>() : QList<ChooserTag>{available_[shown_[row]]};
}

std::optional<ChooserTag> TagChooser::currentChosenTag() const
{
    if (!grd_chosen_)
        return std::nullopt;
    const int row = CurrentTagRow(grd_chosen_);
    return row < 0 ? std::nullopt : std::optional<ChooserTag>(chosen_[row]);
}

void TagChooser::showZone(const QString &zone)
{
    zone_ = zone;
    // The left grid starts again at its first row because the zone changes which tags it shows;
    // the right row is kept.
    showTags(0, grd_chosen_ ? CurrentTagRow(grd_chosen_) : 0);
}

QLineEdit *TagChooser::addFindField(const QString &name)
{
    find_ = new QLineEdit(this);
    find_->setObjectName(name);
    find_->installEventFilter(this);
    return find_;
}

QAction *TagChooser::addChosenMenu(const QString &caption, const QString &name)
{
    auto *menu = new QMenu(grd_chosen_);
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    grd_chosen_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grd_chosen_, &QWidget::customContextMenuRequested, this, [this, menu](const QPoint &pos) {
        // The command speaks of the row under the mouse.
        if (const QModelIndex at = grd_chosen_->indexAt(pos); at.isValid())
            SetCurrentTagRow(grd_chosen_, at.row());
        menu->popup(grd_chosen_->viewport()->mapToGlobal(pos));
    });
    return action;
}

void TagChooser::setChosenColours(const QColor &added, const QColor &fixed)
{
    colours_ = std::pair(added, fixed);
    if (grd_chosen_)
        showTags(CurrentTagRow(grd_available_), CurrentTagRow(grd_chosen_));
}

void TagChooser::choose()
{
    const int row = CurrentTagRow(grd_available_);
    // A fixed tag on the left never moves and, in One mode, is never reported either.
    if (row < 0 || available_[shown_[row]].fixed)
        return;
    if (choice_ == Choice::One) {
        emit tagChosen(available_[shown_[row]]);
        return;
    }
    // Taking the tag out of available_ shifts later indexes, which showTags rebuilds; keeping the
    // left row number makes the tag that followed current, clamped to the last row.
    chosen_ << available_.takeAt(shown_[row]);
    showTags(row, int(chosen_.size()) - 1);
    // Signals go out after the grids are refilled, so a slot reads the lists as they now are.
    emit tagChosen(chosen_.last());
}

void TagChooser::unchoose()
{
    if (!grd_chosen_)
        return;
    const int row = CurrentTagRow(grd_chosen_);
    if (row < 0 || chosen_[row].fixed)
        return;
    const ChooserTag tag = chosen_.takeAt(row);
    // A returned tag goes to the end of available_, whatever its place before, and is shown only
    // if it belongs to the current zone.
    available_ << tag;
    showTags(CurrentTagRow(grd_available_), row);
    emit tagUnchosen(tag);
}

bool TagChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == find_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            find();
            // Consuming the key keeps it from the line edit, so neither returnPressed nor the
            // window's default button sees it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TagChooser::find()
{
    const QString code = find_->text().trimmed();
    // The first shown tag with the exact code wins; tags outside the zone are not searched.
    for (int row = 0; row < shown_.size(); ++row)
        if (available_[shown_[row]].code == code) {
            SetCurrentTagRow(grd_available_, row);
            break;
        }
    find_->selectAll();
}

void TagChooser::showTags(int availableRow, int chosenRow)
{
    shown_.clear();
    QList<QStringList> rows;
    for (int i = 0; i < available_.size(); ++i)
        if (zone_.isEmpty() || available_[i].zone == zone_) {
            shown_ << i;
            rows << available_[i].texts;
        }
    FillTagGrid(grd_available_, rows, availableRow);
    if (!grd_chosen_)
        return;

    rows.clear();
    for (const ChooserTag &tag : std::as_const(chosen_))
        rows << tag.texts;
    FillTagGrid(grd_chosen_, rows, chosenRow);
    // FillTagGrid creates new items on every fill, so colours must be applied again each time;
    // this is why setChosenColours refills the grids.
    if (!colours_)
        return;
    QStandardItemModel *model = TagGridModel(grd_chosen_);
    for (int row = 0; row < chosen_.size(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (QStandardItem *item = model->item(row, column)) {
                item->setForeground(Qt::black);
                item->setBackground(chosen_[row].fixed ? colours_->second : colours_->first);
            }
}
