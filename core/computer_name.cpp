/*
 * Host name, cut to 255 characters, then trimmed and upper-cased.
 */
#include "core/computer_name.h"

#include <QSysInfo>

QString LocalComputerName()
{
    return QSysInfo::machineHostName().left(255).trimmed().toUpper();
}
