#pragma once
// What members carry by code (a grade, a counted-card type): such a row keeps its code unique
// and is deleted only while no member carries it.
#include "core/result.h"

#include <QString>
#include <QStringList>

// "编号: code 重复，请检查！！"
QString DuplicateCodeMessage(const QString &code);

// In one transaction: runs `deleteUncarried` (one bound value, the code), which deletes the
// row only while no member carries it, then `alsoDelete` (one bound value each), which
// remove what belongs to the row. When nothing was deleted: refused with the referenced-row
// message when `carried` (one bound value) finds a member, else a Conflict (the row is gone).
Result<> DeleteUnlessCarried(const QString &deleteUncarried, const QString &carried, const QString &code,
                             const QStringList &alsoDelete = {});
