#pragma once
#include <QIcon>

// The board's picture of a tag or room in a state (0..4), drawn at the given size.
QIcon StatePicture(int status, bool room, int size);
