#pragma once
#include "maintenance/Tfrm_base.h"

class QDateTimeEdit;

// The booking list: every booking with its guest, the place booked and the expected arrival.
// Saving and deleting book and free the places through the bookings' own moves, so that a
// place's state always follows its pending bookings.
class Tfrm_guestbook : public Tfrm_base {
    Q_OBJECT
public:
    explicit Tfrm_guestbook(QWidget *parent = nullptr);

    void FormShow() override;
    void btn_addClick() override;
    void btn_changeClick() override;
    void btn_saveClick() override;
    void btn_deleteClick() override;
    void dxBarButton11Click() override;
    void dxBarButton12Click() override;
    void dxBarButton13Click() override;
    // Picks a free place of the chosen nature into the code box.
    void btn_handClick();

private:
    void natureChosen();

    TDBCodeComboBox *nature_;
    TDBEdit *handcode_;
    QDateTimeEdit *cometime_;
    // The code the booking held when the change began: what the save moves it from.
    QString previousHandcode;
};
