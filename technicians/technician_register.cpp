/*
 * Register reads and writes for technician types, shifts, technicians and commissions, each a
 * short statement through the shared query helpers: code and delete checks return refusals via
 * RefuseIfExists and RefuseIfReferenced, deletes go through DeleteUnreferenced, and other writes
 * drop their row count with done. InsertTechnician and SwapTechnicianPlaces carry the rotation
 * logic: the first retries a computed place inside savepoints, the second swaps two places within
 * its own transaction so no place is ever held twice.
 */
#include "technicians/technician_register.h"

#include "maintenance/refusal_checks.h"
#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "schema/references.h"

#include <QSqlQuery>

namespace {
// Keeps only success or the error of a statement result, dropping its row count; an update that
// matched no row still counts as success.
Result<> done(const Result<int> &statement)
{
    if (!statement)
        return Forward(statement.error());
    return {};
}

// How often a technician's insert is tried while other desks take the same place.
constexpr int PlaceAttempts = 5;
} // namespace

// Ordered by code, so that both engines list the rows alike.
QString TechnicianTypeListSql()
{
    return QStringLiteral("select * from csm_servertype order by typecode");
}

QString ShiftListSql()
{
    return QStringLiteral("select * from csm_classinfo order by classcode");
}

QString TechnicianListSql()
{
    // sex and the code list's codes are both texts ("0", "1"): compared as texts, as
    // PostgreSQL requires.
    return QStringLiteral(
        "select a.*,b.itemname,c.typename servertype,d.columnname sexname,e.classname "
        "from csm_serverinfo a left join csm_iteminfo b on a.serveritem=b.itemcode "
        "left join csm_servertype c on a.typecode=c.typecode "
        "left join pub_columnvalues d on a.sex=d.columncode and d.columnclass='性别' "
        "left join csm_classinfo e on a.classcode=e.classcode order by a.servercode");
}

QString CommissionListSql()
{
    return QStringLiteral("select a.*,b.typename from csm_servertc a left join csm_servertype b "
                          "on a.typecode=b.typecode where a.brandcode=? order by a.typecode");
}

// ---------------------------------------------------------------- technician types

Result<> TechnicianTypeCodeRefusal(const QString &code)
{
    // The limit 1 stops the existence probe at the first matching row.
    return RefuseIfExists(QStringLiteral("select 1 from csm_servertype where typecode=? limit 1"), {code},
                          QStringLiteral("编号[") + code + QStringLiteral("]重复！"));
}

Result<> TechnicianTypeDeleteRefusal(const QString &code)
{
    return RefuseIfReferenced(QStringLiteral("csm_servertype"), {code});
}

Result<> TechnicianTypeDelete(const QString &code)
{
    return DeleteUnreferenced(QStringLiteral("csm_servertype"), {code});
}

// ---------------------------------------------------------------- shifts

QVariant ShiftTimeValue(const QTime &time)
{
    // An invalid time is stored as midnight, so an empty editor still writes a value on the zero
    // date.
    return SqlDateTime(QDateTime(ZeroDate().date(), time.isValid() ? time : QTime(0, 0)));
}

QTime ShiftTimeOfDay(const QVariant &stored)
{
    const QDateTime t = DateTimeValue(stored);
    // A stored value that does not read as a valid date-time comes back as midnight, mirroring
    // ShiftTimeValue.
    return t.isValid() ? t.time() : QTime(0, 0);
}

Result<> ShiftCodeRefusal(const QString &code)
{
    return RefuseIfExists(QStringLiteral("select 1 from csm_classinfo where classcode=?"), {code},
                          QStringLiteral("编号: ") + code + QStringLiteral(" 重复，请检查！！"));
}

Result<> ShiftDeleteRefusal(const QString &code)
{
    return RefuseIfReferenced(QStringLiteral("csm_classinfo"), {code});
}

Result<> ShiftDelete(const QString &code)
{
    return DeleteUnreferenced(QStringLiteral("csm_classinfo"), {code});
}

Result<> MoveShiftTechnicians(const QString &oldCode, const QString &newCode)
{
    // An unchanged code skips the update entirely, so no technician row is touched.
    if (oldCode == newCode)
        return {};
    return done(QueryExec(QStringLiteral("update csm_serverinfo set classcode=? where classcode=?"), {newCode, oldCode}));
}

// ---------------------------------------------------------------- technicians

Result<> TechnicianCodeRefusal(const QString &code)
{
    return RefuseIfExists(QStringLiteral("select servercode from csm_serverinfo where servercode=?"), {code},
                          QStringLiteral("编号[") + code + QStringLiteral("]重复！"));
}

Result<> TechnicianDeleteRefusal(const QString &code)
{
    return RefuseIfReferenced(QStringLiteral("csm_serverinfo"), {code});
}

Result<> TechnicianDelete(const QString &code)
{
    return DeleteUnreferenced(QStringLiteral("csm_serverinfo"), {code});
}

Result<> InsertTechnician(const QStringList &columns, const QVariantList &values)
{
    // indexOf yields -1 when servercode is not among the columns; the code is then empty and only
    // used by the retry check below.
    const int codeAt = int(columns.indexOf(QStringLiteral("servercode")));
    const QString code = codeAt < 0 ? QString() : TextValue(values.value(codeAt));
    // One placeholder per column; sortid gets the subselect instead of a bound value.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // The place is read by the insert itself, never computed before it.
    const QString sql = QStringLiteral("insert into csm_serverinfo (%1,sortid) values (%2,"
                                       "(select coalesce(max(sortid)+1,0) from csm_serverinfo))")
                            .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    for (int attempt = 1;; ++attempt) {
        Result<int> inserted = 0;
        {
            // Each attempt in a savepoint of its own: a refused insert leaves the caller's
            // write sequence usable for the next one.
            TransactionGuard savepoint;
            // A savepoint that could not start is returned as is, before any insert was tried.
            if (!savepoint.begun())
                return savepoint.begun();
            inserted = QueryExec(sql, values);
            if (inserted)
                return savepoint.commit();
        }
        // Only a Conflict is retried, and at most PlaceAttempts times: the fifth refused insert is
        // forwarded as it came.
        if (!inserted.error().is(ErrorKind::Conflict) || attempt >= PlaceAttempts)
            return Forward(inserted.error());
        // A Conflict can also come from the code itself: when the code now exists, another desk
        // saved it and retrying cannot help; otherwise the place collided and the next attempt's
        // subselect reads the new highest place.
        const Result<bool> taken =
            QueryExists(QStringLiteral("select 1 from csm_serverinfo where servercode=?"), {code});
        if (!taken)
            return Forward(taken.error());
        if (*taken)
            return ConflictError(QStringLiteral("编号[") + code + QStringLiteral("]已被其他操作员使用！"));
    }
}

Result<> SwapTechnicianPlaces(const QString &codeA, const QString &codeB)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return transaction.begun();
    // The places are read inside the transaction: a place that another desk changed since
    // the board was loaded is swapped as it is now.
    QVariant placeA, placeB;
    bool foundA = false, foundB = false;
    {
        // Both rows come from one query; either may be missing.
        auto rows = QueryOpen(QStringLiteral("select servercode,sortid from csm_serverinfo where servercode in (?,?)"),
                              {codeA, codeB});
        if (!rows)
            return Forward(rows.error());
        while (rows->next()) {
            // The two checks are not exclusive: if codeA equals codeB one row sets both, and the
            // three updates below write that technician's own place back.
            if (rows->value(0).toString() == codeA) {
                placeA = rows->value(1);
                foundA = true;
            }
            if (rows->value(0).toString() == codeB) {
                placeB = rows->value(1);
                foundB = true;
            }
        }
    }
    // When both are missing the message names codeA.
    if (!foundA || !foundB)
        return Refusal(QStringLiteral("技师不存在：") + (foundA ? codeB : codeA));
    // A null place stays a typed null integer, so an unplaced technician hands that on as null;
    // other places are read as integers.
    const auto place = [](const QVariant &v) { return v.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(IntValue(v)); };
    const QString setPlace = QStringLiteral("update csm_serverinfo set sortid=? where servercode=?");
    // A place is never held twice, not even for a moment: the first technician leaves its
    // place before the second takes it.
    if (Result<> r = done(QueryExec(setPlace, {QVariant(QMetaType(QMetaType::Int)), codeA})); !r)
        return r;
    // Example: A at 3 and B at 5 become A null, B 3, then A 5.
    if (Result<> r = done(QueryExec(setPlace, {place(placeA), codeB})); !r)
        return r;
    if (Result<> r = done(QueryExec(setPlace, {place(placeB), codeA})); !r)
        return r;
    return transaction.commit();
}

// ---------------------------------------------------------------- commissions

Result<CommissionGoods> ReadCommissionGoods(const QString &goodsCode)
{
    // An unknown goods code yields found false, an empty name and the fixed-amount mode.
    auto rows = QueryOpen(QStringLiteral("select brandname,tcflag from csm_brandinfo where brandcode=?"), {goodsCode});
    if (!rows)
        return Forward(rows.error());
    CommissionGoods goods;
    if (rows->next()) {
        goods.found = true;
        goods.name = TextValue(rows->value(0));
        // Only tcflag 1 means price ratio; any other flag value reads as fixed amount.
        goods.mode = FlagValue(rows->value(1)) == 1 ? CommissionPriceRatio : CommissionFixedAmount;
    }
    return goods;
}

Result<> CommissionRefusal(const QString &goodsCode, const QString &goodsName, const QString &typeCode,
                           const QString &typeName)
{
    return RefuseIfExists(QStringLiteral("select brandcode from csm_servertc where brandcode=? and typecode=?"),
                          {goodsCode, typeCode},
                          QStringLiteral("“") + typeName + QStringLiteral("”的“") + goodsName + QStringLiteral("”提成已设置！"));
}

Result<> SetCommissionMode(const QString &goodsCode, int mode)
{
    // Any mode other than CommissionPriceRatio is stored as 0.
    return done(QueryExec(QStringLiteral("update csm_brandinfo set tcflag=? where brandcode=?"),
                          {mode == CommissionPriceRatio ? 1 : 0, goodsCode}));
}

Result<> DeleteCommission(const QString &goodsCode, const QString &typeCode)
{
    // done turns a zero row count into success, so a pair with no row is not reported.
    return done(QueryExec(QStringLiteral("delete from csm_servertc where brandcode=? and typecode=?"),
                          {goodsCode, typeCode}));
}
