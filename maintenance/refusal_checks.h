#pragma once
// The two shapes most register rules take: a row that must not exist (a code taken, a row
// still referred to) and a flag that must not be set (a built-in row).
#include "core/result.h"

#include <QVariantList>

// Refused with `message` when the statement finds a row; failed when it cannot be read.
Result<> RefuseIfExists(const QString &sql, const QVariantList &args, const QString &message);
// Refused with `message` when the statement's first value is a set flag (1).
Result<> RefuseIfFlagSet(const QString &sql, const QVariantList &args, const QString &message);
