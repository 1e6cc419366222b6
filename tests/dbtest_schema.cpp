// The installed database on a real engine: every table and column the program names, the
// column types holding what the program stores, keys that stop two desks from taking the
// same number, the rows every database starts with, a consistent demo data set, and an
// installer that neither overwrites an existing database nor leaves anything half-made.
#include "core/dmmain.h"
#include "core/passwords.h"
#include "core/sql_values.h"
#include "schema/installer.h"
#include "schema/tables.h"
#include "schema/upgrades.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// Every table and column as the rest of the program names them.
const QList<QPair<const char *, const char *>> ColumnsOfEveryTable = {
    {"pub_columnvalues", "columnclass,columncode,columnname,valueorder"},
    {"csm_iteminfo", "itemcode,itemname,typecode,persons,lastconsume,nobathmny"},
    {"csm_romhandinfo", "romhandcode,romhandname,itemcode,status"},
    {"csm_brandtype", "brandtypecode,brandtypename,clflag,roomflag,serverflag,kcflag,sysflag"},
    {"csm_brandinfo", "brandcode,brandname,brandtypecode,pycode,bdprice,brandUnit,prjcode,baseflag,sysflag,tcflag,"
                      "kcflag,kcdnum"},
    {"csm_feeproject", "prjcode,prjname,prjunit,prjprice,minminute,maxconsume,notype,lateminute,minunit,minmny"},
    {"csm_tickinfo", "tickcode,brandcode,price"},
    {"csm_paytype", "paycode,payname,sysflag"},
    {"csm_tmpmaster", "MPK,romhandcode,mromhandcode,deposit,billbody,billdate,bmemo,status,billcode"},
    {"csm_tmpdetail", "id,DPK,brandcode,number,price,zkrate,zkmny,xfmny,starttime,overtime,overflag,servercode,"
                      "tallymen,tallytime,remaintime,stopflag,roundflag,xfstatus"},
    {"csm_bookinfo", "ID,name,phone,itemcode,handcode,booktime,cometime,status,bookmen,bmemo"},
    {"csm_billmaster", "billcode,feebodys,feemny,deposit,primny,actmny,billstatus,acctbody,acctdate,bmemo,membercode"},
    {"csm_collect", "type,bancode,paycode,cardcode,banmny,zdmny,banbody,bandate,bmemo"},
    {"csm_membertype", "memtypecode,memtypename,csjf,dzbl,xjcs"},
    {"csm_memberinfo", "membercode,membername,cardtypecode,memtypecode,jccardtypecode,sex,dqjf,allowjf,csny,lxdf,"
                       "status,carddate,effedate,password,cardbalace,bmemo"},
    {"csm_jccardtype", "jccardtypecode,jccardtypename,cardmny,allitem"},
    {"csm_jccardinfo", "jccardtypecode,brandcode,price"},
    {"csm_cardrecord", "membercode,brandcode,times"},
    {"csm_accountout", "membercode,type,acctmny,acctdate,acctbody"},
    {"csm_servertype", "typecode,typename"},
    {"csm_classinfo", "classcode,classname,begintime,overttime"},
    {"csm_serverinfo", "servercode,servername,sex,phone,typecode,classcode,serveritem,status,serverobj,sortid,bmemo"},
    {"csm_servertc", "brandcode,typecode,dotmny,roundmny"},
    {"csm_warehouse", "warehouseId,warehouseName"},
    {"csm_ck", "brandcode,warehouseId,brandnum,kcdnum"},
    {"csm_supplierinfo", "SupplierId,SupplierName,SupplierRead,Contacter,Tel,addr,bmemo,status"},
    {"csm_purchaseinfo", "purchaseid,supplierid,warehouseid,purchasename,purchasedate,purchasetime,operator,sp,ap,"
                         "sap,aap,status,pstatus,back,jkstatus"},
    {"csm_brandininfo", "purchaseid,brandcode,brandnum,brandprice,purchasedate"},
    {"csm_ckchange", "brandcode,purchaseid,plnum,plname,pldatetime,operator,warehouseid_out,warehouseid_in"},
    {"csm_syinfo", "purchaseid,brandcode,pdnum,truenum,synum,brandprice"},
    {"csm_BrandInInfo_temp", "ID,brandcode,brandname,brandUnit,brandprice,brandnum,pdnum,synum,Tmoney"},
    {"csm_getcode", "codetype,codeheader,codenum,status"},
    {"csm_billregister", "classname,tablename,fieldname,prefix"},
    {"csm_pkcounter", "prefix,codeheader,lastno"},
    {"sys_operator", "operatorid,name,password,rightgroupid,operateright,department"},
    {"sys_rightgroup", "rightgroupid,memo,operateright"},
    {"sys_rightitem", "funid,fun_code,fun_name,fun_level,parent_id"},
    {"syslogin", "id,Operatdatetime,Operator,Ltype,LContents"},
    {"csm_setcollect", "id,CardDiscount,standard,usealldiscount,discountratio,usediscount,Purezero,Purezeroprice,"
                       "priceunit,roundmny,roundflag,printflag,yystarttime,yyendtime,yydate"},
    {"csm_yyjbrec", "RECID,oprator,dbtime,jbstatus,jbtime,jbmen,jbmny,bbskmny,sjmny,xfmny"},
    {"sys_schemaversion", "version"},
};

// Every rights code a window or command checks, with its parent ("" at the top).
const QList<QPair<const char *, const char *>> RightsCodes = {
    {"01", ""},       {"0101", "01"},   {"0102", "01"},     {"0103", "01"},     {"010301", "0103"},
    {"010302", "0103"}, {"0104", "01"}, {"02", ""},         {"0201", "02"},     {"0202", "02"},
    {"0203", "02"},   {"0204", "02"},   {"0205", "02"},     {"0206", "02"},     {"0207", "02"},
    {"0208", "02"},   {"0209", "02"},   {"0210", "02"},     {"0211", "02"},     {"03", ""},
    {"0301", "03"},   {"0302", "03"},   {"0303", "03"},     {"0304", "03"},     {"0306", "03"},
    {"0307", "03"},   {"0308", "03"},   {"0309", "03"},     {"0310", "03"},     {"0311", "03"},
    {"0312", "03"},   {"0313", "03"},   {"0314", "03"},     {"04", ""},         {"0401", "04"},
    {"0402", "04"},   {"0403", "04"},   {"0404", "04"},     {"0405", "04"},     {"0406", "04"},
    {"0407", "04"},   {"0408", "04"},   {"0409", "04"},   {"05", ""},         {"0501", "05"},     {"0502", "05"},
    {"0503", "05"},   {"0504", "05"},   {"0505", "05"},     {"050501", "0505"}, {"050502", "0505"},
    {"050503", "0505"}, {"06", ""},     {"07", ""},         {"08", ""},
};

// The error's text, empty on success: compared with QString() so a failure shows its cause.
template <typename T>
QString failure(const Result<T> &result)
{
    // Works for any Result<T>: the value on success is ignored and only whether the call succeeded
    // and the error's text matter, so the same helper covers statements, queries and single
    // values.
    return result ? QString() : result.error().text;
}

// Runs a statement through QueryExec and reduces it to its error text, so each write in the tests
// is one QCOMPARE against QString(). The args bind to the ? placeholders in order.
QString execError(const QString &sql, const QVariantList &args = {})
{
    return failure(QueryExec(sql, args));
}

// The first column of the first row; invalid on an error or without a row.
QVariant valueOf(const QString &sql, const QVariantList &args = {})
{
    // value_or folds a failed query and a result without a row into the same invalid QVariant, so
    // callers cannot tell the two apart. count() below maps that invalid value to -1.
    return QueryValue(sql, args).value_or(QVariant());
}

// Collects the first column of every row as text, in the order the query returns them. A failing
// query yields the single entry "ERROR: …" instead of an empty list. A comparison with an expected
// list, even the empty one in demoDataIsConsistent, then fails and shows the cause instead of
// passing.
QStringList column(const QString &sql, const QVariantList &args = {})
{
    auto rows = QueryOpen(sql, args);
    if (!rows)
        return {QStringLiteral("ERROR: ") + rows.error().text};
    QStringList values;
    // Only column 0 is read; any further columns the query selects are ignored.
    while (rows->next())
        values << TextValue(rows->value(0));
    return values;
}

int count(const QString &sql, const QVariantList &args = {})
{
    // IntValue's second argument is the fallback for the invalid value valueOf gives on an error
    // or a missing row. No count(*) can be -1, so a broken query never passes a check for 0 or 1.
    return IntValue(valueOf(sql, args), -1);
}

// Every statement that makes this engine's schema: a fresh installation of this program's
// version and of the first one (the older databases in use), and each upgrade step.
QStringList schemaStatementsOfTestEngine()
{
    // The dialect turns the same schema into the SQL text of the engine under test, so each engine
    // is compared against its own recorded file.
    const SqlDialect &dialect = DialectOf(TestEngine());
    // The "--" marker lines are compared like statements. They split the output into sections, so
    // a mismatch shows whether it falls in the current installation, the version-1 installation or
    // a given upgrade.
    QStringList lines{QStringLiteral("-- installation of version %1").arg(CurrentSchemaVersion())};
    lines << SchemaStatements(dialect);
    // The second argument asks for the schema as version 1 installed it. Together with the upgrade
    // steps that follow, this records the path an older database takes to the current version.
    lines << QStringLiteral("-- installation of version 1") << SchemaStatements(dialect, 1);
    // Upgrades start at 2 because version 1 is the base above, and each step is appended in
    // ascending order. With CurrentSchemaVersion() at 3, the list reads: current installation,
    // version-1 installation, upgrade to 2, upgrade to 3.
    for (int version = 2; version <= CurrentSchemaVersion(); ++version)
        lines << QStringLiteral("-- upgrade to version %1").arg(version) << UpgradeStatements(dialect, version);
    return lines;
}

} // namespace

// One TestDatabase is created in initTestCase and shared by every slot until cleanupTestCase.
// Several slots wrap their writes in a TransactionGuard and check begun() before writing anything.
class SchemaTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> db;

private slots:
    void initTestCase()
    {
        // The demo flag installs the demo data set that demoDataIsConsistent,
        // demoDataIsWorthOpening and the member row used in valuesRoundTrip depend on.
        db = std::make_unique<TestDatabase>(/*demo*/ true);
        // A failure in initTestCase makes QtTest skip every test function, which is what is wanted
        // here: no slot can work without the database. The message carries the database's own
        // error text.
        QVERIFY2(db->ok(), qPrintable(db->error()));
    }
    void cleanupTestCase() { db.reset(); }

    // An installed centre and a new one must get the same schema, statement for statement,
    // whatever is reworked in how the statements are made. After a deliberate change of the
    // schema (a new upgrade step), VELMORA_WRITE_SCHEMA_STATEMENTS=1 rewrites the files.
    void schemaStatementsAreTheRecordedOnes()
    {
        // The recorded file sits in the tests' source directory, one file per engine, named after
        // the engine under test.
        const QString path = QDir(QStringLiteral(VELMORA_TESTS_SOURCE_DIR)).filePath(
            QStringLiteral("schema_statements.%1.sql").arg(TestEngineName()));
        const QStringList statements = schemaStatementsOfTestEngine();
        QFile file(path);
        // Record mode truncates the file and writes one statement per line, then returns without
        // comparing, so the slot passes whenever the file can be written.
        if (qEnvironmentVariableIsSet("VELMORA_WRITE_SCHEMA_STATEMENTS")) {
            QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
            // The final newline ends the file. On reading, SkipEmptyParts drops the empty piece
            // that follows it.
            file.write((statements.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            return;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        const QStringList recorded = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Comparing entry by entry over the common length reports the first differing statement
        // with both texts. The size is checked afterwards.
        for (qsizetype i = 0; i < std::min(recorded.size(), statements.size()); ++i)
            QCOMPARE(statements[i], recorded[i]);
        // This runs after the loop, so statements added or missing at the end, which the loop
        // never reaches, still fail the test.
        QCOMPARE(statements.size(), recorded.size());
    }

    // The server's database keeps UTF-8 and sorts by bytes, as the embedded engine does:
    // codes such as "001" and "A010" list the same on both.
    void serverDatabaseSortsAsTheEmbeddedOne()
    {
        // Encoding and collation are settings of a PostgreSQL server database, so on the embedded
        // engine there is nothing to check.
        if (TestEngine() != Engine::PostgreSQL)
            QSKIP("the server's database only");
        // Encoding, collation and character type of the connected database are joined into one
        // string, so one comparison shows all three. "C" for both collation and character type
        // gives byte-order sorting.
        QCOMPARE(column("select pg_encoding_to_char(encoding)||' '||datcollate||' '||datctype from pg_database "
                        "where datname=current_database()"),
                 QStringList({"UTF8 C C"}));
    }

    void everyColumnExists_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        // Each row is tagged with its table name, so a missing column reports the table it belongs
        // to.
        for (const auto &t : ColumnsOfEveryTable)
            QTest::newRow(t.first) << QString(t.first) << QString(t.second);
    }
    void everyColumnExists()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        // With "where 1=0" no row comes back, so the query only has to prepare and run. It fails
        // exactly when the table or one of the listed columns is missing, whatever data the tables
        // hold.
        const QString sql = QStringLiteral("select %1 from %2 where 1=0").arg(columns, table);
        QCOMPARE(failure(QueryOpen(sql)), QString());
    }

    // Rows written without a flag, and rows whose flag is NULL, read as 0; the payment-type
    // window never writes sysflag, and checkout offers the means whose sysflag is 0.
    void flagsReadAsZero_data()
    {
        // Each row gives an insert that leaves the flags out (or sets one to NULL), its bound
        // values, and a query that reads the flags back as one value.
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("flag");
        QTest::newRow("paytype sysflag") << "insert into csm_paytype (paycode,payname) values (?,?)"
                                         << QVariantList{"77", "会员券"} << "select sysflag from csm_paytype where paycode='77'";
        // Adding the flags in one expression makes the result NULL if any one of them is NULL,
        // which the isNull check catches. It also gives 0 when all of them default to 0.
        QTest::newRow("goods flags") << "insert into csm_brandinfo (brandcode,brandname) values (?,?)"
                                     << QVariantList{"T77", "测试"}
                                     << "select baseflag+kcflag+tcflag+sysflag from csm_brandinfo where brandcode='T77'";
        QTest::newRow("type flags") << "insert into csm_brandtype (brandtypecode,brandtypename) values (?,?)"
                                    << QVariantList{"T77", "测试"}
                                    << "select clflag+roomflag+serverflag+kcflag+sysflag from csm_brandtype "
                                       "where brandtypecode='T77'";
        // The DPK value only serves to find this line again in the flag query.
        QTest::newRow("line flags") << "insert into csm_tmpdetail (DPK,brandcode) values (?,?)"
                                    << QVariantList{"{T77}", "001"}
                                    << "select overflag+stopflag+roundflag+xfstatus from csm_tmpdetail where DPK='{T77}'";
        // Here NULL is written on purpose, so no default applies. The read goes through coalesce,
        // and the value must still come out as 0.
        QTest::newRow("explicit null") << "insert into csm_paytype (paycode,payname,sysflag) values (?,?,?)"
                                       << QVariantList{"78", "空标志", QVariant()}
                                       << "select coalesce(sysflag,0) from csm_paytype where paycode='78'";
    }
    void flagsReadAsZero()
    {
        QFETCH(QString, insert);
        QFETCH(QVariantList, values);
        QFETCH(QString, flag);
        // The insert runs inside the guard. If the transaction fails to open, the row fails before
        // anything is written.
        TransactionGuard guard;
        QVERIFY(guard.begun());
        QCOMPARE(execError(insert, values), QString());
        const QVariant value = valueOf(flag);
        // The stored value itself must not be NULL. Only then is it read through FlagValue and
        // required to be 0.
        QVERIFY(!value.isNull());
        QCOMPARE(FlagValue(value), 0);
    }

    // A payment type added without a sysflag must be among the means with coalesce(sysflag,0)=0.
    // Cash, code "0", has sysflag 1 (see builtInRowsArePresent) and must not be among them.
    void offeredPaymentMeansIncludeNewRows()
    {
        TransactionGuard guard;
        QVERIFY(guard.begun());
        QCOMPARE(execError("insert into csm_paytype (paycode,payname) values (?,?)", {"79", "代金券"}), QString());
        QVERIFY(column("select paycode from csm_paytype where coalesce(sysflag,0)=0").contains("79"));
        QVERIFY(!column("select paycode from csm_paytype where coalesce(sysflag,0)=0").contains("0"));
    }

    // What the program stores comes back unchanged: exact money, whole-second times, names
    // of forty Chinese characters, password hashes, bill numbers of fifty characters.
    void valuesRoundTrip()
    {
        TransactionGuard guard;
        QVERIFY(guard.begun());
        // This is a whole-second time just before midnight, so any change of day or loss of the
        // seconds would make the comparison fail.
        const QDateTime when(QDate(2024, 5, 1), QTime(23, 59, 58));
        // "ZD" padded with '9' to exactly fifty characters.
        const QString billNo = QString("ZD").leftJustified(50, '9');
        // The amount goes through Money::toSql() and the time through SqlDateTime. -12345678.1234
        // carries a sign, eight integer digits and four decimals, so it shows the column keeps all
        // of them exactly.
        QCOMPARE(execError("insert into csm_collect (bancode,type,paycode,banmny,bandate) values (?,?,?,?,?)",
                           {billNo, "0", "0", Money::parse("-12345678.1234")->toSql(), SqlDateTime(when)}),
                 QString());
        // The row is found again by its bill number. id was left out of the insert, so the
        // positive value read back shows the engine numbered the row.
        auto q = QueryOpen("select banmny,bandate,id from csm_collect where bancode=?", {billNo});
        QCOMPARE(failure(q), QString());
        QVERIFY(q->next());
        QCOMPARE(MoneyValue(q->value(0)), *Money::parse("-12345678.1234"));
        QCOMPARE(DateTimeValue(q->value(1)), when);
        QVERIFY(IntValue(q->value(2)) > 0);

        // In UTF-8 each of these characters takes three bytes, so the forty-character name is 120
        // bytes long, and the unit of eight characters is 24 bytes. Both must come back whole.
        const QString name = QString("浴").repeated(40);
        QCOMPARE(execError("insert into csm_brandinfo (brandcode,brandname,brandUnit) values (?,?,?)",
                           {"T78", name, "小时小时小时小时"}), QString());
        QCOMPARE(TextValue(valueOf("select brandname from csm_brandinfo where brandcode=?", {"T78"})), name);

        // The hash is only checked through CardPasswordMatches, so the test does not depend on the
        // hash's format. If demo member M0001 were missing, the update would change nothing and
        // the check below would fail.
        const QString hash = HashCardPassword("246810");
        QCOMPARE(execError("update csm_memberinfo set password=? where membercode=?", {hash, "M0001"}), QString());
        QVERIFY(CardPasswordMatches(TextValue(valueOf("select password from csm_memberinfo where membercode=?",
                                                         {"M0001"})), "246810"));
    }

    // Identity columns number the rows themselves, ascending.
    void identitiesNumberRows()
    {
        TransactionGuard guard;
        QVERIFY(guard.begun());
        // Two rounds write two rows to each of four tables, always leaving the identity column
        // out, which is enough to see the numbers ascend.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(execError("insert into csm_tmpdetail (DPK,brandcode) values (?,?)", {"{ID}", "001"}), QString());
            QCOMPARE(execError("insert into syslogin (Operatdatetime,Operator,Ltype,LContents) values (?,?,?,?)",
                               {"2024-05-01 10:00:00", "admin", "登录", "登录成功"}), QString());
            QCOMPARE(execError("insert into csm_yyjbrec (oprator,dbtime) values (?,?)",
                               {QString("收银员%1").arg(i), "2024-05-01 10:00:00"}), QString());
            QCOMPARE(execError("insert into csm_bookinfo (name,handcode,status) values (?,?,0)", {"刘", "A001"}), QString());
        }
        // Each query must return exactly the two rows written here. Only csm_tmpdetail is
        // narrowed, by DPK='{ID}', so the other three tables must hold no rows when the slot
        // starts.
        for (const char *sql : {"select id from csm_tmpdetail where DPK='{ID}' order by id",
                                "select id from syslogin order by id",
                                "select RECID from csm_yyjbrec order by RECID",
                                "select ID from csm_bookinfo order by ID"}) {
            const QStringList ids = column(sql);
            QCOMPARE(ids.size(), 2);
            // 1 then 2 passes; a zero, equal numbers or a descending pair fail.
            QVERIFY2(ids[0].toInt() > 0 && ids[1].toInt() > ids[0].toInt(), sql);
        }
        // The shift rows were written without jbstatus, so the oldest one must read 0, the value
        // the "open shift" key below uses.
        QCOMPARE(count("select jbstatus from csm_yyjbrec where RECID=(select min(RECID) from csm_yyjbrec)"), 0);
    }

    // A second row with the same key is refused, so two desks can never both take a number,
    // a tag, or a stock row.
    void keysRefuseDuplicates_data()
    {
        // columns and values are matched by position and must have the same length.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("document number") << "csm_getcode" << QStringList{"codetype", "codeheader", "codenum"}
                                         << QVariantList{"jh", "20240501", "0001"};
        QTest::newRow("bill counter") << "csm_pkcounter" << QStringList{"prefix", "codeheader", "lastno"}
                                      << QVariantList{"ZD", "20240501", 1};
        QTest::newRow("stock row") << "csm_ck" << QStringList{"brandcode", "warehouseId"} << QVariantList{"1001", 1000};
        QTest::newRow("tag") << "csm_romhandinfo" << QStringList{"romhandcode"} << QVariantList{"A001"};
        QTest::newRow("open bill key") << "csm_tmpmaster" << QStringList{"MPK", "romhandcode"}
                                       << QVariantList{"{00000000-0000-0000-0000-000000000001}", "A001"};
        QTest::newRow("package content") << "csm_tickinfo" << QStringList{"tickcode", "brandcode"}
                                         << QVariantList{"8001", "001"};
        QTest::newRow("commission") << "csm_servertc" << QStringList{"brandcode", "typecode"} << QVariantList{"2001", "01"};
        QTest::newRow("operator") << "sys_operator" << QStringList{"operatorid"} << QVariantList{"admin"};
        // Refusing a second (operator, 0) row means one operator cannot hold two shift rows with
        // jbstatus 0 at once.
        QTest::newRow("open shift") << "csm_yyjbrec" << QStringList{"oprator", "jbstatus"} << QVariantList{"收银员", 0};
    }
    void keysRefuseDuplicates()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, values);
        QStringList where;
        for (const QString &c : columns)
            where << c + "=?";
        // This builds "insert into t (c1,c2) select ?,? where not exists (select 1 from t where
        // c1=? and c2=?)". The row is written only if it is missing, so the slot works whether or
        // not the built-in or demo data already has it. values + values binds the same values
        // twice: once for the select list, once for the where clause.
        const QString insert = QStringLiteral("insert into %1 (%2) select %3 where not exists "
                                              "(select 1 from %1 where %4)")
                                   .arg(table, columns.join(','), QStringList(QList<QString>(columns.size(), "?")).join(','),
                                        where.join(" and "));
        // The first row is there (built in, demo, or written now); a second one is refused.
        QCOMPARE(execError(insert, values + values), QString());
        // A plain insert of the same values must fail. Any non-empty error text counts; no
        // particular message is required.
        QVERIFY(!execError(QStringLiteral("insert into %1 (%2) values (%3)")
                               .arg(table, columns.join(','), QStringList(QList<QString>(columns.size(), "?")).join(',')),
                           values).isEmpty());
        // Exactly one matching row afterwards shows the refused insert wrote nothing. A result of
        // -1 would mean the count query itself failed.
        QCOMPARE(count(QStringLiteral("select count(*) from %1 where %2").arg(table, where.join(" and ")), values), 1);
    }

    // The stock windows write these tables by position ("insert into t select …").
    void positionalInsertsLandInTheirColumns()
    {
        TransactionGuard guard;
        QVERIFY(guard.begun());
        // Nine values are bound against the eight columns the program names for this table, and
        // the literal 1 fills the seventh position. Reading 1000 and 1001 back as warehouseid_out
        // and warehouseid_in shows where those two sit.
        QCOMPARE(execError("insert into csm_ckchange values (?,?,?,?,?,?,1,?,?)",
                           {"1001", "db202405010001", "5", "张", "2024-05-01 10:00:00", "系统管理员", 1000, 1001}),
                 QString());
        // Numbers are bound as text in the order purchaseid, brandcode, brandnum, brandprice,
        // purchasedate. The price is read back below as 2.5.
        QCOMPARE(execError("insert into csm_brandininfo values (?,?,?,?,?)",
                           {"jh202405010001", "1001", "24", "2.5", "2024-05-01 00:00:00"}), QString());
        // The values follow purchaseid, brandcode, pdnum, truenum, synum, brandprice; the -2
        // equals 8 - 10 from the two columns before it.
        QCOMPARE(execError("insert into csm_syinfo values (?,?,?,?,?,?)",
                           {"pd202405010001", "1001", "8", "10", "-2", "5"}), QString());
        // The three rows are joined by their document numbers into one result row. Reading plnum,
        // both warehouses, brandprice and synum back at the bound values shows each landed in its
        // named column.
        auto q = QueryOpen("select c.plnum,c.warehouseid_out,c.warehouseid_in,b.brandprice,s.synum "
                              "from csm_ckchange c, csm_brandininfo b, csm_syinfo s "
                              "where c.purchaseid='db202405010001' and b.purchaseid='jh202405010001' "
                              "and s.purchaseid='pd202405010001'");
        QCOMPARE(failure(q), QString());
        QVERIFY(q->next());
        QCOMPARE(MoneyValue(q->value(0)), Money::fromInt(5));
        QCOMPARE(IntValue(q->value(1)), 1000);
        QCOMPARE(IntValue(q->value(2)), 1001);
        QCOMPARE(MoneyValue(q->value(3)), *Money::parse("2.5"));
        QCOMPARE(MoneyValue(q->value(4)), Money::fromInt(-2));
    }

    void codeListsAreBuiltIn_data()
    {
        QTest::addColumn<QString>("columnClass");
        QTest::addColumn<QString>("expected");
        // Each expected value lists "code name" pairs joined by '|', in valueorder.
        QTest::newRow("zone nature") << "项目性质" << "001 手牌|002 房间";
        QTest::newRow("states") << "房间状态" << "0 可供|1 占用|2 结账中|3 预订|4 停用";
        QTest::newRow("sex") << "性别" << "0 男|1 女";
        QTest::newRow("card kind") << "卡类型" << "0 折扣卡|1 储值卡|2 计次卡";
        QTest::newRow("technician type") << "技师类型" << "01 按摩技师|02 足疗技师|03 搓澡技师";
    }
    void codeListsAreBuiltIn()
    {
        QFETCH(QString, columnClass);
        QFETCH(QString, expected);
        const QStringList rows = column("select columncode || ' ' || columnname from pub_columnvalues "
                                        "where columnclass=? order by valueorder", {columnClass});
        QCOMPARE(rows.join('|'), expected);
    }

    void builtInRowsArePresent()
    {
        // The two built-in zones carry their own code as nature: 001 is the tag nature and 002 the
        // room nature of the list above. The demo checks below use the same two codes.
        QCOMPARE(column("select itemcode || ':' || typecode from csm_iteminfo where itemcode in ('001','002') "
                        "order by itemcode"),
                 QStringList({"001:001", "002:002"}));
        // The flags are concatenated in the order clflag, roomflag, serverflag, kcflag, sysflag.
        // "00001" means only sysflag is set on 002; "11001" means clflag, roomflag and sysflag are
        // set on 003.
        QCOMPARE(column("select brandtypecode || ':' || clflag || roomflag || serverflag || kcflag || sysflag "
                        "from csm_brandtype where brandtypecode in ('002','003') order by brandtypecode"),
                 QStringList({"002:00001", "003:11001"}));
        // Exactly the five built-in payment means carry sysflag 1, with codes 0 to 4 in order.
        QCOMPARE(column("select paycode || payname from csm_paytype where sysflag=1 order by paycode"),
                 QStringList({"0现金", "1银行卡", "2信用卡", "3储值卡", "4计次卡"}));
        // Warehouse 1000 is the one the demo stock rows and the stock-row key test use.
        QCOMPARE(count("select count(*) from csm_warehouse where warehouseId=1000"), 1);
        QCOMPARE(count("select count(*) from csm_setcollect"), 1);
        // The bill-number register entry must point at csm_billmaster.billcode and carry a
        // non-empty prefix.
        QCOMPARE(column("select tablename || '.' || fieldname from csm_billregister where classname=?", {"账单号"}),
                 QStringList({"csm_billmaster.billcode"}));
        QVERIFY(!column("select prefix from csm_billregister where classname=?", {"账单号"}).value(0).isEmpty());

        // coalesce makes NULL flags read as 0. Their sum must be 0, so both start off in a new
        // database; discountratio must start at 1.
        auto q = QueryOpen("select discountratio,yystarttime,yyendtime,yydate,coalesce(Purezero,0),"
                              "coalesce(roundflag,0) from csm_setcollect");
        QCOMPARE(failure(q), QString());
        QVERIFY(q->next());
        QCOMPARE(MoneyValue(q->value(0)), Money::fromInt(1));
        // yystarttime and yyendtime only need to be readable date-times. yydate is selected but
        // not checked.
        QVERIFY(DateTimeValue(q->value(1)).isValid());
        QVERIFY(DateTimeValue(q->value(2)).isValid());
        QCOMPARE(IntValue(q->value(4)) + IntValue(q->value(5)), 0);

        auto admin = QueryOpen("select name,password,operateright,coalesce(rightgroupid,'') from sys_operator "
                               "where operatorid='admin'");
        QCOMPARE(failure(admin), QString());
        QVERIFY(admin->next());
        // The admin operator holds "QMWR" directly and belongs to no rights group.
        QCOMPARE(TextValue(admin->value(2)), QString("QMWR"));
        QCOMPARE(TextValue(admin->value(3)), QString());
        QVERIFY(!TextValue(admin->value(0)).isEmpty());
        // The stored password must not be in the legacy plain form. It must match "admin" and not
        // "Admin", so the check is case-sensitive.
        QVERIFY(!IsLegacyPlainPassword(TextValue(admin->value(1))));
        QVERIFY(OperatorPasswordMatches(TextValue(admin->value(1)), "admin"));
        QVERIFY(!OperatorPasswordMatches(TextValue(admin->value(1)), "Admin"));
        QCOMPARE(count("select count(*) from sys_rightgroup where rightgroupid='001'"), 1);
    }

    void rightsTreeHoldsEveryCode()
    {
        // The self-join turns each item's parent_id into the parent's fun_code. A top item finds
        // no parent row, and coalesce turns that NULL into "".
        auto q = QueryOpen("select a.fun_code,coalesce(p.fun_code,''),a.fun_level,a.funid,a.fun_name "
                              "from sys_rightitem a left join sys_rightitem p on p.funid=a.parent_id");
        QCOMPARE(failure(q), QString());
        QHash<QString, QString> parentOf;
        QSet<QString> ids;
        while (q->next()) {
            const QString code = TextValue(q->value(0));
            parentOf.insert(code, TextValue(q->value(1)));
            // The level counts two-digit steps in the code: "01" is level 1, "0103" level 2,
            // "010301" level 3.
            QCOMPARE(IntValue(q->value(2)), int(code.size() / 2));
            // Every funid must be 38 characters long, the length of a UUID written in braces.
            QCOMPARE(TextValue(q->value(3)).size(), 38);
            QVERIFY(!TextValue(q->value(4)).isEmpty());
            ids.insert(TextValue(q->value(3)));
        }
        // QHash and QSet keep one entry per key. A duplicate code shrinks parentOf and a duplicate
        // funid shrinks ids, while an item not in RightsCodes grows both, so the two sizes must
        // equal the list's.
        QCOMPARE(parentOf.size(), RightsCodes.size());
        QCOMPARE(ids.size(), RightsCodes.size());
        for (const auto &[code, parent] : RightsCodes) {
            QVERIFY2(parentOf.contains(code), code);
            QCOMPARE(parentOf.value(code), QString(parent));
        }
        // A level-1 item must have no parent at all: parent_id either NULL or "".
        QCOMPARE(count("select count(*) from sys_rightitem where fun_level=1 and coalesce(parent_id,'')<>''"), 0);
        QCOMPARE(column("select fun_name from sys_rightitem where fun_code='050501'"), QStringList({"技师提成明细"}));
    }

    // The demo data holds together the way the front desk expects.
    void demoDataIsConsistent_data()
    {
        // Each row is a query that lists the offending codes. The test expects it to return
        // nothing.
        QTest::addColumn<QString>("violations");
        QTest::newRow("room without goods row of type 003")
            << "select r.romhandcode from csm_romhandinfo r join csm_iteminfo z on z.itemcode=r.itemcode "
               "left join csm_brandinfo g on g.brandcode=r.romhandcode and g.brandtypecode='003' "
               "where z.typecode='002' and g.brandcode is null";
        QTest::newRow("goods of type 003 that is no room")
            << "select g.brandcode from csm_brandinfo g left join csm_romhandinfo r on r.romhandcode=g.brandcode "
               "where g.brandtypecode='003' and r.romhandcode is null";
        QTest::newRow("tag in a missing zone")
            << "select r.romhandcode from csm_romhandinfo r left join csm_iteminfo z on z.itemcode=r.itemcode "
               "where z.itemcode is null";
        // Only states 0 and 4 of the 房间状态 list are allowed, since the demo data has no open bills.
        QTest::newRow("tag taken without an open bill")
            << "select romhandcode from csm_romhandinfo where status not in (0,4)";
        QTest::newRow("stock-managed goods without stock in 1000")
            << "select g.brandcode from csm_brandinfo g left join csm_ck c on c.brandcode=g.brandcode "
               "and c.warehouseId=1000 where coalesce(g.kcflag,0)=1 and c.brandcode is null";
        QTest::newRow("stock row of a goods not kept in stock")
            << "select c.brandcode from csm_ck c left join csm_brandinfo g on g.brandcode=c.brandcode "
               "where coalesce(g.kcflag,0)=0";
        QTest::newRow("stock-managed package, room or service")
            << "select g.brandcode from csm_brandinfo g join csm_brandtype t on t.brandtypecode=g.brandtypecode "
               "where coalesce(g.kcflag,0)=1 and (t.brandtypecode in ('002','003') or coalesce(t.serverflag,0)=1)";
        QTest::newRow("scheme that does not exist")
            << "select g.brandcode from csm_brandinfo g left join csm_feeproject f on f.prjcode=g.prjcode "
               "where coalesce(g.prjcode,'')<>'' and f.prjcode is null";
        QTest::newRow("time-charged goods without scheme")
            << "select g.brandcode from csm_brandinfo g join csm_brandtype t on t.brandtypecode=g.brandtypecode "
               "where coalesce(t.clflag,0)=1 and coalesce(g.prjcode,'')=''";
        QTest::newRow("goods of a missing type")
            << "select g.brandcode from csm_brandinfo g left join csm_brandtype t on t.brandtypecode=g.brandtypecode "
               "where t.brandtypecode is null";
        QTest::newRow("package content that is a package or room, or missing")
            << "select k.tickcode from csm_tickinfo k left join csm_brandinfo g on g.brandcode=k.brandcode "
               "where g.brandcode is null or g.brandtypecode in ('002','003')";
        QTest::newRow("package without contents")
            << "select g.brandcode from csm_brandinfo g where g.brandtypecode='002' "
               "and not exists (select 1 from csm_tickinfo k where k.tickcode=g.brandcode)";
        QTest::newRow("service without commission for a technician type")
            << "select g.brandcode from csm_brandinfo g join csm_brandtype t on t.brandtypecode=g.brandtypecode "
               "cross join csm_servertype s where coalesce(t.serverflag,0)=1 and not exists "
               "(select 1 from csm_servertc c where c.brandcode=g.brandcode and c.typecode=s.typecode)";
        // The last condition also flags any technician whose status is not 0, so every demo
        // technician starts in state 0.
        QTest::newRow("technician with missing type, shift or zone")
            << "select s.servercode from csm_serverinfo s left join csm_servertype t on t.typecode=s.typecode "
               "left join csm_classinfo c on c.classcode=s.classcode left join csm_iteminfo z on z.itemcode=s.serveritem "
               "where t.typecode is null or c.classcode is null or z.itemcode is null or coalesce(s.status,0)<>0";
        // GROUP BY puts all NULL sortids in one group, so two technicians without a place are
        // reported as well as two sharing a number.
        QTest::newRow("shared rotation place")
            << "select sortid from csm_serverinfo group by sortid having count(*)>1";
        QTest::newRow("member with missing grade or card kind")
            << "select m.membercode from csm_memberinfo m left join csm_membertype t on t.memtypecode=m.memtypecode "
               "left join pub_columnvalues k on k.columnclass='卡类型' and k.columncode=m.cardtypecode "
               "where t.memtypecode is null or k.columncode is null";
        QTest::newRow("counted card without type or uses")
            << "select m.membercode from csm_memberinfo m left join csm_jccardtype t on t.jccardtypecode=m.jccardtypecode "
               "where m.cardtypecode='2' and (t.jccardtypecode is null or not exists "
               "(select 1 from csm_cardrecord r where r.membercode=m.membercode and r.times>0))";
        // The stored balance must equal the sum of zdmny over csm_collect rows of type '1' and
        // paycode '3' whose bancode is the member's code. A member with no such rows must have a
        // balance of 0.
        QTest::newRow("stored-value balance not backed by top-ups")
            << "select m.membercode from csm_memberinfo m where m.cardtypecode='1' and coalesce(m.cardbalace,0)<>"
               "(select coalesce(sum(c.zdmny),0) from csm_collect c where c.type='1' and c.paycode='3' "
               "and c.bancode=m.membercode)";
    }
    void demoDataIsConsistent()
    {
        QFETCH(QString, violations);
        // On failure the list names the offending rows; a query that itself fails shows up as an
        // "ERROR:" entry.
        QCOMPARE(column(violations), QStringList());
    }

    void demoDataIsWorthOpening()
    {
        // At least 100 tags in zones of nature 001, spread over at least two zones, and at least
        // one room in a zone of nature 002.
        QVERIFY(count("select count(*) from csm_romhandinfo r join csm_iteminfo z on z.itemcode=r.itemcode "
                      "where z.typecode='001'") >= 100);
        QVERIFY(count("select count(distinct r.itemcode) from csm_romhandinfo r join csm_iteminfo z "
                      "on z.itemcode=r.itemcode where z.typecode='001'") >= 2);
        QVERIFY(count("select count(*) from csm_romhandinfo r join csm_iteminfo z on z.itemcode=r.itemcode "
                      "where z.typecode='002'") >= 1);
        // Exactly three card kinds among the members, matching codes 0, 1 and 2 of the 卡类型 list.
        QCOMPARE(count("select count(distinct cardtypecode) from csm_memberinfo"), 3);
        QVERIFY(count("select count(*) from csm_brandinfo where brandtypecode='002'") >= 2);
        QCOMPARE(count("select count(*) from csm_brandinfo where brandcode='001' and baseflag=1"), 1);
        QVERIFY(count("select count(*) from csm_supplierinfo") >= 1);
        QVERIFY(count("select count(*) from csm_serverinfo") >= 2);
    }

    // An existing database is never overwritten unless asked; asking replaces it whole.
    void installRefusesExistingDatabase()
    {
        // A second database beside the test's own gets the name with "_second" appended. On SQLite
        // it also gets its own file under data/second in the test home, so the shared database is
        // never touched.
        ConnectionTarget target = db->target();
        target.database += QStringLiteral("_second");
        if (target.engine == Engine::SQLite)
            target.sqliteFile = QDir(db->home()).filePath("data/second/VELM_DATA.db");
        InstallOptions options;
        // value_or(true) makes a failed existence check fail the comparison instead of passing as
        // "absent"; the later value_or(false) does the same the other way round.
        QCOMPARE(DatabaseExists(target).value_or(true), false);
        auto installed = InstallDatabase(target, options);
        QVERIFY2(installed, qPrintable(installed ? QString() : installed.error().text));
        QCOMPARE(*installed, InstallOutcome::Installed);
        QCOMPARE(DatabaseExists(target).value_or(false), true);
        // On SQLite the installation must leave exactly the final file in its folder, with nothing
        // beside it.
        if (target.engine == Engine::SQLite)
            QCOMPARE(QDir(QFileInfo(target.sqliteFile).absolutePath()).entryList(QDir::Files),
                     QStringList({"VELM_DATA.db"}));

        // Each call opens its own TDMMain on the second database. With mark, it first adds payment
        // type '99'. It returns how many such rows exist, or -1 when opening or inserting fails.
        // The marker shows whether a later installation kept or replaced the data.
        auto markAndCount = [&](bool mark) {
            TDMMain module;
            if (!module.open(target))
                return -1;
            QSqlQuery q(module.database());
            if (mark && !q.exec("insert into csm_paytype (paycode,payname) values ('99','marker')"))
                return -1;
            // This exec's result is not checked. A failed query gives no row, so next() is false
            // and the lambda returns -1.
            q.exec("select count(*) from csm_paytype where paycode='99'");
            return q.next() ? q.value(0).toInt() : -1;
        };
        QCOMPARE(markAndCount(true), 1);

        // Without replaceExisting the second installation reports AlreadyExists, and the marker is
        // still there.
        installed = InstallDatabase(target, options);
        QVERIFY(installed);
        QCOMPARE(*installed, InstallOutcome::AlreadyExists);
        QCOMPARE(markAndCount(false), 1);

        // With replaceExisting and demo data the database is built anew, so the marker count drops
        // to 0.
        options.replaceExisting = true;
        options.demoData = true;
        QList<int> percents;
        options.progress = [&](const QString &, int percent) { percents << percent; };
        installed = InstallDatabase(target, options);
        QVERIFY(installed && *installed == InstallOutcome::Installed);
        QCOMPARE(markAndCount(false), 0);
        // The percentages must never go back, and the last must be 100. value() gives 0 for an
        // empty list, so an installation that reports no progress fails too.
        QVERIFY(std::is_sorted(percents.begin(), percents.end()));
        QCOMPARE(percents.value(percents.size() - 1), 100);
        // The installer and markAndCount open other connections. The later slots reach the
        // database through DMMain(), so it must again be the shared test module.
        QVERIFY(HasDMMain() && &DMMain() == &db->module());  // the test's connection is current again

        // The drop must succeed. The check afterwards again uses value_or(true), so an error
        // cannot pass as "gone".
        QVERIFY(DropDatabase(target));
        QCOMPARE(DatabaseExists(target).value_or(true), false);
    }

    // A database file that cannot be replaced fails the installation after everything was
    // built: the half-way file goes, the old one stays.
    void failedInstallLeavesNothingBehind()
    {
        if (TestEngine() != Engine::SQLite)
            QSKIP("the embedded engine's files only");
        QDir folder(QDir(db->home()).filePath("data/blocked"));
        // mkpath makes VELM_DATA.db a directory holding a subfolder, so no database file can be
        // put at that path.
        QVERIFY(folder.mkpath("VELM_DATA.db/keep"));
        ConnectionTarget target = db->target();
        target.sqliteFile = folder.filePath("VELM_DATA.db");
        InstallOptions options;
        options.replaceExisting = true;
        // replaceExisting lets the installer go ahead although something is already at the target
        // path.
        const auto installed = InstallDatabase(target, options);
        QVERIFY(!installed);
        QVERIFY(!installed.error().text.isEmpty());
        // Afterwards the folder holds only the blocking directory, and its subfolder is still
        // inside it.
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"VELM_DATA.db"}));
        QVERIFY(QFileInfo(folder.filePath("VELM_DATA.db/keep")).isDir());
    }

    // A failed installation drops the database it was building, also for the longest name a
    // database may have (the name it is built under is longer still).
    void databaseBuiltForALongNameIsDroppedAgain()
    {
        const SqlDialect &dialect = DMMain().dialect();
        ConnectionTarget target = db->target();
        // Exactly 40 characters: "velmora_" followed by 32 'x'.
        target.database = QString("velmora_").leftJustified(40, 'x');
        QVERIFY(IsValidDatabaseName(target.database));
        target.sqliteFile = dialect.databaseFile(QDir(db->home()).filePath("data"), target.database);
        // The slot works on the building target only: it is created, seen to exist, dropped, and
        // seen to be gone. The value_or fallbacks are chosen so that an error fails each existence
        // check.
        const ConnectionTarget building = dialect.buildingTarget(target);
        QCOMPARE(failure(dialect.createDatabase(building)), QString());
        QCOMPARE(dialect.databaseExists(building).value_or(false), true);
        QCOMPARE(failure(dialect.dropDatabase(building)), QString());
        QCOMPARE(dialect.databaseExists(building).value_or(true), false);
    }

    void unsafeDatabaseNamesAreRefused()
    {
        if (TestEngine() != Engine::PostgreSQL)
            QSKIP("database names reach SQL text on PostgreSQL only");
        ConnectionTarget target = db->target();
        // The name carries a double quote, a statement separator and an SQL comment. Both
        // installing and dropping must refuse it with ErrorKind::Refused, not fail with some other
        // kind of error.
        target.database = QStringLiteral("x\"; drop database postgres; --");
        const auto installed = InstallDatabase(target, InstallOptions());
        QVERIFY(!installed);
        QCOMPARE(installed.error().kind, ErrorKind::Refused);
        const auto dropped = DropDatabase(target);
        QVERIFY(!dropped);
        QCOMPARE(dropped.error().kind, ErrorKind::Refused);
    }
};

// QTEST_GUILESS_MAIN builds main around a QCoreApplication and runs the private slots in the order
// they are declared.
QTEST_GUILESS_MAIN(SchemaTest)
#include "dbtest_schema.moc"
