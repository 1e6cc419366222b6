/*
 * Builds and fills read-only tables that select one whole row, each backed by a QStandardItemModel
 * owned by its table. Filling replaces every row and sets the current row; CurrentTagRow and
 * SetCurrentTagRow read and set it through the table's current index and selection.
 */
#include "frontdesk/window_tag_grid.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

QTableView *NewTagGrid(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    auto *model = new QStandardItemModel(0, int(headers.size()), grid);
    model->setHorizontalHeaderLabels(headers);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QStandardItemModel *TagGridModel(const QTableView *grid)
{
    // Valid only for grids made by NewTagGrid; the cast does not check the model's type.
    return static_cast<QStandardItemModel *>(grid->model());
}

void FillTagGrid(QTableView *grid, const QList<QStringList> &rows, int currentRow)
{
    QStandardItemModel *model = TagGridModel(grid);
    model->removeRows(0, model->rowCount());
    for (const QStringList &texts : rows) {
        QList<QStandardItem *> items;
        for (const QString &text : texts)
            items << new QStandardItem(text);
        model->appendRow(items);
    }
    if (!rows.isEmpty())
        SetCurrentTagRow(grid, qBound(0, currentRow, int(rows.size()) - 1));
}

int CurrentTagRow(const QTableView *grid)
{
    if (grid->model()->rowCount() == 0)
        return -1;
    const QModelIndex current = grid->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void SetCurrentTagRow(QTableView *grid, int row)
{
    grid->setCurrentIndex(grid->model()->index(row, 0));
    grid->selectRow(row);
}
