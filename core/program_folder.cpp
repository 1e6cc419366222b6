/*
 * Works out the program folder on each call, in this order: $VELMORA_HOME, then the executable's
 * folder, then the current folder. The other paths are fixed subpaths built on that answer.
 */
#include "core/program_folder.h"

#include <QCoreApplication>
#include <QDir>

QString ProgramFolder()
{
    const QString home = qEnvironmentVariable("VELMORA_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString SystemIniPath()
{
    return ProgramFolder() + QStringLiteral("/files/system.ini");
}

QString DataFolder()
{
    return ProgramFolder() + QStringLiteral("/data");
}

QString BackupFolder()
{
    return DataFolder() + QStringLiteral("/back");
}
