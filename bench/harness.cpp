/*
 * Times benchmark cases and tabulates them. MeasureTogether reduces each case's nanosecond samples
 * to a median and a 90th percentile, and BenchTable::measure turns those into rows. ratio relates
 * each row to its baseline row of the same engine and group, and print and PrintGoals write the
 * results. Separately, a message handler installed by CountForeignWarnings counts the warnings
 * IsForeignWarning picks out, in state it shares with ReportForeignWarnings, and passes every
 * message on to the handler it replaced.
 */
#include "harness.h"

#include "core/logging.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {
// Volatile, so each store KeepValue makes must really happen and the value fed into it must be
// computed.
volatile long long keptValue = 0;

struct ForeignWarnings {
    QMutex mutex;
    QtMessageHandler previous = nullptr;
    int count = 0;
    QString first;
};
ForeignWarnings &foreignWarnings()
{
    // Created on first use and shared by the handler and the report; the mutex guards count and
    // first against messages arriving from other threads.
    static ForeignWarnings warnings;
    return warnings;
}

void countForeignWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    ForeignWarnings &w = foreignWarnings();
    if (IsForeignWarning(type, context, message)) {
        QMutexLocker lock(&w.mutex);
        // The test reads count before it is incremented, so only the first warning's text is kept.
        if (w.count++ == 0)
            w.first = message;
    }
    // Every message, counted or not, is still handed to the replaced handler.
    w.previous(type, context, message);
}

// Nearest-rank percentile of sorted samples.
double percentileUs(const std::vector<qint64> &sortedNs, int percent)
{
    if (sortedNs.empty())
        return 0;
    // With 300 samples, percent 90 gives (27000+99)/100 = 270, so index 269, and percent 50 gives
    // 150, so index 149; the max keeps rank at least 1 and the min caps it at the sample count.
    const size_t rank = std::max<size_t>(1, (sortedNs.size() * size_t(percent) + 99) / 100);
    return double(sortedNs[std::min(rank, sortedNs.size()) - 1]) / 1000.0;
}
} // namespace

void KeepValue(long long value) { keptValue = keptValue + value; }

void CountForeignWarnings()
{
    ForeignWarnings &w = foreignWarnings();
    // Only the first call installs the handler; later calls leave the chain as it is.
    if (!w.previous)
        w.previous = qInstallMessageHandler(countForeignWarning);
}

int ReportForeignWarnings(QTextStream &out)
{
    ForeignWarnings &w = foreignWarnings();
    QMutexLocker lock(&w.mutex);
    if (w.count > 0)
        out << Qt::endl << "FAILED: Qt warned " << w.count << " times during the run (the first: \"" << w.first
            << "\"); the figures are a fault's, not the program's" << Qt::endl;
    return w.count;
}

QList<BenchTiming> MeasureTogether(const BenchSettings &settings, const QList<BenchCase> &cases)
{
    const size_t count = size_t(cases.size());
    for (int i = 0; i < settings.warmup; ++i)
        for (const BenchCase &c : cases) {
            if (c.setup)
                c.setup();
            c.operation();
        }
    std::vector<std::vector<qint64>> ns(count);
    for (std::vector<qint64> &v : ns)
        v.reserve(size_t(std::max(settings.repetitions, 0)));
    QElapsedTimer timer;
    for (int i = 0; i < settings.repetitions; ++i) {
        for (size_t k = 0; k < count; ++k) {
            // Rotation: with three cases, repetition 0 runs 0,1,2 and repetition 1 runs 1,2,0;
            // each sample still goes to its own case's list, so timings come back in the cases'
            // order.
            const size_t c = (size_t(i) + k) % count;
            const BenchCase &run = cases[qsizetype(c)];
            if (run.setup)
                run.setup();
            // Started after setup, so only the operation is timed.
            timer.start();
            run.operation();
            ns[c].push_back(timer.nsecsElapsed());
        }
    }
    QList<BenchTiming> timings;
    for (std::vector<qint64> &v : ns) {
        std::sort(v.begin(), v.end());
        timings.append({percentileUs(v, 50), percentileUs(v, 90), int(v.size())});
    }
    return timings;
}

void BenchTable::measure(const QString &engine, const QString &group, const QList<BenchCase> &cases,
                         const BenchSettings &settings)
{
    const QList<BenchTiming> timings = MeasureTogether(settings, cases);
    for (qsizetype i = 0; i < cases.size(); ++i)
        rows_.append({engine, group, cases[i].name, cases[i].baseline, timings[i]});
}

const BenchRow *BenchTable::find(const QString &engine, const QString &group, const QString &name) const
{
    for (const BenchRow &r : rows_)
        if (r.engine == engine && r.group == group && r.name == name)
            return &r;
    return nullptr;
}

std::optional<double> BenchTable::ratio(const BenchRow &row) const
{
    if (row.baseline.isEmpty())
        return std::nullopt;
    const BenchRow *base = find(row.engine, row.group, row.baseline);
    // A missing base or a base median of zero or less yields no ratio rather than a division by
    // it; print then shows such a row as (base).
    if (!base || base->timing.medianUs <= 0)
        return std::nullopt;
    return row.timing.medianUs / base->timing.medianUs;
}

std::optional<double> BenchTable::ratio(const QString &engine, const QString &group, const QString &name) const
{
    const BenchRow *row = find(engine, group, name);
    return row ? ratio(*row) : std::nullopt;
}

void BenchTable::print(QTextStream &out) const
{
    const QStringList heads{QStringLiteral("engine"), QStringLiteral("measure"), QStringLiteral("case"),
                            QStringLiteral("median µs"), QStringLiteral("p90 µs"), QStringLiteral("ratio")};
    QList<QStringList> cells;
    for (const BenchRow &r : rows_) {
        const std::optional<double> x = ratio(r);
        cells.append({r.engine, r.group, r.name, QString::number(r.timing.medianUs, 'f', 1),
                      QString::number(r.timing.p90Us, 'f', 1),
                      x ? QString::number(*x, 'f', 2) + QLatin1Char('x') : QStringLiteral("(base)")});
    }
    QList<qsizetype> widths;
    for (qsizetype c = 0; c < heads.size(); ++c) {
        qsizetype w = heads[c].size();
        for (const QStringList &line : cells)
            w = std::max(w, line[c].size());
        widths.append(w);
    }
    // Text columns left-aligned, figures right-aligned.
    auto printLine = [&](const QStringList &line) {
        QString text;
        for (qsizetype c = 0; c < line.size(); ++c) {
            // The first three columns (engine, measure, case) are text and the rest are figures;
            // two spaces separate columns, and none trail the last.
            text += c < 3 ? line[c].leftJustified(widths[c]) : line[c].rightJustified(widths[c]);
            if (c + 1 < line.size())
                text += QStringLiteral("  ");
        }
        out << text << '\n';
    };
    printLine(heads);
    QStringList rule;
    for (qsizetype w : widths)
        rule << QString(w, QLatin1Char('-'));
    printLine(rule);
    for (const QStringList &line : cells)
        printLine(line);
    out.flush();
}

void PrintGoals(QTextStream &out, const BenchTable &table, const QStringList &engines, const QList<BenchGoal> &goals,
                double goal, const char *against)
{
    // Rows without a ratio print nothing; a ratio equal to goal counts as met.
    for (const QString &engine : engines)
        for (const BenchGoal &g : goals)
            if (const std::optional<double> r = table.ratio(engine, g.group, g.name))
                out << g.group << " goal (within " << goal << "x of " << against << ") on " << engine << ": "
                    << QString::number(*r, 'f', 2) << "x, " << (*r <= goal ? "met" : "MISSED") << Qt::endl;
}
