#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

// The stock per warehouse and goods item, narrowed by warehouse, goods type and short code;
// negative stock and goods without a type are listed and marked. Output and print.
class TFrm_ckselect : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_ckselect(QWidget *parent = nullptr);

    void btn_queryClick();

    QComboBox *cmb_warehouse, *cmb_brandtype;
    QLineEdit *edt_pycode;
    QTableView *dbg_ck;
    QLabel *lbl_total;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool shown_ = false;
};
