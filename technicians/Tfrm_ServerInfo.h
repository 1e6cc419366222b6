#pragma once
#include "maintenance/Tfrm_base.h"

// The technicians: who they are, the zone they serve, their type and shift. A new technician
// joins the rotation at its end.
class Tfrm_ServerInfo : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_ServerInfo(QWidget *parent = nullptr);

    void FormShow() override;
    Result<> NewRowRefusal() override;
    void btn_deleteClick() override;

private:
    TDBEdit *code_;
    TDBCodeComboBox *sex_, *zone_, *type_, *shift_;
};
