// Login outcomes and what a successful login sets up, on both engines.
#include "core/ini_file.h"
#include "core/login.h"
#include "core/login_throttle.h"
#include "core/passwords.h"
#include "core/program_folder.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "core/system_ini.h"
#include "support/sql_helpers.h"
#include "support/test_database.h"

#include <QtTest>

namespace {
// The operator gets rightgroupid "NO", and the password is stored exactly as passed, so callers
// give either a hash or a plain value.
void addOperator(const QString &id, const QString &name, const QString &storedPassword, const QString &rights)
{
    QCOMPARE(SqlExec("insert into sys_operator(operatorid,name,password,rightgroupid,operateright) values(?,?,?,?,?)",
                       {id, name, storedPassword, "NO", rights}), QString());
}

// A shift counts as open when jbstatus is 0 or NULL, because coalesce turns NULL into 0.
int openShiftCount(const QString &name)
{
    return SqlValue("select count(*) from csm_yyjbrec where coalesce(jbstatus,0)=0 and oprator=?", {name}).toInt();
}
} // namespace

class LoginTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        // The global session info is reset so that the OperatorId checks see only this slot's
        // login.
        SystemInfomation = {};
        // Throttle counts are cleared and the clock unset, because
        // repeatedWrongPasswordsSlowTheNextTry installs a fixed clock.
        LoginThrottle::desk().clear();
        LoginThrottle::desk().setClock(nullptr);
        addOperator("cash1", "收银员甲", HashOperatorPassword("pw1"), "&0301&");
        addOperator("norights", "无权限", HashOperatorPassword("pw"), "NO");
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << "nobody" << "x" << int(LoginOutcome::UnknownOperator) << "用户名不存在！";
        QTest::newRow("wrong password") << "cash1" << "pw2" << int(LoginOutcome::WrongPassword) << "用户密码不正确！";
        // "pw1V" is refused, because cash1's stored value is a hash of "pw1".
        QTest::newRow("suffix typed by hand") << "cash1" << "pw1V" << int(LoginOutcome::WrongPassword) << "用户密码不正确！";
        QTest::newRow("no rights") << "norights" << "pw" << int(LoginOutcome::NoRights) << "用户尚未分配权限，请与管理员联系！";
    }
    void refusals()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        IniFile ini(SystemIniPath());
        const LoginResult result = AttemptLogin(user, password, "DESK1", ini);
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.message, message);
        // A refused login sets no operator, writes no syslogin row and creates no system ini file.
        QVERIFY(SystemInfomation.OperatorId.isEmpty());
        QCOMPARE(SqlValue("select count(*) from syslogin").toInt(), 0);
        QVERIFY(!QFile::exists(SystemIniPath()));
    }

    void repeatedWrongPasswordsSlowTheNextTry()
    {
        // The lambda captures now by reference, so each addSecs below moves the throttle's clock.
        QDateTime now(QDate(2026, 12, 12), QTime(10, 0), Qt::UTC);
        LoginThrottle::desk().setClock([&] { return now; });
        IniFile ini(SystemIniPath());
        // The first FreeTries wrong passwords are reported plainly as WrongPassword.
        for (int i = 0; i < LoginThrottle::FreeTries; ++i)
            QCOMPARE(int(AttemptLogin("cash1", "bad", "DESK1", ini).outcome), int(LoginOutcome::WrongPassword));
        // even the right password waits now, and the wait doubles with each further failure
        LoginResult held = AttemptLogin("cash1", "pw1", "DESK1", ini);
        QCOMPARE(int(held.outcome), int(LoginOutcome::TooManyTries));
        QCOMPARE(held.message, QString("密码错误次数过多，请2秒后再试！"));
        QVERIFY(SystemInfomation.OperatorId.isEmpty());
        // After the 2-second wait a try is let through again; it fails, and the next wait shown
        // doubles to 4 seconds.
        now = now.addSecs(2);
        QCOMPARE(int(AttemptLogin("cash1", "bad", "DESK1", ini).outcome), int(LoginOutcome::WrongPassword));
        QCOMPARE(AttemptLogin("cash1", "pw1", "DESK1", ini).message, QString("密码错误次数过多，请4秒后再试！"));
        // another operator is not held up, and a success clears the count
        QCOMPARE(int(AttemptLogin("norights", "pw", "DESK1", ini).outcome), int(LoginOutcome::NoRights));
        now = now.addSecs(4);
        // Four seconds later the right password succeeds, which clears cash1's count.
        QCOMPARE(int(AttemptLogin("cash1", "pw1", "DESK1", ini).outcome), int(LoginOutcome::Success));
        // After the success, a single wrong password is reported plainly again, not held.
        QCOMPARE(int(AttemptLogin("cash1", "bad", "DESK1", ini).outcome), int(LoginOutcome::WrongPassword));
        QCOMPARE(int(AttemptLogin("cash1", "pw1", "DESK1", ini).outcome), int(LoginOutcome::Success));
    }

    void successSetsUpTheDesk()
    {
        {
            // The inner scope writes and flushes the settings before the login reads them through
            // a fresh IniFile.
            IniFile ini(SystemIniPath());
            ini.setValue("Desk", "timeInterval", "6");
            ini.setValue("database", "warehouseid", "1000");
            QVERIFY(ini.flush());
        }
        IniFile ini(SystemIniPath());
        // The spaces around the user id and password are trimmed before lookup, so this logs in as
        // cash1.
        const LoginResult result = AttemptLogin("  cash1 ", " pw1 ", "DESK1", ini);
        QCOMPARE(int(result.outcome), int(LoginOutcome::Success));
        QCOMPARE(SystemInfomation.OperatorId, QString("cash1"));
        QCOMPARE(SystemInfomation.OperatorName, QString("收银员甲"));
        QCOMPARE(SystemInfomation.OperatorRights, QString("&0301&"));
        QCOMPARE(SystemInfomation.ServerName, QString("DESK1"));
        // A timeInterval of 6 becomes 6000 ms; the booking check stays at 10000 because the ini
        // file sets no value for it.
        QCOMPARE(SystemInfomation.BoardRefreshMs, 6000);
        QCOMPARE(SystemInfomation.BookingCheckMs, 10000);
        QCOMPARE(SysConInfomation.warehouseid, QString("1000"));

        // The file is reopened to read what the login wrote.
        IniFile written(SystemIniPath());
        QCOMPARE(written.value("database", "userid"), QString("cash1")); // trimmed on reading back
        QCOMPARE(written.value("database", "servername"), QString("DESK1"));
        QFile raw(SystemIniPath());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // The raw file holds the user id with its spaces as typed, even though reading it back
        // trims them.
        QVERIFY(raw.readAll().contains("userid=  cash1"));

        QSqlQuery q = NewQuery();
        QCOMPARE(SqlOpen(q, "select Operator,Ltype,LContents from syslogin"), QString());
        QVERIFY(q.next());
        // The login type and its contents are joined into one string so that both are checked in
        // one comparison.
        QCOMPARE(q.value(1).toString() + q.value(2).toString(), QString("登录登录成功"));
        QCOMPARE(q.value(0).toString(), QString("收银员甲"));
        QCOMPARE(openShiftCount("收银员甲"), 1);

        // a second login (another desk, or after a restart) opens no second shift
        IniFile again(SystemIniPath());
        QCOMPARE(int(AttemptLogin("cash1", "pw1", "DESK2", again).outcome), int(LoginOutcome::Success));
        QCOMPARE(openShiftCount("收银员甲"), 1);
        // a NULL status counts as open
        QCOMPARE(SqlExec("update csm_yyjbrec set jbstatus=null"), QString());
        // With the status NULL the shift still counts as open, so OpenShiftRecord adds none.
        QVERIFY(OpenShiftRecord("收银员甲"));
        QCOMPARE(openShiftCount("收银员甲"), 1);
        // once handed over, the next login opens a new one
        QCOMPARE(SqlExec("update csm_yyjbrec set jbstatus=1"), QString());
        QVERIFY(OpenShiftRecord("收银员甲"));
        QCOMPARE(openShiftCount("收银员甲"), 1);
        // After the handover one new shift is open, so the table holds 2 rows, the old one handed
        // over.
        QCOMPARE(SqlValue("select count(*) from csm_yyjbrec").toInt(), 2);
    }

    void plainPasswordIsAcceptedOnceAndHashed()
    {
        // The stored plain value is "secretV" while the typed password is "secret"; the login
        // accepts it and replaces it with an argon2 hash.
        addOperator("old", "老员工", "secretV", "QMWR");
        IniFile ini(SystemIniPath());
        QCOMPARE(int(AttemptLogin("old", "secret", "DESK1", ini).outcome), int(LoginOutcome::Success));
        const QString stored = TextValue(SqlValue("select password from sys_operator where operatorid='old'"));
        QVERIFY(stored.startsWith("$argon2"));
        QCOMPARE(SystemInfomation.OperatorPassword, stored);
        QVERIFY(OperatorPasswordMatches(stored, "secret"));
        // The second login is checked against the stored hash.
        QCOMPARE(int(AttemptLogin("old", "secret", "DESK1", ini).outcome), int(LoginOutcome::Success));
        // the stored plain value without the suffix never matched
        addOperator("nosuffix", "无后缀", "secret", "QMWR");
        QCOMPARE(int(AttemptLogin("nosuffix", "secret", "DESK1", ini).outcome), int(LoginOutcome::WrongPassword));
    }

    void demoAdministratorLogsIn()
    {
        IniFile ini(SystemIniPath());
        // admin/admin logs in and gets the rights QMWR.
        QCOMPARE(int(AttemptLogin("admin", "admin", "DESK1", ini).outcome), int(LoginOutcome::Success));
        QCOMPARE(SystemInfomation.OperatorRights, QString("QMWR"));
    }

    void lostConnectionIsAFailureNotACrash()
    {
        // The main connection is closed before the attempt, so the login has to report Failed with
        // a message.
        DMMain().close();
        IniFile ini(SystemIniPath());
        const LoginResult result = AttemptLogin("cash1", "pw1", "DESK1", ini);
        QCOMPARE(int(result.outcome), int(LoginOutcome::Failed));
        QVERIFY(!result.message.isEmpty());
    }
};

QTEST_GUILESS_MAIN(LoginTest)
#include "dbtest_login.moc"
