#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The connection setup window, offered by the login window when the configured database
// cannot be reached: test a connection, save it to files/system.ini, or leave the program.
class TFrm_setdatabaseclien : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_setdatabaseclien(QWidget *parent = nullptr);

    // "退出" was pressed: the program ends.
    bool exitRequested() const { return exitRequested_; }
    // A test succeeded: the login window reconnects from the saved file.
    bool reconnectRequested() const { return reconnectRequested_; }
    // Why the window opened by itself (the configured database could not be opened).
    void setProblem(const QString &why);

    void FormShow();
    void btn_testClick();
    bool btn_saveClick();
    void btn_exitClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *lbl_problem;
    QComboBox *cmb_engine;
    QLineEdit *edt_server;
    QLineEdit *edt_database;
    QLineEdit *edt_user;
    QLineEdit *edt_password;
    QPushButton *btn_test;
    QPushButton *btn_save;
    QPushButton *btn_exit;
    bool exitRequested_ = false;
    bool reconnectRequested_ = false;
};
