#pragma once
#include "bills/counted_card_lines.h"

#include <QDialog>

class QStandardItemModel;
class QTableView;

// Chooses the lines of the bill a counted card pays: what is left of every line the card has
// uses for, all chosen at first.
class Tfrm_JCarditem : public QDialog {
    Q_OBJECT
public:
    // `linesToPay`: the lines of the bill the guest pays for; `factor`: the checkout's price
    // factor, at which the lines chosen are paid.
    Tfrm_JCarditem(QWidget *parent, const QString &membercode, const QString &payingTag, int linesToPay,
                   const Money &factor);
    const CountedChoice &choice() const { return choice_; }
    void btn_addClick();

private:
    QList<CountedCardLine> lines_;
    int linesToPay_;
    Money factor_;
    CountedChoice choice_;
    QStandardItemModel *model_;
    QTableView *dbgList;
};
