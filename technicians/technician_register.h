#pragma once
// The technician register: technician types, work shifts, technicians with their place in the
// rotation, and the commission each technician type earns on a service goods. Checks succeed
// when the step may go on, are refused with the message the windows show, or fail when the
// database could not be read; writes run on the current connection.
#include "core/result.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVariantList>

// List statements of the register windows. The commission list takes the goods code.
QString TechnicianTypeListSql();
QString ShiftListSql();
QString TechnicianListSql();
QString CommissionListSql();

// ---------------------------------------------------------------- technician types

// Refused with "编号[code]重复！" when a type with this code exists.
Result<> TechnicianTypeCodeRefusal(const QString &code);
// Refused when a technician has this type.
Result<> TechnicianTypeDeleteRefusal(const QString &code);
// Deletes the type, unless a technician was given it meanwhile.
Result<> TechnicianTypeDelete(const QString &code);

// ---------------------------------------------------------------- shifts

// Only the time of day of a shift counts; it is stored on the zero date 1899-12-30.
QVariant ShiftTimeValue(const QTime &time);
// The time of day of a stored shift time (00:00:00 when there is none).
QTime ShiftTimeOfDay(const QVariant &stored);
// A new shift covers the whole day.
inline QTime ShiftDefaultBegin() { return QTime(0, 0, 0); }
inline QTime ShiftDefaultEnd() { return QTime(23, 59, 59); }

// Refused with "编号: code 重复，请检查！！" when a shift with this code exists.
Result<> ShiftCodeRefusal(const QString &code);
// Refused when a technician works this shift.
Result<> ShiftDeleteRefusal(const QString &code);
// Deletes the shift, unless a technician was given it meanwhile.
Result<> ShiftDelete(const QString &code);
// A shift whose code was changed takes its technicians along (caller's transaction).
Result<> MoveShiftTechnicians(const QString &oldCode, const QString &newCode);

// ---------------------------------------------------------------- technicians

// Refused with "编号[code]重复！" when a technician with this code exists.
Result<> TechnicianCodeRefusal(const QString &code);
// Refused when the technician appears on any consumption line, open or settled.
Result<> TechnicianDeleteRefusal(const QString &code);
// Deletes the technician, unless another desk booked a service of theirs meanwhile.
Result<> TechnicianDelete(const QString &code);
// Inserts a new technician (the given columns and values, sortid not among them) at the end
// of the rotation: the highest place plus 1, or 0 when nobody has a place yet, computed by
// the insert itself. Two desks adding at the same moment would take the same place, which
// the database refuses: the insert is then tried again (caller's transaction). A code that
// another desk saved meanwhile is a Conflict.
Result<> InsertTechnician(const QStringList &columns, const QVariantList &values);
// Exchanges the rotation places of two technicians as they are stored now, in one
// transaction.
Result<> SwapTechnicianPlaces(const QString &codeA, const QString &codeB);

// ---------------------------------------------------------------- commissions

// How a goods' commission figures read, for all technician types at once.
enum CommissionMode { CommissionFixedAmount = 0, CommissionPriceRatio = 1 };

struct CommissionGoods {
    bool found = false;
    QString name;
    int mode = CommissionFixedAmount;
};
// The goods whose commissions are set.
Result<CommissionGoods> ReadCommissionGoods(const QString &goodsCode);
// Refused with "“type name”的“goods name”提成已设置！" when the goods already has a row for
// the type.
Result<> CommissionRefusal(const QString &goodsCode, const QString &goodsName, const QString &typeCode,
                          const QString &typeName);
// Sets the commission mode of the goods (caller's transaction).
Result<> SetCommissionMode(const QString &goodsCode, int mode);
// Removes the goods' commission of one technician type.
Result<> DeleteCommission(const QString &goodsCode, const QString &typeCode);
