#pragma once
#include "core/money.h"
#include "core/result.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TNumberEdit;

// Tops up a stored-value card: the cash paid, converted by the settings' ratio, is credited
// to the card and written to the ledger. The member window fills lblMemcode, lblMemname and
// lblBalance before showing it.
class Tfrm_Addvalue : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Addvalue(QWidget *parent = nullptr);
    void btn_okClick();

    QLabel *lblMemcode;
    QLabel *lblMemname;
    QLabel *lblBalance;
    QLabel *lblRate;
    TNumberEdit *edt_mny;
    QLineEdit *edt_zdmny;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void amountEdited();

    // As the settings row keeps it: the label shows it rounded, the credit uses it exact.
    Result<Money> ratio_;
};
