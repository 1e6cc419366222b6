/*
 * Mirrors one flag field of a RecordList in a check box: bind hooks the list's row, reset and
 * value signals to load, and user toggles write 1 or 0 back while the list is editing.
 */
#include "maintenance/TDBCheckBox.h"

#include "maintenance/record_list.h"
#include "core/sql_values.h"

TDBCheckBox::TDBCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (list_ && !loading_ && list_->editing())
            list_->setValue(field_, on ? 1 : 0);
    });
}

void TDBCheckBox::bind(RecordList *list, const QString &field)
{
    list_ = list;
    field_ = field;
    connect(list, &RecordList::currentChanged, this, &TDBCheckBox::load);
    connect(list, &RecordList::modelReset, this, &TDBCheckBox::load);
    connect(list, &RecordList::valueChanged, this, [this](const QString &changed) {
        if (changed.compare(field_, Qt::CaseInsensitive) == 0)
            load();
    });
    load();
}

void TDBCheckBox::load()
{
    // The flag keeps setChecked's own toggled signal from writing the loaded value back into the
    // list.
    loading_ = true;
    setChecked(FlagValue(list_->value(field_)) == 1);
    loading_ = false;
}
