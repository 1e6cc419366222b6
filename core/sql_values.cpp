/*
 * Converts database values into the program's types and back. Times are bound as whole-second
 * "yyyy-MM-dd HH:mm:ss" text, and are read back from a QDateTime, a QDate or text in several
 * shapes. Integers and text also accept SQLite's REAL and text results by going through Money's
 * decimal reading. IsPlainIdentifier decides which names may be put into a statement's text.
 */
#include "core/sql_values.h"
#include <QRegularExpression>

#include <limits>

QVariant SqlDateTime(const QDateTime &time)
{
    // An invalid time binds as a null QVariant of string type, so the parameter stays typed as
    // text while carrying NULL.
    if (!time.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return DateTimeText(time);
}

QString DateTimeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(QLatin1String(SqlDateTimeFormat)) : QString();
}

QDateTime DateTimeValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDateTime) {
        QDateTime t = value.toDateTime();
        // Drops the milliseconds so that a typed column's value compares equal to the same time
        // read from whole-second text.
        return t.addMSecs(-t.time().msec());
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    QString text = value.toString().trimmed();
    if (text.size() == 19) {
        // The stored form "YYYY-MM-DD HH:MM:SS", read digit by digit: every list of bill lines
        // reads several times a line, and even Qt's ISO reader costs as much as the rest of
        // the line.
        const auto digits = [&text](qsizetype at, qsizetype count) {
            int n = 0;
            for (qsizetype i = at; i < at + count; ++i) {
                const char16_t c = text.at(i).unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                n = n * 10 + (c - u'0');
            }
            return n;
        };
        const QChar between = text.at(10);
        if (text.at(4) == u'-' && text.at(7) == u'-' && (between == u' ' || between == u'T') && text.at(13) == u':'
            && text.at(16) == u':') {
            const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
            const QTime time(digits(11, 2), digits(14, 2), digits(17, 2));
            // Any field holding a non-digit gives -1 from digits, which makes the QDate or QTime
            // invalid. Such text falls through to the general parsing below instead of being read
            // wrong.
            if (date.isValid() && time.isValid())
                return QDateTime(date, time);
        }
    }
    // A 'T' separator and a fraction are removed first, so "yyyy-MM-ddTHH:mm:ss.123" parses as
    // "yyyy-MM-dd HH:mm:ss". The dot is searched from index 19, so only a dot after the seconds is
    // taken as a fraction.
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    const int fraction = text.indexOf(QLatin1Char('.'), 19);
    if (fraction > 0)
        text.truncate(fraction);
    QDateTime t = QDateTime::fromString(text, QLatin1String(SqlDateTimeFormat));
    // Falls back to minute precision, then to the first ten characters as a date at the start of
    // its day. Anything else returns the invalid QDateTime.
    if (!t.isValid())
        t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!t.isValid()) {
        const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            t = d.startOfDay();
    }
    return t;
}

int FlagValue(const QVariant &value)
{
    return IntValue(value, 0);
}

int IntValue(const QVariant &value, int fallback)
{
    if (value.isNull() || !value.isValid())
        return fallback;
    // SQLite's integers come as 64-bit numbers: taken as they are, without a conversion.
    if (value.typeId() == QMetaType::LongLong) {
        const qlonglong whole = value.toLongLong();
        // Only a value that fits in int is returned here; a larger one goes on to the conversions
        // below.
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
            return int(whole);
    }
    bool ok = false;
    const int n = value.toInt(&ok);
    if (ok)
        return n;
    // SQLite may return a whole number stored in a NUMERIC column as a REAL or as text.
    const Money m = Money::fromVariant(value);
    // The value counts as whole only when Money's raw amount divides evenly by Money::Scale.
    // Otherwise, for example with a fractional REAL, the fallback is returned.
    return m.raw() % Money::Scale == 0 ? int(m.raw() / Money::Scale) : fallback;
}

QString TextValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    // A REAL is written as Money's decimal text rather than QVariant's own double text.
    if (value.typeId() == QMetaType::Double)
        return Money::fromVariant(value).toDecimalText();
    return value.toString();
}

bool IsPlainIdentifier(const QString &name)
{
    // Anchored, with one letter or underscore followed by at most 62 more characters, so 63
    // characters at most; empty text fails.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}
