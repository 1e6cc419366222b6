#pragma once
// The schema's versions: the database keeps its version in sys_schemaversion (a database
// without that table is of version 1), and an older database is brought up to this
// program's version at login, all steps in one transaction, so an installed centre keeps
// its data. What a step adds to or drops from the schema is declared in the table
// description (schema/tables.cpp, schema/references.cpp) with the step's version, so a
// fresh installation and an upgraded database are the same.
#include "core/result.h"

#include <QList>
#include <QString>
#include <functional>

struct UpgradeStep {
    int version;   // the database's version once the step has run
    QString what;  // for the log
    // Puts right the data the new schema would refuse (e.g. rows a new unique index would
    // not take); runs before the step's statements. May be empty.
    std::function<Result<>()> prepare;
};

// The steps in order, from version 2 on.
const QList<UpgradeStep> &UpgradeSteps();

// The version of the current connection's database.
Result<int> ReadSchemaVersion();
// Records the version (inside the caller's transaction).
Result<> WriteSchemaVersion(int version);

// Brings the current connection's database to CurrentSchemaVersion(): refused with
// NewerDatabaseRefusal when the database is newer than the program. Installed as the
// login's schema check.
Result<> UpgradeDatabase();

QString NewerDatabaseRefusal(int databaseVersion, int programVersion);

// Makes every login run UpgradeDatabase (the program's start-up calls it once).
void UpgradeDatabaseAtLogin();
