/*
 * Installs a database by building it under a separate building target and putting it in place only
 * when it is complete. InstallDatabase refuses versions newer than the program's, checks the
 * target through the engine's SqlDialect, and stops with AlreadyExists unless replacing. It then
 * creates the building database, and buildDatabase opens a TDMMain on it and makes that module
 * current, because fillDatabase and CreateSchema work through DMMain(). Schema, built-in rows,
 * demo data and version are written in one transaction, the dialect finishes and swaps the result
 * in, and on any failure after creation the building database is dropped. Progress goes to the
 * optional callback at fixed percentages from 5 to 100.
 */
#include "schema/installer.h"

#include "schema/tables.h"
#include "schema/upgrades.h"

namespace {

// A null progress function means no reporting.
void report(const InstallOptions &options, const QString &text, int percent)
{
    if (options.progress)
        options.progress(text, percent);
}

// Zero or below means CurrentSchemaVersion(); any other value is taken as it is, and
// InstallDatabase refuses one above the current version.
int versionToInstall(const InstallOptions &options)
{
    return options.schemaVersion > 0 ? options.schemaVersion : CurrentSchemaVersion();
}

// Schema, built-in rows, demo data and version on the current data module, in one
// transaction.
Result<> fillDatabase(const InstallOptions &options)
{
    TransactionGuard transaction;
    // begun() is itself the Result, so its failure becomes the function's result.
    if (!transaction.begun())
        return transaction.begun();
    const int version = versionToInstall(options);
    report(options, QStringLiteral("正在创建数据表"), 20);
    if (auto created = CreateSchema(version); !created)
        return created;
    report(options, QStringLiteral("正在写入系统数据"), 50);
    if (auto written = WriteBuiltInRows(); !written)
        return written;
    if (options.demoData) {
        report(options, QStringLiteral("正在写入演示数据"), 70);
        if (auto written = WriteDemoData(); !written)
            return written;
    }
    // Version 1 had no place for its version: its databases are known by that.
    if (version > 1)
        if (auto written = WriteSchemaVersion(version); !written)
            return written;
    report(options, QStringLiteral("正在提交"), 90);
    return transaction.commit();
}

// Fills the database just created at `building` and makes it ready to be moved.
Result<> buildDatabase(const SqlDialect &dialect, const ConnectionTarget &building, const InstallOptions &options)
{
    // The module lives only for this call; the scope below makes it DMMain() for the fill, and
    // that scope ends before close() runs on either path.
    TDMMain module;
    Result<> built = module.open(building);
    if (!built) {
        Error error = built.error();
        error.text = QStringLiteral("无法连接新数据库：%1").arg(error.text);
        built = Forward(error);
    } else {
        CurrentModuleScope current(module);
        built = fillDatabase(options);
        if (built)
            built = dialect.finishBuilding();
    }
    module.close();
    return built;
}

} // namespace

Result<InstallOutcome> InstallDatabase(const ConnectionTarget &target, const InstallOptions &options)
{
    const int version = versionToInstall(options);
    if (version > CurrentSchemaVersion())
        return Refusal(NewerDatabaseRefusal(version, CurrentSchemaVersion()));
    const SqlDialect &dialect = DialectOf(target.engine);
    if (auto checked = dialect.checkInstallable(target); !checked)
        return Forward(checked.error());
    auto exists = dialect.databaseExists(target);
    if (!exists)
        return Forward(exists.error());
    if (*exists && !options.replaceExisting)
        return InstallOutcome::AlreadyExists;

    // Built under a name of its own and put in place when complete, so that a failed
    // installation leaves nothing behind and a database being replaced stays as it was until
    // then.
    report(options, QStringLiteral("正在创建数据库"), 5);
    const ConnectionTarget building = dialect.buildingTarget(target);
    if (auto created = dialect.createDatabase(building); !created)
        return Forward(created.error());
    Result<> done = buildDatabase(dialect, building, options);
    if (done) {
        report(options, QStringLiteral("正在替换数据库"), 95);
        done = dialect.replaceDatabase(building, target);
    }
    // The building database is dropped whether the build or the swap failed, and the drop's own
    // result is ignored so that the first error is the one reported.
    if (!done) {
        (void)dialect.dropDatabase(building);
        return Forward(done.error());
    }
    report(options, QStringLiteral("安装完成"), 100);
    return InstallOutcome::Installed;
}

Result<> DropDatabase(const ConnectionTarget &target)
{
    const SqlDialect &dialect = DialectOf(target.engine);
    if (auto checked = dialect.checkInstallable(target); !checked)
        return checked;
    return dialect.dropDatabase(target);
}

Result<bool> DatabaseExists(const ConnectionTarget &target)
{
    return DialectOf(target.engine).databaseExists(target);
}

Result<> CreateSchema(int schemaVersion)
{
    if (!HasDMMain() || !DMMain().isOpen())
        return ConnectionLostError(QStringLiteral("the database is not open"));
    const int version = schemaVersion > 0 ? schemaVersion : CurrentSchemaVersion();
    for (const QString &statement : SchemaStatements(DMMain().dialect(), version))
        if (auto done = QueryExec(statement); !done) {
            Error error = done.error();
            // The error names the statement by the text before its first parenthesis, e.g. "create
            // table csm_paytype: <error>"; the first failing statement stops the loop.
            error.text = QStringLiteral("%1: %2").arg(statement.section(QLatin1Char('('), 0, 0).trimmed(), error.text);
            return Forward(error);
        }
    return {};
}
