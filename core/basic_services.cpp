#include "core/basic_services.h"

#include "core/basic_rules.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/sql_values.h"

#include <QUuid>

bool CheckRight(const QString &code)
{
    if (RightGranted(SystemInfomation.OperatorRights, code))
        return true;
    ShowInfo(QStringLiteral("对不起，您没有此权限！"));
    return false;
}

void WriteOperationLog(const QString &type, const QString &contents)
{
    const QString error = LegacyQueryExec(
        QStringLiteral("insert into syslogin(Operatdatetime,Operator,Ltype,LContents) values(?,?,?,?)"),
        {SqlDateTime(ServerNow()), SystemInfomation.OperatorName, type, contents.left(100)});
    if (!error.isEmpty())
        throw DatabaseError(error);
}

QDateTime ZeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDateTime ServerNow()
{
    if (!HasDMMain() || !DMMain().isOpen())
        return ZeroDate();
    QSqlQuery query = NewQuery();
    const QString sql = DMMain().engine() == Engine::PostgreSQL
        ? QStringLiteral("select to_char(localtimestamp,'YYYY-MM-DD HH24:MI:SS')")
        : QStringLiteral("select datetime('now','localtime')");
    if (!LegacyQueryOpen(query, sql).isEmpty() || !query.next())
        return ZeroDate();
    const QDateTime now = DateTimeValue(query.value(0));
    return now.isValid() ? now : ZeroDate();
}

QString TodayCode()
{
    return ServerNow().date().toString(QStringLiteral("yyyyMMdd"));
}

QString NewGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QDate MonthStart()
{
    return MonthStartOf(ServerNow().date());
}

QDate MonthEnd()
{
    return MonthEndOf(ServerNow().date());
}
