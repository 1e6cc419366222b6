#include "core/login.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/ini_file.h"
#include "core/passwords.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "core/system_ini.h"

namespace {
LoginResult refuse(LoginOutcome outcome, const QString &text) { return {outcome, text}; }

std::function<Result<>()> &schemaUpgrade()
{
    static std::function<Result<>()> upgrade;
    return upgrade;
}
}

void SetSchemaUpgrade(std::function<Result<>()> upgrade) { schemaUpgrade() = std::move(upgrade); }

QString OpenShiftRecord(const QString &operatorName)
{
    try {
        if (LegacyQueryExists(QStringLiteral("select 1 from csm_yyjbrec where coalesce(jbstatus,0)=0 and oprator=?"),
                        {operatorName}))
            return {};
    } catch (const DatabaseError &e) {
        return e.message();
    }
    // The unique index on open records makes a second desk's simultaneous insert a no-op.
    return LegacyQueryExec(QStringLiteral("insert into csm_yyjbrec(oprator,dbtime,jbstatus) values(?,?,0) "
                                    "on conflict do nothing"),
                     {operatorName, SqlDateTime(ServerNow())});
}

LoginResult AttemptLogin(const QString &operatorAsTyped, const QString &password,
                         const QString &serverField, IniFile &ini)
{
    const QString operatorId = operatorAsTyped.trimmed();
    if (const auto &upgrade = schemaUpgrade())
        if (auto upgraded = upgrade(); !upgraded)
            return refuse(LoginOutcome::Failed, ErrorMessage(upgraded.error()));
    try {
        QSqlQuery query = NewQuery();
        QString error = LegacyQueryOpen(query,
            QStringLiteral("select operatorid,name,password,operateright from sys_operator where operatorid=?"),
            {operatorId});
        if (!error.isEmpty())
            return refuse(LoginOutcome::Failed, error);
        if (!query.next())
            return refuse(LoginOutcome::UnknownOperator, QStringLiteral("用户名不存在！"));
        const QString id = TextValue(query.value(0));
        const QString name = TextValue(query.value(1));
        QString stored = TextValue(query.value(2));
        const QString rights = TextValue(query.value(3));
        query.finish();

        const QString typed = password.trimmed();
        if (!OperatorPasswordMatches(stored, typed))
            return refuse(LoginOutcome::WrongPassword, QStringLiteral("用户密码不正确！"));
        if (rights == QLatin1String("NO"))
            return refuse(LoginOutcome::NoRights, QStringLiteral("用户尚未分配权限，请与管理员联系！"));

        if (IsLegacyPlainPassword(stored)) {
            // Replace the plain value only if it is still the one we checked.
            const QString hashed = HashOperatorPassword(typed);
            int changed = 0;
            if (!hashed.isEmpty()
                && LegacyQueryExec(QStringLiteral("update sys_operator set password=? where operatorid=? and password=?"),
                             {hashed, id, stored}, false, &changed).isEmpty()
                && changed == 1)
                stored = hashed;
        }

        // A login that fails half way leaves the desk as it was (a shift change keeps the
        // previous operator).
        const SystemInfomationRecord previousLogin = SystemInfomation;
        const SysConInfomationRecord previousSettings = SysConInfomation;
        const auto refuseAndRestore = [&](const QString &text) {
            SystemInfomation = previousLogin;
            SysConInfomation = previousSettings;
            return refuse(LoginOutcome::Failed, text);
        };
        const DeskIni desk = ReadDeskIni(ini);
        SystemInfomation.OperatorId = id;
        SystemInfomation.OperatorName = name;
        SystemInfomation.OperatorRights = rights;
        SystemInfomation.OperatorPassword = stored;
        SystemInfomation.ServerName = serverField.trimmed();
        SystemInfomation.BoardRefreshMs = desk.boardRefreshMs();
        SystemInfomation.BookingCheckMs = desk.bookingCheckMs();
        SysConInfomation.warehouseid = ReadDatabaseIni(ini).warehouseid;

        error = LoadSetCollect();
        if (!error.isEmpty())
            return refuseAndRestore(error);
        try {
            WriteOperationLog(QStringLiteral("登录"), QStringLiteral("登录成功"));
        } catch (const DatabaseError &e) {
            return refuseAndRestore(e.message());
        }
        error = OpenShiftRecord(name);
        if (!error.isEmpty())
            return refuseAndRestore(error);
        // Remembered only once the login stands.
        WriteLoginKeys(ini, operatorAsTyped, serverField);
        return {LoginOutcome::Success, {}};
    } catch (const DatabaseError &e) {
        return refuse(LoginOutcome::Failed, e.message());
    }
}
