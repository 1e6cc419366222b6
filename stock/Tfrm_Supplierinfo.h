#pragma once
#include "maintenance/Tfrm_base.h"

// The suppliers that purchase and return documents name; one named by a document stays as
// it is.
class Tfrm_Supplierinfo : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_Supplierinfo(QWidget *parent = nullptr);

    Result<> NewRowRefusal() override;
    void btn_changeClick() override;
    void btn_deleteClick() override;

private:
    TDBEdit *id_;
};
