#include "core/numbering.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/sql_values.h"
#include "core/mp_getpkno.h"

namespace {
// Claims counter n for prefix/today; false when another desk holds it already.
bool claim(const QString &prefix, const QString &today, qint64 n, int status, QString *error)
{
    int inserted = 0;
    *error = LegacyQueryExec(QStringLiteral("insert into csm_getcode(codetype,codeheader,codenum,status) "
                                      "values(?,?,?,?) on conflict(codetype,codeheader,codenum) do nothing"),
                       {prefix, today, CounterText(n), status}, false, &inserted);
    return error->isEmpty() && inserted == 1;
}
} // namespace

QString NewDocumentCode(const QString &prefix, const QString &table, const QString &column)
{
    const QString today = TodayCode();
    if (!LegacyQueryExec(QStringLiteral("delete from csm_getcode where codeheader<>?"), {today}).isEmpty()) {
        ShowInfo(QStringLiteral("编号数据清除失败!!"));
        return {};
    }
    // Another desk may take the number between our read and our insert; the unique key then
    // refuses ours and we move on to the next one.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        QSqlQuery query = NewQuery();
        QString error = LegacyQueryOpen(query, QStringLiteral("select codenum from csm_getcode where codetype=? and codeheader=? "
                                                "order by length(codenum) desc, codenum desc limit 1"),
                          {prefix, today});
        if (!error.isEmpty()) {
            ShowInfo(QStringLiteral("编号数据保存失败!!"));
            return {};
        }
        if (query.next()) {
            const qint64 next = TextValue(query.value(0)).toLongLong() + 1;
            query.finish();
            if (claim(prefix, today, next, 0, &error))
                return prefix + today + CounterText(next);
            if (!error.isEmpty()) {
                ShowInfo(QStringLiteral("编号数据保存失败!!"));
                return {};
            }
            continue;
        }
        query.finish();
        // First number of this kind today: continue after documents already saved today.
        const qint64 used = HighestNumberWithHead(table, column, prefix + today, &error);
        if (!error.isEmpty()) {
            ShowInfo(QStringLiteral("编号数据生成失败!!"));
            return {};
        }
        if (used == 0) {
            if (claim(prefix, today, 1, 0, &error))
                return prefix + today + CounterText(1);
            if (!error.isEmpty()) {
                ShowInfo(QStringLiteral("编号数据生成失败!!"));
                return {};
            }
            continue;
        }
        claim(prefix, today, used, 1, &error);
        if (!error.isEmpty()) {
            ShowInfo(QStringLiteral("编号数据复制失败!!"));
            return {};
        }
    }
    ShowInfo(QStringLiteral("编号数据保存失败!!"));
    return {};
}

QString NewBillNo(const QString &kind)
{
    QSqlQuery query = NewQuery();
    if (!LegacyQueryOpen(query, QStringLiteral("select tablename,fieldname,prefix from csm_billregister where classname=?"),
                   {kind}).isEmpty()
        || !query.next())
        return {};
    const QString table = TextValue(query.value(0)).trimmed();
    const QString field = TextValue(query.value(1)).trimmed();
    const QString prefix = TextValue(query.value(2)).trimmed();
    query.finish();
    return mp_GetPKNo(table, field, prefix);
}
