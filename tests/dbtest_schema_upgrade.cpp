// Schema versions: a database of the first version, with the rows a centre has written,
// is brought up to this program's version at login without losing a row, and ends up the
// same as a fresh installation; a failing upgrade leaves it as it was; a newer database is
// refused.
#include "core/ini_file.h"
#include "core/login.h"
#include "core/program_folder.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "schema/installer.h"
#include "schema/references.h"
#include "schema/tables.h"
#include "schema/upgrades.h"
#include "support/test_database.h"

#include <QDir>
#include <QSqlRecord>
#include <QtTest>
#include <chrono>
#include <future>
#include <thread>

namespace {

// Makes a data module current for a scope, and the previous one again after it.
class UseModule {
public:
    explicit UseModule(TDMMain &module) : previous_(&DMMain()) { module.makeCurrent(); }
    ~UseModule() { previous_->makeCurrent(); }
private:
    TDMMain *previous_;
};

QStringList readLines(const QString &sql)
{
    QStringList lines;
    auto rows = QueryOpen(sql);
    if (!rows)
        return {QStringLiteral("ERROR: ") + rows.error().text};
    const int columns = rows->record().count();
    while (rows->next()) {
        QStringList values;
        for (int i = 0; i < columns; ++i)
            values << TextValue(rows->value(i));
        lines << values.join(QLatin1Char('|'));
    }
    return lines;
}

// Tables, columns (type, null, default), indexes and foreign keys of the current database,
// one line each, as the engine itself describes them.
QStringList schemaShape()
{
    QStringList shape;
    if (DMMain().engine() == Engine::SQLite) {
        const QStringList tables =
            readLines("select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name");
        for (const QString &table : tables) {
            shape << "table " + table;
            for (const QString &c : readLines(QString("select name,type,\"notnull\",dflt_value,pk from pragma_table_info('%1')")
                                                  .arg(table)))
                shape << "column " + table + " " + c;
        }
        for (const QString &index : readLines("select tbl_name,name,sql from sqlite_master where type='index' "
                                              "and sql is not null order by name"))
            shape << "index " + index;
    } else {
        shape << readLines("select 'column '||table_name||' '||column_name||'|'||data_type||'|'||"
                           "coalesce(character_maximum_length::text,'')||'|'||coalesce(numeric_precision::text,'')||'|'||"
                           "is_nullable||'|'||coalesce(column_default,'')||'|'||is_identity from information_schema.columns "
                           "where table_schema=current_schema() order by table_name,column_name");
        shape << readLines("select 'index '||tablename||' '||indexname||' '||indexdef from pg_indexes "
                           "where schemaname=current_schema() order by indexname");
        shape << readLines("select 'constraint '||conrelid::regclass::text||' '||conname||' '||pg_get_constraintdef(oid) "
                           "from pg_constraint where connamespace=current_schema()::regnamespace order by conname");
    }
    shape.sort();
    return shape;
}

// Row counts of every table the database has.
QStringList rowCounts()
{
    QStringList counts;
    for (const TableDef &table : SchemaTables()) {
        const auto count = QueryValue(QString("select count(*) from %1").arg(table.name));
        if (count)
            counts << table.name + "=" + TextValue(*count);
    }
    return counts;
}

int version()
{
    const auto read = ReadSchemaVersion();
    return read ? *read : -1;
}

} // namespace

class SchemaUpgradeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;  // a fresh installation of this program's version
    ConnectionTarget oldTarget;        // beside it, one of the first version
    std::unique_ptr<TDMMain> old;

    // Installs a first-version database with the demo data and opens it.
    void installFirstVersion()
    {
        oldTarget = db->target();
        oldTarget.database += QStringLiteral("_v1");
        if (oldTarget.engine == Engine::SQLite)
            oldTarget.sqliteFile = QDir(db->home()).filePath("data/" + oldTarget.database + ".db");
        InstallOptions options;
        options.demoData = true;
        options.replaceExisting = true;
        options.schemaVersion = 1;
        const auto installed = InstallDatabase(oldTarget, options);
        QVERIFY2(installed, qPrintable(installed ? QString() : installed.error().text));
        old = std::make_unique<TDMMain>();
        QVERIFY(old->open(oldTarget));
    }

private slots:
    void init()
    {
        db = std::make_unique<TestDatabase>(/*demo*/ true);
        QVERIFY2(db->ok(), qPrintable(db->error()));
        installFirstVersion();
    }
    void cleanup()
    {
        if (old)
            old->close();
        old.reset();
        if (oldTarget.engine == Engine::PostgreSQL)
            (void)DropDatabase(oldTarget);
        db.reset();
    }

    // Every part of the schema a later version brought belongs to a step this program
    // runs, so neither a fresh installation nor an upgrade can leave it out.
    void everyVersionedPartHasItsStep()
    {
        QList<int> steps;
        for (const UpgradeStep &step : UpgradeSteps())
            steps << step.version;
        for (int i = 0; i < steps.size(); ++i)
            QCOMPARE(steps[i], i + 2);
        const auto check = [&](int since, const QString &what) {
            QVERIFY2(since == 1 || steps.contains(since), qPrintable(what));
        };
        for (const TableDef &table : SchemaTables()) {
            check(table.since, table.name);
            for (const ColumnDef &c : table.columns) {
                check(c.since, table.name + "." + c.name);
                // (a column of a table comes with the table unless it is of a later version)
                QVERIFY2(c.since <= table.since || !c.notNull || !c.defaultValue.isEmpty(),
                         qPrintable(table.name + "." + c.name + ": a column added later needs a default"));
            }
            for (const IndexDef &index : table.indexes)
                check(index.since, table.name + " index " + index.columns.join(','));
        }
        for (const MasterReferences &master : ReferenceTable())
            for (const Reference &r : master.referencedBy) {
                check(r.enforcedSince == 0 ? 1 : r.enforcedSince, r.table);
                QVERIFY2(r.enforcedSince == 0 || r.when.isEmpty(), qPrintable(r.table + ": a conditional reference "
                                                                                        "cannot be a foreign key"));
            }
    }

    void freshInstallationHasThisProgramsVersion()
    {
        QCOMPARE(version(), CurrentSchemaVersion());
        QVERIFY(CurrentSchemaVersion() >= 2);
        UseModule use(*old);
        QCOMPARE(version(), 1);
    }

    // The login upgrades the first-version database: every row stays, the schema becomes
    // the fresh installation's, and technicians who had come to share a rotation place get
    // places of their own (the first by code keeps its place).
    void loginUpgradesAnOlderDatabase()
    {
        const QStringList fresh = schemaShape();
        UseModule use(*old);
        QVERIFY(schemaShape() != fresh);
        const int shared = IntValue(*QueryValue("select max(sortid) from csm_serverinfo")) + 10;
        for (const auto &[code, place] : {std::pair{"T1", shared}, std::pair{"T0", shared}, std::pair{"T2", shared},
                                          std::pair{"T3", shared + 1}}) {
            const auto added = QueryExec("insert into csm_serverinfo(servercode,servername,sortid) values(?,?,?)",
                                         {code, QString("技师") + code, place});
            QVERIFY(added);
        }
        QVERIFY(QueryExec("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status) values(?,?,?,0)",
                          {"{00000000-0000-0000-0000-0000000000A1}", "A001", "A001"}));
        // an older desk that died after choosing T1 for A001 left him busy without a line; T2
        // serves A001 on a running line; T3 was marked busy by hand, serving nobody
        QVERIFY(QueryExec("update csm_serverinfo set status=1,serverobj='A001' where servercode in ('T1','T2')"));
        QVERIFY(QueryExec("update csm_serverinfo set status=1,serverobj=null where servercode='T3'"));
        QVERIFY(QueryExec("insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,servercode,overflag) "
                          "values(?,'0001',1,0,0,'T2',0)",
                          {"{00000000-0000-0000-0000-0000000000A1}"}));
        // a tag whose zone was deleted by a desk of the first version
        QVERIFY(QueryExec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('X1','牌','Z7',0)"));
        const QStringList countsBefore = rowCounts();

        IniFile ini(SystemIniPath());
        const LoginResult login = AttemptLogin("admin", "admin", "DESK1", ini);
        QCOMPARE(login.message, QString());
        QCOMPARE(int(login.outcome), int(LoginOutcome::Success));

        QCOMPARE(version(), CurrentSchemaVersion());
        QCOMPARE(schemaShape(), fresh);
        QStringList countsAfter = rowCounts();
        // the login writes its log row and opens a shift; the version row and the restored
        // zone are new
        const auto changedByUpgrade = [](const QString &c) {
            return c.startsWith("syslogin=") || c.startsWith("csm_yyjbrec=") || c.startsWith("sys_schemaversion=")
                || c.startsWith("csm_iteminfo=");
        };
        countsAfter.removeIf(changedByUpgrade);
        // tables that later versions brought start empty
        QStringList tablesBefore;
        for (const QString &c : countsBefore)
            tablesBefore << c.section('=', 0, 0);
        for (const QString &c : countsAfter)
            if (!tablesBefore.contains(c.section('=', 0, 0)))
                QCOMPARE(c.section('=', 1), QString("0"));
        countsAfter.removeIf([&](const QString &c) { return !tablesBefore.contains(c.section('=', 0, 0)); });
        QStringList expected = countsBefore;
        expected.removeIf(changedByUpgrade);
        QCOMPARE(countsAfter, expected);
        QCOMPARE(readLines("select servercode,sortid from csm_serverinfo where servercode in ('T0','T1','T2','T3') "
                           "order by servercode"),
                 QStringList({QString("T0|%1").arg(shared), QString("T1|%1").arg(shared + 2),
                              QString("T2|%1").arg(shared + 3), QString("T3|%1").arg(shared + 1)}));
        QCOMPARE(readLines("select count(*) from csm_tmpmaster where romhandcode='A001'"), QStringList({"1"}));
        QCOMPARE(readLines("select servercode,status,coalesce(serverobj,'-') from csm_serverinfo "
                           "where servercode in ('T1','T2','T3') order by servercode"),
                 QStringList({"T1|0|-", "T2|1|A001", "T3|1|-"}));
        QCOMPARE(readLines("select r.itemcode,coalesce(z.itemname,'-'),coalesce(z.typecode,'-') from csm_romhandinfo r "
                           "join csm_iteminfo z on z.itemcode=r.itemcode where r.romhandcode='X1'"),
                 QStringList({"Z7|-|-"}));
        QCOMPARE(readLines("select count(*) from csm_iteminfo"),
                 QStringList({QString::number(countsBefore.filter("csm_iteminfo=").value(0).section('=', 1).toInt() + 1)}));

        // Upgraded, the place is unique as on a fresh installation.
        const auto taken = QueryExec("update csm_serverinfo set sortid=? where servercode='T0'", {shared + 1});
        QVERIFY(!taken);
        QCOMPARE(taken.error().kind, ErrorKind::Conflict);
        // and a second login has nothing more to do
        QVERIFY(UpgradeDatabase());
        QCOMPARE(version(), CurrentSchemaVersion());
    }

    // A step that fails half way leaves the database of the older version, whole.
    void failedUpgradeLeavesTheDatabaseAsItWas()
    {
        UseModule use(*old);
        QVERIFY(QueryExec("insert into csm_serverinfo(servercode,servername,sortid) values('T1','甲',5)"));
        QVERIFY(QueryExec("insert into csm_serverinfo(servercode,servername,sortid) values('T2','乙',5)"));
        // An index taking the name of the table the step creates: the step fails after the
        // places were separated.
        QVERIFY(QueryExec("create index sys_schemaversion on csm_paytype (payname)"));
        const QStringList before = schemaShape();
        const auto upgraded = UpgradeDatabase();
        QVERIFY(!upgraded);
        QCOMPARE(upgraded.error().kind, ErrorKind::DatabaseFailure);
        QCOMPARE(version(), 1);
        QCOMPARE(schemaShape(), before);
        QCOMPARE(readLines("select sortid from csm_serverinfo where servercode in ('T1','T2')"),
                 QStringList({"5", "5"}));
        IniFile ini(SystemIniPath());
        const LoginResult login = AttemptLogin("admin", "admin", "DESK1", ini);
        QCOMPARE(int(login.outcome), int(LoginOutcome::Failed));
        QVERIFY(login.message.startsWith("出错原因"));
        QCOMPARE(readLines("select count(*) from syslogin"), QStringList({"0"}));
    }

    // Two desks logging in at the same moment: one upgrades, the other finds it done.
    void twoDesksUpgradingAtOnce()
    {
        Result<> first, second;
        auto desk = [&](Result<> *result) {
            TDMMain module;
            module.makeCurrent();
            if (auto opened = module.open(oldTarget); !opened) {
                *result = opened;
                return;
            }
            *result = UpgradeDatabase();
            module.close();
        };
        std::thread a(desk, &first);
        std::thread b(desk, &second);
        a.join();
        b.join();
        QVERIFY2(first, qPrintable(first ? QString() : first.error().text));
        QVERIFY2(second, qPrintable(second ? QString() : second.error().text));
        UseModule use(*old);
        QCOMPARE(version(), CurrentSchemaVersion());
        QCOMPARE(readLines("select count(*) from sys_schemaversion"), QStringList({"1"}));
    }

    // Two desks adding a technician at the same moment, each placing it last in the
    // rotation inside its own transaction: never the same place twice (on PostgreSQL the
    // later write is refused as a conflict, for the desk to try again; on SQLite the second
    // desk waits for the first).
    void twoDesksNeverShareARotationPlace()
    {
        QVERIFY(QueryExec("insert into csm_serverinfo(servercode,servername) values('N1','甲')"));
        QVERIFY(QueryExec("insert into csm_serverinfo(servercode,servername) values('N2','乙')"));
        std::promise<void> firstPlaced;
        Result<> first, second;
        const ConnectionTarget target = db->target();
        auto placeLast = [&](const QString &code, Result<> *result, bool isFirst) {
            TDMMain module;
            module.makeCurrent();
            if (auto opened = module.open(target); !opened) {
                *result = opened;
                if (isFirst)
                    firstPlaced.set_value();
                return;
            }
            *result = [&]() -> Result<> {
                TransactionGuard transaction;
                if (!transaction.begun())
                    return transaction.begun();
                auto placed = QueryExec("update csm_serverinfo set sortid=coalesce((select max(sortid)+1 "
                                        "from csm_serverinfo),0) where servercode=?", {code});
                if (isFirst) {
                    firstPlaced.set_value();
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                }
                if (!placed)
                    return Forward(placed.error());
                return transaction.commit();
            }();
            module.close();
        };
        std::thread a(placeLast, QString("N1"), &first, true);
        firstPlaced.get_future().wait();
        std::thread b(placeLast, QString("N2"), &second, false);
        a.join();
        b.join();
        QVERIFY2(first, qPrintable(first ? QString() : first.error().text));
        if (!second)
            QCOMPARE(second.error().kind, ErrorKind::Conflict);
        QCOMPARE(readLines("select sortid from csm_serverinfo group by sortid having count(*)>1"), QStringList());
    }

    // A database written by a newer program is refused at login, and left alone.
    void newerDatabaseIsRefused()
    {
        const int newer = CurrentSchemaVersion() + 1;
        QVERIFY(WriteSchemaVersion(newer));
        const QString refusal = QString("数据库版本（%1）比本程序（%2）新，请升级程序！").arg(newer).arg(CurrentSchemaVersion());
        QCOMPARE(NewerDatabaseRefusal(newer, CurrentSchemaVersion()), refusal);
        const auto upgraded = UpgradeDatabase();
        QVERIFY(!upgraded);
        QCOMPARE(upgraded.error().kind, ErrorKind::Refused);
        QCOMPARE(upgraded.error().text, refusal);

        SystemInfomation = {};
        IniFile ini(SystemIniPath());
        const LoginResult login = AttemptLogin("admin", "admin", "DESK1", ini);
        QCOMPARE(int(login.outcome), int(LoginOutcome::Failed));
        QCOMPARE(login.message, refusal);
        QVERIFY(SystemInfomation.OperatorId.isEmpty());
        QCOMPARE(readLines("select count(*) from syslogin"), QStringList({"0"}));
        QCOMPARE(version(), newer);
    }
};

QTEST_GUILESS_MAIN(SchemaUpgradeTest)
#include "dbtest_schema_upgrade.moc"
