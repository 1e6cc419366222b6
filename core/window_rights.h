#pragma once
#include <QString>

// Granted when the logged-in operator holds the code (or every right); otherwise tells the
// operator "对不起，您没有此权限！" and returns false.
bool CheckRight(const QString &code);
