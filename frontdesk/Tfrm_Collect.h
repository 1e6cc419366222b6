#pragma once
#include "bills/checkout_bill.h"
#include "bills/checkout_claim.h"
#include "frontdesk/checkout_plan.h"
#include "members/member_card.h"
#include "frontdesk/receipt.h"
#include "bills/settlement.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QTimer;

// The cash desk: the bill of a paying group with its lines and amounts, the payment by one
// means, a member card, credit, free and returned bills, the joint settlement, the receipt.
// It holds the bill for its desk while it is open and renews the hold.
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
    void LoadBillLines();
    void showTotals();
    void showChange();
    void memberEntered();
    void acceptMember(const CheckoutMember &member);
    void countedCardChoice();
    void ResetMember();
    void statusBoxChanged(QCheckBox *box, bool on);
    CashDesk cashDesk() const;
    Settlement settlementBase() const;
    bool settle(const SettlePlan &plan);
    bool RunJointSettlement(bool countedPath);
    void settled(const QString &message);
    void renewHold();
    void PrintReceipt();
    void previewReceipt();

    CheckoutClaim claim_;
    bool ownClaim_ = false;
    bool started_ = false;
    bool checkedOut_ = false;
    bool boxGuard_ = false;
    QString billcode_;
    OpenBillGroup group_;
    QList<CheckoutLine> lines_;
    CheckoutTotals totals_;
    std::optional<CheckoutMember> member_;
    std::optional<CountedChoice> counted_;
    bool countedCoversAll_ = false;
    QTimer *holdTimer_;

    QLabel *lblBillcode;
    QLabel *lblMainhand;
    QLabel *lblXFJE;
    QLineEdit *edt_membercode;
    QLabel *lblMemname, *lblMemtype, *lblCardtype, *lblMembl, *lblMemjf, *lblRe, *lblCardre;
    QLabel *lblDeposit, *lblYSJE, *lblZKJE;
    QLineEdit *edt_SJYS;
    QLabel *Label15;
    QLineEdit *edt_SYJE;
    QLabel *lblChange;
    QLineEdit *edt_memo;
    QComboBox *cd_paytype;
    QCheckBox *chkGZ, *chkTD, *chkMF;
    QPushButton *btn_check, *btn_concheck, *btn_print, *btn_preview, *btn_exit;
    QStandardItemModel *model_;
    QTableView *dbgList;
};
