/*
 * Checks and writes for time-charge schemes, package contents and payment means, in the same form
 * as the goods rules: an empty Result<> to go on, a Refusal with its message, or a forwarded
 * database error. Deletes that need more than one step run inside a TransactionGuard and commit
 * only when every step succeeded, and the delete of the main row goes through DeleteUnreferenced,
 * so references added meanwhile keep the row. Adding package content re-checks both rows inside
 * the insert statement itself.
 */
#include "catalogue/schemes_packages.h"

#include "catalogue/goods.h"
#include "maintenance/refusal_checks.h"
#include "schema/references.h"
#include "core/dmmain.h"
#include "core/money.h"
#include "core/sql_values.h"

namespace {

// Reduces a statement's affected-row count to plain success; it is used where the count does not
// matter.
Result<> done(const Result<int> &statement)
{
    if (!statement)
        return Forward(statement.error());
    return {};
}
} // namespace

// ---------------------------------------------------------------- time-charge schemes

Result<> SchemeChargeRefusal(const QVariant &unitMinutes, const QVariant &unitPrice)
{
    // The minutes must be a whole number once trimmed: " 30 " passes, while "30.5", "" and "-5"
    // are all refused.
    bool whole = false;
    const qlonglong minutes = TextValue(unitMinutes).trimmed().toLongLong(&whole);
    if (!whole || minutes <= 0)
        return Refusal(QStringLiteral("计费单位必须是大于0的整数分钟！"));
    // An amount that does not parse gives an empty optional; an amount of zero is refused by the
    // comparison with Money().
    const std::optional<Money> price = Money::parse(TextValue(unitPrice));
    if (!price || *price <= Money())
        return Refusal(QStringLiteral("单位价格必须大于0！"));
    return {};
}

Result<> NewSchemeRefusal(const QString &code)
{
    return RefuseIfExists(QStringLiteral("select 1 from csm_feeproject where prjcode=? limit 1"), {code},
                          CodeTakenMessage(code));
}

Result<> MoveSchemeGoods(const QString &oldCode, const QString &newCode)
{
    // Equal codes mean the code did not change, so no update runs.
    if (oldCode == newCode)
        return {};
    // The new code is bound first, then the old one, matching the order of set and where.
    return done(QueryExec(QStringLiteral("update csm_brandinfo set prjcode=? where prjcode=?"), {newCode, oldCode}));
}

Result<> SchemeDeleteRefusal(const QString &code)
{
    return RefuseIfReferenced(QStringLiteral("csm_feeproject"), {code});
}

Result<> DeleteScheme(const QString &code)
{
    // This is a single statement, so no transaction is opened here.
    return DeleteUnreferenced(QStringLiteral("csm_feeproject"), {code});
}

// ---------------------------------------------------------------- packages

const QString PackageContentsSql = QStringLiteral(
    "select a.tickcode,a.brandcode,a.price,b.brandname from csm_tickinfo a "
    "left join csm_brandinfo b on a.brandcode=b.brandcode where a.tickcode=? order by a.brandcode");

// Packages and rooms are never contents: a package is booked as its contents, and a room
// is opened, not sold as a line.
const QString ContentPickerSql = QStringLiteral(
    "select a.brandcode as \"商品编码\",a.brandname as \"商品名称\",coalesce(a.bdprice,0) as \"单价\","
    "b.brandtypename as \"商品类别\",a.pycode as \"拼音简码\" "
    "from csm_brandinfo a left join csm_brandtype b on a.brandtypecode=b.brandtypecode "
    "where a.brandtypecode<>'002' and a.brandtypecode<>'003' order by a.brandcode");
// These names are aliases from ContentPickerSql; the code and money field constants must be among
// them.
const QString ContentPickerReturnFields = QStringLiteral("商品编码,商品名称,单价");
const QString ContentPickerCaption = QStringLiteral("商品信息参照");
const QString ContentCodeField = QStringLiteral("商品编码");
const QStringList ContentPickerMoneyFields = {QStringLiteral("单价")};

Result<> NewPackageRefusal(const QString &code)
{
    // Any goods row blocks the code, whatever its type.
    return RefuseIfExists(QStringLiteral("select brandcode from csm_brandinfo where brandcode=?"), {code},
                          QStringLiteral("已存在编码[") + code + QStringLiteral("]的商品！"));
}

Result<> PackageDeleteRefusal(const QString &code)
{
    return RefuseIfReferenced(QStringLiteral("csm_brandinfo"), {code});
}

Result<> DeletePackage(const QString &code)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return transaction.begun();
    // Only a package: other goods are deleted in their own window, with what belongs to them.
    const Result<bool> package = QueryExists(QStringLiteral("select 1 from csm_brandinfo where brandcode=? and brandtypecode=?"),
                                             {code, PackageTypeCode});
    if (!package)
        return Forward(package.error());
    // A code that is no package, or no longer exists, returns success with nothing deleted.
    if (!*package)
        return {};
    // The contents go before the package row, in the same transaction; the commit is reached only
    // when both deletes succeeded.
    if (Result<> contents = done(QueryExec(QStringLiteral("delete from csm_tickinfo where tickcode=?"), {code})); !contents)
        return contents;
    // The delete itself keeps a package that another desk sold meanwhile.
    if (Result<> deleted = DeleteUnreferenced(QStringLiteral("csm_brandinfo"), {code}); !deleted)
        return deleted;
    return transaction.commit();
}

Result<> AddPackageContent(const QString &packageCode, const QString &goodsCode)
{
    // An exact duplicate is refused before the goods row is read.
    if (Result<> fresh = RefuseIfExists(QStringLiteral("select 1 from csm_tickinfo where tickcode=? and brandcode=?"),
                                        {packageCode, goodsCode}, QStringLiteral("此商品已存在！"));
        !fresh)
        return fresh;
    // The coalesce makes any found row a valid value, so an invalid value means there is no goods
    // row with that code.
    const Result<QVariant> type =
        QueryValue(QStringLiteral("select coalesce(brandtypecode,'') from csm_brandinfo where brandcode=?"), {goodsCode});
    if (!type)
        return Forward(type.error());
    if (!type->isValid())
        return Refusal(QStringLiteral("商品[") + goodsCode + QStringLiteral("]不存在！"));
    // The check is repeated in the insert below, so a type changed in between still yields no row.
    if (TextValue(*type) == PackageTypeCode || TextValue(*type) == RoomTypeCode)
        return Refusal(QStringLiteral("套票和房间不能作为套票包含的商品！"));
    // The price is taken from the goods row by the insert itself, so the content keeps
    // the price the goods had at this moment. Both rows are re-checked by the insert.
    const Result<int> added = QueryExec(
        QStringLiteral("insert into csm_tickinfo(tickcode,brandcode,price) "
                       "select p.brandcode,g.brandcode,coalesce(g.bdprice,0) from csm_brandinfo p, csm_brandinfo g "
                       "where p.brandcode=? and p.brandtypecode=? and g.brandcode=? "
                       "and coalesce(g.brandtypecode,'')<>? and coalesce(g.brandtypecode,'')<>?"),
        {packageCode, PackageTypeCode, goodsCode, PackageTypeCode, RoomTypeCode});
    // Another desk added the same goods a moment ago.
    if (!added && added.error().is(ErrorKind::Conflict) && !IsOtherDeskBusy(added.error()))
        return Refusal(QStringLiteral("此商品已存在！"));
    // Conflicts other than the duplicate case handled above, including a busy other desk, are
    // forwarded as errors.
    if (!added)
        return Forward(added.error());
    // Zero rows means the insert's own conditions failed: for example, another desk deleted the
    // package, so p matched nothing.
    if (*added != 1)
        return Refusal(QStringLiteral("套票[") + packageCode + QStringLiteral("]不存在，请刷新后重试！"));
    return {};
}

Result<> RemovePackageContent(const QString &packageCode, const QString &goodsCode)
{
    // Removing a pair that is not there still succeeds, because done ignores the row count.
    return done(QueryExec(QStringLiteral("delete from csm_tickinfo where tickcode=? and brandcode=?"),
                          {packageCode, goodsCode}));
}

// ---------------------------------------------------------------- payment means

namespace {

// Used both by the change and delete checks and inside DeletePaytype's transaction, each with its
// own message.
Result<> builtInPaytypeRefusal(const QString &code, const QString &message)
{
    return RefuseIfFlagSet(QStringLiteral("select sysflag from csm_paytype where paycode=?"), {code}, message);
}

} // namespace

Result<> NewPaytypeRefusal(const QString &code)
{
    // The built-in means are rows as well: their codes are taken.
    return RefuseIfExists(QStringLiteral("select 1 from csm_paytype where paycode=?"), {code}, CodeTakenMessage(code));
}

Result<> PaytypeChangeRefusal(const QString &code)
{
    return builtInPaytypeRefusal(code, BuiltInPaytypeChangeMessage);
}

Result<> PaytypeDeleteRefusal(const QString &code)
{
    // The built-in flag is tested first, so a built-in means gets its own message even when the
    // ledger used it.
    if (Result<> builtIn = builtInPaytypeRefusal(code, BuiltInPaytypeDeleteMessage); !builtIn)
        return builtIn;
    return RefuseIfReferenced(QStringLiteral("csm_paytype"), {code});
}

Result<> DeletePaytype(const QString &code)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return transaction.begun();
    // Repeated inside the transaction, because the flag may have changed since the window's check.
    if (Result<> builtIn = builtInPaytypeRefusal(code, BuiltInPaytypeDeleteMessage); !builtIn)
        return builtIn;
    // A means the ledger used meanwhile on another desk stays.
    if (Result<> deleted = DeleteUnreferenced(QStringLiteral("csm_paytype"), {code}); !deleted)
        return deleted;
    return transaction.commit();
}
