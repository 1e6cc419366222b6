#pragma once
#include <QCheckBox>

class RecordList;

// A flag editor bound to a field of a maintenance list (NULL reads as unchecked).
class TDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TDBCheckBox(const QString &text, QWidget *parent = nullptr);
    void bind(RecordList *list, const QString &field);
    QString DataField() const { return field_; }

private:
    void load();
    RecordList *list_ = nullptr;
    QString field_;
    bool loading_ = false;
};
