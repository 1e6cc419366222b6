/*
 * Builds the shared filter widgets, each parented to the given widget and carrying the given
 * object name, and colours list rows.
 */
#include "stock/window_stock_filters.h"

#include "stock/stock_queries.h"

#include <QBrush>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>

QComboBox *NewAllCodesList(QWidget *parent, const QString &name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    list->setMinimumContentsLength(8);
    // The first entry carries AllStockCodes as its data, so the current data is that code until
    // another entry is chosen.
    list->addItem(QStringLiteral("全部"), AllStockCodes);
    list->setCurrentIndex(0);
    return list;
}

QLineEdit *NewShortCodeEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]*")), edit));
    return edit;
}

void MarkFaultyRows(QTableView *grid, int rows, const std::function<bool(int)> &faulty)
{
    // The grid's model is taken to be a QStandardItemModel. The loop also stops at the model's row
    // count.
    auto *model = static_cast<QStandardItemModel *>(grid->model());
    for (int r = 0; r < rows && r < model->rowCount(); ++r) {
        if (!faulty(r))
            continue;
        for (int c = 0; c < model->columnCount(); ++c)
            model->item(r, c)->setForeground(QBrush(Qt::red));
    }
}
