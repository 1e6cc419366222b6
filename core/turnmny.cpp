#include "core/turnmny.h"

#include "core/sql_values.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace {

// Minutes that are charged for a span of `chargeable` minutes (> 0) after the free time.
qint64 chargedMinutes(qint64 chargeable, const TimeChargeScheme &s)
{
    const qint64 unit = s.prjunit;
    qint64 charged = (chargeable / unit) * unit;
    const qint64 remainder = chargeable % unit;
    if (remainder > 0) {
        if (s.notype == 1) {
            charged += unit;
        } else {
            const qint64 step = std::max(s.minminute, 1);
            const qint64 stepped = (remainder + step - 1) / step * step;
            charged += std::min(stepped, unit); // a part unit never costs more than a unit
        }
    }
    if (s.minunit > 0)
        charged = std::max(charged, static_cast<qint64>(s.minunit) * unit);
    return charged;
}

// numerator / denominator (> 0) half up, or the first value past ±MoneyLimit when the
// quotient lies beyond it: a huge price running for years must not wrap into a small or
// negative amount, and every check of the range still sees it as out of range.
Money quotientOrBeyond(__int128 numerator, qint64 denominator)
{
    const __int128 magnitude = numerator < 0 ? -numerator : numerator;
    if (magnitude / denominator > MoneyLimit.raw())
        return numerator < 0 ? -BeyondMoneyLimit : BeyondMoneyLimit;
    return Money::fromRaw(roundedQuotient(numerator, denominator));
}

} // namespace

Money TURNMNY(const QDateTime &start, const QDateTime &end,
              const std::optional<TimeChargeScheme> &scheme, QChar mode)
{
    const QChar m = mode.toUpper();
    if (!scheme || scheme->prjunit <= 0 || (m != u'S' && m != u'J'))
        return Money();
    if (!start.isValid() || !end.isValid())
        return Money();

    const qint64 elapsed = std::max<qint64>(start.msecsTo(end), 0) / 60000;
    // A negative free time in a scheme row is bad data, not extra minutes to charge.
    const qint64 chargeable = elapsed - std::max(scheme->lateminute, 0);
    if (chargeable <= 0)
        return Money();

    const qint64 minutes = chargedMinutes(chargeable, *scheme);
    if (m == u'S')
        return quotientOrBeyond(static_cast<__int128>(minutes) * Money::Scale, scheme->prjunit);

    // From the minutes, not from the rounded units: 20 of 60 minutes at 30 is exactly 10.
    Money amount = quotientOrBeyond(static_cast<__int128>(minutes) * scheme->prjprice.raw(), scheme->prjunit);
    if (scheme->minmny > Money())
        amount = std::max(amount, scheme->minmny);
    if (scheme->maxconsume > Money())
        amount = std::min(amount, scheme->maxconsume);
    return amount;
}

QString TimeChargeSchemeColumns(const QString &alias)
{
    static const char *const columns[] = {"prjcode", "prjunit", "prjprice", "minminute", "maxconsume",
                                          "notype", "lateminute", "minunit", "minmny"};
    QStringList list;
    for (const char *c : columns)
        list << alias + QLatin1Char('.') + QLatin1String(c);
    return list.join(QLatin1Char(','));
}

std::optional<TimeChargeScheme> TimeChargeSchemeAt(const QSqlQuery &query, int first)
{
    if (query.value(first).isNull())
        return std::nullopt;
    TimeChargeScheme s;
    s.prjunit = IntValue(query.value(first + 1));
    s.prjprice = MoneyValue(query.value(first + 2));
    s.minminute = IntValue(query.value(first + 3));
    s.maxconsume = MoneyValue(query.value(first + 4));
    s.notype = IntValue(query.value(first + 5));
    s.lateminute = IntValue(query.value(first + 6));
    s.minunit = IntValue(query.value(first + 7));
    s.minmny = MoneyValue(query.value(first + 8));
    return s;
}
