/*
 * Shared services that read the database through DMMain. ReadServerNow supplies the clock for the
 * operation log, the day code and the month bounds, and any failure it reports is forwarded
 * unchanged. HoldsRight and NewGuid need no query.
 */
#include "core/basic_services.h"

#include "core/basic_rules.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/sql_values.h"

#include <QUuid>

bool HoldsRight(const QString &code)
{
    return RightGranted(SystemInfomation.OperatorRights, code);
}

Result<> WriteOperationLog(const QString &type, const QString &contents)
{
    auto now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    auto written = QueryExec(
        QStringLiteral("insert into syslogin(Operatdatetime,Operator,Ltype,LContents) values(?,?,?,?)"),
        {SqlDateTime(*now), SystemInfomation.OperatorName, type, contents.left(100)});
    if (!written)
        return Forward(written.error());
    return {};
}

QDateTime ZeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

Result<QDateTime> ReadServerNow()
{
    // A missing or closed module is reported as a lost connection before any query is tried.
    if (!HasDMMain() || !DMMain().isOpen())
        return ConnectionLostError(QStringLiteral("the database is not open"));
    // Each engine's dialect supplies its own text for the clock query.
    auto value = QueryValue(DMMain().dialect().serverNowQuery());
    if (!value)
        return Forward(value.error());
    const QDateTime now = DateTimeValue(*value);
    // A value that does not convert to a valid time is reported as a failure instead of being
    // replaced.
    if (!now.isValid())
        return DatabaseFailure(QStringLiteral("the database clock cannot be read"));
    return now;
}

Result<QString> TodayCode()
{
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    return now->date().toString(QStringLiteral("yyyyMMdd"));
}

QString NewGuid()
{
    // WithBraces gives the 38-character form, and the text is upper-cased.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

Result<QDate> MonthStart()
{
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    return MonthStartOf(now->date());
}

Result<QDate> MonthEnd()
{
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    return MonthEndOf(now->date());
}
