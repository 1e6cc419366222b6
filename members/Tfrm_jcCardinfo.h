#pragma once
#include "maintenance/Tfrm_base.h"

class QButtonGroup;
class QGroupBox;
class QToolButton;

// Counted-card types: the price of one use and the goods items a card of the type pays for.
// The items below the editors belong to the current type and are written at once, whatever
// the state of the type row.
class Tfrm_jcCardinfo : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_jcCardinfo(QWidget *parent = nullptr);

    void DataScrolled() override;
    Result<> NewRowRefusal() override;
    bool CheckInput() override;
    void btn_deleteClick() override;
    void btn_additemClick();
    void btn_delitemClick();

    // The items of the current type.
    RecordList *adoItems;
    QTableView *dbgItems;

private:
    void loadItems();
    void loadAllItem();
    // The current type as stored; empty while a new one is being added.
    QString storedCode() const;

    TDBEdit *code_;
    QButtonGroup *allItemChoice_;
};
