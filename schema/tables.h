#pragma once
// The database schema, described once: every table with its columns, keys and indexes.
// The DDL of both engines is generated from this description, each engine's dialect spelling
// the column types, so the two can never drift apart. Names are written unquoted everywhere: PostgreSQL folds them to lower case and
// SQLite compares them without regard to case, so mixed-case names such as `warehouseId`
// work the same on both.
#include "core/dmmain.h"
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

// Every part of the schema carries the schema version that brought it (`since`), so that a fresh installation of version N and
// an older database upgraded to N end up alike (see schema/upgrades.h). A column added later
// goes at the end of its table: the upgrade can only append it.
struct ColumnDef {
    QString name;
    ColumnKind kind = ColumnKind::Str;
    int length = 0;         // Str only
    bool notNull = false;
    QString defaultValue;   // an SQL literal; empty for none (required with notNull when since > 1)
    int since = 1;
};

struct IndexDef {
    QStringList columns;
    bool unique = false;
    QString where;  // a partial index: only rows matching this condition
    int since = 1;
};

struct TableDef {
    QString name;
    QList<ColumnDef> columns;  // in table order (some tables are written positionally)
    QStringList primaryKey;    // empty when the identity column is the key, or for no key
    QList<IndexDef> indexes;
    int since = 1;

    const ColumnDef *column(const QString &name) const;  // case-insensitive
};

// The version of the schema this program is built for (the last upgrade step's).
int CurrentSchemaVersion();

// Every table of the database, in creation order (including tables of later versions).
const QList<TableDef> &SchemaTables();
// The table of that name (case-insensitive), or nullptr.
const TableDef *FindSchemaTable(const QString &name);

// The column type as the engine spells it, e.g. "numeric(19,4)" or "TEXT".
QString ColumnTypeSql(const ColumnDef &column, const SqlDialect &dialect);
// "create table …" for the table as of `version`, optionally under another name and as a
// temporary table (the stock documents' work tables are copies of a template table).
QString CreateTableStatement(const TableDef &table, const SqlDialect &dialect, const QString &name = QString(),
                             bool temporary = false, int version = CurrentSchemaVersion());
// "create [unique] index …" statements of the table's indexes as of `version`.
QStringList CreateIndexStatements(const TableDef &table, int version = CurrentSchemaVersion());
// The whole schema of `version`: every table followed by its indexes, then the foreign keys.
QStringList SchemaStatements(const SqlDialect &dialect, int version = CurrentSchemaVersion());
// What turns a database of version `version - 1` into one of `version`: new tables, new
// columns, new indexes, new foreign keys, in that order.
QStringList UpgradeStatements(const SqlDialect &dialect, int version);

// "insert into <table> (c1,c2,…) values (?,?,…)" for binding one row's values in order.
QString InsertStatement(const QString &table, const QStringList &columns);

// Width of a text as the text columns count it: GBK bytes, a Chinese character taking two. A
// text within a column's width fits on both engines (PostgreSQL counts characters, never more
// than the bytes), and SQLite, which keeps any length, is held to the same width.
int GbkByteLength(const QString &text);
// The width of a text column in GBK bytes, as declared above; 0 for a column without a width
// (unbounded text, not text, or not in the schema).
int ColumnWidth(const QString &table, const QString &column);
// The refusal of a text beyond a column's width, after the label of the field it was typed in.
QString TextTooLongMessage(int width);
// Refused with "[label]" and TextTooLongMessage when `text` does not fit the column: what
// every writer of a typed text checks before it writes, so no engine's own error reaches a
// user and both engines keep the same texts.
Result<> CheckColumnWidth(const QString &table, const QString &column, const QString &text, const QString &label);
