#pragma once
#include "core/money.h"

#include <QDialog>

class QLineEdit;
class TNumberEdit;

// Asks how much of a line goes back and why. The return itself is written by the caller.
class Tfrm_xftd : public QDialog {
    Q_OBJECT
public:
    Tfrm_xftd(QWidget *parent, const QString &tag, const Money &returnable);
    Money quantity() const;
    QString reason() const;

    void btn_OkClick();

private:
    Money returnable_;
    TNumberEdit *edt_number;
    QLineEdit *edt_returnable;
    QLineEdit *edt_reason;
};
