/*
 * Gives each benchmark engine a fresh database of its own and parses the shared benchmark command
 * line. The BenchDatabase constructor fills a ConnectionTarget (a file in the temporary folder for
 * SQLite, or a host and credentials from the environment for PostgreSQL), installs the schema,
 * opens a TDMMain on it and makes that module current. The first step that fails stores its text
 * in error_ and returns with ok_ still false. The destructor closes the module before it drops a
 * PostgreSQL database it installed. ParseBenchArguments checks the counts and turns the --engine
 * values into the list of engines.
 */
#include "bench_database.h"

#include "core/local_time.h"
#include "harness.h"
#include "schema/installer.h"

#include <QCommandLineParser>
#include <QTextStream>

#include <QCoreApplication>
#include <QDir>

// Trimmed, so a value of only spaces counts as not set.
bool BenchPostgresConfigured() { return !qEnvironmentVariable("VELMORA_BENCH_PGHOST").trimmed().isEmpty(); }

QString EngineName(Engine engine)
{
    // Any engine other than PostgreSQL is named sqlite.
    return engine == Engine::PostgreSQL ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

BenchDatabase::BenchDatabase(Engine engine)
{
    target_.engine = engine;
    // The process id keeps two runs against one server apart.
    target_.database = QStringLiteral("velmora_bench_%1").arg(QCoreApplication::applicationPid());
    // dir_ is built before this body runs. The PostgreSQL path never uses it.
    if (engine == Engine::SQLite) {
        if (!dir_.isValid()) {
            error_ = QStringLiteral("no temporary folder: %1").arg(dir_.errorString());
            return;
        }
        target_.sqliteFile = QDir(dir_.path()).filePath(target_.database + QStringLiteral(".db"));
    } else {
        target_.host = qEnvironmentVariable("VELMORA_BENCH_PGHOST").trimmed();
        // Falls back to the user postgres when the variable is unset.
        target_.user = qEnvironmentVariable("VELMORA_BENCH_PGUSER", QStringLiteral("postgres"));
        target_.password = qEnvironmentVariable("VELMORA_BENCH_PGPASSWORD");
        // Checked after all three are read. The failure leaves ok_ false and installs nothing.
        if (target_.host.isEmpty()) {
            error_ = QStringLiteral("VELMORA_BENCH_PGHOST is not set");
            return;
        }
    }
    InstallOptions options;
    // A database already present under this name is to be replaced rather than kept.
    options.replaceExisting = true;
    if (auto installed = InstallDatabase(target_, options); !installed) {
        error_ = installed.error().text;
        return;
    }
    // Set before opening, so a failed open still lets the destructor drop the installed PostgreSQL
    // database.
    installed_ = true;
    module_ = std::make_unique<TDMMain>();
    // The comma expression stores the error text and yields true. The constructor therefore
    // returns only when opening failed, with error_ set.
    if (auto opened = module_->open(target_); !opened && (error_ = opened.error().text, true))
        return;
    module_->makeCurrent();
    ok_ = true;
}

BenchDatabase::~BenchDatabase()
{
    // The module goes first, so its connection is closed before the drop; PostgreSQL refuses to
    // drop a database that has open connections. The result of DropDatabase is ignored.
    module_.reset();
    // SQLite needs no drop, because its file lies in dir_, which is destroyed after this body.
    if (installed_ && target_.engine == Engine::PostgreSQL) {
        (void)DropDatabase(target_);
    }
}

std::optional<BenchArguments> ParseBenchArguments(QCoreApplication &app, const QString &description,
                                                  const BenchSettings &defaults)
{
    // As the desk program does at its start, so that the figures are the desk's.
    ReadLocalTimeZoneOnce();
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    QCommandLineOption warmup(QStringLiteral("warmup"), QStringLiteral("Untimed runs before timing."),
                              QStringLiteral("N"), QString::number(defaults.warmup));
    QCommandLineOption reps(QStringLiteral("reps"), QStringLiteral("Timed runs per case."), QStringLiteral("N"),
                            QString::number(defaults.repetitions));
    QCommandLineOption engines(QStringLiteral("engine"),
                               QStringLiteral("sqlite or postgresql; may be repeated. Default: sqlite, and "
                                              "postgresql when VELMORA_BENCH_PGHOST is set."),
                               QStringLiteral("engine"));
    parser.addOptions({warmup, reps, engines});
    // Handles --help and rejects unknown options by exiting the program.
    parser.process(app);

    BenchArguments args;
    bool ok1 = false, ok2 = false;
    // toInt clears the flag for text that is not a number, so "abc" is refused below instead of
    // being read as 0.
    args.settings.warmup = parser.value(warmup).toInt(&ok1);
    args.settings.repetitions = parser.value(reps).toInt(&ok2);
    QTextStream out(stdout);
    // A warm-up of 0 is accepted. Repetitions must be at least 1.
    if (!ok1 || !ok2 || args.settings.warmup < 0 || args.settings.repetitions < 1) {
        out << "--warmup and --reps take whole numbers (reps at least 1)" << Qt::endl;
        return std::nullopt;
    }
    // Values are taken in the order given, and repeats are kept: "--engine sqlite --engine sqlite"
    // runs SQLite twice.
    for (const QString &n : parser.values(engines)) {
        if (n == QLatin1String("sqlite")) {
            args.engines << Engine::SQLite;
        } else if (n == QLatin1String("postgresql")) {
            args.engines << Engine::PostgreSQL;
        } else {
            out << "unknown engine: " << n << Qt::endl;
            return std::nullopt;
        }
    }
    // Only when no --engine was given does the program fall back to SQLite, adding PostgreSQL if
    // its server is named.
    if (args.engines.isEmpty()) {
        args.engines << Engine::SQLite;
        if (BenchPostgresConfigured())
            args.engines << Engine::PostgreSQL;
        else
            out << "postgresql: skipped (VELMORA_BENCH_PGHOST is not set)" << Qt::endl;
    }
    return args;
}
