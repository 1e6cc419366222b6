#pragma once
// Where the program's own files live: files/system.ini, data/ (the embedded database and its
// backups), report/RTM/, HELP/. Normally the executable's folder; $VELMORA_HOME moves it, so
// that tests and several installations can each have their own.
#include <QString>

// $VELMORA_HOME when set and not empty, else the executable's folder; before a
// QCoreApplication exists, the current folder.
QString ProgramFolder();
QString SystemIniPath();  // <program folder>/files/system.ini
QString DataFolder();     // <program folder>/data
QString BackupFolder();   // <program folder>/data/back
