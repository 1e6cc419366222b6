/*
 * Runs a login in a fixed order: schema upgrade, operator lookup, throttle, password check, rights
 * check, then the desk-wide setup. The globals SystemInfomation and SysConInfomation are copied
 * before they are filled, and the copies are restored when loading the set collection, writing the
 * log row or opening the shift fails. The operator and server are remembered last, and a failure
 * there comes back together with a success.
 */
#include "core/login.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/ini_file.h"
#include "core/logging.h"
#include "core/login_throttle.h"
#include "core/passwords.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "core/system_ini.h"

namespace {
LoginResult refuse(LoginOutcome outcome, const QString &text) { return {outcome, text, {}}; }

std::function<Result<>()> &schemaUpgrade()
{
    // A function-local static, so the hook exists before any caller uses it; it stays empty until
    // SetSchemaUpgrade installs one.
    static std::function<Result<>()> upgrade;
    return upgrade;
}
}

void SetSchemaUpgrade(std::function<Result<>()> upgrade) { schemaUpgrade() = std::move(upgrade); }

Result<> OpenShiftRecord(const QString &operatorName)
{
    auto now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    // The unique index on open records makes a second desk's simultaneous insert a no-op.
    auto opened = QueryExec(QStringLiteral("insert into csm_yyjbrec(oprator,dbtime,jbstatus) values(?,?,0) "
                                           "on conflict do nothing"),
                            {operatorName, SqlDateTime(*now)});
    if (!opened)
        return Forward(opened.error());
    return {};
}

LoginResult AttemptLogin(const QString &operatorAsTyped, const QString &password,
                         const QString &serverField, IniFile &ini)
{
    const QString operatorId = operatorAsTyped.trimmed();
    // The upgrade runs before sys_operator is read, so the operator query meets the schema this
    // program expects.
    if (const auto &upgrade = schemaUpgrade())
        if (auto upgraded = upgrade(); !upgraded)
            return refuse(LoginOutcome::Failed, ErrorMessage(upgraded.error()));
    const auto failed = [](const Error &error) { return refuse(LoginOutcome::Failed, ErrorMessage(error)); };
    QString id, name, stored, rights;
    {
        auto rows = QueryOpen(
            QStringLiteral("select operatorid,name,password,operateright from sys_operator where operatorid=?"),
            {operatorId});
        if (!rows)
            return failed(rows.error());
        // An unknown operator is refused before the throttle is consulted and is not counted as a
        // failure.
        if (!rows->next())
            return refuse(LoginOutcome::UnknownOperator, QStringLiteral("用户名不存在！"));
        id = TextValue(rows->value(0));
        name = TextValue(rows->value(1));
        stored = TextValue(rows->value(2));
        rights = TextValue(rows->value(3));
    }

    LoginThrottle &throttle = LoginThrottle::desk();
    // The throttle is keyed by the id from the database, not the text as typed. It is checked
    // before the password, so even a correct password is refused while the wait lasts.
    if (const int wait = throttle.secondsToWait(id); wait > 0)
        return refuse(LoginOutcome::TooManyTries, QStringLiteral("密码错误次数过多，请%1秒后再试！").arg(wait));
    const QString typed = password.trimmed();
    if (!OperatorPasswordMatches(stored, typed)) {
        throttle.recordFailure(id);
        qCWarning(lcDesk).noquote() << "wrong password for operator" << id << "at this desk";
        return refuse(LoginOutcome::WrongPassword, QStringLiteral("用户密码不正确！"));
    }
    // Failures are cleared before the rights check, so an operator refused for rights still starts
    // a fresh count.
    throttle.recordSuccess(id);
    if (rights == QLatin1String("NO"))
        return refuse(LoginOutcome::NoRights, QStringLiteral("用户尚未分配权限，请与管理员联系！"));

    if (IsLegacyPlainPassword(stored)) {
        // Replace the plain value only if it is still the one we checked.
        const QString hashed = HashOperatorPassword(typed);
        // The where clause repeats the old password, so the hash is kept only when exactly one row
        // still held the value just checked; on any other result the login goes on with the stored
        // value unchanged.
        if (!hashed.isEmpty()) {
            auto changed = QueryExec(QStringLiteral("update sys_operator set password=? where operatorid=? and password=?"),
                                     {hashed, id, stored});
            if (changed && *changed == 1)
                stored = hashed;
        }
    }

    // A login that fails half way leaves the desk as it was (a shift change keeps the
    // previous operator).
    const SystemInfomationRecord previousLogin = SystemInfomation;
    const SysConInfomationRecord previousSettings = SysConInfomation;
    const auto refuseAndRestore = [&](const Error &error) {
        SystemInfomation = previousLogin;
        SysConInfomation = previousSettings;
        return refuse(LoginOutcome::Failed, ErrorMessage(error));
    };
    const DeskIni desk = ReadDeskIni(ini);
    SystemInfomation.OperatorId = id;
    SystemInfomation.OperatorName = name;
    SystemInfomation.OperatorRights = rights;
    SystemInfomation.OperatorPassword = stored;
    SystemInfomation.ServerName = serverField.trimmed();
    SystemInfomation.BoardRefreshMs = desk.boardRefreshMs();
    SystemInfomation.BookingCheckMs = desk.bookingCheckMs();
    // Only warehouseid is taken from the database section of the settings file.
    SysConInfomation.warehouseid = ReadDatabaseIni(ini).warehouseid;

    if (auto loaded = LoadSetCollect(); !loaded)
        return refuseAndRestore(loaded.error());
    if (auto logged = WriteOperationLog(QStringLiteral("登录"), QStringLiteral("登录成功")); !logged)
        return refuseAndRestore(logged.error());
    if (auto opened = OpenShiftRecord(name); !opened)
        return refuseAndRestore(opened.error());
    // Remembered only once the login stands; a file that cannot be written does not undo it.
    return {LoginOutcome::Success, {}, WriteLoginKeys(ini, operatorAsTyped, serverField)};
}
