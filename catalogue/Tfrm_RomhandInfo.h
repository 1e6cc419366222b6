#pragma once
#include "maintenance/Tfrm_base.h"

class QPushButton;

// Rooms and hand tags. A room (member of a zone of rooms) is written and deleted together
// with its goods row; a room or tag that has been on a bill cannot be deleted.
class Tfrm_RomhandInfo : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_RomhandInfo(QWidget *parent = nullptr);

    bool CheckInput() override;
    Result<> SaveRelatedRows() override;
    Result<> NewRowRefusal() override;
    void btn_deleteClick() override;

    // Opens the batch dialog and shows its rows afterwards.
    void btn_BatchAddClick();

private:
    TDBEdit *edt_romhandcode_;
    TDBCodeComboBox *cmb_itemcode_;
    QPushButton *btn_BatchAdd_;
};
