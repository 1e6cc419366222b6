#pragma once
#include "maintenance/Tfrm_base.h"

class QLabel;
class QToolButton;

// Ticket packages: goods of the package type, sold as one item and booked as the goods they
// contain. The contents below the editors belong to the current package and are written at
// once, whatever the state of the package row.
class Tfrm_TicketInfo : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_TicketInfo(QWidget *parent = nullptr);

    void DataScrolled() override;
    void btn_addClick() override;
    Result<> NewRowRefusal() override;
    void btn_deleteClick() override;
    void btn_AddGoodsClick();
    void btn_DelGoodsClick();

    // The contents of the current package.
    RecordList *adoTick;
    QTableView *dbgTick;

private:
    void loadContents();
    // The current package as stored; empty while a new one is being added.
    QString storedCode() const;

    TDBEdit *code_;
    QLabel *total_;
};
