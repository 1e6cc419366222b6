#pragma once
#include "maintenance/Tfrm_base.h"

class QTimeEdit;

// Work shifts: a code, a name, and the times of day the shift begins and ends.
class Tfrm_classinfo : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_classinfo(QWidget *parent = nullptr);

    bool CheckInput() override;
    void btn_deleteClick() override;
    Result<> SaveRelatedRows() override;
    void btn_addClick() override;
    void btn_changeClick() override;

private:
    QTimeEdit *addTimeEdit(const QString &label, const QString &field);

    TDBEdit *code_;
    QString codeBeforeChange_;
};
