#pragma once
#include "bills/consumption_draft.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class TNumberEdit;
class QMenu;
class QPushButton;
class QStandardItemModel;
class SaleGoodsModel;
class QTableView;

// Books consumption onto the open bill of one hand tag: goods on the left, the tag's lines
// on the right. The window shows a consumption draft and passes the desk's input to it: new
// lines stay in the draft until "确认(&O)" writes them all, with the technicians chosen for
// them; the commands on written lines (stop, gift, return, transfer, technician) are written at once.
// Closing without a confirmation leaves nothing behind.
class Tfrm_AddConsume : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_AddConsume(QWidget *parent = nullptr);

    void btn_OkClick();
    void addConsumption();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadGoods();
    void loadLines();
    void showGoods();
    void narrowGoods();
    void showFirstGoods();
    void showLines();
    void goodsMoved();
    void findGoods();
    const SaleGoods *currentGoods() const;
    const BillLine *currentLine() const;
    void lineMenu(const QPoint &pos);
    // `row`: the line's place in the list, -1 for a line not in it yet.
    bool chooseTechnician(BillLine &line, qsizetype row);

    void stopCharge();
    void deleteLine();
    void giftLine();
    void returnLine();
    void transferLine();
    void technicianForLine();

    QString tag_;
    bool shown_ = false;
    ConsumptionDraft draft_{QString(), QString(), QString()};  // of the tag, once shown

    QComboBox *cmb_brandtype;
    QLabel *lbl_tag;
    QLineEdit *edt_code;
    TNumberEdit *edt_number;
    SaleGoodsModel *goodsModel_;
    QTableView *dbg_goods;
    QStandardItemModel *linesModel_;
    QTableView *dbg_lines;
    QLabel *lbl_count;
    QLabel *lbl_sum;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
    QPushButton *btn_print;
    QMenu *pop_lines;
    QAction *act_stop;
    QAction *act_delete;
    QAction *act_gift;
    QAction *act_return;
    QAction *act_transfer;
    QAction *act_technician;
};
