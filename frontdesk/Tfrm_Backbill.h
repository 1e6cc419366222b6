#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

// Returned and free bills (first tab) and returned or gifted lines (second tab) over business
// days, with their totals, output and print.
class Tfrm_Backbill : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Backbill(QWidget *parent = nullptr);

    // "查询", "输出" and "打印" act on the tab shown.
    void btn_queryClick();
    void btn_outputClick();
    void btn_printClick();

    QTabWidget *pgc_back;
    QDateEdit *dtp_Bbegin, *dtp_Bend, *dtp_Tbegin, *dtp_Tend;
    QLineEdit *edt_mdbill, *edt_Tditemcode;
    QComboBox *cmb_Bstatus, *cmb_Tstatus;
    QTableView *dbg_bill, *dbg_item;
    QLabel *lbl_Btotal, *lbl_Ttotal;

private:
    void queryBills();
    void queryLines();
};
