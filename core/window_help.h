#pragma once
#include <QString>

class QObject;
class QWidget;

// Opens the help file HELP/VELMHELP.html of the program folder at the topic named by the
// keyword (an anchor of that name), or at its index when there is no such topic.
void ShowHelpTopic(const QString &keyword, QWidget *owner);

// The help topic of a window: its class name, which every window carries as its objectName.
QString HelpTopicOf(const QWidget *window);

// F1 in any window of the program opens the help at that window's topic. The filter is a
// child of `app` and lives as long as it.
void InstallHelpKey(QObject *app);
