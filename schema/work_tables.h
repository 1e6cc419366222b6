#pragma once
// The stock document windows' work tables: private to the desk's connection, shaped like
// csm_BrandInInfo_temp, named after the document ("#jh202612120001").
#include <QString>

// The table name used in statements for a work table ("#jh…" becomes "tmp_jh…"); empty when
// the name cannot be a table name.
QString WorkTableName(const QString &name);
// Creates an empty work table (replacing one of the same name). False after
// "临时表生成失败!!" on an error.
bool CreateTempTable(const QString &name);
// Drops the work table. False after "临时表删除失败!!" on an error.
bool DropTempTable(const QString &name);
