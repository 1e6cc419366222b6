#pragma once
#include "bills/credit_collection.h"
#include "frontdesk/checkout_plan.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class TNumberEdit;

// Collecting a member's credit bill: the cashier divides what the bill owes among cash, bank
// card, credit card, the member's stored value and the centre's own payment types (change only
// from cash, as in the joint settlement) and the bill is settled with one ledger row per means used. Closes with OK once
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
    // The bill's member's stored value, when the member holds a stored-value card in use.
    void addStoredValueMeans();
    // Asks the card's password once; whether it was given (a card without one needs none).
    bool passwordGiven();
    void meansToggled(const Means &means, bool on);
    void recalculate();

    CreditBill bill_;
    std::optional<CheckoutMember> member_;
    bool passwordGiven_ = false;
    JointPayment typed_;
    QList<Means> means_;
};
