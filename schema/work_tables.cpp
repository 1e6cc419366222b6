#include "schema/work_tables.h"

#include "core/dmmain.h"
#include "core/messages.h"
#include "core/sql_values.h"
#include "schema/tables.h"

QString WorkTableName(const QString &name)
{
    QString table = name.trimmed();
    if (table.startsWith(QLatin1Char('#')))
        table = QStringLiteral("tmp_") + table.mid(1);
    return IsPlainIdentifier(table) ? table : QString();
}

bool CreateTempTable(const QString &name)
{
    const QString table = WorkTableName(name);
    const TableDef *shape = FindSchemaTable(QStringLiteral("csm_BrandInInfo_temp"));
    bool ok = !table.isEmpty() && shape && HasDMMain() && DMMain().isOpen();
    if (ok)
        ok = LegacyQueryExec(QStringLiteral("drop table if exists %1").arg(table)).isEmpty()
            && LegacyQueryExec(CreateTableStatement(*shape, DMMain().engine(), table, true)).isEmpty();
    if (!ok)
        ShowInfo(QStringLiteral("临时表生成失败!!"));
    return ok;
}

bool DropTempTable(const QString &name)
{
    const QString table = WorkTableName(name);
    if (table.isEmpty() || !LegacyQueryExec(QStringLiteral("drop table %1").arg(table)).isEmpty()) {
        ShowInfo(QStringLiteral("临时表删除失败!!"));
        return false;
    }
    return true;
}
