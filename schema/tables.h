#pragma once
// The database schema, described once: every table with its columns, keys and indexes.
// The DDL of both engines is generated from this description, so the two can never drift
// apart. Names are written unquoted everywhere: PostgreSQL folds them to lower case and
// SQLite compares them without regard to case, so mixed-case names such as `warehouseId`
// work the same on both.
#include "core/dmmain.h"

#include <QList>
#include <QString>
#include <QStringList>

enum class ColumnKind {
    Str,       // short text of at most `length` characters
    Text,      // unbounded text
    Money,     // exact, four decimals
    Int,
    SmallInt,
    Flag,      // 0/1, may be NULL (read as 0); smallint on both engines
    DateTime,  // whole seconds
    Identity,  // integer numbered by the database; the table's key
};

struct ColumnDef {
    QString name;
    ColumnKind kind = ColumnKind::Str;
    int length = 0;         // Str only
    bool notNull = false;
    QString defaultValue;   // an SQL literal; empty for none
};

struct IndexDef {
    QStringList columns;
    bool unique = false;
    QString where;  // a partial index: only rows matching this condition
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;  // in table order (some tables are written positionally)
    QStringList primaryKey;    // empty when the identity column is the key, or for no key
    QList<IndexDef> indexes;

    const ColumnDef *column(const QString &name) const;  // case-insensitive
};

// Every table of the database, in creation order.
const QList<TableDef> &SchemaTables();
// The table of that name (case-insensitive), or nullptr.
const TableDef *FindSchemaTable(const QString &name);

// The column type as the engine spells it, e.g. "numeric(19,4)" or "TEXT".
QString ColumnTypeSql(const ColumnDef &column, Engine engine);
// "create table …" for the table, optionally under another name and as a temporary table
// (the stock documents' work tables are copies of a template table).
QString CreateTableStatement(const TableDef &table, Engine engine, const QString &name = QString(),
                             bool temporary = false);
// "create [unique] index …" statements of the table.
QStringList CreateIndexStatements(const TableDef &table);
// The whole schema: every table followed by its indexes.
QStringList SchemaStatements(Engine engine);

// "insert into <table> (c1,c2,…) values (?,?,…)" for binding one row's values in order.
QString InsertStatement(const QString &table, const QStringList &columns);
