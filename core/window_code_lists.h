#pragma once
// Code lists: combo boxes whose items show a name and carry a code (Qt::UserRole).
#include <QString>

class QComboBox;

// Appends the pairs of a pub_columnvalues class (the list is not cleared first).
void FillColumnValues(QComboBox *list, const QString &columnClass);
// Appends the distinct name/code pairs of a table, ordered by code (not cleared first).
void FillDistinctValues(QComboBox *list, const QString &nameColumn, const QString &codeColumn, const QString &table);
// Selects the first item with the code; leaves the selection as it was when there is none.
void SelectComboCode(QComboBox *list, const QString &code);
// The code of the selected item (empty when none).
QString SelectedComboCode(const QComboBox *list);
