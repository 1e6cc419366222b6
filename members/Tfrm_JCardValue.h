#pragma once
#include "members/card_topup.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;
class TNumberEdit;

// Tops up a counted card: the cash paid buys whole uses at the price of one use of the card's
// type, added to every item of the type; the rest is given back. The member window fills
// lblMemcode and lblMemname and hands the card's type code as the window's hint.
class Tfrm_JCardValue : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_JCardValue(QWidget *parent = nullptr);
    void btn_okClick();

    QLabel *lblMemcode;
    QLabel *lblMemname;
    QLabel *lblJCard;
    QLabel *lblTimes;
    TNumberEdit *edt_money;
    QLineEdit *edt_times;
    QTableView *dbgItems;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadType();
    void amountEdited();

    // The type as the member's row holds it when the window opens; the top-up itself reads
    // it again in its write.
    Result<CountedCardType> type_;
    QStandardItemModel *items_;
};
