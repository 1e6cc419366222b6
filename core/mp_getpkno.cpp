/*
 * Builds daily bill numbers from a prefix, the day's code and a running counter.
 * HighestNumberWithHead seeds the counter from the numbers already stored in the target table, and
 * mp_GetPKNo then steps the counter row in csm_pkcounter. Failures come back as empty text, or as
 * 0 with an error string for the lookup.
 */
#include "core/mp_getpkno.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/sql_values.h"

#include <QRegularExpression>

bool IsPlainIdentifier(const QString &name)
{
    // The pattern is anchored at both ends and allows at most 63 characters, so nothing but the
    // name itself can be spliced into a statement's text.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}

QString CounterText(qint64 n)
{
    return QString::number(n).rightJustified(4, QLatin1Char('0'));
}

qint64 HighestNumberWithHead(const QString &table, const QString &column, const QString &head,
                             QString *error)
{
    if (!IsPlainIdentifier(table) || !IsPlainIdentifier(column)) {
        if (error)
            *error = QStringLiteral("invalid table or column name");
        return 0;
    }
    // Longest first, then highest: compares the running numbers as numbers.
    QSqlQuery query = NewQuery();
    const QString sql = QStringLiteral("select %2 from %1 where %2 like ? order by length(%2) desc, %2 desc limit 1")
                            .arg(table, column);
    QString failure = LegacyQueryOpen(query, sql, {head + QLatin1Char('%')});
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return 0;
    }
    if (!query.next())
        return 0;
    bool ok = false;
    // The counter is the text that follows the head: a tail of '0012' gives 12, and a tail that is
    // not a number gives 0.
    const qint64 n = TextValue(query.value(0)).mid(head.size()).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString mp_GetPKNo(const QString &tablename, const QString &fieldname, const QString &prefix)
{
    const QString today = TodayCode();
    const QString head = prefix + today;
    QString error;
    const qint64 seed = HighestNumberWithHead(tablename, fieldname, head, &error);
    if (!error.isEmpty())
        return {};
    // Counter rows of other days for this prefix are dropped first, so the prefix keeps at most
    // one day's row.
    LegacyQueryExec(QStringLiteral("delete from csm_pkcounter where prefix=? and codeheader<>?"), {prefix, today});
    QSqlQuery query = NewQuery();
    // The upsert keeps the larger of the stored counter plus one and seed plus one, so numbers
    // already in the table are skipped.
    error = LegacyQueryOpen(query,
        QStringLiteral("insert into csm_pkcounter(prefix,codeheader,lastno) values(?,?,?) "
                       "on conflict(prefix,codeheader) do update set lastno = case "
                       "when csm_pkcounter.lastno + 1 > excluded.lastno then csm_pkcounter.lastno + 1 "
                       "else excluded.lastno end returning lastno"),
        {prefix, today, seed + 1});
    if (!error.isEmpty() || !query.next())
        return {};
    const qint64 number = query.value(0).toLongLong();
    query.finish();
    return head + CounterText(number);
}
