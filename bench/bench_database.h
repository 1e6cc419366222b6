#pragma once
// A fresh database with the built-in rows only, for one benchmark run on one engine; it is
// the current data module while it lives and is removed afterwards. SQLite lives in a
// temporary folder; PostgreSQL goes to the server named by VELMORA_BENCH_PGHOST (host:port),
// VELMORA_BENCH_PGUSER (default postgres) and VELMORA_BENCH_PGPASSWORD.
#include "core/dmmain.h"
#include "harness.h"

#include <QTemporaryDir>
#include <memory>
#include <optional>

class BenchDatabase {
public:
    explicit BenchDatabase(Engine engine);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    bool ok() const { return ok_; }
    QString error() const { return error_; }
    QSqlDatabase database() const { return module_->database(); }

private:
    QTemporaryDir dir_;
    ConnectionTarget target_;
    std::unique_ptr<TDMMain> module_;
    bool installed_ = false;
    bool ok_ = false;
    QString error_;
};

// A PostgreSQL server was named for the benchmarks.
bool BenchPostgresConfigured();
QString EngineName(Engine engine);


class QCoreApplication;

// What a benchmark run was asked for on its command line: --warmup N, --reps N, --engine
// (repeatable; by default SQLite, and PostgreSQL when its server is configured).
struct BenchArguments {
    BenchSettings settings;
    QList<Engine> engines;
};
// Parses the command line (printing the reason and giving nothing when it is wrong).
std::optional<BenchArguments> ParseBenchArguments(QCoreApplication &app, const QString &description,
                                                  const BenchSettings &defaults);
