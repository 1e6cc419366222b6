#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

// Quick booking of the tag or room selected on the board, for a guest who comes later.
class Tfrm_Guestbooking : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Guestbooking(QWidget *parent = nullptr);
    void btn_okClick();
    // Picks a free place of the chosen nature into the code box.
    void btn_handClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *edt_name;
    QLineEdit *edt_phone;
    QComboBox *cmb_type;
    QLineEdit *edt_hand;
    QDateEdit *dtp_date;
    QTimeEdit *dtp_time;
    QPlainTextEdit *mem_text;
};
