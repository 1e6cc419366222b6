/*
 * Edits service shifts: a code, a name, and a start and end time. Times are stored in the form
 * ShiftTimeValue produces and shown through ShiftTimeOfDay, both by the grid delegate and by two
 * time editors that addTimeEdit keeps in step with the current record. The shift code stays
 * editable when changing a shift. btn_changeClick remembers the old code, CheckInput checks that a
 * new or changed code is free, and SaveRelatedRows moves technicians from the old code to the new
 * one.
 */
#include "technicians/Tfrm_classinfo.h"

#include "maintenance/TDBEdit.h"
#include "core/window_failures.h"
#include "core/messages.h"
#include "technicians/technician_register.h"

#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimeEdit>

namespace {
const QString TimeFormat = QStringLiteral("HH:mm:ss");

// The grid shows a shift time by its time of day only.
class TimeOfDayDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        // An empty stored value shows as blank instead of being converted to a time.
        return value.toString().isEmpty() ? QString() : ShiftTimeOfDay(value).toString(TimeFormat);
    }
};
} // namespace

Tfrm_classinfo::Tfrm_classinfo(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_classinfo"));
    setWindowTitle(QStringLiteral("服务班次信息"));
    perRow = 2;
    ListSQL = ShiftListSql();
    WriteTable = {QStringLiteral("csm_classinfo"), {QStringLiteral("classcode")},
                  {QStringLiteral("classcode"), QStringLiteral("classname"), QStringLiteral("begintime"),
                   QStringLiteral("overttime")}};
    code_ = addEdit(QStringLiteral("班次编码："), QStringLiteral("classcode"), QStringLiteral("班次编码"));
    addEdit(QStringLiteral("班次名称："), QStringLiteral("classname"), QStringLiteral("班次名称"));
    addTimeEdit(QStringLiteral("上班时间："), QStringLiteral("begintime"));
    addTimeEdit(QStringLiteral("下班时间："), QStringLiteral("overttime"));
    setGridColumns({{QStringLiteral("classcode"), QStringLiteral("班次编码")},
                    {QStringLiteral("classname"), QStringLiteral("班次名称")},
                    {QStringLiteral("begintime"), QStringLiteral("上班时间")},
                    {QStringLiteral("overttime"), QStringLiteral("下班时间")}});
    auto *times = new TimeOfDayDelegate(dbgBase);
    // Columns 2 and 3 are the start and end times, by the order given to setGridColumns.
    dbgBase->setItemDelegateForColumn(2, times);
    dbgBase->setItemDelegateForColumn(3, times);
}

QTimeEdit *Tfrm_classinfo::addTimeEdit(const QString &label, const QString &field)
{
    auto *edit = new QTimeEdit(pnlbody);
    edit->setObjectName(field);
    edit->setDisplayFormat(TimeFormat);
    edit->setReadOnly(true);
    addBodyWidget(edit, label);
    const auto load = [this, edit, field] {
        // Blocking signals keeps the load from firing timeChanged and writing the value back into
        // the record.
        const QSignalBlocker quiet(edit);
        edit->setTime(ShiftTimeOfDay(adobase->value(field)));
    };
    connect(adobase, &RecordList::currentChanged, edit, load);
    connect(adobase, &RecordList::modelReset, edit, load);
    // Field names are compared ignoring case, so a change reported as "BeginTime" still reloads
    // the begintime editor.
    connect(adobase, &RecordList::valueChanged, edit, [load, field](const QString &changed) {
        if (changed.compare(field, Qt::CaseInsensitive) == 0)
            load();
    });
    // The time editors are not line edits, so they follow the list's state themselves.
    connect(adobase, &RecordList::stateChanged, edit, [this, edit] { edit->setReadOnly(!adobase->editing()); });
    // The editor writes only while the record is being edited, so a time set in browse state never
    // reaches the record.
    connect(edit, &QTimeEdit::timeChanged, this, [this, field](const QTime &time) {
        if (adobase->editing())
            adobase->setValue(field, ShiftTimeValue(time));
    });
    return edit;
}

void Tfrm_classinfo::btn_addClick()
{
    Tfrm_base::btn_addClick();
    // The defaults are set after the base add so that they land on the new pending row.
    adobase->setValue(QStringLiteral("begintime"), ShiftTimeValue(ShiftDefaultBegin()));
    adobase->setValue(QStringLiteral("overttime"), ShiftTimeValue(ShiftDefaultEnd()));
}

void Tfrm_classinfo::btn_changeClick()
{
    // The code is taken before the base switches to editing, so it holds the saved code that
    // CheckInput and SaveRelatedRows compare against.
    codeBeforeChange_ = adobase->text(QStringLiteral("classcode"));
    Tfrm_base::btn_changeClick();
}

bool Tfrm_classinfo::CheckInput()
{
    // The code stays editable when a shift is changed; a changed code must be free as well.
    adobase->trimCodes(WriteTable);
    const QString code = adobase->text(QStringLiteral("classcode"));
    // Example: editing shift A1 and keeping the code A1 skips the check, while renaming it to A2
    // checks that A2 is free.
    const bool newCode = adobase->state() == RecordList::State::Insert
        || (adobase->state() == RecordList::State::Edit && code != codeBeforeChange_);
    if (newCode) {
        if (!Succeeded(ShiftCodeRefusal(code), QStringLiteral("信息保存失败！"))) {
            code_->setFocus();
            return false;
        }
    }
    return Tfrm_base::CheckInput();
}

Result<> Tfrm_classinfo::SaveRelatedRows()
{
    // Technicians keep their shift when its code changes.
    if (adobase->state() != RecordList::State::Edit)
        return {};
    // This runs for every edit. When the code is unchanged, the old and new codes are equal.
    return MoveShiftTechnicians(codeBeforeChange_, adobase->text(QStringLiteral("classcode")));
}

void Tfrm_classinfo::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    // The delete itself keeps a row that another desk came to refer to after the check.
    const QString code = adobase->text(QStringLiteral("classcode"));
    deleteCurrentWith(ShiftDeleteRefusal(code), [code] { return ShiftDelete(code); }, nullptr);
}
