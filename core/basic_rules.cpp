/*
 * Pure rules for rounding Money, elapsed-time text, month bounds and matching rights codes, none
 * of which touch the database.
 */
#include "core/basic_rules.h"

#include <cstdlib>

Money RoundHalfUp(int places, Money amount)
{
    if (amount.isZero() || places < 0)
        return Money();
    if (amount.fractionDigits() <= places)
        return amount;
    return amount.rounded(places);
}

QString FormatMinutes(const QDateTime &a, const QDateTime &b)
{
    // Division truncates, so 119999 ms counts as 1 minute; 125 minutes prints as 2小时5分.
    const qint64 minutes = std::llabs(a.msecsTo(b)) / 60000;
    return QStringLiteral("%1小时%2分").arg(minutes / 60).arg(minutes % 60);
}

QDate MonthStartOf(QDate day)
{
    return day.isValid() ? QDate(day.year(), day.month(), 1) : QDate();
}

QDate MonthEndOf(QDate day)
{
    // Taking the first of the next month and stepping back one day gives the month's true length:
    // 2024-02-10 gives 2024-02-29.
    return day.isValid() ? MonthStartOf(day).addMonths(1).addDays(-1) : QDate();
}

bool RightGranted(const QString &rights, const QString &code)
{
    return rights == QLatin1String("QMWR") || rights.contains(u'&' + code + u'&');
}
