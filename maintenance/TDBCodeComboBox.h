#pragma once
#include "maintenance/TCodeComboBox.h"

class RecordList;

// A code list bound to a field of a maintenance list: it shows the item whose code the field
// holds, and writes the picked code into the field while the row is being edited.
class TDBCodeComboBox : public TCodeComboBox {
    Q_OBJECT
public:
    explicit TDBCodeComboBox(QWidget *parent = nullptr);
    void bind(RecordList *list, const QString &field);
    QString DataField() const { return field_; }
    bool ReadOnly = false;

private:
    void load();
    RecordList *list_ = nullptr;
    QString field_;
    bool loading_ = false;
};
