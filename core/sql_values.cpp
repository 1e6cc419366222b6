#include "core/sql_values.h"
#include <QRegularExpression>

QVariant SqlDateTime(const QDateTime &time)
{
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
        return t.addMSecs(-t.time().msec());
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    QString text = value.toString().trimmed();
    if (text.size() == 19) {
        // The stored form "YYYY-MM-DD HH:MM:SS": Qt's ISO reader is many times faster than a
        // format string, and the board reads two times per line.
        const QDateTime t = QDateTime::fromString(text, Qt::ISODate);
        if (t.isValid())
            return t;
    }
    text.replace(QLatin1Char('T'), QLatin1Char(' '));
    const int fraction = text.indexOf(QLatin1Char('.'), 19);
    if (fraction > 0)
        text.truncate(fraction);
    QDateTime t = QDateTime::fromString(text, QLatin1String(SqlDateTimeFormat));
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
    bool ok = false;
    const int n = value.toInt(&ok);
    if (ok)
        return n;
    // SQLite may return a whole number stored in a NUMERIC column as a REAL or as text.
    const Money m = Money::fromVariant(value);
    return m.raw() % Money::Scale == 0 ? int(m.raw() / Money::Scale) : fallback;
}

QString TextValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::Double)
        return Money::fromVariant(value).toDecimalText();
    return value.toString();
}

bool IsPlainIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return plain.match(name).hasMatch();
}
