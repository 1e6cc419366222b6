#pragma once
#include "maintenance/Tfrm_base.h"

// The warning level of every goods item in every warehouse; only the level is changed here.
class Tfrm_ckdnum : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_ckdnum(QWidget *parent = nullptr);

    bool CanDelete() override { return false; }
    void btn_addClick() override {}
    void btn_changeClick() override;
    void btn_saveClick() override;

private:
    TDBEdit *level_;
};
