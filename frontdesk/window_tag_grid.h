#pragma once
// The tag grids of the opening windows: read-only lists of working copies, one whole row
// current at a time, filled anew after every move between them.
#include <QList>
#include <QStringList>

class QStandardItemModel;
class QTableView;
class QWidget;

QTableView *NewTagGrid(QWidget *parent, const QString &name, const QStringList &headers);
QStandardItemModel *TagGridModel(const QTableView *grid);
// Replaces the rows (one text per column) and makes `currentRow` current, or the last row
// when there are fewer: the row after a moved one is the natural next choice.
void FillTagGrid(QTableView *grid, const QList<QStringList> &rows, int currentRow);
// The current row; the first when none was made current; -1 for an empty grid.
int CurrentTagRow(const QTableView *grid);
// Makes the row current, as a click on it would.
void SetCurrentTagRow(QTableView *grid, int row);
