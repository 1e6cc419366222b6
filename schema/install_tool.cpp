// velmora-dbinstall: installs the database (schema, built-in rows, optionally the demo data)
// for a program folder and writes the connection keys of its files/system.ini.
//
//   velmora-dbinstall --home DIR [--demo] [--replace] [--engine sqlite|postgresql]
//                     [--server HOST[:PORT]] [--user U] [--password P] [--database NAME]
//
// Exit status: 0 installed, 1 failed, 3 the database exists already (nothing done).
#include "core/ini_file.h"
#include "core/system_ini.h"
#include "schema/installer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace {

// The exit status tells a calling script the outcome, and 3 is kept apart from 1 so a script can
// tell an untouched existing database from a failure.
constexpr int ExitInstalled = 0;
constexpr int ExitFailed = 1;
constexpr int ExitAlreadyExists = 3;

// There is one stream on standard output, created on first use and shared by error messages,
// progress lines and the final report, so they come out in the order written; Qt::endl flushes
// after each line.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Prints the message and hands back ExitFailed, so main can end with return fail(...).
int fail(const QString &message)
{
    out() << "error: " << message << Qt::endl;
    return ExitFailed;
}

// Called only after the database is installed, so a failure here leaves the database in place and
// main reports both facts.
Result<> writeConnection(const QString &iniPath, const ConnectionTarget &target, const QString &engineName,
                         bool demoData)
{
    if (!QFileInfo::exists(iniPath)) {
        const QString folder = QFileInfo(iniPath).absolutePath();
        if (!QDir().mkpath(folder))
            return DatabaseFailure(QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)));
        // QSaveFile writes to a temporary file and replaces the target only on commit(), so a
        // failed write never leaves a half-written system.ini; a short write also counts as a
        // failure.
        QSaveFile file(iniPath);
        const QByteArray text = DefaultSystemIniText().toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
            return DatabaseFailure(file.errorString());
    }
    // From here the file exists, either as it was or freshly filled with the default text.
    IniFile ini(iniPath);
    // The demo's goods are stocked in the default warehouse: let this desk sell from it.
    if (demoData && ReadDatabaseIni(ini).warehouseid.isEmpty())
        ini.setValue(IniNames::Database, IniNames::WarehouseId, QStringLiteral("1000"));
    // Server engines get host, user, password and database through WriteConnectionKeys; the other
    // engine gets only the engine and database name keys, written here and flushed.
    if (DialectOf(target.engine).hasServer())
        return WriteConnectionKeys(ini, target.user, target.password, target.database, target.host, engineName);
    ini.setValue(IniNames::Database, IniNames::EngineKey, engineName);
    ini.setValue(IniNames::Database, IniNames::DatabaseName, target.database);
    return ini.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velmora-dbinstall"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Installs the Velmora database for a program folder."));
    parser.addHelpOption();
    const QCommandLineOption home(QStringLiteral("home"), QStringLiteral("Program folder (files/, data/)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Add the demo data."));
    const QCommandLineOption replace(QStringLiteral("replace"), QStringLiteral("Replace an existing database."));
    const QCommandLineOption engine(QStringLiteral("engine"), QStringLiteral("sqlite (default) or postgresql."),
                                    QStringLiteral("ENGINE"), QStringLiteral("sqlite"));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("PostgreSQL server HOST[:PORT]."),
                                    QStringLiteral("HOST"), QStringLiteral("localhost"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("PostgreSQL user."),
                                  QStringLiteral("USER"), QStringLiteral("postgres"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("PostgreSQL password."),
                                      QStringLiteral("PASSWORD"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Database name (default VELM_DATA)."),
                                      QStringLiteral("NAME"), QStringLiteral("VELM_DATA"));
    parser.addOptions({home, demo, replace, engine, server, user, password, database});
    // process() handles --help itself, and exits by itself on an unknown option or a missing
    // value.
    parser.process(app);

    if (!parser.isSet(home) || parser.value(home).trimmed().isEmpty())
        return fail(QStringLiteral("--home DIR is required"));
    // A relative DIR is resolved against the current working directory, e.g. --home shop run in
    // /opt gives /opt/shop.
    const QString homeDir = QDir(parser.value(home).trimmed()).absolutePath();
    // Lowercased so that --engine PostgreSQL is accepted; a blank value becomes empty and fails
    // the check below.
    const QString engineName = parser.value(engine).trimmed().toLower();
    if (engineName != IniNames::EngineSqlite && engineName != IniNames::EnginePostgresql)
        return fail(QStringLiteral("unknown engine: %1 (sqlite or postgresql)").arg(engineName));
    const QString name = parser.value(database).trimmed();
    // The name becomes a file name or a database name: plain names only.
    if (!IsValidDatabaseName(name))
        return fail(QStringLiteral("invalid database name: %1 (up to 40 letters, digits and _)").arg(name));

    // What the engine does not use (a file, or a server) it leaves aside.
    ConnectionTarget target;
    target.engine = EngineNamed(engineName);
    const SqlDialect &dialect = DialectOf(target.engine);
    target.database = name;
    // The dialect derives the file path from the data folder under the program folder and the
    // database name.
    target.sqliteFile = dialect.databaseFile(QDir(homeDir).filePath(QStringLiteral("data")), name);
    target.host = parser.value(server).trimmed();
    target.user = parser.value(user);
    target.password = parser.value(password);
    // Fixed at 10 seconds for this tool; no option changes it.
    target.connectTimeoutSeconds = 10;
    // The dialect's own wording of where the database lives, used in all three closing messages.
    const QString where = dialect.placeOf(target);

    InstallOptions options;
    options.demoData = parser.isSet(demo);
    options.replaceExisting = parser.isSet(replace);
    // Each step becomes one line, with the percentage right-aligned in three places: 5 prints as
    // "[  5%] " and 100 as "[100%] ".
    options.progress = [](const QString &text, int percent) {
        out() << QStringLiteral("[%1%] ").arg(percent, 3) << text << Qt::endl;
    };

    auto installed = InstallDatabase(target, options);
    if (!installed)
        return fail(QStringLiteral("installation failed: %1").arg(installed.error().text));
    // An existing database is reported without touching system.ini; --replace is needed to go on.
    if (*installed == InstallOutcome::AlreadyExists) {
        out() << "database already exists: " << where << " (use --replace to replace it)" << Qt::endl;
        return ExitAlreadyExists;
    }

    // The program finds its database through files/system.ini: a new file gets every key at
    // its default; in an existing one only the connection keys change.
    const QString iniPath = QDir(homeDir).filePath(QStringLiteral("files/system.ini"));
    // Written only after a successful install, so the ini never points at a database that was not
    // built.
    if (const Result<> written = writeConnection(iniPath, target, engineName, options.demoData); !written)
        return fail(QStringLiteral("database installed (%1), but %2 could not be written: %3")
                        .arg(where, QDir::toNativeSeparators(iniPath), written.error().text));
    out() << "installed: " << where << (options.demoData ? " with demo data" : "") << Qt::endl;
    return ExitInstalled;
}
