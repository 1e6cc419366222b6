/*
 * Mirrors a code field of a RecordList in a code combo box: list signals reload the shown item,
 * and a user's pick writes its code back while editing unless ReadOnly is set.
 */
#include "maintenance/TDBCodeComboBox.h"

#include "maintenance/record_list.h"

TDBCodeComboBox::TDBCodeComboBox(QWidget *parent)
    : TCodeComboBox(parent)
{
    // activated fires only for a user's pick, so loading a row never writes the field back.
    connect(this, &QComboBox::activated, this, [this] {
        if (list_ && !loading_ && !ReadOnly && list_->editing())
            list_->setValue(field_, SelectedCode());
    });
}

void TDBCodeComboBox::bind(RecordList *list, const QString &field)
{
    list_ = list;
    field_ = field;
    connect(list, &RecordList::currentChanged, this, &TDBCodeComboBox::load);
    connect(list, &RecordList::modelReset, this, &TDBCodeComboBox::load);
    connect(list, &RecordList::valueChanged, this, [this](const QString &changed) {
        if (changed.compare(field_, Qt::CaseInsensitive) == 0)
            load();
    });
    load();
}

void TDBCodeComboBox::load()
{
    loading_ = true;
    setSelectedCode(list_->text(field_).trimmed());
    loading_ = false;
}
