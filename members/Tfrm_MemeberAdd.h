#pragma once
#include "members/member_register.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// The member dialog: adds a member ("添加会员信息") or, after editMember, changes one
// ("修改会员信息"). It writes through the member register, which stores only what the dialog
// edits; it closes with OK once the member is written.
class Tfrm_MemeberAdd : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_MemeberAdd(QWidget *parent = nullptr);

    // Shows a stored member for changing: its code, card kind and counted-card type stay as
    // they are, and so do its points, which the cash desk keeps.
    void editMember(const MemberForm &member);
    bool adding() const { return adding_; }
    // What the dialog holds, as the register takes it.
    MemberForm form() const;
    void btn_saveClick();

    QLineEdit *membercode, *membername, *dqjf, *lxdf, *bmemo, *password, *password2;
    QComboBox *cardtypecode, *memtypecode, *jccardtypecode, *sex, *status;
    QDateEdit *csny, *effedate;
    QCheckBox *allowjf;
    QPushButton *btn_save, *btn_cancel;

private:
    void cardKindChanged();
    bool adding_ = true;
};
