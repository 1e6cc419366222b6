#pragma once
// Puts the delivered database in place: every table and index, the built-in rows and, when
// asked, the demo data. Used by the run script's install tool and by the attach tool.
#include "core/dmmain.h"

#include <functional>

struct InstallOptions {
    bool demoData = false;
    // Replace a database that already exists (SQLite: the file; PostgreSQL: the database).
    bool replaceExisting = false;
    // Progress: a short text and a percentage 0..100.
    std::function<void(const QString &, int)> progress;
};

// Creates the database named by the target (SQLite: the file and its folder; PostgreSQL:
// CREATE DATABASE through the server's "postgres" database), then the schema, built-in rows
// and optional demo data, all in one transaction. An existing database is refused unless
// replaceExisting; on failure nothing is left behind.
bool InstallDatabase(const ConnectionTarget &target, const InstallOptions &options, QString *error);
// The same, telling a refused existing database apart from a failure (the install tool
// reports "nothing to do" differently from an error).
enum class InstallResult { Installed, AlreadyExists, Failed };
InstallResult InstallDatabaseWithResult(const ConnectionTarget &target, const InstallOptions &options,
                                        QString *error);
// Letters, digits and underscore, at most 40: the names a database (PostgreSQL) or a
// database file (SQLite, data/<name>.db) may have.
bool IsValidDatabaseName(const QString &name);
// Removes the database named by the target (used by tests and by replaceExisting).
bool DropDatabase(const ConnectionTarget &target, QString *error);
// True when the target's database exists.
bool DatabaseExists(const ConnectionTarget &target, QString *error = nullptr);

// The steps on the current data module's open connection, inside the caller's transaction.
bool CreateSchema(QString *error);
bool WriteBuiltInRows(QString *error);
bool WriteDemoData(QString *error);
