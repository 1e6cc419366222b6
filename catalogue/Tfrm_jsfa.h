#pragma once
#include "maintenance/Tfrm_base.h"

class QButtonGroup;
class QGroupBox;

// Time-charge schemes: how long a charging unit is, what it costs, how a remainder is
// charged, the highest charge and the free minutes after opening.
class Tfrm_jsfa : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_jsfa(QWidget *parent = nullptr);

    void btn_saveClick() override;
    bool CheckInput() override;
    void btn_deleteClick() override;
    Result<> SaveRelatedRows() override;

private:
    void loadRemainder();
    // The code as stored (before a change of the current row).
    QString storedCode() const;

    TDBEdit *code_;
    QGroupBox *remainder_;
    QButtonGroup *remainderChoice_;
};
