#pragma once
// The figures a cashier works from (应收, 已收押金, 实际应收, 客人支付, 找零 …): large, bold and
// right-aligned, so that they read at a glance apart from their captions; and beside the
// change, what the guest still owes, so that a negative change is never taken for change to
// give.
#include "core/money.h"

#include <QAnyStringView>

class QLabel;
class QWidget;

// Shows a label or an edit box as one of the cashier's figures.
void ShowAsCashFigure(QWidget *figure);
// The label of the amount still owed ("还差：12.50" in red), hidden until something is owed.
QLabel *NewShortfallLabel(QWidget *parent, QAnyStringView name);
// Shows `owed` on it, or hides it when nothing is owed.
void ShowShortfall(QLabel *label, const Money &owed);
