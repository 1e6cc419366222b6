/*
 * Builds the item panel from the top down: a margin-free panel holding a captioned group, a row of
 * two flat tool buttons pushed left by a stretch, then a read-only grid with single-row selection
 * over a new RecordList. The widgets are children of `parent`, while the RecordList belongs to
 * `owner`.
 */
#include "maintenance/window_item_panel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

ItemPanel NewItemPanel(QWidget *owner, QWidget *parent, const ItemPanelNames &names,
                       const QList<RecordColumn> &columns)
{
    ItemPanel p;
    p.panel = new QWidget(parent);
    p.panel->setObjectName(QString::fromLatin1(names.panel));
    auto *panelLayout = new QVBoxLayout(p.panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    p.group = new QGroupBox(names.caption, p.panel);
    p.group->setObjectName(QString::fromLatin1(names.group));
    panelLayout->addWidget(p.group);
    p.groupLayout = new QVBoxLayout(p.group);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *name, const QString &text) {
        auto *b = new QToolButton(p.group);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setAutoRaise(true);
        buttons->addWidget(b);
        return b;
    };
    p.add = button(names.add, names.addText);
    p.remove = button(names.remove, names.removeText);
    buttons->addStretch();
    p.groupLayout->addLayout(buttons);

    p.records = new RecordList(owner);
    p.records->setColumns(columns);
    p.grid = new QTableView(p.group);
    p.grid->setObjectName(QString::fromLatin1(names.grid));
    p.grid->setModel(p.records);
    p.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.grid->setSelectionMode(QAbstractItemView::SingleSelection);
    p.grid->verticalHeader()->setDefaultSectionSize(22);
    p.grid->horizontalHeader()->setStretchLastSection(true);
    RecordList *records = p.records;
    // setModel gives the grid a new selection model, so this connection has to come after it. The
    // row goes from grid to records only. An invalid current index, as when the selection is
    // cleared, leaves the records' row as it was. Using `records` as the context drops the
    // connection along with them.
    QObject::connect(p.grid->selectionModel(), &QItemSelectionModel::currentRowChanged, records,
                     [records](const QModelIndex &current) {
                         if (current.isValid())
                             records->setCurrentRow(current.row());
                     });
    p.groupLayout->addWidget(p.grid);
    return p;
}
