#pragma once
#include "maintenance/Tfrm_base.h"

// Payment means offered by the checkout; the built-in ones come with the database and are
// shown, but not changed or deleted here.
class Tfrm_Paytype : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_Paytype(QWidget *parent = nullptr);

    Result<> NewRowRefusal() override;
    void btn_changeClick() override;
    void btn_deleteClick() override;

private:
    TDBEdit *code_;
};
