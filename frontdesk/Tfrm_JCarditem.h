#pragma once
#include "frontdesk/member_card.h"

#include <QDialog>

class QStandardItemModel;
class QTableView;

// Chooses the lines of the bill a counted card pays: every line the card has uses for,
// all chosen at first.
class Tfrm_JCarditem : public QDialog {
    Q_OBJECT
public:
    Tfrm_JCarditem(QWidget *parent, const QString &membercode, const QString &payingTag, int billLineCount);
    const CountedChoice &choice() const { return choice_; }
    void btn_addClick();

private:
    QList<CountedCardLine> lines_;
    int billLineCount_;
    CountedChoice choice_;
    QStandardItemModel *model_;
    QTableView *dbgList;
};
