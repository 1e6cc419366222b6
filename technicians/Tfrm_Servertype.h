#pragma once
#include "maintenance/Tfrm_base.h"

// Technician types: a code and a name, both optional; a type that technicians have cannot be
// deleted.
class Tfrm_Servertype : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_Servertype(QWidget *parent = nullptr);

    Result<> NewRowRefusal() override;
    void btn_deleteClick() override;

private:
    TDBEdit *code_;
};
