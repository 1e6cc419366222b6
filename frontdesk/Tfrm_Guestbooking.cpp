/*
 * Builds the booking dialog for one place and writes the booking. Each show sets the nature combo
 * from the place's nature and the code box from the board's place; the cashier may then pick
 * another free place of the chosen nature. OK sends name, phone, nature, code, arrival time and
 * remarks in one AddBooking call, together with the server's time and the operator's name. The
 * code box is read-only, so it changes only through the show, the picker and the nature combo
 * clearing it.
 */
#include "frontdesk/Tfrm_Guestbooking.h"

#include "core/basic_services.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_code_lists.h"
#include "core/window_dialog_buttons.h"
#include "core/window_failures.h"
#include "core/window_registry.h"
#include "maintenance/Tfrm_BaseRC.h"
#include "maintenance/reference_values.h"
#include "places/place_bookings.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_Guestbooking::Tfrm_Guestbooking(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_Guestbooking"));
    setWindowTitle(QStringLiteral("客人预订"));
    // Each text field gets its object name and a maximum length counted in characters.
    const auto line = [this](const char *name, int width) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(width);
        return edit;
    };
    edt_name = line("edt_name", 40);
    edt_phone = line("edt_phone", 40);
    edt_hand = line("edt_hand", 40);
    edt_hand->setReadOnly(true);
    cmb_type = new QComboBox(this);
    cmb_type->setObjectName(QStringLiteral("cmb_type"));
    // The natures come from the reference column values; showEvent selects the place's nature by
    // its code.
    FillColumnValues(cmb_type, QStringLiteral("项目性质"));
    dtp_date = new QDateEdit(this);
    dtp_date->setObjectName(QStringLiteral("dtp_date"));
    dtp_date->setCalendarPopup(true);
    dtp_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtp_time = new QTimeEdit(this);
    dtp_time->setObjectName(QStringLiteral("dtp_time"));
    dtp_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    const Result<QDateTime> now = ReadServerNow();
    // The server's time is used when it can be read, and the local clock otherwise; these fields
    // only propose an arrival the cashier can change.
    const QDateTime shown = now ? *now : QDateTime::currentDateTime();
    dtp_date->setDate(shown.date());
    dtp_time->setTime(shown.time());
    mem_text = new QPlainTextEdit(this);
    mem_text->setObjectName(QStringLiteral("mem_text"));

    auto *group = new QGroupBox(QStringLiteral("预订客人基本信息"), this);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("客人姓名："), edt_name);
    form->addRow(QStringLiteral("联系电话："), edt_phone);
    form->addRow(QStringLiteral("预订项目："), cmb_type);
    auto *pick = new QToolButton(this);
    pick->setObjectName(QStringLiteral("btn_hand"));
    pick->setText(QStringLiteral("..."));
    pick->setToolTip(QStringLiteral("选择空闲的手牌或房间"));
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(edt_hand, 1);
    codeRow->addWidget(pick);
    form->addRow(QStringLiteral("项目编码："), codeRow);
    auto *arrival = new QHBoxLayout;
    arrival->addWidget(dtp_date);
    arrival->addWidget(dtp_time);
    form->addRow(QStringLiteral("预抵时间 ："), arrival);
    form->addRow(QStringLiteral("备注："), mem_text);
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确认(&O)"), "btn_ok", "btn_cancel");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons.box);
    connect(buttons.ok, &QPushButton::clicked, this, &Tfrm_Guestbooking::btn_okClick);
    connect(pick, &QToolButton::clicked, this, &Tfrm_Guestbooking::btn_handClick);
    // The code belongs to the nature: another nature leaves no code to book.
    connect(cmb_type, &QComboBox::activated, edt_hand, &QLineEdit::clear);
}

void Tfrm_Guestbooking::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // This runs on every show, so each show resets the nature and code to the board's place,
    // replacing what was picked before a hide.
    const QString code = DeskCode(this);
    const Result<QString> nature = PlaceNature(code);
    // When the nature cannot be read, the combo keeps its current entry, but the code is still
    // filled.
    if (nature)
        SelectComboCode(cmb_type, *nature);
    edt_hand->setText(code);
    // Focus is deferred to the event loop so it lands after the dialog has finished showing.
    QTimer::singleShot(0, edt_name, [this] { edt_name->setFocus(); });
}

void Tfrm_Guestbooking::btn_okClick()
{
    // The booking is stamped with the server's time; without it, nothing is written.
    const Result<QDateTime> now = ReadServerNow();
    if (!now) {
        ShowFailure(FailureWording(), now.error());
        return;
    }
    // The arrival joins the separate date and time editors; the code is empty if the nature was
    // changed and no place was picked.
    const BookingEntry entry{edt_name->text(), edt_phone->text(), SelectedComboCode(cmb_type), edt_hand->text(),
                             QDateTime(dtp_date->date(), dtp_time->time()), mem_text->toPlainText()};
    const Result<int> booked = AddBooking(entry, *now, SystemInfomation.OperatorName);
    if (!booked) {
        // Conflicts are worded as a warning, and the dialog stays open with its entries intact.
        ShowFailure(FailureWording(QString(), ConflictShown::AsWarning), booked.error());
        return;
    }
    // accept() comes before the message, so the dialog is already closed when the success message
    // shows.
    accept();
    ShowInfo(QStringLiteral("客人预订成功！"));
}

void Tfrm_Guestbooking::btn_handClick()
{
    const QString nature = SelectedComboCode(cmb_type);
    // Without a nature there is nothing to filter free places by, so no picker opens.
    if (nature.isEmpty())
        return;
    QStringList values;
    // The nature is the picker query's parameter; only a confirmed pick replaces the code.
    if (ShowReferencePicker(FreePlacePickerSql, FreePlaceCodeField, FreePlacePickerCaption, values, this, {}, {nature}))
        edt_hand->setText(PickedValue(values, FreePlaceCodeField));
}
