#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QTableView;
class QToolBar;
class RecordList;

// The goods at or below their warning level, by warehouse, goods and short code.
class TFrm_ckdmanager : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_ckdmanager(QWidget *parent = nullptr);

    void btn_selectClick();
    void btn_setClick();
    void btn_printClick();
    void cbb_warehouseChange();

    RecordList *list() const { return list_; }

private:
    void fillGoods();
    QComboBox *warehouse_;
    QComboBox *goods_;
    QLineEdit *shortCode_;
    QTableView *grid_;
    RecordList *list_;
};
