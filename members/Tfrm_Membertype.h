#pragma once
#include "maintenance/Tfrm_base.h"

// Member grades: the discount factor each grade gives at the cash desk, the points a new
// member of the grade starts with and the uses a day.
class Tfrm_Membertype : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_Membertype(QWidget *parent = nullptr);

    Result<> NewRowRefusal() override;
    void btn_deleteClick() override;

private:
    TDBEdit *code_;
};
