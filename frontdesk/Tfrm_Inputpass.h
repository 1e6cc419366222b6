#pragma once
#include "members/member_card.h"

#include <QDialog>

class QLineEdit;

// Asks for a member card's password twice before the card is accepted at the cash desk.
class Tfrm_Inputpass : public QDialog {
    Q_OBJECT
public:
    Tfrm_Inputpass(QWidget *parent, const CheckoutMember &member);
    void tBtn_okClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    CheckoutMember member_;
    QLineEdit *Edi_pass1;
    QLineEdit *Edi_pass2;
};
