#pragma once
#include "bills/bill_opening.h"

#include <QDialog>

class QLineEdit;
class TCodeComboBox;
class TNumberEdit;
class TagChooser;
struct ChooserTag;

// "顾客开单": opens a bill on the tags moved to the right list, paying with one of them. The
// lists are working copies until "开单(&O)"; a tag another desk took meanwhile keeps the
// window open with the lists read again.
class Tfrm_Openbill : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Openbill(QWidget *parent = nullptr);

    void FormShow();
    void cmb_zoneChange();
    void mnu_payingTagClick();
    void btn_openClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Reads the lists from the database. With `keepChoice`, the tags on the right that are
    // still in the state they were read in stay there, with the paying tag among them.
    void readTags(bool keepChoice);
    void tagChosen();
    void tagUnchosen(const ChooserTag &tag);

    bool shown_ = false;

    TCodeComboBox *cmb_zone_;
    TagChooser *tags_;
    QLineEdit *edt_payingTag_;
    TNumberEdit *edt_deposit_;
    QLineEdit *edt_memo_;
};
