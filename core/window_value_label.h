#pragma once
// The label that shows a figure or a value beside its caption (a time, an amount, a count):
// named so that the window fills it and tests read it, empty until then.
#include <QAnyStringView>

class QLabel;
class QWidget;

QLabel *NewValueLabel(QWidget *parent, QAnyStringView name, int minimumWidth = 0);
