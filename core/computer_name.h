#pragma once
#include <QString>

// This workstation's name, trimmed and in upper case: the default server name of a desk.
// Shared with the attach tool, which must produce the same text.
QString LocalComputerName();
