#pragma once
#include "maintenance/Tfrm_base.h"

class QGroupBox;

// Goods types: code, name and the flags that decide how the desk treats their goods.
class Tfrm_brandtype : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_brandtype(QWidget *parent = nullptr);

    Result<> NewRowRefusal() override;
    bool CheckInput() override;
    void btn_deleteClick() override;

private:
    TDBEdit *code_;
    QGroupBox *options_;
};
