#pragma once
#include "bills/room_opening.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;

// "开房间": opens the room of the hint for the tags moved to the right list, or adds tags to
// the room's bill when it is open already. The tags already on that bill are listed on the
// right and stay there.
class Tfrm_OpenRoom : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_OpenRoom(QWidget *parent = nullptr);

    void FormShow();
    void edt_tagEnter();
    void btn_chooseClick();
    void btn_unchooseClick();
    void mnu_payingTagClick();
    void btn_okClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct RoomTag {
        RoomTagChoice tag;
        bool added = false;  // chosen here; false for a tag already on the room's bill
    };
    void showTags(int availableRow, int chosenRow);

    RoomForOpening room_;
    QList<RoomTagChoice> available_;
    QList<RoomTag> chosen_;
    bool shown_ = false;

    QLabel *lbl_room_;
    QLabel *lbl_persons_;
    QLabel *lbl_count_;
    QLabel *lbl_lastconsume_;
    QLineEdit *edt_tag_;
    QSpinBox *edt_remind_;
    QTableView *grd_available_;
    QTableView *grd_chosen_;
    QLineEdit *edt_payingTag_;
    QLineEdit *edt_memo_;
    QLineEdit *edt_deposit_;
};
