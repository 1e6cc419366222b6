#pragma once
#include "bills/bill_lines.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TNumberEdit;

// Moves a quantity of one line of a tag's bill to another tag's bill. Closes with OK once the
// move is written; a move another desk's change defeated closes it without, and the opener
// reads the bill again.
class Tfrm_TrunFee : public QDialog {
    Q_OBJECT
public:
    Tfrm_TrunFee(QWidget *parent, const QString &tag, const BillLine &line);

    void btn_OkClick();

private:
    QString tag_;
    BillLine line_;
    QLabel *lblCurHand;
    QLabel *lblItem;
    QLabel *lblCando;
    TNumberEdit *edt_number;
    QLineEdit *edt_desHand;
};
