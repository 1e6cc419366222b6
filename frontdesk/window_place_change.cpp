/*
 * A dialog whose behaviour comes entirely from PlaceChangeWording: check tests the target, ask
 * words the question and change writes the move. The constructor builds the form. showEvent fills
 * in the origin each time the dialog is shown. OK runs check, then the question, then change, in
 * that order.
 */
#include "frontdesk/window_place_change.h"

#include "core/messages.h"
#include "core/window_dialog_buttons.h"
#include "core/window_failures.h"
#include "core/window_registry.h"
#include "maintenance/window_column_width.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

PlaceChangeDialog::PlaceChangeDialog(QWidget *parent, PlaceChangeWording wording)
    : QDialog(parent), wording_(std::move(wording))
{
    setObjectName(wording_.objectName);
    setWindowTitle(wording_.caption);
    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    target_ = new QLineEdit(this);
    target_->setObjectName(wording_.toName);
    LimitToColumn(target_, QStringLiteral("csm_romhandinfo"), QStringLiteral("romhandcode"));
    auto *form = new QFormLayout;
    form->addRow(wording_.fromCaption, Label3);
    form->addRow(wording_.toCaption, target_);
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确认(&O)"), "btn_ok", "btn_cancel");
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons.box);
    connect(buttons.ok, &QPushButton::clicked, this, &PlaceChangeDialog::btn_OkClick);
}

void PlaceChangeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The origin is read on every show, not at construction, so a reused dialog shows the current
    // selection.
    Label3->setText(DeskCode(this).trimmed());
    // Focus is set on a zero-delay timer, after showing has finished.
    QTimer::singleShot(0, target_, [this] { target_->setFocus(); });
}

void PlaceChangeDialog::btn_OkClick()
{
    const QString from = Label3->text();
    const QString to = target_->text().trimmed();
    // A failed check shows the failure and leaves the dialog open for another target.
    if (const Result<> allowed = wording_.check(to); !allowed) {
        ShowFailure(wording_.failed, allowed.error());
        return;
    }
    if (AskYesNo(wording_.ask(from, to)) != MsgYes)
        return;
    const Result<> changed = wording_.change(from, to);
    if (!changed) {
        // A failed change is shown as a failure even when it is a conflict, and the dialog stays
        // open.
        ShowFailure({wording_.failed, ConflictShown::AsFailure}, changed.error());
        return;
    }
    // The dialog closes first; the done message follows.
    accept();
    ShowInfo(wording_.done);
}
