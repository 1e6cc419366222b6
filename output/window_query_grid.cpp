/*
 * Builds the parts of a query window: date edits and buttons with object names, a filter row of
 * labelled editors, and a read-only grid over a QStandardItemModel whose right-aligned columns are
 * remembered in a dynamic property. ShowQueryRows relies on a grid made by NewQueryGrid, since it
 * reads that property and casts the model. It also stores the per-column sums in GridFooterRole,
 * so the shared print and export code put them under the columns. Export and print refuse an empty
 * grid before handing it on.
 */
#include "output/window_query_grid.h"

#include "core/basic_services.h"
#include "core/messages.h"
#include "output/grid_export.h"
#include "output/window_grid_output.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

namespace {
const QString NothingToExportMessage = QStringLiteral("没有要输出的记录,请检查!");
const QString NothingToPrintMessage = QStringLiteral("没有要打印的记录,请检查!");
// The name of the grid property that carries the indexes of the right-aligned columns from
// NewQueryGrid to ShowQueryRows.
const char *FigureColumns = "figureColumns";
} // namespace

QDate QueryStartDate()
{
    const Result<QDateTime> now = ReadServerNow();
    return now ? now->date() : QDate::currentDate();
}

QDateEdit *NewQueryDate(QWidget *parent, const QString &name, const QDate &date)
{
    auto *edit = new QDateEdit(date, parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

QPushButton *NewQueryButton(QWidget *parent, const QString &caption, const QString &name)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Keeps the button from becoming the dialog's default button when it takes focus.
    button->setAutoDefault(false);
    return button;
}

QHBoxLayout *NewQueryFilterRow(QWidget *parent, const QList<QueryFilter> &filters, const QList<QPushButton *> &buttons)
{
    auto *row = new QHBoxLayout;
    for (const QueryFilter &f : filters) {
        row->addWidget(new QLabel(f.label, parent));
        row->addWidget(f.editor);
    }
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    return row;
}

QTableView *NewQueryGrid(QWidget *parent, const QString &name, const QList<QueryGridColumn> &columns)
{
    // Starts with no rows; the header holds each column's title in the display role and its field
    // in Qt::UserRole.
    auto *model = new QStandardItemModel(0, int(columns.size()), parent);
    QList<int> figures;
    for (int c = 0; c < columns.size(); ++c) {
        model->setHeaderData(c, Qt::Horizontal, columns[c].title);
        model->setHeaderData(c, Qt::Horizontal, columns[c].field, Qt::UserRole);
        if (columns[c].figure)
            figures << c;
    }
    auto *grid = new QTableView(parent);
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setProperty(FigureColumns, QVariant::fromValue(figures));
    return grid;
}

void ShowQueryRows(QTableView *grid, const QList<QStringList> &rows, const QStringList &footer, QLabel *totals)
{
    // Assumes the grid came from NewQueryGrid; both the model cast and the figure list rely on
    // that.
    auto *model = static_cast<QStandardItemModel *>(grid->model());
    const QList<int> figures = grid->property(FigureColumns).value<QList<int>>();
    model->removeRows(0, model->rowCount());
    for (const QStringList &texts : rows) {
        QList<QStandardItem *> row;
        for (int c = 0; c < model->columnCount(); ++c) {
            // Short rows leave their remaining cells empty, and texts beyond the column count are
            // ignored.
            auto *item = new QStandardItem(texts.value(c));
            if (figures.contains(c))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row << item;
        }
        model->appendRow(row);
    }
    // The first column counts the rows; the others carry the sums they were given.
    QStringList line{QStringLiteral("合计：%1条").arg(rows.size())};
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString sum = c == 0 ? QStringLiteral("合计：%1").arg(rows.size()) : footer.value(c);
        // An empty sum is stored as an invalid value, so printing sees no sum for that column.
        // E.g. 3 rows with footer {"", "12.50"} and column 1 titled T show "合计：3条    T：12.50".
        model->setHeaderData(c, Qt::Horizontal, sum.isEmpty() ? QVariant() : QVariant(sum), GridFooterRole);
        if (c > 0 && !sum.isEmpty())
            line << model->headerData(c, Qt::Horizontal).toString() + QStringLiteral("：") + sum;
    }
    totals->setText(line.join(QStringLiteral("    ")));
    // Times and remarks read whole.
    grid->resizeColumnsToContents();
    // Selects the first row only when there is one.
    if (!rows.isEmpty())
        grid->selectRow(0);
}

void ExportQueryGrid(QTableView *grid)
{
    // Expects a grid with a model; an empty grid is refused with an information message.
    if (grid->model()->rowCount() == 0) {
        ShowInfo(NothingToExportMessage);
        return;
    }
    ExportGrid(grid);
}

void PrintQueryGrid(QTableView *grid, const QString &title)
{
    if (grid->model()->rowCount() == 0) {
        ShowInfo(NothingToPrintMessage);
        return;
    }
    // Flag 1 prints straight away, without a preview.
    PrintGrid(grid, title, 1);
}
