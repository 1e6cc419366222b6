#pragma once
// Installing a database takes far longer than copying one, so a test program installs each
// variant (with and without the demo data) once, as a template, and every test gets a copy.
// The templates belong to the running program: SQLite files in its own temporary folder,
// PostgreSQL databases named after its process id; they go when the program ends.
#include "core/dmmain.h"

// Creates the database named by `target` (SQLite: the new file `target.sqliteFile`, its
// folder made when missing; PostgreSQL: the database `target.database` on the target's
// server, an earlier one of that name replaced) as a copy of the variant's template.
bool CreateDatabaseFromTemplate(const ConnectionTarget &target, bool demoData, QString *error);
