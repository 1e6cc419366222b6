#include "maintenance/TDBEdit.h"

#include "maintenance/record_list.h"
#include "core/money.h"

TDBEdit::TDBEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (list_ && !loading_ && list_->editing()) {
            writing_ = true;
            list_->setValue(field_, text);
            writing_ = false;
        }
    });
}

void TDBEdit::bind(RecordList *list, const QString &field, const QString &format)
{
    list_ = list;
    field_ = field;
    format_ = format;
    connect(list, &RecordList::currentChanged, this, &TDBEdit::load);
    connect(list, &RecordList::modelReset, this, &TDBEdit::load);
    connect(list, &RecordList::valueChanged, this, [this](const QString &changed) {
        // Our own typing is already shown; a value set by the window is loaded.
        if (changed.compare(field_, Qt::CaseInsensitive) == 0 && !writing_)
            load();
    });
    load();
}

void TDBEdit::load()
{
    loading_ = true;
    const QVariant v = list_->value(field_);
    // Money shows with two decimals while browsing; while editing the stored text stays exact.
    if (!format_.isEmpty() && !v.isNull() && !list_->editing())
        setText(Money::fromVariant(v).toString());
    else
        setText(list_->text(field_));
    setCursorPosition(0);
    loading_ = false;
}
