#pragma once
#include "bills/consumption.h"
#include "technicians/technician_assignment.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class TNumberEdit;

// Chooses the technician of one service line: idle technicians first in rotation order, the
// guest's request or the rotation, the reminder minutes. For a written line the choice is
// written at once (the line's previous technician let go); for a line not written yet it is
// only noted on the line, and the technician becomes busy when the consumption window writes
// the line. The caller reads the changed line back with line().
// Enter in the code field only finds the technician; "确认" chooses.
class Tfrm_ChoiceServer : public QDialog {
    Q_OBJECT
public:
    // `chosenForOtherLines`: technicians the caller has noted on its other unwritten lines;
    // they are shown busy, as they will be.
    Tfrm_ChoiceServer(QWidget *parent, const QString &tag, const BillLine &line,
                      const QStringList &chosenForOtherLines = {});
    const BillLine &line() const { return line_; }

    void btn_OkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadTechnicians();
    void findTechnician();

    QString tag_;
    BillLine line_;
    QStringList chosenForOtherLines_;
    QList<TechnicianChoice> technicians_;

    QLabel *lbl_item;
    QLineEdit *edt_servercode;
    QRadioButton *rb_request;
    QRadioButton *rb_rotation;
    QStandardItemModel *model_;
    QTableView *dbg_server;
    TNumberEdit *edt_remaintime;
    QCheckBox *chk_stop;
};
