#include "core/numbering.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/sql_values.h"

#include <algorithm>

namespace {
// The failure of one step, under the text that names the step (the cause is in the log).
std::unexpected<Error> stepFailed(const Error &error, const QString &step)
{
    Error named = error;
    named.text = step;
    return std::unexpected<Error>(named);
}

// Counter part of the highest number in table.column that starts with `head`, compared as
// numbers (so "10000" is above "9999"); 0 when there is none.
Result<qint64> highestNumberWithHead(const QString &table, const QString &column, const QString &head)
{
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(column))
        return Refusal(QStringLiteral("invalid table or column name"));
    // Longest first, then highest: compares the running numbers as numbers.
    auto value = QueryValue(QStringLiteral("select %2 from %1 where %2 like ? order by length(%2) desc, %2 desc limit 1")
                                .arg(table, column),
                            {head + QLatin1Char('%')});
    if (!value)
        return Forward(value.error());
    bool ok = false;
    const qint64 n = TextValue(*value).mid(head.size()).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// The day's next number for the prefix: at least one above `used`. One statement, so it is
// atomic on both engines; counters of other days are dropped first.
Result<qint64> nextDailyNumber(const QString &prefix, const QString &day, qint64 used)
{
    if (auto dropped = QueryExec(QStringLiteral("delete from csm_pkcounter where prefix=? and codeheader<>?"), {prefix, day});
        !dropped)
        return Forward(dropped.error());
    auto value = QueryValue(
        QStringLiteral("insert into csm_pkcounter(prefix,codeheader,lastno) values(?,?,?) "
                       "on conflict(prefix,codeheader) do update set lastno = case "
                       "when csm_pkcounter.lastno + 1 > excluded.lastno then csm_pkcounter.lastno + 1 "
                       "else excluded.lastno end returning lastno"),
        {prefix, day, used + 1});
    if (!value)
        return Forward(value.error());
    return value->toLongLong();
}
} // namespace

QString CounterText(qint64 n)
{
    return QString::number(n).rightJustified(4, QLatin1Char('0'));
}

Result<QString> mp_GetPKNo(const QString &tablename, const QString &fieldname, const QString &prefix)
{
    // One write sequence: SQLite takes its writer lock first, so a desk never reads the
    // table and then finds another desk's write in the way of its own.
    TransactionGuard sequence;
    if (!sequence.begun())
        return Forward(sequence.begun().error());
    auto now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    const QString today = now->date().toString(QStringLiteral("yyyyMMdd"));
    auto used = highestNumberWithHead(tablename, fieldname, prefix + today);
    if (!used)
        return Forward(used.error());
    auto number = nextDailyNumber(prefix, today, *used);
    if (!number)
        return Forward(number.error());
    if (auto done = sequence.commit(); !done)
        return Forward(done.error());
    return prefix + today + CounterText(*number);
}

Result<QString> NewDocumentCode(const QString &prefix, const QString &table, const QString &column)
{
    TransactionGuard sequence;
    if (!sequence.begun())
        return stepFailed(sequence.begun().error(), QStringLiteral("编号数据保存失败!!"));
    auto now = ReadServerNow();
    if (!now)
        return stepFailed(now.error(), QStringLiteral("编号数据生成失败!!"));
    const QString today = now->date().toString(QStringLiteral("yyyyMMdd"));
    if (auto cleared = QueryExec(QStringLiteral("delete from csm_getcode where codeheader<>?"), {today}); !cleared)
        return stepFailed(cleared.error(), QStringLiteral("编号数据清除失败!!"));
    // The day's first number continues after documents already saved today (e.g. entered
    // before a restore); the counter taken over is kept as a used row (status 1).
    auto saved = highestNumberWithHead(table, column, prefix + today);
    if (!saved)
        return stepFailed(saved.error(), QStringLiteral("编号数据生成失败!!"));
    auto counted = QueryValue(QStringLiteral("select codenum from csm_getcode where codetype=? and codeheader=? "
                                             "order by length(codenum) desc, codenum desc limit 1"),
                              {prefix, today});
    if (!counted)
        return stepFailed(counted.error(), QStringLiteral("编号数据生成失败!!"));
    const qint64 reservedToday = TextValue(*counted).trimmed().toLongLong();
    if (*saved > reservedToday) {
        auto takenOver = QueryExec(QStringLiteral("insert into csm_getcode(codetype,codeheader,codenum,status) "
                                                  "values(?,?,?,1) on conflict(codetype,codeheader,codenum) do nothing"),
                                   {prefix, today, CounterText(*saved)});
        if (!takenOver)
            return stepFailed(takenOver.error(), QStringLiteral("编号数据复制失败!!"));
    }
    auto number = nextDailyNumber(prefix, today, std::max(*saved, reservedToday));
    if (!number)
        return stepFailed(number.error(), QStringLiteral("编号数据保存失败!!"));
    auto kept = QueryExec(QStringLiteral("insert into csm_getcode(codetype,codeheader,codenum,status) values(?,?,?,0)"),
                          {prefix, today, CounterText(*number)});
    if (!kept)
        return stepFailed(kept.error(), QStringLiteral("编号数据保存失败!!"));
    if (auto done = sequence.commit(); !done)
        return stepFailed(done.error(), QStringLiteral("编号数据保存失败!!"));
    return prefix + today + CounterText(*number);
}

namespace {
// Where the numbers of a registered scheme go, and their prefix.
struct BillScheme {
    QString table, field, prefix;
};

Result<BillScheme> registeredScheme(const QString &kind)
{
    auto rows = QueryOpen(QStringLiteral("select tablename,fieldname,prefix from csm_billregister where classname=?"),
                          {kind});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next())
        return Refusal(QStringLiteral("没有登记的编号类别：%1").arg(kind));
    return BillScheme{TextValue(rows->value(0)).trimmed(), TextValue(rows->value(1)).trimmed(),
                      TextValue(rows->value(2)).trimmed()};
}
} // namespace

Result<QString> NewBillNo(const QString &kind)
{
    const Result<BillScheme> scheme = registeredScheme(kind);
    if (!scheme)
        return Forward(scheme.error());
    return mp_GetPKNo(scheme->table, scheme->field, scheme->prefix);
}

Result<QString> ExpectedBillNo(const QString &kind)
{
    const Result<BillScheme> scheme = registeredScheme(kind);
    if (!scheme)
        return Forward(scheme.error());
    auto now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    const QString today = now->date().toString(QStringLiteral("yyyyMMdd"));
    const QString head = scheme->prefix + today;
    auto used = highestNumberWithHead(scheme->table, scheme->field, head);
    if (!used)
        return Forward(used.error());
    // The day's counter, as nextDailyNumber would step it.
    auto counted = QueryValue(QStringLiteral("select lastno from csm_pkcounter where prefix=? and codeheader=?"),
                              {scheme->prefix, today});
    if (!counted)
        return Forward(counted.error());
    return head + CounterText(std::max(*used, counted->toLongLong()) + 1);
}
