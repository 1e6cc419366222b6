/*
 * Builds each test's database. The constructor takes the engine from the environment, names the
 * database uniquely and copies the template. It then opens a TDMMain on the copy, makes it current
 * and runs the login upgrade. Any failure stops at that step with error_ set and ok_ left false.
 * The destructor closes the module and drops the database on PostgreSQL only. DatabaseTestCase
 * builds one per test function and fails init() when it is not ok.
 */
#include "support/test_database.h"

#include "core/system_ini.h"
#include "schema/installer.h"
#include "schema/upgrades.h"
#include "support/database_templates.h"

#include <QAtomicInt>
#include <QTest>
#include <QCoreApplication>
#include <QDir>

namespace {
QAtomicInt databaseCounter;
}

Engine TestEngine()
{
    return TestEngineName() == QLatin1String("postgresql") ? Engine::PostgreSQL : Engine::SQLite;
}

QString TestEngineName()
{
    // Unset or blank means sqlite; any other name, once lowercased, is kept, and TestEngine treats
    // everything but postgresql as SQLite.
    const QString name = qEnvironmentVariable("VELMORA_TEST_ENGINE").trimmed().toLower();
    return name.isEmpty() ? QStringLiteral("sqlite") : name;
}

TestDatabase::TestDatabase(bool demoData)
{
    // Set before anything else here, so the program folder is this test's temporary folder.
    qputenv("VELMORA_HOME", dir_.path().toLocal8Bit());
    target_.engine = TestEngine();
    // Pid plus counter: process 4242 gets velmora_test_4242_0, then velmora_test_4242_1, so tests
    // in one program and programs running at once never share a name.
    const QString name = QStringLiteral("velmora_test_%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(databaseCounter.fetchAndAddRelaxed(1));
    target_.database = name;
    if (target_.engine == Engine::SQLite) {
        target_.sqliteFile = QDir(dir_.path()).filePath(QStringLiteral("data/%1.db").arg(name));
    } else {
        target_.host = qEnvironmentVariable("VELMORA_TEST_PGHOST");
        target_.user = qEnvironmentVariable("VELMORA_TEST_PGUSER", QStringLiteral("postgres"));
        target_.password = qEnvironmentVariable("VELMORA_TEST_PGPASSWORD");
        // Returns before the template is copied, so the destructor has nothing to drop.
        if (target_.host.isEmpty()) {
            error_ = QStringLiteral("VELMORA_TEST_PGHOST is not set: run the tests through ./test.sh");
            return;
        }
    }
    if (!CreateDatabaseFromTemplate(target_, demoData, &error_))
        return;
    module_ = std::make_unique<TDMMain>();
    module_->setConnectionString(connectionString());
    if (auto opened = module_->open(target_); !opened) {
        error_ = opened.error().text;
        return;
    }
    module_->makeCurrent();
    // Runs on the copy, after makeCurrent(), so it works on this test's database.
    UpgradeDatabaseAtLogin();  // as the program does at start-up
    ok_ = true;
}

TestDatabase::~TestDatabase()
{
    if (module_)
        module_->close();
    module_.reset();
    // An empty host means the constructor stopped before any PostgreSQL database was created.
    if (target_.engine == Engine::PostgreSQL && !target_.host.isEmpty()) {
        (void)DropDatabase(target_);
    }
}

QString TestDatabase::connectionString() const
{
    DatabaseIni ini;
    ini.engine = target_.engine == Engine::PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
    ini.servername = target_.host;
    ini.username = target_.user;
    ini.password = target_.password;
    ini.s_datebase = target_.database;
    return BuildConnectionString(ini);
}

void DatabaseTestCase::init()
{
    db = std::make_unique<TestDatabase>(demoData_);
    QVERIFY2(db->ok(), qPrintable(db->error()));
}
