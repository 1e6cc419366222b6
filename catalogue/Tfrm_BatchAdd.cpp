/*
 * Builds a modal dialog that collects a zone, a number range, a width, a marker and the marker's
 * placement, then passes them to BatchAddRoomsOrTags. Each text edit, the width spin box and the
 * first radio button call showExample. showExample rebuilds the preview label from request(), so
 * the preview and the OK button read the same values. The OK button does not close the dialog. It
 * reports the counts or the failure and leaves the fields as they are for another batch. Cancel
 * rejects the dialog.
 */
#include "catalogue/Tfrm_BatchAdd.h"

#include "maintenance/TCodeComboBox.h"
#include "catalogue/zones_rooms.h"
#include "core/window_failures.h"
#include "core/messages.h"
#include "core/window_code_lists.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

Tfrm_BatchAdd::Tfrm_BatchAdd(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_BatchAdd"));
    setWindowTitle(QStringLiteral("批量添加手牌或房间"));
    setModal(true);

    cmb_itemcode_ = new TCodeComboBox(this);
    cmb_itemcode_->setObjectName(QStringLiteral("cmb_itemcode"));
    // The zone list is filled from csm_iteminfo, and request() reads the chosen entry through
    // SelectedCode.
    FillDistinctValues(cmb_itemcode_, QStringLiteral("itemname"), QStringLiteral("itemcode"), QStringLiteral("csm_iteminfo"));
    cmb_itemcode_->setCurrentIndex(-1);  // the zone is chosen, never assumed

    // The expression is static, so one instance serves every dialog. The pattern `[0-9]*` accepts
    // digits only and also accepts an empty field, so an empty start or end reaches request() as
    // an empty string.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    const auto numberEdit = [this](const char *name, const char *text) {
        auto *edit = new QLineEdit(QString::fromLatin1(text), this);
        edit->setObjectName(QString::fromLatin1(name));
        // The validator has the edit as its parent, so Qt deletes it along with the edit.
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
        return edit;
    };
    edt_start_ = numberEdit("edt_start", "1");
    edt_end_ = numberEdit("edt_end", "100");

    Edit2_ = new QSpinBox(this);
    Edit2_->setObjectName(QStringLiteral("Edit2"));
    // The width can never be below 1 or above BatchMaxWidth, whatever is typed into the spin box.
    Edit2_->setRange(1, BatchMaxWidth);
    Edit2_->setValue(3);

    Edit1_ = new QLineEdit(QStringLiteral("SP"), this);
    Edit1_->setObjectName(QStringLiteral("Edit1"));

    RadioButton1_ = new QRadioButton(QStringLiteral("置前"), this);
    RadioButton1_->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1_->setChecked(true);
    RadioButton2_ = new QRadioButton(QStringLiteral("置后"), this);
    RadioButton2_->setObjectName(QStringLiteral("RadioButton2"));
    // A QButtonGroup is exclusive by default, so exactly one of the two placements stays checked.
    auto *placement = new QButtonGroup(this);
    placement->addButton(RadioButton1_);
    placement->addButton(RadioButton2_);

    lbl_effect_ = new QLabel(this);
    lbl_effect_->setObjectName(QStringLiteral("lbl_effect"));
    auto *note = new QLabel(QStringLiteral("[注]：如果不设名称，则名称与编号相同"), this);
    note->setObjectName(QStringLiteral("lbl_note"));

    auto *ok = new QPushButton(QStringLiteral("生成(&O)"), this);
    ok->setObjectName(QStringLiteral("btn_Ok"));
    // Neither button is auto-default, so pressing Enter in a field does not generate a batch by
    // accident.
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btn_Cancel"));
    cancel->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("所属项目：")), 0, 0, Qt::AlignRight);
    layout->addWidget(cmb_itemcode_, 0, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("编号范围：")), 1, 0, Qt::AlignRight);
    layout->addWidget(edt_start_, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("至")), 1, 2, Qt::AlignCenter);
    layout->addWidget(edt_end_, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("长度：")), 2, 0, Qt::AlignRight);
    layout->addWidget(Edit2_, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("标识字符：")), 3, 0, Qt::AlignRight);
    layout->addWidget(Edit1_, 3, 1);
    layout->addWidget(RadioButton1_, 3, 2);
    layout->addWidget(RadioButton2_, 3, 3);
    layout->addWidget(lbl_effect_, 4, 0, 1, 4);
    layout->addWidget(note, 5, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 6, 0, 1, 4);

    connect(ok, &QPushButton::clicked, this, &Tfrm_BatchAdd::btn_OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The three text edits refresh the preview on each keystroke.
    for (QLineEdit *edit : {edt_start_, edt_end_, Edit1_})
        connect(edit, &QLineEdit::textChanged, this, &Tfrm_BatchAdd::showExample);
    connect(Edit2_, &QSpinBox::valueChanged, this, &Tfrm_BatchAdd::showExample);
    // Only RadioButton1 is watched. In the exclusive group, checking either button also toggles
    // RadioButton1, so this one signal covers both.
    connect(RadioButton1_, &QRadioButton::toggled, this, &Tfrm_BatchAdd::showExample);
    // No signal has fired yet, so the preview is filled once here for the starting values.
    showExample();
}

BatchAddRequest Tfrm_BatchAdd::request() const
{
    BatchAddRequest r;
    // Codes are typed by hand: spaces around them never become part of a code.
    r.zoneCode = cmb_itemcode_->SelectedCode();
    r.start = edt_start_->text().trimmed();
    r.end = edt_end_->text().trimmed();
    // The width is sent as text, so a spin box value of 3 becomes "3".
    r.width = QString::number(Edit2_->value());
    r.marker = Edit1_->text().trimmed();
    // A checked 置前 button means the marker goes first. RadioButton2 is never read; the group keeps
    // it the opposite of RadioButton1.
    r.markerFirst = RadioButton1_->isChecked();
    return r;
}

void Tfrm_BatchAdd::showExample()
{
    lbl_effect_->setText(QStringLiteral("[效果]：") + BatchExample(request()) + QLatin1Char(' '));
}

void Tfrm_BatchAdd::btn_OkClick()
{
    // On success, the dereferenced result gives the counts for the message. On failure, its error
    // goes to ShowFailure. In both cases the dialog stays open.
    const Result<BatchAddCounts> added = BatchAddRoomsOrTags(request());
    if (added)
        ShowInfo(BatchAddMessage(*added));
    else
        ShowFailure(QStringLiteral("批量添加失败！"), added.error());
}
