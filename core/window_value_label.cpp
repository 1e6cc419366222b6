/*
 * Creates an empty named label and applies a minimum width only when a positive one is given.
 */
#include "core/window_value_label.h"

#include <QLabel>

QLabel *NewValueLabel(QWidget *parent, QAnyStringView name, int minimumWidth)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    if (minimumWidth > 0)
        label->setMinimumWidth(minimumWidth);
    return label;
}
