// The login and connection setup windows as a user drives them, offscreen.
#include "core/TFrm_setdatabaseclien.h"
#include "core/Tfrm_Login.h"
#include "core/ini_file.h"
#include "core/passwords.h"
#include "core/program_folder.h"
#include "core/records.h"
#include "core/system_ini.h"
#include "core/window_rights.h"
#include "support/message_recorder.h"
#include "support/sql_helpers.h"
#include "support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// A plain file where the settings file's folder belongs, for its lifetime: the settings file
// can then be written by nobody, root included.
class BlockedSettingsFolder {
public:
    // Deletes the settings folder with its contents and creates an empty file at its path, so
    // nothing can be created beneath it.
    BlockedSettingsFolder() : folder_(QFileInfo(SystemIniPath()).absolutePath())
    {
        QVERIFY(QDir(folder_).removeRecursively());
        QFile plain(folder_);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    // Removes the blocking file. The deleted folder and its contents are not restored, which is
    // why the test writes the connection keys again afterwards.
    ~BlockedSettingsFolder() { QFile::remove(folder_); }

private:
    QString folder_;
};
} // namespace

// Before each test, init adds two operators, points the settings file at the test database and
// resets the global SystemInfomation, so no operator or rights carry over from an earlier test.
class LoginWindowTest : public DatabaseTestCase {
    Q_OBJECT
    void pointIniAtTestDatabase()
    {
        // Writes the test database's name, DESK1 and the sqlite engine, with two empty leading
        // values, so the windows connect to the test database.
        IniFile ini(SystemIniPath());
        QVERIFY(WriteConnectionKeys(ini, "", "", db->target().database, "DESK1", "sqlite"));
    }

private slots:
    void rightsRefusalTellsTheOperator()
    {
        MessageRecorder messages;
        // Rights are a list of codes between '&' marks. 0401 is in the list, so it passes without
        // a message.
        SystemInfomation.OperatorRights = "&0401&0301&";
        QVERIFY(CheckRight("0401"));
        QVERIFY(messages.shown.isEmpty());
        // '04' is refused even though 0401 starts with it, so codes must match whole rather than
        // by prefix.
        QVERIFY(!CheckRight("04"));
        QCOMPARE(messages.last(), QString("对不起，您没有此权限！"));
        QCOMPARE(messages.shown.last().caption, QString("提示"));
        // This rights value passes any code, here 9999, which is in no list.
        SystemInfomation.OperatorRights = "QMWR";
        QVERIFY(CheckRight("9999"));
    }

    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        // Passwords are stored through HashOperatorPassword, so logging in with pw1 must match its
        // hash.
        QCOMPARE(SqlExec("insert into sys_operator(operatorid,name,password,rightgroupid,operateright) values(?,?,?,?,?)",
                           {"cash1", "收银员甲", HashOperatorPassword("pw1"), "NO", "&0301&"}), QString());
        // This operator's rights are 'NO', which the login reports as no rights assigned.
        QCOMPARE(SqlExec("insert into sys_operator(operatorid,name,password,rightgroupid,operateright) values(?,?,?,?,?)",
                           {"norights", "无权限", HashOperatorPassword("pw"), "NO", "NO"}), QString());
        pointIniAtTestDatabase();
        // Runs after the inserts and the settings write, so every test starts with no operator and
        // no rights.
        SystemInfomation = {};
    }

    void okNeedsAnOperatorCode()
    {
        Tfrm_Login login;
        login.show();
        auto *user = login.findChild<QLineEdit *>("edt_user");
        auto *ok = login.findChild<QPushButton *>("btn_ok");
        QVERIFY(user && ok);
        QCOMPARE(user->text(), QString("admin")); // remembered operator, default admin
        QVERIFY(ok->isEnabled());
        user->clear();
        QVERIFY(!ok->isEnabled());
        // Spaces alone still leave OK disabled, so the code is trimmed before it is checked.
        QTest::keyClicks(user, "   ");
        QVERIFY(!ok->isEnabled());
        QTest::keyClicks(user, "x");
        QVERIFY(ok->isEnabled());
        // The server field is on the login window but stays hidden.
        QVERIFY(!login.findChild<QLineEdit *>("edt_server")->isVisible());
    }

    void refusalsKeepTheWindowOpen_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        // Each row gives the operator, the password, the single expected message and the editor
        // that should hold focus afterwards. A wrong password focuses the password field, the
        // other refusals the operator code.
        QTest::newRow("unknown operator") << "nobody" << "" << "用户名不存在！" << "edt_user";
        QTest::newRow("wrong password") << "cash1" << "bad" << "用户密码不正确！" << "edt_password";
        QTest::newRow("no rights") << "norights" << "pw" << "用户尚未分配权限，请与管理员联系！" << "edt_user";
    }
    void refusalsKeepTheWindowOpen()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        MessageRecorder messages;
        Tfrm_Login login;
        login.show();
        // Qt gives focus only to widgets in the active window, and the focus check at the end
        // depends on this.
        QApplication::setActiveWindow(&login);
        login.findChild<QLineEdit *>("edt_user")->setText(user);
        login.findChild<QLineEdit *>("edt_password")->setText(password);
        QTest::mouseClick(login.findChild<QPushButton *>("btn_ok"), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.shown.first().caption, QString("提示"));
        QVERIFY(login.isVisible());
        // A result of 0 means the dialog was neither accepted nor rejected.
        QCOMPARE(login.result(), 0);
        // With no focused widget the name compares as empty, which fails against every expected
        // name.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focused);
    }

    void successfulLoginClosesAndOpensTheShift()
    {
        MessageRecorder messages;
        Tfrm_Login login;
        login.show();
        login.findChild<QLineEdit *>("edt_user")->setText("cash1");
        QTest::keyClicks(login.findChild<QLineEdit *>("edt_password"), "pw1");
        // Return in the password field acts as OK.
        QTest::keyClick(login.findChild<QLineEdit *>("edt_password"), Qt::Key_Return);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(SystemInfomation.OperatorName, QString("收银员甲"));
        // The operator id is written to the settings, where the next login finds it.
        QCOMPARE(IniFile(SystemIniPath()).value("database", "userid"), QString("cash1"));
        // A shift record with jbstatus 0 now exists under the operator's name.
        QVERIFY(SqlExists("select 1 from csm_yyjbrec where oprator=? and jbstatus=0", {"收银员甲"}));
    }

    void cancelClosesTheConnection()
    {
        Tfrm_Login login;
        login.show();
        QVERIFY(DMMain().isOpen());
        QTest::mouseClick(login.findChild<QPushButton *>("btn_cancel"), Qt::LeftButton);
        QCOMPARE(login.result(), int(QDialog::Rejected));
        // Cancelling closes the main database connection that was open while the window showed.
        QVERIFY(!DMMain().isOpen());
    }

    void setupWindowTestsAndSaves()
    {
        MessageRecorder messages;
        TFrm_setdatabaseclien setup;
        setup.show();
        auto *server = setup.findChild<QLineEdit *>("edt_server");
        auto *database = setup.findChild<QLineEdit *>("edt_database");
        auto *password = setup.findChild<QLineEdit *>("edt_password");
        // The window opens with the database name that init wrote to the settings.
        QCOMPARE(database->text(), db->target().database);
        QVERIFY(!server->text().isEmpty());

        server->clear();
        QTest::mouseClick(setup.findChild<QPushButton *>("btn_test"), Qt::LeftButton);
        // An empty server is refused before any connection is tried.
        QCOMPARE(messages.last(), QString("您没有选择服务器,请先选择服务器!!"));

        server->setText("DESK9");
        database->setText("NO_SUCH_DB");
        QTest::mouseClick(setup.findChild<QPushButton *>("btn_test"), Qt::LeftButton);
        // the embedded database's failure names the file, not the network
        QVERIFY(messages.last().startsWith("连接失败！\n出错原因："));
        QVERIFY(messages.last().contains("NO_SUCH_DB"));
        // A failed connection test leaves the stored database name as it was.
        QCOMPARE(IniFile(SystemIniPath()).value("database", "s_datebase"), db->target().database);

        // success on the embedded database (which has no password): saved, and the window
        // closes asking the login window to reconnect with it
        database->setText(db->target().database);
        password->clear();
        QTest::mouseClick(setup.findChild<QPushButton *>("btn_test"), Qt::LeftButton);
        QCOMPARE(messages.last(), QString("连接成功！！"));
        // Success saves the settings and closes the window as accepted, flagging a reconnect for
        // the login window.
        QVERIFY(setup.reconnectRequested());
        QCOMPARE(setup.result(), int(QDialog::Accepted));
        QCOMPARE(IniFile(SystemIniPath()).value("database", "servername"), QString("DESK9"));
        QCOMPARE(IniFile(SystemIniPath()).value("database", "engine"), QString("sqlite"));
    }

    // Settings that cannot be saved are told with their cause. The login stands (only the next
    // one does not find its operator filled in); the setup window stays open, since the login
    // window would connect with the settings as they were.
    void unwritableSettingsAreTold()
    {
        MessageRecorder messages;
        // Shared check: a warning whose first line is SettingsFileMessage and whose next line
        // carries the file error's cause.
        const auto toldWithCause = [&] {
            QCOMPARE(messages.shown.last().kind, MessageKind::Warning);
            QVERIFY2(messages.last().startsWith(SettingsFileMessage + "\n"), qPrintable(messages.last()));
            QVERIFY2(messages.last().contains("cannot be created"), qPrintable(messages.last()));
        };
        {
            Tfrm_Login login;
            login.show();
            // Blocked only after show, so the window has already read its settings.
            const BlockedSettingsFolder blocked;
            login.findChild<QLineEdit *>("edt_user")->setText("cash1");
            login.findChild<QLineEdit *>("edt_password")->setText("pw1");
            QTest::mouseClick(login.findChild<QPushButton *>("btn_ok"), Qt::LeftButton);
            // The only message is the failed save of the operator id. The login itself is still
            // accepted.
            QCOMPARE(messages.shown.size(), 1);
            toldWithCause();
            QCOMPARE(login.result(), int(QDialog::Accepted));
            QCOMPARE(SystemInfomation.OperatorName, QString("收银员甲"));
        }
        // The blocked folder was deleted, so the connection keys are written again before the
        // setup window opens.
        pointIniAtTestDatabase();
        messages.clear();
        TFrm_setdatabaseclien setup;
        setup.show();
        const BlockedSettingsFolder blocked;
        setup.findChild<QLineEdit *>("edt_server")->setText("DESK9");
        QTest::mouseClick(setup.findChild<QPushButton *>("btn_save"), Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 1);
        toldWithCause();
        QTest::mouseClick(setup.findChild<QPushButton *>("btn_test"), Qt::LeftButton);
        // Three messages in all: the first save warning, the connection success and the warning
        // for the save after it. So no reconnect is requested and the window stays open.
        QCOMPARE(messages.shown.size(), 3);
        QCOMPARE(messages.shown[1].text, QString("连接成功！！"));
        toldWithCause();
        QVERIFY(!setup.reconnectRequested());
        QVERIFY(setup.isVisible());
    }

    void aFailedShiftChangeKeepsThePreviousOperator()
    {
        SystemInfomation.OperatorName = "上一班";
        SystemInfomation.OperatorRights = "&0101&";
        QCOMPARE(SqlExec("drop table syslogin"), QString()); // the log cannot be written
        MessageRecorder messages;
        Tfrm_Login login;
        // Shift change mode runs the login while an operator is already signed in.
        login.ShiftChangeMode = true;
        login.show();
        login.findChild<QLineEdit *>("edt_user")->setText("cash1");
        login.findChild<QLineEdit *>("edt_password")->setText("pw1");
        QTest::mouseClick(login.findChild<QPushButton *>("btn_ok"), Qt::LeftButton);
        // The error reaches the user, while the global keeps the previous operator and rights and
        // no shift is opened for the new operator.
        QVERIFY(messages.last().startsWith("出错原因："));
        QCOMPARE(SystemInfomation.OperatorName, QString("上一班"));
        QCOMPARE(SystemInfomation.OperatorRights, QString("&0101&"));
        QVERIFY(!SqlExists("select 1 from csm_yyjbrec where oprator='收银员甲'"));
    }

    void unreachableDatabaseOffersTheSetupWindow()
    {
        IniFile ini(SystemIniPath());
        // Points the settings at a database name that does not exist, so connecting fails once the
        // window shows.
        QVERIFY(WriteConnectionKeys(ini, "", "", "NO_SUCH_DB", "DESK1", "sqlite"));
        MessageRecorder messages;
        Tfrm_Login login;
        bool offered = false;
        // Nested timers: the outer one fires once the event loop runs after show, and the inner
        // one, 50 ms later, leaves time for the failed connection to open the setup window
        // modally, which it then inspects and closes.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(50, [&] {
                if (auto *setup = qobject_cast<TFrm_setdatabaseclien *>(QApplication::activeModalWidget())) {
                    // it says why it opened
                    auto *problem = setup->findChild<QLabel *>("lbl_problem");
                    offered = problem && problem->isVisible() && problem->text().contains("NO_SUCH_DB");
                    QTest::mouseClick(setup->findChild<QPushButton *>("btn_exit"), Qt::LeftButton);
                }
            });
        });
        login.show();
        // QTRY_VERIFY keeps the event loop running until the flag is set or its timeout passes.
        QTRY_VERIFY(offered);
        // leaving the setup window ends the login as cancelled
        QTRY_COMPARE(login.result(), int(QDialog::Rejected));
    }
};

// Creates the QApplication the windows need and runs every private slot, with init before each.
QTEST_MAIN(LoginWindowTest)
#include "uitest_login.moc"
