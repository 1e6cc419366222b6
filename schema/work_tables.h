#pragma once
// The stock document windows' work tables: private to the desk's connection, shaped like
// csm_BrandInInfo_temp, named after the document ("#jh202612120001").
#include "core/result.h"

#include <QString>

// What the document window shows when its work table cannot be made or dropped.
inline const QString WorkTableCreateFailed = QStringLiteral("临时表生成失败!!");
inline const QString WorkTableDropFailed = QStringLiteral("临时表删除失败!!");

// The table name used in statements for a work table ("#jh…" becomes "tmp_jh…"); empty when
// the name cannot be a table name.
QString WorkTableName(const QString &name);
// Creates an empty work table (replacing one of the same name). A name that cannot be a
// table name is refused with WorkTableCreateFailed.
Result<> CreateTempTable(const QString &name);
// Drops the work table. A name that cannot be a table name is refused with
// WorkTableDropFailed.
Result<> DropTempTable(const QString &name);
