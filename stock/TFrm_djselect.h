#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QTableView;

// The stock documents saved on the days chosen, of one kind or all, with their amounts; a
// document opens in its own window to be viewed. Output and print.
class TFrm_djselect : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_djselect(QWidget *parent = nullptr);

    void btn_queryClick();
    // Opens the current document in the window of its kind (nothing on an empty list).
    void btn_viewClick();

    QDateEdit *dtp_begin, *dtp_end;
    QComboBox *cmb_type;
    QTableView *dbg_dj;
    QLabel *lbl_total;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool shown_ = false;
};
