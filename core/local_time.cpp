/*
 * Sets TZ to the system zone file and calls tzset, unless TZ is already set or that file is
 * absent.
 */
#include "core/local_time.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>

void ReadLocalTimeZoneOnce()
{
    if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}
