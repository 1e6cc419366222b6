#pragma once
// The shapes most register rules take: a row that must not exist (a code taken), a row
// still referred to (as the references declare it) and a flag that must not be set (a
// built-in row).
#include "core/result.h"

#include <QVariantList>

// "编号: code 重复，请检查！！": a new row's code that another row has.
QString CodeTakenMessage(const QString &code);
// Refused with `message` when the statement finds a row; failed when it cannot be read.
Result<> RefuseIfExists(const QString &sql, const QVariantList &args, const QString &message);
// Refused with the master table's declared refusal when a row still refers to this one.
Result<> RefuseIfReferenced(const QString &masterTable, const QVariantList &keyValues);
// Refused with `message` when the statement's first value is a set flag (1).
Result<> RefuseIfFlagSet(const QString &sql, const QVariantList &args, const QString &message);
