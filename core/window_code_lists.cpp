#include "core/window_code_lists.h"

#include "core/lookups.h"
#include "core/window_failures.h"

#include <QComboBox>

namespace {
// A list that cannot be read stays empty and says why; the window's save then refuses the
// empty choice like any other missing value.
void append(QComboBox *list, const Result<QList<CodeItem>> &items)
{
    if (!items) {
        ShowFailure({}, items.error());
        return;
    }
    for (const CodeItem &item : *items)
        list->addItem(item.name, item.code);
}
} // namespace

void FillColumnValues(QComboBox *list, const QString &columnClass)
{
    append(list, ColumnValues(columnClass));
}

void FillDistinctValues(QComboBox *list, const QString &nameColumn, const QString &codeColumn, const QString &table)
{
    append(list, DistinctValues(nameColumn, codeColumn, table));
}

void SelectComboCode(QComboBox *list, const QString &code)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemData(i).toString() == code) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

QString SelectedComboCode(const QComboBox *list)
{
    return list->currentIndex() < 0 ? QString() : list->currentData().toString();
}
