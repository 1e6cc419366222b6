#pragma once
#include "maintenance/Tfrm_base.h"

class QButtonGroup;
class QGroupBox;
class QLabel;

// The commissions of one goods (the code the window was opened with), one row per technician
// type, and the goods' commission mode: a fixed amount per service or a ratio of the price.
class Tfrm_Servertc : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_Servertc(QWidget *parent = nullptr);

    void FormShow() override;
    bool CheckInput() override;
    Result<> SaveRelatedRows() override;
    void btn_addClick() override;
    void btn_cancellClick() override;
    void btn_deleteClick() override;

    // The selected mode: 0 a fixed amount, 1 a ratio of the unit price.
    int selectedMode() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showStoredMode();

    QString goodsCode_;
    QString goodsName_;
    QLabel *lblItemname_;
    TDBCodeComboBox *type_;
    QGroupBox *modeBox_;
    QButtonGroup *modes_;
};
