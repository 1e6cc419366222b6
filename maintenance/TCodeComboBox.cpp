/*
 * Wraps a non-editable combo box whose item data holds codes; callers read and set codes, not the
 * shown names.
 */
#include "maintenance/TCodeComboBox.h"

TCodeComboBox::TCodeComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
}

QString TCodeComboBox::SelectedCode() const
{
    return currentIndex() < 0 ? QString() : currentData().toString();
}

void TCodeComboBox::setSelectedCode(const QString &code)
{
    setCurrentIndex(findData(code));
}
