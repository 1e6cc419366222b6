#pragma once
// Puts the delivered database in place: every table and index, the built-in rows and, when
// asked, the demo data. Used by the run script's install tool and by the attach tool.
#include "core/dmmain.h"

#include <functional>

struct InstallOptions {
    bool demoData = false;
    // Replace a database that already exists (SQLite: the file; PostgreSQL: the database).
    bool replaceExisting = false;
    // The schema version to install; 0 for this program's. Older versions are installed
    // only to try the upgrade on them.
    int schemaVersion = 0;
    // Progress: a short text and a percentage 0..100.
    std::function<void(const QString &, int)> progress;
};

enum class InstallOutcome {
    Installed,
    AlreadyExists,  // left as it was: replaceExisting was not asked
};

// Creates the database named by the target (SQLite: the file and its folder; PostgreSQL:
// CREATE DATABASE through the server's "postgres" database), then the schema, built-in rows,
// optional demo data and the schema version, all in one transaction. An existing database
// is left alone (AlreadyExists) unless replaceExisting; on failure nothing is left behind.
// The name a database may have: IsValidDatabaseName (core/sql_dialect.h).
Result<InstallOutcome> InstallDatabase(const ConnectionTarget &target, const InstallOptions &options);
// Removes the database named by the target (used by tests and by replaceExisting).
Result<> DropDatabase(const ConnectionTarget &target);
// Whether the target's database exists.
Result<bool> DatabaseExists(const ConnectionTarget &target);

// The steps on the current data module's open connection, inside the caller's transaction.
Result<> CreateSchema(int schemaVersion = 0);
Result<> WriteBuiltInRows();
// The row identifier of a rights tree item: the same for a code in every database.
QString RightItemId(const QString &code);
Result<> WriteDemoData();
