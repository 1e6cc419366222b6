#pragma once
#include "bills/credit_collection.h"
#include "frontdesk/checkout_plan.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class TNumberEdit;

// Collecting a member's credit bill: the cashier divides what the bill owes among cash, bank
// card, credit card and the centre's own payment types (change only from cash, as in the joint
// settlement) and the bill is settled with one ledger row per means used. Closes with OK once
// collected; with Cancel when another desk collected it first.
class Tfrm_CreditCheck : public QDialog {
    Q_OBJECT
public:
    Tfrm_CreditCheck(QWidget *parent, const CreditBill &bill);
    void btn_addClick();

    QLabel *lbl_billcode, *lbl_membercode;
    QLineEdit *edt_JSJE, *edt_YFJE;
    QLabel *lblChangemny, *lblShortfall;
    QLineEdit *edt_memo;

private:
    using Part = std::function<Money &(JointPayment &)>;
    struct Means {
        QCheckBox *box;
        TNumberEdit *amount;
        Part part;
    };
    Means addMeans(const QString &boxName, const QString &caption, const QString &amountName, Part part);
    void meansToggled(const Means &means, bool on);
    void recalculate();

    CreditBill bill_;
    JointPayment typed_;
    QList<Means> means_;
};
