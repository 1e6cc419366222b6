#pragma once
#include <QMainWindow>

class QLabel;
class QTimer;

// The main window: the front desk's working surface and the hub from which every other
// window is opened.
class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget *parent = nullptr);

    void FormShow();
    // Shows the logged-in operator in the status bar (again after a shift change).
    void showOperator();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void tickClock();

    QLabel *lbl_operator;
    QLabel *lbl_clock;
    QLabel *lbl_logintime;
    QTimer *clockTimer;
    bool shown_ = false;
};
