#pragma once
#include "maintenance/Tfrm_base.h"

// Zones: their code and nature are fixed once the zone exists; the built-in zones and zones
// holding rooms or tags cannot be deleted.
class Tfrm_iteminfo : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_iteminfo(QWidget *parent = nullptr);

    void FormShow() override;
    Result<> NewRowRefusal() override;
    void btn_deleteClick() override;

private:
    TDBEdit *edt_itemcode_;
    TDBCodeComboBox *cmb_typecode_;
};
