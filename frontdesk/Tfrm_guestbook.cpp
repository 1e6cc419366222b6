/*
 * Booking register built on Tfrm_base. It lists csm_bookinfo and edits the guest's name, phone,
 * booked nature, place code, arrival time and memo. Saving goes through AddBooking or
 * ChangeBooking rather than a plain table write. The arrival time has its own editor, kept in step
 * with adobase through the list's signals. The place code cannot be typed: choosing a nature or
 * using the picker fills it. btn_changeClick stores the code the booking held before editing, and
 * ChangeBooking receives it as previousHandcode. btn_addClick clears it.
 */
#include "frontdesk/Tfrm_guestbook.h"

#include "core/basic_services.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "core/window_code_lists.h"
#include "core/window_failures.h"
#include "maintenance/TDBCodeComboBox.h"
#include "maintenance/TDBEdit.h"
#include "maintenance/Tfrm_BaseRC.h"
#include "maintenance/reference_values.h"
#include "output/window_grid_output.h"
#include "places/place_bookings.h"

#include <QDateTimeEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {
const QString Title = QStringLiteral("预订信息");
const QString SaveFailed = QStringLiteral("信息保存失败！");
} // namespace

Tfrm_guestbook::Tfrm_guestbook(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_guestbook"));
    setWindowTitle(QStringLiteral("客人预订登记"));
    perRow = 2;
    ListSQL = QStringLiteral("select * from csm_bookinfo order by ID");
    // Writes go to csm_bookinfo, keyed by ID, with six editable fields. trimCodes, validate and
    // finishPost all use this description.
    WriteTable = {QStringLiteral("csm_bookinfo"), {QStringLiteral("ID")},
                  {QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("itemcode"), QStringLiteral("handcode"),
                   QStringLiteral("cometime"), QStringLiteral("bmemo")}};
    addEdit(QStringLiteral("客人姓名："), QStringLiteral("name"), QStringLiteral("客人姓名"));
    TDBEdit *phone = addEdit(QStringLiteral("联系电话："), QStringLiteral("phone"), QStringLiteral("联系电话"));
    // Digits only. The pattern also accepts an empty phone.
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    phone->setValidator(new QRegularExpressionValidator(digits, phone));
    nature_ = addCodeCombo(QStringLiteral("预订项目："), QStringLiteral("itemcode"), QStringLiteral("预订项目"));
    // The code comes from the nature or the picker only: a typed code could name anything.
    handcode_ = addEdit(QStringLiteral("预订项目编号："), QStringLiteral("handcode"), QStringLiteral("预订项目编号"),
                        TagAlwaysLocked);
    auto *pick = new QToolButton;
    pick->setObjectName(QStringLiteral("btn_hand"));
    pick->setText(QStringLiteral("..."));
    pick->setToolTip(QStringLiteral("选择空闲的手牌或房间"));
    addBodyWidget(pick);
    connect(pick, &QToolButton::clicked, this, &Tfrm_guestbook::btn_handClick);

    cometime_ = new QDateTimeEdit;
    cometime_->setObjectName(QStringLiteral("cometime"));
    cometime_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    cometime_->setCalendarPopup(true);
    cometime_->setReadOnly(true);
    // The blank text shows whenever the editor sits at its minimum, which load uses to mean no
    // arrival time.
    cometime_->setSpecialValueText(QStringLiteral(" "));
    addBodyWidget(cometime_, QStringLiteral("预抵时间："));
    const auto load = [this] {
        // The blocker stops the dateTimeChanged handler from writing the loaded value back into
        // the record.
        const QSignalBlocker quiet(cometime_);
        const QDateTime shown = DateTimeValue(adobase->value(QStringLiteral("cometime")));
        // No booking shown: the editor stays blank rather than showing a made-up time.
        cometime_->setDateTime(shown.isValid() ? shown : cometime_->minimumDateTime());
    };
    connect(adobase, &RecordList::currentChanged, cometime_, load);
    connect(adobase, &RecordList::modelReset, cometime_, load);
    // Only a change to cometime reloads the editor, compared case-insensitively.
    connect(adobase, &RecordList::valueChanged, cometime_, [load](const QString &field) {
        if (field.compare(QLatin1String("cometime"), Qt::CaseInsensitive) == 0)
            load();
    });
    // Not a line edit: it follows the list's state itself.
    connect(adobase, &RecordList::stateChanged, cometime_, [this] { cometime_->setReadOnly(!adobase->editing()); });
    connect(cometime_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &time) {
        // Only while editing, so browsing through records never writes a time.
        if (adobase->editing())
            adobase->setValue(QStringLiteral("cometime"), time);
    });
    addEdit(QStringLiteral("备    注："), QStringLiteral("bmemo"));
    connect(nature_, &QComboBox::activated, this, &Tfrm_guestbook::natureChosen);

    setGridColumns({{QStringLiteral("name"), QStringLiteral("客人姓名")},
                    {QStringLiteral("phone"), QStringLiteral("联系电话")},
                    {QStringLiteral("handcode"), QStringLiteral("预订项目编号")},
                    {QStringLiteral("status"), QStringLiteral("已取消"), FlagFormat},
                    {QStringLiteral("cometime"), QStringLiteral("预订到达时间")},
                    {QStringLiteral("booktime"), QStringLiteral("预订时间")},
                    {QStringLiteral("bookmen"), QStringLiteral("预订员")},
                    {QStringLiteral("bmemo"), QStringLiteral("备注")}});
}

void Tfrm_guestbook::FormShow()
{
    // The nature list is filled and bound before the base FormShow loads the records.
    FillColumnValues(nature_, QStringLiteral("项目性质"));
    nature_->bind(adobase, QStringLiteral("itemcode"));
    Tfrm_base::FormShow();
}

void Tfrm_guestbook::btn_addClick()
{
    Tfrm_base::btn_addClick();
    const Result<QDateTime> now = ReadServerNow();
    // Server time when it can be read, otherwise the local clock. Arrival and booking time both
    // start at it.
    const QDateTime at = now ? *now : QDateTime::currentDateTime();
    adobase->setValue(QStringLiteral("cometime"), at);
    adobase->setValue(QStringLiteral("booktime"), at);
    adobase->setValue(QStringLiteral("bookmen"), SystemInfomation.OperatorName);
    previousHandcode.clear();
}

void Tfrm_guestbook::btn_changeClick()
{
    if (adobase->isEmpty())
        return;
    // A cancelled or expired booking holds no place any more: there is nothing to move.
    if (FlagValue(adobase->value(QStringLiteral("status"))) != 0) {
        ShowInfo(QStringLiteral("此预订已取消，不能修改！"));
        return;
    }
    // Remembered before editing, so ChangeBooking knows which place the booking held.
    previousHandcode = adobase->text(QStringLiteral("handcode")).trimmed();
    Tfrm_base::btn_changeClick();
}

void Tfrm_guestbook::natureChosen()
{
    // Outside editing, picking a nature only changes the combo and leaves the record alone.
    if (!adobase->editing())
        return;
    // The smallest code of the nature is proposed whatever its state; saving refuses one that
    // is not free, and the picker offers the free ones.
    const Result<QString> first = FirstPlaceOfNature(nature_->SelectedCode());
    if (!first) {
        // The place code keeps its previous value.
        ShowFailure({}, first.error());
        return;
    }
    adobase->setValue(QStringLiteral("handcode"), *first);
}

void Tfrm_guestbook::btn_handClick()
{
    const QString nature = nature_->SelectedCode();
    // The picker needs an edit in progress and a chosen nature. It lists free places filtered by
    // that nature.
    if (!adobase->editing() || nature.isEmpty())
        return;
    QStringList values;
    if (ShowReferencePicker(FreePlacePickerSql, FreePlaceCodeField, FreePlacePickerCaption, values, this, {}, {nature}))
        adobase->setValue(QStringLiteral("handcode"), PickedValue(values, FreePlaceCodeField));
}

void Tfrm_guestbook::btn_saveClick()
{
    if (!adobase->editing())
        return;
    // Codes are trimmed before the checks, so the checks and the booking see the same text.
    adobase->trimCodes(WriteTable);
    if (!CheckInput())
        return;
    const auto label = [this](const QString &field) { return fieldLabel(field); };
    if (const Result<> valid = adobase->validate(WriteTable, label); !valid) {
        ShowFailure(SaveFailed, valid.error());
        return;
    }
    // Saving needs server time and, unlike adding, has no local fallback.
    const Result<QDateTime> now = ReadServerNow();
    if (!now) {
        ShowFailure(SaveFailed, now.error());
        return;
    }
    const BookingEntry entry{adobase->text(QStringLiteral("name")),
                             adobase->text(QStringLiteral("phone")),
                             nature_->SelectedCode(),
                             adobase->text(QStringLiteral("handcode")),
                             DateTimeValue(adobase->value(QStringLiteral("cometime"))),
                             adobase->text(QStringLiteral("bmemo"))};
    // The list's state decides between adding and changing.
    const bool adding = adobase->state() == RecordList::State::Insert;
    Result<> saved;
    if (adding) {
        const Result<int> id = AddBooking(entry, *now, SystemInfomation.OperatorName);
        if (id)
            adobase->setValue(QStringLiteral("ID"), *id);
        else
            saved = Forward(id.error());
    } else {
        saved = ChangeBooking(IntValue(adobase->value(QStringLiteral("ID"))), previousHandcode, entry, *now);
    }
    if (!saved) {
        ShowFailure(FailureWording(SaveFailed, ConflictShown::AsWarning), saved.error());
        // A conflict on a change discards the edits and reloads. Other failed changes return focus
        // to the code field. A failed add stays in insert mode for correction.
        if (saved.error().is(ErrorKind::Conflict) && !adding) {
            // Another desk used, cancelled or moved the booking: what it did is shown.
            adobase->cancel();
            btn_freshClick();
            SetBrowseMode(true);
        } else if (!adding) {
            handcode_->setFocus();
        }
        return;
    }
    // The booking is already written, so browse mode follows even if reloading it failed.
    if (const Result<> loaded = adobase->finishPost(WriteTable); !loaded)
        ShowFailure({}, loaded.error());
    SetBrowseMode(true);
}

void Tfrm_guestbook::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    const int id = IntValue(adobase->value(QStringLiteral("ID")));
    // Status 0 marks a booking that still holds its place. DeleteBooking receives this as pending.
    const bool pending = FlagValue(adobase->value(QStringLiteral("status"))) == 0;
    deleteCurrentWith({}, [id, pending] { return DeleteBooking(id, pending); });
}

void Tfrm_guestbook::dxBarButton11Click()
{
    if (adobase->isEmpty())
        return ShowInfo(QStringLiteral("没有可供打印的记录!!"));
    // Uses the same grid and title as the preview below; only the last argument differs.
    PrintGrid(dbgBase, Title, 1);
}

void Tfrm_guestbook::dxBarButton12Click()
{
    if (adobase->isEmpty())
        return ShowInfo(QStringLiteral("没有可供预览的记录!!"));
    PrintGrid(dbgBase, Title, 0);
}

void Tfrm_guestbook::dxBarButton13Click()
{
    if (adobase->isEmpty())
        return ShowInfo(QStringLiteral("没有可供输出的记录!!"));
    ExportGrid(dbgBase);
}
