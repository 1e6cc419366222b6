#pragma once
#include "maintenance/Tfrm_base.h"

// The warehouses stock is kept in. The default warehouse and any warehouse still holding
// stock or named by a document stay.
class Tfrm_warehouse : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_warehouse(QWidget *parent = nullptr);

    Result<> NewRowRefusal() override;
    void btn_changeClick() override;
    void btn_deleteClick() override;

private:
    TDBEdit *id_;
};
