#pragma once
#include "technicians/rotation_board.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class TCodeComboBox;

// The rotation board: every technician with his state, shift and running service, free first,
// then busy, then off work, each in rotation order. The desk filters by state or shift, finds a
// technician, reorders the rotation with the buttons or by dragging one row onto another, and
// sets a technician free, busy or off work; free or off work ends his running service (valued)
// once the desk agrees. A change another desk made first is told, and the board read again.
class Tfrm_serverclass : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_serverclass(QWidget *parent = nullptr);

    // Reads the board again, keeping the filter; selects the row at `position` (the first
    // when there is none there).
    void refresh(int position = 0);
    // Exchanges the technicians at two rows, stored and shown; the others stay where they are.
    void exchangeRows(int a, int b);
    void setState(int status);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadBoard(int position = 0);
    void reorder(Reorder which);
    void findTechnician();
    void shiftChosen(int index);
    void filterByStatus(int status);
    void updateStateActions();
    int selectedRow() const;

    RotationBoard board_;
    bool shown_ = false;
    int dragRow_ = -1;  // the row the left button was pressed on

    TCodeComboBox *cmb_filter;
    QLineEdit *edt_key;
    QPushButton *btn_free, *btn_busy, *btn_off, *btn_refresh, *btn_exit;
    QTableWidget *lstClass;
    QPushButton *btn_top, *btn_up, *btn_down, *btn_bottom;
    QMenu *pm_state;
    QAction *act_free, *act_busy, *act_off;
};
