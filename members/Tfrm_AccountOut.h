#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class TNumberEdit;

// Moves stored value from the member's card to another stored-value card, protected by the
// source card's password. The member window fills lblMemcode, lblMemname and lblBalance before
// showing it; the password is checked against the card's stored hash, never handed to the window.
class Tfrm_AccountOut : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_AccountOut(QWidget *parent = nullptr);
    void btn_okClick();
    bool receiverValid() const { return receiverValid_; }

    QLabel *lblMemcode;
    QLabel *lblMemname;
    QLabel *lblBalance;
    QLineEdit *edt_pass1;
    TNumberEdit *edt_balace;
    QLineEdit *edt_Descode;
    QLineEdit *edt_Desname;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void receiverEdited();

    bool receiverValid_ = false;
};
