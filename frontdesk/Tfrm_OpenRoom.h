#pragma once
#include "bills/room_opening.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;
class TagChooser;
struct ChooserTag;

// "开房间": opens the room of the hint for the tags moved to the right list, or adds tags to
// the room's bill when it is open already. The tags already on that bill are listed on the
// right and stay there.
class Tfrm_OpenRoom : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_OpenRoom(QWidget *parent = nullptr);

    void FormShow();
    void mnu_payingTagClick();
    void btn_okClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void tagChosen(const ChooserTag &tag);
    void tagUnchosen(const ChooserTag &tag);

    RoomForOpening room_;
    bool shown_ = false;

    QLabel *lbl_room_;
    QLabel *lbl_persons_;
    QLabel *lbl_count_;
    QLabel *lbl_lastconsume_;
    QSpinBox *edt_remind_;
    TagChooser *tags_;
    QLineEdit *edt_payingTag_;
    QLineEdit *edt_memo_;
    QLineEdit *edt_deposit_;
};
