#pragma once
#include "frontdesk/checkout_session.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TNumberEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

// The cash desk: the bill of a paying group with its lines and amounts, the payment by one
// means, a member card, credit, free and returned bills, the joint settlement, the receipt.
// It shows a checkout session and passes the cashier's input on; the session holds the bill
// for the desk while the window is open, and the window renews the hold.
class Tfrm_Collect : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Collect(QWidget *parent = nullptr);

    void btn_checkClick();
    void btn_concheckClick();
    void done(int result) override;
    // The receipt as it prints now, dated by the database clock: once settled, with the number
    // the bill was given.
    Result<ReceiptBill> receipt() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void startCheckout();
    void reprice();
    void showLines();
    void showTotals();
    void showChange();
    void showCard();
    void memberEntered();
    void showMember();
    void countedCardChoice();
    void ResetMember();
    void statusBoxChanged(QCheckBox *box, bool on);
    bool settle();
    bool RunJointSettlement(bool countedPath);
    void settled(const QString &message);
    void renewHold();
    void PrintReceipt();
    void previewReceipt();

    // The board's session when it claimed the bill (it gives the hold back itself), else one
    // of this window's own.
    CheckoutSession *session_ = nullptr;
    std::unique_ptr<CheckoutSession> ownSession_;
    bool started_ = false;
    bool boxGuard_ = false;
    QTimer *holdTimer_;

    QLabel *lblBillcode;
    QLabel *lblMainhand;
    QLabel *lblXFJE;
    QLineEdit *edt_membercode;
    QLabel *lblMemname, *lblMemtype, *lblCardtype, *lblMembl, *lblMemjf, *lblRe, *lblCardre;
    QLabel *lblDeposit, *lblYSJE, *lblZKJE;
    QLineEdit *edt_SJYS;
    QLabel *Label15;
    TNumberEdit *edt_SYJE;
    QLabel *lblChange;
    QLabel *lblShortfall;           // what the guest still owes, beside the change
    QLabel *lblCardpay, *lblCardafter;  // the card that pays, its balance or uses before and after
    QLineEdit *edt_memo;
    QComboBox *cd_paytype;
    QCheckBox *chkGZ, *chkTD, *chkMF;
    QPushButton *btn_check, *btn_concheck, *btn_print, *btn_preview, *btn_exit;
    QStandardItemModel *model_;
    QTableView *dbgList;
};
