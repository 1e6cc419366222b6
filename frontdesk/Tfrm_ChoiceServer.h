#pragma once
#include "frontdesk/consumption.h"
#include "frontdesk/technician_assignment.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStandardItemModel;
class QTableView;

// Chooses the technician of one service line: idle technicians first in rotation order, the
// guest's request or the rotation, the reminder minutes. The technician is taken (and the
// line's previous one let go) when the choice is confirmed; the caller reads the changed
// line back with line().
class Tfrm_ChoiceServer : public QDialog {
    Q_OBJECT
public:
    Tfrm_ChoiceServer(QWidget *parent, const QString &tag, const BillLine &line);
    const BillLine &line() const { return line_; }

    void btn_OkClick();

private:
    void loadTechnicians();
    void findTechnician();

    QString tag_;
    BillLine line_;
    QList<TechnicianChoice> technicians_;

    QLabel *lbl_item;
    QLineEdit *edt_servercode;
    QRadioButton *rb_request;
    QRadioButton *rb_rotation;
    QStandardItemModel *model_;
    QTableView *dbg_server;
    QLineEdit *edt_remaintime;
    QCheckBox *chk_stop;
};
