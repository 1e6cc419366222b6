#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TagChooser;
struct ChooserTag;

// Splits tags off the bill of the tag the board selected: the bill's tags on the left (its
// paying tag stays), the tags that leave on the right, and the tag that pays for them from
// then on. Nothing is written until "确认(&O)"; a split another desk's change defeated leaves
// the window open with the bill as it is now.
class Tfrm_FenchaiBill : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_FenchaiBill(QWidget *parent = nullptr);

    void btn_OkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readBill();
    void tagChosen();
    void tagUnchosen(const ChooserTag &tag);
    void setMainClick();

    bool shown_ = false;
    QString payingTag_;
    QLabel *lblMainhand;
    TagChooser *tags_;
    QLineEdit *edt_key;
    QLineEdit *edt_mainhand;
    QPushButton *btn_ok;
};
