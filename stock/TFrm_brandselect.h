#pragma once
#include "stock/goods_picker.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The goods picker of the stock documents: stock-managed goods with their stock in one
// warehouse, narrowed by short code and type; the rows chosen become the document's new lines.
// The caller sets the kind and the warehouse before showing it and reads chosen() after it
// closed with OK.
class TFrm_brandselect : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_brandselect(QWidget *parent = nullptr);

    PickerKind kind = PickerKind::Purchase;
    QString warehouse;
    // The checked rows of the last 确定, in list order; empty when nothing was chosen.
    const QList<PickerGoods> &chosen() const { return chosen_; }

    void refresh();
    void RzBitBtn2Click();  // 确定
    void RzBitBtn3Click();  // 取消

    QLineEdit *edt_pycode;
    QComboBox *cmb_brandtype;
    QTableView *dbg_brand;
    QLabel *lbl_count;
    QPushButton *btn_addbrand, *RzBitBtn2, *RzBitBtn3;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<PickerGoods> listed_, chosen_;
    bool shown_ = false;
};

// Shows the picker; true with the chosen goods in `lines` when the user took at least one.
bool PickStockGoods(QWidget *parent, PickerKind kind, const QString &warehouse, QList<PickerGoods> &lines);
