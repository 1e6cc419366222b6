#pragma once
// A fresh database for one test, a copy of the database the test program installed once
// (database_templates.h), on the engine named by VELMORA_TEST_ENGINE
// ("sqlite", the default, or "postgresql" with VELMORA_TEST_PGHOST / VELMORA_TEST_PGUSER /
// VELMORA_TEST_PGPASSWORD naming the test server). It becomes the current data module.
#include "core/dmmain.h"

#include <QTemporaryDir>
#include <memory>

class TestDatabase {
public:
    explicit TestDatabase(bool demoData = false);
    ~TestDatabase();

    bool ok() const { return ok_; }
    QString error() const { return error_; }
    Engine engine() const { return target_.engine; }
    const ConnectionTarget &target() const { return target_; }
    TDMMain &module() { return *module_; }
    // The connection text of this database, as files/system.ini would describe it.
    QString connectionString() const;
    // A program folder for this test (files/, data/).
    QString home() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    ConnectionTarget target_;
    std::unique_ptr<TDMMain> module_;
    bool ok_ = false;
    QString error_;
};

// The engine this test run is for.
Engine TestEngine();
QString TestEngineName();

#include <QObject>

// A test object whose every test function gets a fresh database (`db`), optionally with the
// demo data. Test objects with more to prepare call DatabaseTestCase::init() first.
class DatabaseTestCase : public QObject {
    Q_OBJECT
public:
    explicit DatabaseTestCase(bool demoData = false) : demoData_(demoData) {}

protected:
    std::unique_ptr<TestDatabase> db;
    bool databaseReady() const { return db && db->ok(); }

protected slots:
    void init();
    void cleanup() { db.reset(); }

private:
    bool demoData_;
};
