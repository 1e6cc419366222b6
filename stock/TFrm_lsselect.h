#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

// Where a goods item went: every document line and desk sale or return of it on the days
// chosen, in one warehouse or all, with the stock after each and the stock before and after
// the period. Output and print.
class TFrm_lsselect : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_lsselect(QWidget *parent = nullptr);

    void btn_queryClick();
    // Chooses the goods item from the stock-managed goods.
    void btn_brandClick();

    QLineEdit *edt_brandcode;
    QLabel *lbl_brandname;
    QDateEdit *dtp_begin, *dtp_end;
    QComboBox *cmb_warehouse;
    QTableView *dbg_ls;
    QLabel *lbl_total;
};
