#include "schema/references.h"

#include "core/messages.h"

namespace {

// The refusal the zone and goods-type windows have always shown.
const QString UsedItemRefusal = QStringLiteral("此项目已被引用，不允许删除！");
// The schema version that brought the foreign keys.
constexpr int ForeignKeysVersion = 2;

Reference ref(const char *table, std::initializer_list<const char *> columns, int enforcedSince = 0,
              const char *when = "")
{
    Reference r;
    r.table = QString::fromLatin1(table);
    for (const char *c : columns)
        r.columns << QString::fromLatin1(c);
    r.when = QString::fromLatin1(when);
    r.enforcedSince = enforcedSince;
    return r;
}

QList<MasterReferences> buildReferences()
{
    QList<MasterReferences> m;
    // A room or tag belongs to its zone; no window writes one without it. A technician's
    // service zone names a zone too, and the technician list shows it by name.
    m.append({"csm_iteminfo", {"itemcode"}, UsedItemRefusal,
              {ref("csm_romhandinfo", {"itemcode"}, ForeignKeysVersion), ref("csm_serverinfo", {"serveritem"})}});
    m.append({"csm_brandtype", {"brandtypecode"}, UsedItemRefusal, {ref("csm_brandinfo", {"brandtypecode"})}});
    // Goods (also packages and rooms) stay in the history of bills, package and counted-card
    // contents, members' counted balances, stock and stock documents. A room with a bill of
    // its own is in use even without a line on another tag's bill.
    m.append({"csm_brandinfo", {"brandcode"}, ReferencedRowRefusal,
              {ref("csm_tmpdetail", {"brandcode"}), ref("csm_tickinfo", {"brandcode"}),
               ref("csm_jccardinfo", {"brandcode"}), ref("csm_cardrecord", {"brandcode"}),
               ref("csm_ck", {"brandcode"}), ref("csm_brandininfo", {"brandcode"}),
               ref("csm_ckchange", {"brandcode"}), ref("csm_syinfo", {"brandcode"}),
               ref("csm_tmpmaster", {"romhandcode"}, 0, "coalesce(csm_brandinfo.brandtypecode,'')='003'")}});
    m.append({"csm_romhandinfo", {"romhandcode"}, ReferencedRowRefusal, {ref("csm_tmpmaster", {"romhandcode"})}});
    m.append({"csm_feeproject", {"prjcode"}, ReferencedRowRefusal, {ref("csm_brandinfo", {"prjcode"})}});
    m.append({"csm_paytype", {"paycode"}, ReferencedRowRefusal, {ref("csm_collect", {"paycode"})}});
    // A type's commissions are what its technicians earn on each service; a later type with
    // the same code must not inherit them unseen.
    m.append({"csm_servertype", {"typecode"}, ReferencedRowRefusal,
              {ref("csm_serverinfo", {"typecode"}), ref("csm_servertc", {"typecode"})}});
    m.append({"csm_classinfo", {"classcode"}, ReferencedRowRefusal, {ref("csm_serverinfo", {"classcode"})}});
    m.append({"csm_serverinfo", {"servercode"}, ReferencedRowRefusal, {ref("csm_tmpdetail", {"servercode"})}});
    // A member's grade gives his discount and his counted-card type the goods his uses pay for.
    m.append({"csm_membertype", {"memtypecode"}, ReferencedRowRefusal, {ref("csm_memberinfo", {"memtypecode"})}});
    m.append({"csm_jccardtype", {"jccardtypecode"}, ReferencedRowRefusal, {ref("csm_memberinfo", {"jccardtypecode"})}});
    return m;
}

// "R.c1=M.k1 and R.c2=M.k2"
QString joinCondition(const MasterReferences &master, const Reference &r)
{
    QStringList parts;
    for (qsizetype i = 0; i < master.key.size(); ++i)
        parts << QStringLiteral("%1.%2=%3.%4").arg(r.table, r.columns.value(i), master.table, master.key.at(i));
    return parts.join(QStringLiteral(" and "));
}

// "exists (select 1 from R where …)", limited to the master rows it counts for.
QString referredCondition(const MasterReferences &master, const Reference &r)
{
    const QString exists =
        QStringLiteral("exists (select 1 from %1 where %2)").arg(r.table, joinCondition(master, r));
    return r.when.isEmpty() ? exists : QStringLiteral("(%1) and %2").arg(r.when, exists);
}

// "M.k1=? and M.k2=?"
QString keyCondition(const MasterReferences &master)
{
    QStringList parts;
    for (const QString &k : master.key)
        parts << QStringLiteral("%1.%2=?").arg(master.table, k);
    return parts.join(QStringLiteral(" and "));
}

Result<const MasterReferences *> masterOf(const QString &masterTable, const QVariantList &keyValues)
{
    const MasterReferences *master = FindReferences(masterTable);
    // A program fault, not the user's: named so in the log and the message.
    if (!master)
        return DatabaseFailure(QStringLiteral("no references declared for table %1").arg(masterTable));
    if (keyValues.size() != master->key.size())
        return DatabaseFailure(QStringLiteral("%1 key values given for the key of %2").arg(keyValues.size()).arg(masterTable));
    return master;
}

} // namespace

const QList<MasterReferences> &ReferenceTable()
{
    static const QList<MasterReferences> table = buildReferences();
    return table;
}

const MasterReferences *FindReferences(const QString &masterTable)
{
    for (const MasterReferences &m : ReferenceTable())
        if (m.table.compare(masterTable, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

QStringList ForeignKeyStatements(const SqlDialect &dialect, int fromVersion, int toVersion)
{
    QStringList statements;
    for (const MasterReferences &master : ReferenceTable())
        for (const Reference &r : master.referencedBy) {
            if (r.enforcedSince == 0 || r.enforcedSince < fromVersion || r.enforcedSince > toVersion)
                continue;
            const QString name = (QStringLiteral("fk_%1_%2").arg(r.table, r.columns.join(QLatin1Char('_')))).toLower();
            if (const QString sql = dialect.foreignKeyStatement(name, r.table, r.columns, master.table, master.key);
                !sql.isEmpty())
                statements << sql;
        }
    return statements;
}

Result<bool> IsReferenced(const QString &masterTable, const QVariantList &keyValues)
{
    auto master = masterOf(masterTable, keyValues);
    if (!master)
        return Forward(master.error());
    for (const Reference &r : (*master)->referencedBy) {
        QString sql;
        if (r.when.isEmpty()) {
            QStringList parts;
            for (const QString &c : r.columns)
                parts << c + QStringLiteral("=?");
            sql = QStringLiteral("select 1 from %1 where %2 limit 1").arg(r.table, parts.join(QStringLiteral(" and ")));
        } else {
            sql = QStringLiteral("select 1 from %1 where %2 and %3")
                      .arg((*master)->table, keyCondition(**master), referredCondition(**master, r));
        }
        auto found = QueryExists(sql, keyValues);
        if (!found || *found)
            return found;
    }
    return false;
}

Result<> DeleteUnreferenced(const QString &masterTable, const QVariantList &keyValues)
{
    auto found = masterOf(masterTable, keyValues);
    if (!found)
        return Forward(found.error());
    const MasterReferences &master = **found;
    QString sql = QStringLiteral("delete from %1 where %2").arg(master.table, keyCondition(master));
    for (const Reference &r : master.referencedBy)
        sql += QStringLiteral(" and not (%1)").arg(referredCondition(master, r));

    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    auto deleted = QueryExec(sql, keyValues);
    if (!deleted) {
        // A referring row that another desk wrote after this statement looked (PostgreSQL's
        // foreign key caught it): the row is referred to.
        if (DMMain().dialect().failedOnForeignKey(deleted.error()))
            return Refusal(master.refusal);
        return Forward(deleted.error());
    }
    if (*deleted > 0)
        return transaction.commit();
    // Nothing deleted: gone, or referred to.
    auto exists = QueryExists(QStringLiteral("select 1 from %1 where %2").arg(master.table, keyCondition(master)),
                              keyValues);
    if (!exists)
        return Forward(exists.error());
    if (!*exists)
        return ConflictError(RowGoneConflict);
    auto referred = IsReferenced(master.table, keyValues);
    if (!referred)
        return Forward(referred.error());
    if (*referred)
        return Refusal(master.refusal);
    return ConflictError(RowGoneConflict);
}
