#include "core/window_key_tips.h"

QString KeyedToolTip(const QString &caption, const QStringList &keys)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    return keys.isEmpty() ? text : text + QStringLiteral(" (") + keys.join(QStringLiteral(" / ")) + QLatin1Char(')');
}

QString KeyedToolTip(const QString &caption, const QKeySequence &key)
{
    return KeyedToolTip(caption, QList<QKeySequence>{key});
}

QString KeyedToolTip(const QString &caption, const QList<QKeySequence> &keys)
{
    QStringList names;
    for (const QKeySequence &key : keys)
        if (!key.isEmpty())
            names << key.toString(QKeySequence::NativeText);
    return KeyedToolTip(caption, names);
}
