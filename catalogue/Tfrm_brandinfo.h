#pragma once
#include "maintenance/Tfrm_base.h"

class QToolButton;

// Goods: everything the desk books onto a bill, with its type, price, time-charge scheme and
// stock flag; the technician commissions of a service are set from here.
class Tfrm_brandinfo : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_brandinfo(QWidget *parent = nullptr);

    void FormShow() override;
    Result<> NewRowRefusal() override;
    bool CheckInput() override;
    void btn_deleteClick() override;
    void schemeButtonClick();
    void commissionButtonClick();

private:
    TDBEdit *code_;
    TDBCodeComboBox *type_;
    QToolButton *schemeButton_;
    QToolButton *commissionButton_;
};
