#include "schema/upgrades.h"

#include "core/dmmain.h"
#include "core/logging.h"
#include "core/login.h"
#include "core/sql_values.h"
#include "schema/installer.h"
#include "schema/payment_means.h"
#include "schema/tables.h"

#include <QSet>
#include <algorithm>

namespace {

// Technicians added at the same moment on two desks could share a rotation place: before
// the place becomes unique, every technician but the first (by code) on a shared place
// moves to the end of the rotation, in code order.
Result<> separateSharedRotationPlaces()
{
    QStringList moving;
    qint64 highest = 0;
    {
        auto rows = QueryOpen(QStringLiteral("select servercode,sortid from csm_serverinfo where sortid is not null "
                                             "order by sortid,servercode"));
        if (!rows)
            return Forward(rows.error());
        qint64 last = 0;
        bool first = true;
        while (rows->next()) {
            const qint64 place = rows->value(1).toLongLong();
            if (!first && place == last)
                moving << TextValue(rows->value(0));
            last = place;
            highest = first ? place : std::max(highest, place);
            first = false;
        }
    }
    for (const QString &code : moving) {
        if (auto moved = QueryExec(QStringLiteral("update csm_serverinfo set sortid=? where servercode=?"),
                                   {++highest, code});
            !moved)
            return Forward(moved.error());
        qCInfo(lcDatabase).noquote() << "technician" << code << "moved to rotation place" << highest;
    }
    return {};
}

// Older databases may hold tags or rooms of a zone that is gone (nothing in the database
// stopped it). Before the zone becomes a foreign key, each missing zone is put back as a
// row without name or nature: the board shows its tags as before (as hand tags), and the
// zone window lists it for the centre to name or clear.
Result<> restoreMissingZones()
{
    auto restored = QueryExec(QStringLiteral(
        "insert into csm_iteminfo (itemcode) select distinct r.itemcode from csm_romhandinfo r "
        "where r.itemcode is not null and not exists (select 1 from csm_iteminfo z where z.itemcode=r.itemcode)"));
    if (!restored)
        return Forward(restored.error());
    if (*restored > 0)
        qCInfo(lcDatabase).noquote() << *restored << "missing zone(s) of tags or rooms restored without name";
    return {};
}

// A centre's own means that had taken the code of a member card's means moves to the lowest
// whole-number code from 5 up that no means and no ledger row uses, and takes its ledger
// rows along: the payments of bills without a member (a card's payments always name the
// member). The card's own rows keep the code.
Result<> moveOwnPaymentMeans(const QString &code)
{
    QSet<QString> taken;
    {
        auto rows = QueryOpen(QStringLiteral("select paycode from csm_paytype union "
                                             "select paycode from csm_collect where paycode is not null"));
        if (!rows)
            return Forward(rows.error());
        while (rows->next())
            taken.insert(TextValue(rows->value(0)).trimmed());
    }
    int free = 5;
    while (taken.contains(QString::number(free)))
        ++free;
    const QString newCode = QString::number(free);
    if (auto moved = QueryExec(QStringLiteral("update csm_paytype set paycode=? where paycode=?"), {newCode, code});
        !moved)
        return Forward(moved.error());
    auto ledger = QueryExec(QStringLiteral("update csm_collect set paycode=? where paycode=? and type='0' "
                                           "and coalesce(cardcode,'')=''"),
                            {newCode, code});
    if (!ledger)
        return Forward(ledger.error());
    qCInfo(lcDatabase).noquote() << "the centre's payment means" << code << "moved to code" << newCode << "with"
                                 << *ledger << "ledger row(s)";
    return {};
}

// The means the program writes itself become built-in rows. A row of a centre's own on the
// code of cash or of a bank or credit card was offered beside the built-in means and wrote
// the same code: it becomes the built-in row under its own name. One on a card's code
// moves to a code of its own.
Result<> reserveBuiltInPaymentMeans()
{
    for (const BuiltInPaymentMeans &means : BuiltInPaymentMeansList) {
        const QString code = QString::fromLatin1(means.code);
        auto flag = QueryValue(QStringLiteral("select coalesce(sysflag,0) from csm_paytype where paycode=?"), {code});
        if (!flag)
            return Forward(flag.error());
        if (flag->isValid() && IntValue(*flag) == 1)
            continue;
        if (flag->isValid() && !means.memberCard) {
            if (auto marked = QueryExec(QStringLiteral("update csm_paytype set sysflag=1 where paycode=?"), {code});
                !marked)
                return Forward(marked.error());
            qCInfo(lcDatabase).noquote() << "payment means" << code << "is built in now";
            continue;
        }
        if (flag->isValid())
            if (auto moved = moveOwnPaymentMeans(code); !moved)
                return moved;
        if (auto added = QueryExec(QStringLiteral("insert into csm_paytype(paycode,payname,sysflag) values(?,?,1)"),
                                   {code, QString::fromUtf8(means.name)});
            !added)
            return Forward(added.error());
    }
    return {};
}

// Older versions marked a technician busy as soon as a desk chose him, before his line was
// written: a desk that died then left him busy serving a tag with no line at all. Such a
// technician is idle again; one marked busy by hand (serving nobody) stays so.
Result<> freeTechniciansWithoutLine()
{
    auto freed = QueryExec(QStringLiteral(
        "update csm_serverinfo set status=0,serverobj=null where status=1 and serverobj is not null "
        "and not exists (select 1 from csm_tmpdetail d where d.servercode=csm_serverinfo.servercode "
        "and coalesce(d.overflag,0)=0)"));
    if (!freed)
        return Forward(freed.error());
    if (*freed > 0)
        qCInfo(lcDatabase).noquote() << *freed << "technician(s) busy without a running line made idle";
    return {};
}

// Paying suppliers became a right of its own: the right joins the tree of functions, and every
// group and operator that holds a stock right gets it, so no one who settled suppliers before
// loses the window. Rights strings are changed here, in the program, so that a string without
// its closing "&" is put right rather than spoiled.
Result<> grantSupplierPaymentRight()
{
    const QString code = QStringLiteral("0409");
    auto known = QueryExists(QStringLiteral("select 1 from sys_rightitem where fun_code=?"), {code});
    if (!known)
        return Forward(known.error());
    if (!*known) {
        auto parent = QueryValue(QStringLiteral("select funid from sys_rightitem where fun_code='04'"));
        if (!parent)
            return Forward(parent.error());
        const QString id = RightItemId(code);
        if (auto added = QueryExec(QStringLiteral("insert into sys_rightitem (funid,fun_code,fun_name,fun_level,parent_id) "
                                                  "values (?,?,?,2,?)"),
                                   {id, code, QStringLiteral("供货商结账"), *parent});
            !added)
            return Forward(added.error());
    }
    static const QStringList stockRights{QStringLiteral("04"),   QStringLiteral("0401"), QStringLiteral("0402"),
                                         QStringLiteral("0403"), QStringLiteral("0404"), QStringLiteral("0405"),
                                         QStringLiteral("0406"), QStringLiteral("0407"), QStringLiteral("0408")};
    for (const auto &[table, key] : {std::pair{QStringLiteral("sys_rightgroup"), QStringLiteral("rightgroupid")},
                                     std::pair{QStringLiteral("sys_operator"), QStringLiteral("operatorid")}}) {
        QList<std::pair<QString, QString>> granted;
        {
            auto rows = QueryOpen(QStringLiteral("select %1,operateright from %2 order by %1").arg(key, table));
            if (!rows)
                return Forward(rows.error());
            while (rows->next()) {
                const QString rights = TextValue(rows->value(1));
                if (rights == QLatin1String("QMWR") || rights.contains(u'&' + code + u'&'))
                    continue;
                if (std::none_of(stockRights.begin(), stockRights.end(),
                                 [&](const QString &c) { return rights.contains(u'&' + c + u'&'); }))
                    continue;
                granted << std::pair{TextValue(rows->value(0)), rights + (rights.endsWith(u'&') ? "" : "&") + code + u'&'};
            }
        }
        for (const auto &[id, rights] : granted)
            if (auto written = QueryExec(QStringLiteral("update %1 set operateright=? where %2=?").arg(table, key),
                                         {rights, id});
                !written)
                return Forward(written.error());
        if (!granted.isEmpty())
            qCInfo(lcDatabase).noquote() << "supplier payment right granted in" << table << "to" << granted.size()
                                         << "row(s)";
    }
    return {};
}

Result<bool> versionTableExists()
{
    return QueryExists(DMMain().dialect().tableExistsQuery(), {QStringLiteral("sys_schemaversion")});
}

// Keeps two desks logging in at once from both upgrading: the second waits and then finds
// the database current (where a writing transaction is not exclusive already).
constexpr qint64 UpgradeLockKey = 0x56454c4d4f5241;  // "VELMORA"

} // namespace

const QList<UpgradeStep> &UpgradeSteps()
{
    static const QList<UpgradeStep> steps = {
        {2, QStringLiteral("schema version table, unique rotation places, zone foreign key"),
         []() -> Result<> {
             if (auto separated = separateSharedRotationPlaces(); !separated)
                 return separated;
             return restoreMissingZones();
         }},
        {3, QStringLiteral("returns stored as bill lines of their own"), {}},
        {4, QStringLiteral("checkout holds that lapse"), {}},
        {5, QStringLiteral("the member cards' payment means are built-in rows"), reserveBuiltInPaymentMeans},
        {6, QStringLiteral("technicians are busy only with a written line"), freeTechniciansWithoutLine},
        {7, QStringLiteral("paying suppliers is a right of its own"), grantSupplierPaymentRight},
    };
    return steps;
}

int CurrentSchemaVersion()
{
    return UpgradeSteps().isEmpty() ? 1 : UpgradeSteps().last().version;
}

QString NewerDatabaseRefusal(int databaseVersion, int programVersion)
{
    return QStringLiteral("数据库版本（%1）比本程序（%2）新，请升级程序！").arg(databaseVersion).arg(programVersion);
}

Result<int> ReadSchemaVersion()
{
    if (!HasDMMain() || !DMMain().isOpen())
        return ConnectionLostError(QStringLiteral("the database is not open"));
    auto hasTable = versionTableExists();
    if (!hasTable)
        return Forward(hasTable.error());
    if (!*hasTable)
        return 1;
    auto version = QueryValue(QStringLiteral("select max(version) from sys_schemaversion"));
    if (!version)
        return Forward(version.error());
    if (version->isNull())
        return DatabaseFailure(QStringLiteral("sys_schemaversion holds no version"));
    return IntValue(*version);
}

Result<> WriteSchemaVersion(int version)
{
    if (auto cleared = QueryExec(QStringLiteral("delete from sys_schemaversion")); !cleared)
        return Forward(cleared.error());
    if (auto written = QueryExec(QStringLiteral("insert into sys_schemaversion (version) values (?)"), {version});
        !written)
        return Forward(written.error());
    return {};
}

Result<> UpgradeDatabase()
{
    const int ours = CurrentSchemaVersion();
    auto found = ReadSchemaVersion();
    if (!found)
        return Forward(found.error());
    if (*found > ours)
        return Refusal(NewerDatabaseRefusal(*found, ours));
    if (*found == ours)
        return {};

    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    const SqlDialect &dialect = DMMain().dialect();
    if (const QString lock = dialect.sequenceLockQuery(); !lock.isEmpty())
        if (auto locked = QueryExists(lock, {UpgradeLockKey}); !locked)
            return Forward(locked.error());
    // Read again under the lock: another desk may have upgraded meanwhile.
    found = ReadSchemaVersion();
    if (!found)
        return Forward(found.error());
    if (*found > ours)
        return Refusal(NewerDatabaseRefusal(*found, ours));
    const int from = *found;
    if (from == ours)
        return transaction.commit();
    for (const UpgradeStep &step : UpgradeSteps()) {
        if (step.version <= from)
            continue;
        qCInfo(lcDatabase).noquote() << "upgrading the database to schema version" << step.version << "-" << step.what;
        if (step.prepare)
            if (auto prepared = step.prepare(); !prepared)
                return prepared;
        for (const QString &statement : UpgradeStatements(dialect, step.version))
            if (auto done = QueryExec(statement); !done)
                return Forward(done.error());
        if (auto written = WriteSchemaVersion(step.version); !written)
            return written;
    }
    if (auto committed = transaction.commit(); !committed)
        return committed;
    qCInfo(lcDatabase).noquote() << "database upgraded from schema version" << from << "to" << ours;
    return {};
}

void UpgradeDatabaseAtLogin() { SetSchemaUpgrade(UpgradeDatabase); }
