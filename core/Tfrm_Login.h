#pragma once
#include <QDialog>
#include <memory>

class IniFile;
class QLineEdit;
class QPushButton;

// The login window. At start-up it connects the data module from files/system.ini (offering
// the connection setup window when that fails); in shift-change mode the connection is
// already open and is left alone. Closes with Accepted after a successful login.
class Tfrm_Login : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Login(QWidget *parent = nullptr);
    ~Tfrm_Login() override;

    bool ShiftChangeMode = false;

    // The on-show steps: read the file, (re)connect, fill the fields.
    void FormShow();
    void btn_okClick();
    void btn_cancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateOkEnabled();
    void offerConnectionSetup();

    QLineEdit *edt_user;
    QLineEdit *edt_password;
    QLineEdit *edt_server;
    QPushButton *btn_ok;
    QPushButton *btn_cancel;
    std::unique_ptr<IniFile> ini_;
    QString connectionProblem_;  // why the configured database could not be opened
};
