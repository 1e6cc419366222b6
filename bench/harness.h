#pragma once
// A small timing harness for the benchmarks: untimed warm-up runs, then N timed repetitions
// of each case (each after the case's untimed setup, if it has one), summed up as median and
// 90th percentile in microseconds, and one table that sets every case beside the case it is
// measured against.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QTextStream;

struct BenchSettings {
    int warmup = 20;
    int repetitions = 300;
};

struct BenchTiming {
    double medianUs = 0;
    double p90Us = 0;
    int repetitions = 0;
};

struct BenchCase {
    QString name;                    // how, e.g. "bare read"
    QString baseline;                // name of the case it is compared with; empty for a base
    std::function<void()> operation;
    // Runs before every run of the operation (warm-up runs too) and is not timed: puts back
    // the state the operation starts from, for an operation that writes.
    std::function<void()> setup = {};
};

// Times the cases of one comparison together: every repetition runs each case once, in an
// order that rotates, so that a load coming and going on the machine falls on all of them
// alike and their ratio stays meaningful. Each run is timed on its own (QElapsedTimer, ns).
QList<BenchTiming> MeasureTogether(const BenchSettings &settings, const QList<BenchCase> &cases);

struct BenchRow {
    QString engine;    // "sqlite", "postgresql"
    QString group;     // what is measured, e.g. "refresh"
    QString name;      // how, e.g. "bare read"
    QString baseline;  // name of the row of the same engine and group it is compared with
    BenchTiming timing;
};

class BenchTable {
public:
    void add(const BenchRow &row) { rows_.append(row); }
    // Measures the cases together and adds a row for each.
    void measure(const QString &engine, const QString &group, const QList<BenchCase> &cases,
                 const BenchSettings &settings);
    const QList<BenchRow> &rows() const { return rows_; }
    // Median of the row over the median of its baseline; nullopt for a baseline row.
    std::optional<double> ratio(const BenchRow &row) const;
    std::optional<double> ratio(const QString &engine, const QString &group, const QString &name) const;
    void print(QTextStream &out) const;

private:
    const BenchRow *find(const QString &engine, const QString &group, const QString &name) const;
    QList<BenchRow> rows_;
};

// Prints, per engine, whether each named case stayed within `goal` times its base row:
// "<group> goal (within 1.5x of <against>) on sqlite: 1.21x, met".
struct BenchGoal {
    QString group;
    QString name;
};
void PrintGoals(QTextStream &out, const BenchTable &table, const QStringList &engines, const QList<BenchGoal> &goals,
                double goal, const char *against);

// Keeps a value alive, so that the compiler cannot drop a read whose result is unused.
void KeepValue(long long value);

// Counts, while letting them through, the warnings from Qt itself or a library during the run
// (IsForeignWarning, core/logging.h): figures taken while Qt warned are a fault's (a read past
// a statement's columns warns on every row it reads), so the program then fails.
void CountForeignWarnings();
// How many there were; when any, says so on `out` with the first.
int ReportForeignWarnings(QTextStream &out);
