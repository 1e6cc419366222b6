/*
 * Declares the whole schema once, as table, column and index definitions kept in a function-local
 * static list, and turns them into SQL through the engine's SqlDialect. Each table, column and
 * index may carry a since version. SchemaStatements creates what a fresh database of a given
 * version holds, while UpgradeStatements emits only what arrived in exactly one version; foreign
 * keys come from the reference declarations and follow the tables. The same definitions answer
 * questions at run time: ColumnWidth reads a text column's declared width, and CheckColumnWidth
 * refuses text whose GBK encoding exceeds it.
 */
#include "schema/tables.h"

#include "schema/references.h"

#include <QStringEncoder>

namespace {

// Width of a code column that no window gives a size to.
constexpr int CodeWidth = 20;
// Bill numbers come from the numbering routine, which may hand out up to 50 characters.
constexpr int BillNoWidth = 50;
// Open-bill keys are 38-character identifier texts.
constexpr int KeyWidth = 40;
// Names of people and things, and operator names written as the acting operator.
constexpr int NameWidth = 40;
// Width of the memo columns (bmemo, back, addr) and of a return's reason.
constexpr int MemoWidth = 50;
// A libsodium Argon2id hash string in its text form.
constexpr int PasswordHashWidth = 128;

// The helpers below fill ColumnDef in the order name, kind, length, not-null, default; only text
// columns carry a length, and the other kinds leave it 0 for the dialect.
ColumnDef str(const char *name, int length = CodeWidth)
{
    return {QString::fromLatin1(name), ColumnKind::Str, length, false, {}};
}
ColumnDef text(const char *name) { return {QString::fromLatin1(name), ColumnKind::Text, 0, false, {}}; }
ColumnDef money(const char *name) { return {QString::fromLatin1(name), ColumnKind::Money, 0, false, {}}; }
ColumnDef integer(const char *name) { return {QString::fromLatin1(name), ColumnKind::Int, 0, false, {}}; }
ColumnDef smallint(const char *name) { return {QString::fromLatin1(name), ColumnKind::SmallInt, 0, false, {}}; }
ColumnDef datetime(const char *name) { return {QString::fromLatin1(name), ColumnKind::DateTime, 0, false, {}}; }
// Identity is marked not null here, but CreateTableStatement leaves those words out for it, so the
// dialect's identity type alone decides.
ColumnDef identity(const char *name) { return {QString::fromLatin1(name), ColumnKind::Identity, 0, true, {}}; }
// Flags are read as coalesce(flag,0) everywhere; a row written without one gets 0.
ColumnDef flag(const char *name) { return {QString::fromLatin1(name), ColumnKind::Flag, 0, false, QStringLiteral("0")}; }

// Takes the definition by value and returns the changed copy, so modifiers nest, as in
// notNull(str("itemcode")) or since(3, integer("tdid")).
ColumnDef notNull(ColumnDef c)
{
    c.notNull = true;
    return c;
}
// A state that starts at 0 when a row is written without it.
ColumnDef startsAtZero(ColumnDef c)
{
    // Unlike flag, this keeps the column's own kind; only the default changes.
    c.defaultValue = QStringLiteral("0");
    return c;
}

// where turns the index into a partial one. It is not part of the index's name, so two indexes on
// the same columns must differ in uniqueness.
IndexDef index(std::initializer_list<const char *> columns, bool unique = false, const char *where = "")
{
    IndexDef def;
    for (const char *c : columns)
        def.columns << QString::fromLatin1(c);
    def.unique = unique;
    def.where = QString::fromLatin1(where);
    return def;
}

// A part of the schema that an upgrade step brought.
IndexDef since(int version, IndexDef def)
{
    // A part whose since is above the installed version is left out of a fresh schema and added by
    // the upgrade to exactly that version.
    def.since = version;
    return def;
}
ColumnDef since(int version, ColumnDef def)
{
    def.since = version;
    return def;
}

// The primary key's columns, in the order they are written into "primary key (...)".
QStringList key(std::initializer_list<const char *> columns)
{
    QStringList names;
    for (const char *c : columns)
        names << QString::fromLatin1(c);
    return names;
}

// The order of the appends is the order of creation, and within a table the order of its columns
// is their order in the create statement.
QList<TableDef> buildTables()
{
    QList<TableDef> t;

    // Lookup values shown in code lists.
    t.append({"pub_columnvalues",
              {notNull(str("columnclass")), notNull(str("columncode")), str("columnname", NameWidth),
               integer("valueorder")},
              key({"columnclass", "columncode"}), {}});

    // Catalogue.
    t.append({"csm_iteminfo",
              {notNull(str("itemcode")), str("itemname", NameWidth), str("typecode"), integer("persons"),
               money("lastconsume"), flag("nobathmny")},
              key({"itemcode"}), {}});
    t.append({"csm_romhandinfo",
              {notNull(str("romhandcode")), str("romhandname", NameWidth), str("itemcode"),
               startsAtZero(integer("status"))},
              key({"romhandcode"}), {index({"itemcode"}), index({"status"})}});
    t.append({"csm_brandtype",
              {notNull(str("brandtypecode")), str("brandtypename", NameWidth), flag("clflag"),
               flag("roomflag"), flag("serverflag"), flag("kcflag"), flag("sysflag")},
              key({"brandtypecode"}), {}});
    t.append({"csm_brandinfo",
              {notNull(str("brandcode")), str("brandname", NameWidth), str("brandtypecode"),
               str("pycode", NameWidth), money("bdprice"), str("brandUnit", 8), str("prjcode"),
               flag("baseflag"), flag("sysflag"), flag("tcflag"), flag("kcflag"), money("kcdnum")},
              key({"brandcode"}), {index({"brandtypecode"}), index({"prjcode"})}});
    t.append({"csm_feeproject",
              {notNull(str("prjcode")), str("prjname", NameWidth), integer("prjunit"), money("prjprice"),
               integer("minminute"), money("maxconsume"), integer("notype"), integer("lateminute"), integer("minunit"),
               money("minmny")},
              key({"prjcode"}), {}});
    t.append({"csm_tickinfo",
              {notNull(str("tickcode")), notNull(str("brandcode")), money("price")},
              key({"tickcode", "brandcode"}), {index({"brandcode"})}});
    // The payment-type window never writes sysflag and checkout offers the rows with 0.
    t.append({"csm_paytype",
              {notNull(str("paycode")), str("payname", NameWidth), flag("sysflag")},
              key({"paycode"}), {}});

    // Front desk.
    t.append({"csm_tmpmaster",
              {notNull(str("MPK", KeyWidth)), str("romhandcode"), str("mromhandcode"), money("deposit"),
               str("billbody", NameWidth), datetime("billdate"), str("bmemo", MemoWidth), integer("status"),
               str("billcode", BillNoWidth)},
              key({"MPK"}), {index({"romhandcode"}), index({"mromhandcode"}), index({"billcode"})}});
    // There is no primary key: the identity id is the only row identifier, and DPK is indexed but
    // not unique. A version-2 database gets tdid and tdreason through the alter table statements
    // of UpgradeStatements(dialect, 3).
    t.append({"csm_tmpdetail",
              {identity("id"), str("DPK", KeyWidth), str("brandcode"), money("number"), money("price"),
               money("zkrate"), money("zkmny"), money("xfmny"), datetime("starttime"), datetime("overtime"),
               flag("overflag"), str("servercode"), str("tallymen", NameWidth), datetime("tallytime"),
               integer("remaintime"), flag("stopflag"), flag("roundflag"), startsAtZero(integer("xfstatus")),
               // A return is a line of its own with the negated quantity and amount
               // (xfstatus 1), pointing at the line it returns from, with the guest's reason;
               // tallymen and tallytime say who took it back and when.
               since(3, integer("tdid")), since(3, str("tdreason", MemoWidth))},
              {}, {index({"DPK"}), index({"brandcode"}), index({"servercode"}), since(3, index({"tdid"}))}});
    t.append({"csm_bookinfo",
              {identity("ID"), str("name", NameWidth), str("phone"), str("itemcode"), str("handcode"),
               datetime("booktime"), datetime("cometime"), flag("status"), str("bookmen", NameWidth),
               str("bmemo", MemoWidth)},
              {}, {index({"handcode"}), index({"cometime"})}});
    // billstatus stays NULL while a checkout window holds the temporary row: no default.
    t.append({"csm_billmaster",
              {notNull(str("billcode", BillNoWidth)), integer("feebodys"), money("feemny"), money("deposit"),
               money("primny"), money("actmny"), integer("billstatus"), str("acctbody", NameWidth),
               datetime("acctdate"), str("bmemo", MemoWidth), str("membercode")},
              key({"billcode"}), {index({"acctdate"}), index({"membercode"})}});
    // The ledger has no natural key; `id` gives the grids one.
    t.append({"csm_collect",
              {identity("id"), str("bancode", BillNoWidth), str("type", 10), str("paycode"), str("cardcode"),
               money("banmny"), money("zdmny"), str("banbody", NameWidth), datetime("bandate"),
               str("bmemo", MemoWidth)},
              {}, {index({"bancode"}), index({"bandate"}), index({"cardcode"})}});

    // Members.
    t.append({"csm_membertype",
              {notNull(str("memtypecode")), str("memtypename", NameWidth), integer("csjf"), money("dzbl"),
               integer("xjcs")},
              key({"memtypecode"}), {}});
    t.append({"csm_memberinfo",
              {notNull(str("membercode")), str("membername", NameWidth), str("cardtypecode"),
               str("memtypecode"), str("jccardtypecode"), integer("sex"), integer("dqjf"), flag("allowjf"),
               str("csny", 10), str("lxdf"), startsAtZero(integer("status")), str("carddate", 10),
               str("effedate", 10), str("password", PasswordHashWidth), money("cardbalace"),
               str("bmemo", MemoWidth)},
              key({"membercode"}), {index({"jccardtypecode"})}});
    t.append({"csm_jccardtype",
              {notNull(str("jccardtypecode")), str("jccardtypename", NameWidth), money("cardmny"),
               integer("allitem")},
              key({"jccardtypecode"}), {}});
    // One row per counted-card type and goods code, with its price.
    t.append({"csm_jccardinfo",
              {notNull(str("jccardtypecode")), notNull(str("brandcode")), money("price")},
              key({"jccardtypecode", "brandcode"}), {}});
    t.append({"csm_cardrecord",
              {notNull(str("membercode")), notNull(str("brandcode")), integer("times")},
              key({"membercode", "brandcode"}), {}});
    t.append({"csm_accountout",
              {str("membercode"), str("type", 10), money("acctmny"), datetime("acctdate"),
               str("acctbody", NameWidth)},
              {}, {index({"membercode"})}});

    // Technicians.
    t.append({"csm_servertype",
              {notNull(str("typecode")), str("typename", NameWidth)},
              key({"typecode"}), {}});
    t.append({"csm_classinfo",
              {notNull(str("classcode")), str("classname", NameWidth), datetime("begintime"),
               datetime("overttime")},
              key({"classcode"}), {}});
    // The two sortid indexes get distinct names, ix_csm_serverinfo_sortid and
    // ux_csm_serverinfo_sortid, so the unique one from version 2 can be created next to the plain
    // one.
    t.append({"csm_serverinfo",
              {notNull(str("servercode")), str("servername", NameWidth), str("sex", 1), str("phone"),
               str("typecode"), str("classcode"), str("serveritem"), startsAtZero(integer("status")),
               str("serverobj"), integer("sortid"), str("bmemo", MemoWidth)},
              key({"servercode"}),
              // Two desks adding a technician at once must not both take the same rotation
              // place; reordering swaps the places of two technicians in one transaction.
              {index({"sortid"}), since(2, index({"sortid"}, true))}});
    // One commission row per goods code and technician type.
    t.append({"csm_servertc",
              {notNull(str("brandcode")), notNull(str("typecode")), money("dotmny"), money("roundmny")},
              key({"brandcode", "typecode"}), {}});

    // Stock. Several of these tables are written positionally ("insert into t select …"), so
    // their column order is part of the contract and no column may be added in between.
    t.append({"csm_warehouse",
              {notNull(integer("warehouseId")), str("warehouseName", NameWidth)},
              key({"warehouseId"}), {}});
    // Keyed by goods and warehouse, so each goods code has one stock row per warehouse.
    t.append({"csm_ck",
              {notNull(str("brandcode")), notNull(integer("warehouseId")), money("brandnum"), money("kcdnum")},
              key({"brandcode", "warehouseId"}), {index({"warehouseId"})}});
    t.append({"csm_supplierinfo",
              {notNull(str("SupplierId")), str("SupplierName", 32), str("SupplierRead", 8), str("Contacter", 16),
               str("Tel", 32), str("addr", MemoWidth), str("bmemo", MemoWidth), flag("status")},
              key({"SupplierId"}), {}});
    // Document numbers are two letters, the date and a running number of four digits or more.
    t.append({"csm_purchaseinfo",
              {notNull(str("purchaseid")), str("supplierid"), integer("warehouseid"), str("purchasename", NameWidth),
               datetime("purchasedate"), datetime("purchasetime"), str("operator", NameWidth), money("sp"),
               money("ap"), money("sap"), money("aap"), str("status", 10), str("pstatus", 6),
               str("back", MemoWidth), flag("jkstatus")},
              key({"purchaseid"}), {index({"supplierid"}), index({"purchasedate"})}});
    t.append({"csm_brandininfo",
              {str("purchaseid"), str("brandcode"), money("brandnum"), money("brandprice"),
               datetime("purchasedate")},
              {}, {index({"purchaseid"})}});
    t.append({"csm_ckchange",
              {str("brandcode"), str("purchaseid"), money("plnum"), str("plname", NameWidth),
               datetime("pldatetime"), str("operator", NameWidth), flag("plflag"), integer("warehouseid_out"),
               integer("warehouseid_in")},
              {}, {index({"purchaseid"}), index({"brandcode"})}});
    t.append({"csm_syinfo",
              {str("purchaseid"), str("brandcode"), money("pdnum"), money("truenum"), money("synum"),
               money("brandprice")},
              {}, {index({"purchaseid"})}});
    // Template of the document windows' work tables; never holds rows.
    t.append({"csm_BrandInInfo_temp",
              {identity("ID"), str("brandcode"), str("brandname", NameWidth), str("brandUnit", 8),
               money("brandprice"), money("brandnum"), money("pdnum"), money("synum"), money("Tmoney")},
              {}, {}});

    // Numbering. A number is unique per kind and day, so two desks can never both take one.
    t.append({"csm_getcode",
              {notNull(str("codetype", 10)), notNull(str("codeheader", 8)), notNull(str("codenum", 10)),
               flag("status")},
              {}, {index({"codetype", "codeheader", "codenum"}, true)}});
    t.append({"csm_billregister",
              {notNull(str("classname")), str("tablename", NameWidth), str("fieldname", NameWidth),
               str("prefix")},
              key({"classname"}), {}});
    // The daily counter behind the bill numbers: one row per prefix and day.
    t.append({"csm_pkcounter",
              {notNull(str("prefix")), notNull(str("codeheader", 8)), notNull(integer("lastno"))},
              key({"prefix", "codeheader"}), {}});

    // Administration.
    t.append({"sys_operator",
              {notNull(str("operatorid", 12)), str("name", NameWidth), str("password", PasswordHashWidth),
               str("rightgroupid", 12), text("operateright"), str("department", NameWidth)},
              key({"operatorid"}), {index({"rightgroupid"})}});
    t.append({"sys_rightgroup",
              {notNull(str("rightgroupid", 12)), str("memo", 255), text("operateright")},
              key({"rightgroupid"}), {}});
    // funid and parent_id share KeyWidth, so a parent reference can hold any row identifier.
    t.append({"sys_rightitem",
              {notNull(str("funid", KeyWidth)), str("fun_code", 60), str("fun_name", 60), smallint("fun_level"),
               str("parent_id", KeyWidth)},
              key({"funid"}), {index({"fun_code"})}});
    t.append({"syslogin",
              {identity("id"), datetime("Operatdatetime"), str("Operator", NameWidth), str("Ltype"),
               str("LContents", 100)},
              {}, {index({"Operatdatetime"})}});
    // Only an identity id: no primary key and no index.
    t.append({"csm_setcollect",
              {identity("id"), money("CardDiscount"), money("standard"), flag("usealldiscount"),
               money("discountratio"), flag("usediscount"), flag("Purezero"), money("Purezeroprice"),
               str("priceunit", 2), integer("roundmny"), flag("roundflag"), flag("printflag"),
               datetime("yystarttime"), datetime("yyendtime"), integer("yydate")},
              {}, {}});
    // The last index becomes "create unique index ux_csm_yyjbrec_oprator on csm_yyjbrec (oprator)
    // where coalesce(jbstatus,0)=0", which only rows with jbstatus 0 or NULL enter.
    t.append({"csm_yyjbrec",
              {identity("RECID"), str("oprator", NameWidth), datetime("dbtime"), startsAtZero(integer("jbstatus")),
               datetime("jbtime"), str("jbmen", NameWidth), money("jbmny"), money("bbskmny"), money("sjmny"),
               money("xfmny")},
              {}, {index({"oprator"}), index({"dbtime"}),
                   // at most one open shift per operator, even when two desks log in at once
                   index({"oprator"}, true, "coalesce(jbstatus,0)=0")}});

    // A desk's hold on a bill it is checking out: which desk, until when (renewed while its
    // checkout window is open), and on PostgreSQL its connection, so that a bill left in
    // checkout by a desk that crashed can be taken over once the hold has lapsed.
    TableDef lease{"csm_checkoutlease",
                   {notNull(str("mromhandcode")), notNull(str("token", KeyWidth)), str("desk", NameWidth),
                    datetime("leaseuntil"), integer("backendpid")},
                   key({"mromhandcode"}), {}};
    // A fresh install of version 4 or later creates this table with the rest, and
    // UpgradeStatements(dialect, 4) creates it with all its declared columns.
    lease.since = 4;
    t.append(lease);

    // The schema version of the database: one row. A database without it is of version 1.
    TableDef version{"sys_schemaversion", {notNull(integer("version"))}, {}, {}};
    // A version-1 install skips this table, and fillDatabase writes no version row for it.
    version.since = 2;
    t.append(version);
    return t;
}

// The name is ix_ or ux_, then the table name and each column, all lowercased:
// index({"codetype","codeheader","codenum"}, true) on csm_getcode gives
// ux_csm_getcode_codetype_codeheader_codenum.
QString indexName(const TableDef &table, const IndexDef &index)
{
    QString name = (index.unique ? QStringLiteral("ux_") : QStringLiteral("ix_")) + table.name;
    for (const QString &c : index.columns)
        name += QLatin1Char('_') + c;
    return name.toLower();
}

} // namespace

// The match is case-insensitive, so "brandunit" finds brandUnit; the pointer stays valid as long
// as the TableDef, which for SchemaTables() is the program's lifetime.
const ColumnDef *TableDef::column(const QString &name) const
{
    for (const ColumnDef &c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const QList<TableDef> &SchemaTables()
{
    // Built on the first call; a function-local static is initialised only once, even with
    // threads.
    static const QList<TableDef> tables = buildTables();
    return tables;
}

// A linear search by name, case-insensitive, returning nullptr for any name not declared here.
const TableDef *FindSchemaTable(const QString &name)
{
    for (const TableDef &t : SchemaTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Only the kind and the length reach the dialect; the length is 0 for every kind but text columns.
QString ColumnTypeSql(const ColumnDef &column, const SqlDialect &dialect)
{
    return dialect.columnType(column.kind, column.length);
}

// A non-empty name replaces the declared table name, and temporary makes it "create temporary
// table", so a declared layout can be created under another name.
QString CreateTableStatement(const TableDef &table, const SqlDialect &dialect, const QString &name, bool temporary,
                             int version)
{
    QStringList parts;
    for (const ColumnDef &c : table.columns) {
        // Columns brought after version are left out, e.g. csm_tmpdetail built at version 2 has no
        // tdid or tdreason.
        if (c.since > version)
            continue;
        QString part = c.name + QLatin1Char(' ') + ColumnTypeSql(c, dialect);
        if (c.notNull && c.kind != ColumnKind::Identity)
            part += QStringLiteral(" not null");
        // For flags and startsAtZero columns this adds " default 0".
        if (!c.defaultValue.isEmpty())
            part += QStringLiteral(" default ") + c.defaultValue;
        parts << part;
    }
    // csm_tickinfo gives "create table csm_tickinfo (tickcode T not null, brandcode T not null,
    // price M, primary key (tickcode,brandcode))", with T and M the dialect's types.
    if (!table.primaryKey.isEmpty())
        parts << QStringLiteral("primary key (%1)").arg(table.primaryKey.join(QLatin1Char(',')));
    return QStringLiteral("create %1table %2 (%3)")
        .arg(temporary ? QStringLiteral("temporary ") : QString(),
             name.isEmpty() ? table.name : name, parts.join(QStringLiteral(", ")));
}

namespace {

// The name comes from indexName, and the optional where clause goes at the very end.
QString createIndexStatement(const TableDef &table, const IndexDef &index)
{
    return QStringLiteral("create %1index %2 on %3 (%4)%5")
        .arg(index.unique ? QStringLiteral("unique ") : QString(), indexName(table, index), table.name,
             index.columns.join(QLatin1Char(',')),
             index.where.isEmpty() ? QString() : QStringLiteral(" where ") + index.where);
}

QString addColumnStatement(const TableDef &table, const ColumnDef &c, const SqlDialect &dialect)
{
    // The default is written before not null, and a column added with a default gets that value in
    // every existing row.
    QString sql = QStringLiteral("alter table %1 add column %2 %3").arg(table.name, c.name, ColumnTypeSql(c, dialect));
    if (!c.defaultValue.isEmpty())
        sql += QStringLiteral(" default ") + c.defaultValue;
    if (c.notNull)
        sql += QStringLiteral(" not null");
    return sql;
}

} // namespace

// Used both by SchemaStatements and by the new-table pass of UpgradeStatements, so a table created
// late still gets every index declared up to that version.
QStringList CreateIndexStatements(const TableDef &table, int version)
{
    QStringList statements;
    // Indexes brought after version are left out, as columns are.
    for (const IndexDef &index : table.indexes)
        if (index.since <= version)
            if (const QString sql = createIndexStatement(table, index); !sql.isEmpty())
                statements << sql;
    return statements;
}

// Foreign keys of every version from 1 to version are included, so a fresh database gets at once
// the ones the upgrades add one version at a time.
QStringList SchemaStatements(const SqlDialect &dialect, int version)
{
    QStringList statements;
    for (const TableDef &table : SchemaTables()) {
        // A table newer than the version is skipped entirely, with all its columns and indexes.
        if (table.since > version)
            continue;
        statements << CreateTableStatement(table, dialect, QString(), false, version);
        statements << CreateIndexStatements(table, version);
    }
    // Once every table is there, in whatever order they were created.
    statements << ForeignKeyStatements(dialect, 1, version);
    return statements;
}

// Only what arrived in exactly this version: tables whose since equals it, then columns and then
// indexes with that since on older tables, then its foreign keys. For 3 this yields the two alter
// table statements for tdid and tdreason, then ix_csm_tmpdetail_tdid; for 2 it yields
// sys_schemaversion, ux_csm_serverinfo_sortid and the foreign keys enforced since 2.
QStringList UpgradeStatements(const SqlDialect &dialect, int version)
{
    QStringList statements;
    for (const TableDef &table : SchemaTables())
        if (table.since == version) {
            statements << CreateTableStatement(table, dialect, QString(), false, version);
            statements << CreateIndexStatements(table, version);
        }
    for (const TableDef &table : SchemaTables()) {
        // Tables created in this same version are skipped, because their create statement above
        // already holds these columns and indexes.
        if (table.since >= version)
            continue;
        for (const ColumnDef &c : table.columns)
            if (c.since == version)
                statements << addColumnStatement(table, c, dialect);
    }
    // Indexes come after the added columns, so an index on a new column, such as the one on tdid,
    // finds it.
    for (const TableDef &table : SchemaTables()) {
        if (table.since >= version)
            continue;
        for (const IndexDef &index : table.indexes)
            if (index.since == version)
                if (const QString sql = createIndexStatement(table, index); !sql.isEmpty())
                    statements << sql;
    }
    statements << ForeignKeyStatements(dialect, version, version);
    return statements;
}

// One ? per column, in the columns' order: csm_paytype with paycode, payname, sysflag gives
// "insert into csm_paytype (paycode,payname,sysflag) values (?,?,?)", and the bound values must
// follow the same order.
QString InsertStatement(const QString &table, const QStringList &columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
}

// Byte length of the text in GBK, where ASCII characters take one byte and Chinese characters two;
// the widths below are counted in these bytes.
int GbkByteLength(const QString &text)
{
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode(text);
    return int(bytes.size());
}

int ColumnWidth(const QString &table, const QString &column)
{
    const TableDef *def = FindSchemaTable(table);
    const ColumnDef *c = def ? def->column(column) : nullptr;
    // 0 for an unknown table, an unknown column or a column that is not text, and CheckColumnWidth
    // treats 0 as no limit.
    return c && c->kind == ColumnKind::Str ? c->length : 0;
}

QString TextTooLongMessage(int width)
{
    return QStringLiteral("超出长度，最多%1个字节（一个汉字占两个字节）！").arg(width);
}

Result<> CheckColumnWidth(const QString &table, const QString &column, const QString &text, const QString &label)
{
    const int width = ColumnWidth(table, column);
    // A 40-byte name column accepts 20 Chinese characters (40 bytes) and refuses 21 (42 bytes);
    // the refusal is the label in brackets followed by the width message.
    if (width > 0 && GbkByteLength(text) > width)
        return Refusal(QLatin1Char('[') + label + QLatin1Char(']') + TextTooLongMessage(width));
    return {};
}
