#pragma once
#include <QString>

class QWidget;

// Opens the help file HELP/VELMHELP.html of the program folder at the topic named by the
// keyword (an anchor of that name), or at its index when there is no such topic.
void ShowHelpTopic(const QString &keyword, QWidget *owner);
