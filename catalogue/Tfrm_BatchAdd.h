#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TCodeComboBox;
struct BatchAddRequest;

// Creates a range of hand tags or rooms in one go: a marker before or after a number padded
// with zeros. Stays open for a further batch.
class Tfrm_BatchAdd : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_BatchAdd(QWidget *parent = nullptr);

    void btn_OkClick();

private:
    BatchAddRequest request() const;
    void showExample();

    TCodeComboBox *cmb_itemcode_;
    QLineEdit *edt_start_;
    QLineEdit *edt_end_;
    QSpinBox *Edit2_;
    QLineEdit *Edit1_;
    QRadioButton *RadioButton1_;
    QRadioButton *RadioButton2_;
    QLabel *lbl_effect_;
};
