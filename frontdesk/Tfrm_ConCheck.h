#pragma once
#include "frontdesk/checkout_plan.h"
#include "bills/settlement.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

// What the cash desk hands the joint settlement.
struct JointSettlementInput {
    Settlement bill;                       // hold, persons, totals, lines (the number is drawn when it settles)
    Money due;                             // 结算金额
    std::optional<CheckoutMember> member;
    bool collectsPoints = false;
    std::optional<CountedChoice> counted;  // the counted card pays these lines: fixed
    bool storedValueOffered = false;       // the card covers what is due: free to use
    std::optional<Money> storedValueFixed; // the card's whole balance, fixed
};

// Settles a bill paid by several means at once, one ledger row per means used.
class Tfrm_ConCheck : public QDialog {
    Q_OBJECT
public:
    Tfrm_ConCheck(QWidget *parent, const JointSettlementInput &input);
    void btn_addClick();

private:
    struct Means {
        QCheckBox *box;
        QLineEdit *amount;
        QLineEdit *cardNumber;
    };
    Means addMeans(const char *boxName, const char *caption, const char *amountName, const char *cardName = nullptr);
    void meansToggled(const Means &means, bool on);
    JointPayment payment() const;
    void recalculate();

    JointSettlementInput input_;
    QLineEdit *edt_JSJE;
    QLineEdit *edt_YFJE;
    QLabel *lblChangemny;
    Means counted_, stored_, cash_, bank_, credit_;
    QLineEdit *edt_memo;
};
