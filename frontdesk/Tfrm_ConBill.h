#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class TagChooser;
struct ChooserTag;

// Merges other open bills into the bill of the tag the board selected: the other bills' master
// tags on the left, the bills to merge on the right (the starting bill stays there), and the
// tag that pays for all of them. Nothing is written until "确认(&O)"; a merge another desk's
// change defeated leaves the window open with the bills as they are now.
class Tfrm_ConBill : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_ConBill(QWidget *parent = nullptr);

    void btn_OkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readBills();
    void chosenChanged();
    void tagUnchosen(const ChooserTag &tag);
    void setMainClick();

    bool shown_ = false;
    QString startingMain_;
    TagChooser *tags_;
    QLineEdit *edt_key;
    QLineEdit *edt_mainhand;
    QPushButton *btn_ok;
};
