/*
 * Builds a tooltip from a button caption and its shortcut keys.
 */
#include "frontdesk/window_key_tips.h"

QString KeyedToolTip(const QString &caption, const QStringList &keys)
{
    QString text = caption;
    // Example: "确认(&O)" with key F2 gives "确认(O) (F2)".
    text.remove(QLatin1Char('&'));
    return keys.isEmpty() ? text : text + QStringLiteral(" (") + keys.join(QStringLiteral(" / ")) + QLatin1Char(')');
}

QString KeyedToolTip(const QString &caption, const QKeySequence &key)
{
    // An empty key sequence gives the bare caption, with no parentheses.
    return KeyedToolTip(caption, key.isEmpty() ? QStringList() : QStringList{key.toString(QKeySequence::NativeText)});
}
