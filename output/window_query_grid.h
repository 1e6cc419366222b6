#pragma once
// What the look-back query windows share: date pickers starting at the server's
// date, a read-only grid of fixed columns filled from a query's rows with its totals under it
// (shown, printed and exported), and output and printing that refuse an empty list.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

struct QueryGridColumn {
    QString field;   // what the column shows, for tests and readers of the grid
    QString title;
    bool figure = false;  // an amount or a quantity: right-aligned
};

// The server's date, or the desk's when the clock cannot be read (the pickers still work).
QDate QueryStartDate();
QDateEdit *NewQueryDate(QWidget *parent, const QString &name, const QDate &date);
QPushButton *NewQueryButton(QWidget *parent, const QString &caption, const QString &name);
// A query window's filter row: each filter after its label, then the buttons at the right.
struct QueryFilter {
    QString label;
    QWidget *editor;
};
QHBoxLayout *NewQueryFilterRow(QWidget *parent, const QList<QueryFilter> &filters,
                               const QList<QPushButton *> &buttons = {});
// A read-only grid of these columns, one row selected at a time.
QTableView *NewQueryGrid(QWidget *parent, const QString &name, const QList<QueryGridColumn> &columns);
// Replaces the grid's rows (one text per column) and the totals under them: the number of rows
// under the first column, `footer`'s sums under the others (empty where a column has none);
// `totals` shows the same as one line of "title：value".
void ShowQueryRows(QTableView *grid, const QList<QStringList> &rows, const QStringList &footer, QLabel *totals);
// "输出" and "打印" of a query window: an empty list is refused with its message.
void ExportQueryGrid(QTableView *grid);
void PrintQueryGrid(QTableView *grid, const QString &title);
