#pragma once
#include "frontdesk/settled_bill_queries.h"

#include <QDialog>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

// Bills members took on credit, by the day they were settled, with what each still owes; "结账"
// collects the bill chosen.
class Tfrm_MemberGZ : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_MemberGZ(QWidget *parent = nullptr);

    void btn_queryClick();
    void btn_checkClick();

    QDateEdit *dtp_begin, *dtp_end;
    QLineEdit *edt_Code;
    QTableView *dbg_gz;
    QLabel *lbl_total;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QueriedBills bills_;
    bool shown_ = false;
};
