#pragma once
#include "stock/suppliers.h"

#include <QDialog>
#include <QSet>

class QComboBox;
class QLineEdit;
class QTableWidget;
class TNumberEdit;

// Settles what the ticked purchase and return documents still owe, as one batch paid in full.
// The ticks belong to this window alone: another desk's ticks are never settled here.
class TFrm_suppayment : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_suppayment(QWidget *parent = nullptr);

    void btn_selectClick();
    void btn_settleClick();
    void btn_printClick();

    // Ticks or clears a listed document, as a click on its box does.
    void setMarked(const QString &purchaseid, bool marked);

private:
    void showList();
    void showTotals();
    QList<SupplierDocument> markedDocuments() const;

    QComboBox *supplier_;
    QLineEdit *shortCode_;
    QLineEdit *owed_;
    TNumberEdit *paid_;
    QLineEdit *change_;
    QTableWidget *grid_;
    QList<SupplierDocument> documents_;
    QSet<QString> marked_;
    bool filling_ = false;
};
