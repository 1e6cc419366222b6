#include "bench_database.h"

#include "schema/installer.h"

#include <QCoreApplication>
#include <QDir>

bool BenchPostgresConfigured() { return !qEnvironmentVariable("VELMORA_BENCH_PGHOST").trimmed().isEmpty(); }

QString EngineName(Engine engine)
{
    return engine == Engine::PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

BenchDatabase::BenchDatabase(Engine engine)
{
    target_.engine = engine;
    // The process id keeps two runs against one server apart.
    target_.database = QStringLiteral("velmora_bench_%1").arg(QCoreApplication::applicationPid());
    if (engine == Engine::SQLite) {
        if (!dir_.isValid()) {
            error_ = QStringLiteral("no temporary folder: %1").arg(dir_.errorString());
            return;
        }
        target_.sqliteFile = QDir(dir_.path()).filePath(target_.database + QStringLiteral(".db"));
    } else {
        target_.host = qEnvironmentVariable("VELMORA_BENCH_PGHOST").trimmed();
        target_.user = qEnvironmentVariable("VELMORA_BENCH_PGUSER", QStringLiteral("postgres"));
        target_.password = qEnvironmentVariable("VELMORA_BENCH_PGPASSWORD");
        if (target_.host.isEmpty()) {
            error_ = QStringLiteral("VELMORA_BENCH_PGHOST is not set");
            return;
        }
    }
    InstallOptions options;
    options.replaceExisting = true;
    if (!InstallDatabase(target_, options, &error_))
        return;
    installed_ = true;
    module_ = std::make_unique<TDMMain>();
    if (!module_->open(target_, &error_))
        return;
    module_->makeCurrent();
    ok_ = true;
}

BenchDatabase::~BenchDatabase()
{
    module_.reset();
    if (installed_ && target_.engine == Engine::PostgreSQL) {
        QString ignored;
        DropDatabase(target_, &ignored);
    }
}
