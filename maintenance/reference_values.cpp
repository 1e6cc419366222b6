/*
 * Returns the text after the first "field=value" entry whose name matches exactly, or empty.
 */
#include "maintenance/reference_values.h"

QString PickedValue(const QStringList &values, const QString &field)
{
    const QString prefix = field + QLatin1Char('=');
    for (const QString &v : values)
        if (v.startsWith(prefix))
            return v.mid(prefix.size());
    return {};
}
