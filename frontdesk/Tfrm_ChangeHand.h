#pragma once
#include "frontdesk/window_place_change.h"

// Moves the guest of the hand tag the board selected to a free hand tag, with his whole bill.
class Tfrm_ChangeHand : public PlaceChangeDialog {
    Q_OBJECT
public:
    explicit Tfrm_ChangeHand(QWidget *parent = nullptr);
};
