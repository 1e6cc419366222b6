/*
 * Turns a document's work-table name into a usable table name, then creates or drops that table on
 * the desk's connection. Creation takes its columns from the schema description of
 * csm_BrandInInfo_temp. Both calls refuse a name that WorkTableName empties.
 */
#include "schema/work_tables.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "schema/tables.h"

QString WorkTableName(const QString &name)
{
    QString table = name.trimmed();
    if (table.startsWith(QLatin1Char('#')))
        table = QStringLiteral("tmp_") + table.mid(1);
    return IsPlainIdentifier(table) ? table : QString();
}

Result<> CreateTempTable(const QString &name)
{
    const QString table = WorkTableName(name);
    const TableDef *shape = FindSchemaTable(QStringLiteral("csm_BrandInInfo_temp"));
    if (table.isEmpty() || !shape)
        return Refusal(WorkTableCreateFailed);
    if (!HasDMMain() || !DMMain().isOpen())
        return ConnectionLostError(QStringLiteral("the database is not open"));
    // Dropping first lets a leftover table of the same name give way instead of making the create
    // fail; any drop error stops here.
    if (auto dropped = QueryExec(QStringLiteral("drop table if exists %1").arg(table)); !dropped)
        return Forward(dropped.error());
    auto created = QueryExec(CreateTableStatement(*shape, DMMain().dialect(), table, true));
    return created ? Result<>() : Forward(created.error());
}

Result<> DropTempTable(const QString &name)
{
    const QString table = WorkTableName(name);
    if (table.isEmpty())
        return Refusal(WorkTableDropFailed);
    auto dropped = QueryExec(QStringLiteral("drop table %1").arg(table));
    return dropped ? Result<>() : Forward(dropped.error());
}
