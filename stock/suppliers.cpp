/*
 * Handles the supplier register's in-use checks and deletion, the listing of open purchase and
 * return documents, and their batch settlement. The refusal checks and the delete share one
 * `exists` condition, so "named by a document" means the same in each. Settlement checks the
 * right, that something was given and that `paid` covers the total. It then sorts by number and,
 * in one transaction, claims each document, rereads its amounts, pays it up and writes a ledger
 * row. Every row of a run is stamped with one server time.
 */
#include "stock/suppliers.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/pinyin.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "maintenance/refusal_checks.h"
#include "schema/references.h"

#include <algorithm>

QString DocumentSettledMeanwhileMessage(const QString &purchaseid)
{
    return QStringLiteral("单据 ") + purchaseid + QStringLiteral(" 已被其他操作员结账或修改，请重新查询！");
}

namespace {

// The condition has one placeholder for the supplier id. The delete appends it after its own id,
// so the id is bound twice there.
const QString NamedByDocuments = QStringLiteral("exists (select 1 from csm_purchaseinfo where supplierid=?)");

} // namespace

QString SupplierShortName(const QString &fullName)
{
    // The initials are cut to SupplierShortNameLength letters; shorter codes are kept whole.
    return GetPinyinCode(fullName).left(SupplierShortNameLength);
}

Result<> NewSupplierRefusal(const QString &id)
{
    return RefuseIfExists(QStringLiteral("select 1 from csm_supplierinfo where SupplierId=?"), {id},
                          CodeTakenMessage(id));
}

Result<> SupplierChangeRefusal(const QString &id)
{
    // "select 1 where exists (...)" yields a row only when some document names the supplier.
    return RefuseIfExists(QStringLiteral("select 1 where ") + NamedByDocuments, {id}, SupplierInUseChangeMessage);
}

Result<> SupplierDeleteRefusal(const QString &id)
{
    return RefuseIfExists(QStringLiteral("select 1 where ") + NamedByDocuments, {id}, SupplierInUseDeleteMessage);
}

Result<> DeleteSupplier(const QString &id)
{
    // The delete carries the in-use condition, so the check and the delete are one statement.
    return InTransaction([&]() -> Result<> {
        const Result<int> deleted = QueryExec(
            QStringLiteral("delete from csm_supplierinfo where SupplierId=? and not ") + NamedByDocuments, {id, id});
        if (!deleted)
            return Forward(deleted.error());
        // Exactly one row deleted means success.
        if (*deleted == 1)
            return {};
        // When no row was deleted, a document names the supplier (refused) or the row is already
        // gone (Conflict).
        if (Result<> refusal = SupplierDeleteRefusal(id); !refusal)
            return refusal;
        return ConflictError(RowGoneConflict);
    });
}

Result<QString> DefaultSupplierId()
{
    const Result<QVariant> id = QueryValue(
        QStringLiteral("select SupplierId from csm_supplierinfo where status=1 order by SupplierId limit 1"));
    if (!id)
        return Forward(id.error());
    return TextValue(*id);
}

Result<QList<SupplierDocument>> OpenSupplierDocuments(const QString &supplier, const QString &shortCode)
{
    QString sql = QStringLiteral(
        "select a.purchaseid,a.supplierid,b.SupplierName,a.pstatus,coalesce(a.sp,0),coalesce(a.ap,0),"
        "coalesce(a.sap,0),coalesce(a.aap,0) from csm_purchaseinfo a "
        "left join csm_supplierinfo b on a.supplierid=b.SupplierId "
        "where a.pstatus<>? and (a.status='进货' or a.status='退货')");
    QVariantList args{SettledState};
    // A supplier missing from the register has a NULL short name, so it drops out when a short
    // code is given.
    if (!shortCode.isEmpty()) {
        sql += QStringLiteral(" and b.SupplierRead like ? escape '!'");
        args << LikePrefixPattern(shortCode);
    }
    // Empty or AllChoicesCode adds no supplier clause.
    if (!supplier.isEmpty() && supplier != AllChoicesCode) {
        sql += QStringLiteral(" and a.supplierid=?");
        args << supplier;
    }
    sql += QStringLiteral(" order by a.supplierid,a.purchaseid");
    auto rows = QueryOpen(sql, args);
    if (!rows)
        return Forward(rows.error());
    QList<SupplierDocument> documents;
    while (rows->next())
        documents << SupplierDocument{TextValue(rows->value(0)), TextValue(rows->value(1)), TextValue(rows->value(2)),
                                      TextValue(rows->value(3)), MoneyValue(rows->value(4)), MoneyValue(rows->value(5)),
                                      MoneyValue(rows->value(6)), MoneyValue(rows->value(7))};
    return documents;
}

Result<QList<CodeChoice>> PaymentSupplierChoices()
{
    auto rows = QueryOpen(QStringLiteral(
        "select s.SupplierId,s.SupplierName from csm_supplierinfo s "
        "where exists (select 1 from csm_purchaseinfo p where p.supplierid=s.SupplierId) order by s.SupplierId"));
    if (!rows)
        return Forward(rows.error());
    QList<CodeChoice> choices;
    while (rows->next())
        choices << CodeChoice{TextValue(rows->value(0)), TextValue(rows->value(1))};
    return choices;
}

Money OutstandingTotal(const QList<SupplierDocument> &documents)
{
    Money total;
    for (const SupplierDocument &d : documents)
        total += d.outstanding();
    return total;
}

Result<QDateTime> SettleSupplierDocuments(const QList<SupplierDocument> &documents, Money paid,
                                          const QString &operatorName)
{
    if (!HoldsRight(SupplierPaymentRight))
        return Refusal(NoSupplierPaymentRightMessage);
    if (documents.isEmpty())
        return Refusal(NothingMarkedMessage);
    // Paying more than the total is accepted; `paid` is not used beyond this check.
    if (paid < OutstandingTotal(documents))
        return Refusal(BatchMustBePaidInFullMessage);

    // Number order, so that two desks settling overlapping documents hold them alike.
    QList<SupplierDocument> ordered = documents;
    std::sort(ordered.begin(), ordered.end(),
              [](const SupplierDocument &a, const SupplierDocument &b) { return a.purchaseid < b.purchaseid; });

    return InTransaction([&]() -> Result<QDateTime> {
        // The clock is read once, so every ledger row and the returned time agree.
        const Result<QDateTime> clock = ReadServerNow();
        if (!clock)
            return Forward(clock.error());
        for (const SupplierDocument &d : ordered) {
            // The write decides which desk settles: only while the document is still open,
            // so the desk that comes second (or a stale list) changes no row.
            const QString settledMeanwhile = DocumentSettledMeanwhileMessage(d.purchaseid);
            if (Result<> claimed = ExecOne(
                    QStringLiteral("update csm_purchaseinfo set pstatus=? where purchaseid=? and pstatus<>? "
                                   "and (status='进货' or status='退货')"),
                    {SettledState, d.purchaseid, SettledState}, settledMeanwhile);
                !claimed)
                return Forward(claimed.error());
            // Read once the row is held: what it owes now must be what the user was shown.
            auto amounts = QueryOpen(QStringLiteral("select sp,ap,sap,aap from csm_purchaseinfo where purchaseid=?"),
                                     {d.purchaseid});
            if (!amounts)
                return Forward(amounts.error());
            // A missing row or any changed amount ends the transaction with a Conflict, so the
            // status write above is not kept.
            if (!amounts->next() || MoneyValue(amounts->value(0)) != d.sp || MoneyValue(amounts->value(1)) != d.ap
                || MoneyValue(amounts->value(2)) != d.sap || MoneyValue(amounts->value(3)) != d.aap)
                return ConflictError(settledMeanwhile);
            // Paid and received back in full.
            if (Result<> paidUp = ExecOne(QStringLiteral("update csm_purchaseinfo set ap=coalesce(sp,0),"
                                                         "aap=coalesce(sap,0) where purchaseid=?"),
                                          {d.purchaseid}, settledMeanwhile);
                !paidUp)
                return Forward(paidUp.error());
            // The ledger amount is the negated outstanding worked from the listed amounts, which
            // were just checked to equal the stored ones. For example, 55 outstanding is written
            // as −55.
            if (Result<> ledger = Exec(QStringLiteral("insert into csm_collect (bancode,type,banmny,banbody,bandate) "
                                                      "values (?,?,?,?,?)"),
                                       {d.purchaseid, SupplierLedgerType, (-d.outstanding()).toSql(), operatorName,
                                        SqlDateTime(*clock)});
                !ledger)
                return Forward(ledger.error());
        }
        // The returned time equals every ledger row's bandate.
        return *clock;
    });
}
