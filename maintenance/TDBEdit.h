#pragma once
#include <QLineEdit>

class RecordList;

// A text editor bound to a field of a maintenance list.
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget *parent = nullptr);
    void bind(RecordList *list, const QString &field, const QString &format = QString());
    QString DataField() const { return field_; }

private:
    void load();
    RecordList *list_ = nullptr;
    QString field_;
    QString format_;
    bool loading_ = false;
    bool writing_ = false;
};
