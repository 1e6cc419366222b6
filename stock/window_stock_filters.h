#pragma once
// The filter controls the stock windows share: code lists that start with "全部", short-code
// fields that take letters only, and rows a list marks as wanting attention.
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QTableView;
class QWidget;

// A list that cannot be typed into, holding "全部" (code "0000") and showing it.
QComboBox *NewAllCodesList(QWidget *parent, const QString &name);
// A short-code field: the letters A-Z and a-z only.
QLineEdit *NewShortCodeEdit(QWidget *parent, const QString &name);
// Shows the rows for which `faulty` holds in red, the others as they are.
void MarkFaultyRows(QTableView *grid, int rows, const std::function<bool(int)> &faulty);
