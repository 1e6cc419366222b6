#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

// Every consumption line booked on the days chosen, of open and settled bills, optionally of
// one tag or one goods name, with the totals, output and print.
class Tfrm_xfmx : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_xfmx(QWidget *parent = nullptr);

    void btn_queryClick();

    QDateEdit *dtp_begin, *dtp_end;
    QComboBox *cmb_condition;
    QLineEdit *edt_mdbill;
    QTableView *dbg_xfmx;
    QLabel *lbl_total;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool shown_ = false;
};
