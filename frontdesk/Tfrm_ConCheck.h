#pragma once
#include "frontdesk/checkout_session.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class TNumberEdit;

// A bill paid by several means at once: the cashier divides the amount among the means (the
// built-in ones and every payment type the centre set up), and the split goes back to the cash
// desk's session, which settles it with one ledger row per means used.
class Tfrm_ConCheck : public QDialog {
    Q_OBJECT
public:
    // Starts from the session's joint offer (CheckoutSession::openJoint).
    Tfrm_ConCheck(QWidget *parent, CheckoutSession &session);
    void btn_addClick();

private:
    // Where a means' amount goes in the split.
    using Part = std::function<Money &(JointPayment &)>;
    struct Means {
        QCheckBox *box;
        TNumberEdit *amount;
        QLineEdit *cardNumber;
        Part part;
    };
    Means addMeans(const QString &boxName, const QString &caption, const QString &amountName, Part part,
                   const char *cardName = nullptr);
    Means addMeans(const char *boxName, const char *caption, const char *amountName, Money JointPayment::*part,
                   const char *cardName = nullptr);
    // The centre's own payment types, after the built-in means.
    void addCentreMeans();
    void meansToggled(const Means &means, bool on);
    JointPayment payment() const;
    void recalculate();

    CheckoutSession &session_;
    JointOffer offer_;
    JointPayment typed_;  // the amounts the cashier gave the means
    QLineEdit *edt_JSJE;
    QLineEdit *edt_YFJE;
    QLabel *lblChangemny;
    QLabel *lblShortfall;
    Means counted_, stored_, cash_, bank_, credit_;
    QList<Means> centre_;
    QLineEdit *edt_memo;
};
