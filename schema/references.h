#pragma once
// Who refers to whom, declared once: for every master table, the rows of other tables that
// keep one of its keys. A master row still referred to is never deleted; the delete
// refusals of the windows, the guarded delete and the foreign keys all come from here.
#include "core/dmmain.h"
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

struct Reference {
    QString table;         // the referring table
    QStringList columns;   // its columns, in the order of the master's key
    // Counts only for master rows matching this condition, written on the master's columns
    // qualified by the master table's name; empty: always counts.
    QString when;
    // From this schema version on, PostgreSQL also enforces it with a foreign key (0: only
    // the guarded delete does). On SQLite the single writer serialises the referring
    // desk's own check of the master with any delete, so no foreign key is needed there.
    int enforcedSince = 0;
};

struct MasterReferences {
    QString table;
    QStringList key;
    QString refusal;  // what the user is told when the row is still referred to
    QList<Reference> referencedBy;
};

// Every master table with the rows that refer to it.
const QList<MasterReferences> &ReferenceTable();
// The entry of that master table (case-insensitive), or nullptr.
const MasterReferences *FindReferences(const QString &masterTable);

// "alter table … add constraint … foreign key …" of the references enforced from a version
// in [fromVersion, toVersion], where the engine declares foreign keys.
QStringList ForeignKeyStatements(const SqlDialect &dialect, int fromVersion, int toVersion);

// What a delete reports when the row is no longer there.
inline const QString RowGoneConflict = QStringLiteral("记录已被其他操作员删除或修改");

// Whether any row refers to the master row with these key values (in the key's order).
Result<bool> IsReferenced(const QString &masterTable, const QVariantList &keyValues);
// Deletes the master row unless something refers to it, checked by the delete statement
// itself, in one transaction (a savepoint inside the caller's). Refused with the master's
// refusal when referred to (also when another desk's referring row came first); Conflict
// with RowGoneConflict when the row is gone.
Result<> DeleteUnreferenced(const QString &masterTable, const QVariantList &keyValues);
