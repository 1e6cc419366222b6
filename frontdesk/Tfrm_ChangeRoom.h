#pragma once
#include "frontdesk/window_place_change.h"

// Moves the running charge of the room the board selected to a free room.
class Tfrm_ChangeRoom : public PlaceChangeDialog {
    Q_OBJECT
public:
    explicit Tfrm_ChangeRoom(QWidget *parent = nullptr);
};
