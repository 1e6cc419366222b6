/*
 * Checks and writes for counted-card types and their goods items. The refusal checks run before a
 * step: a code already taken, a price of one use that is not above zero, or a type still carried.
 * The writes themselves have the final say. Adding an item is a single insert that copies the
 * goods' current price, and it inserts only when the type and the goods exist and the item is
 * absent. When it inserts nothing, follow-up reads find out which of those held. Deleting a type
 * removes the type row first and removes its items only after that delete succeeded, all inside
 * one transaction.
 */
#include "members/counted_card_types.h"

#include "maintenance/refusal_checks.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/money.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "schema/references.h"

Result<> NewCountedCardTypeRefusal(const QString &code)
{
    return RefuseIfExists(QStringLiteral("select 1 from csm_jccardtype where jccardtypecode=?"), {code},
                          CodeTakenMessage(code));
}

Result<> CountedCardPriceRefusal(const QVariant &pricePerUse)
{
    // Text that Money::parse cannot read gives no value and is refused the same way as a zero or
    // negative price.
    const std::optional<Money> price = Money::parse(TextValue(pricePerUse).trimmed());
    if (!price || *price <= Money())
        return Refusal(CountedCardPriceMessage);
    return {};
}

// The left join keeps an item whose goods row is gone, with an empty goods name.
const QString CountedCardItemsSql = QStringLiteral(
    "select a.jccardtypecode,a.brandcode,b.brandname,a.price from csm_jccardinfo a "
    "left join csm_brandinfo b on a.brandcode=b.brandcode where a.jccardtypecode=? order by a.brandcode");

// Goods without a price show 0 as their unit price. The three column aliases are the names listed
// in CountedItemPickerReturnFields, CountedItemCodeField and CountedItemPickerMoneyFields, so a
// change to one must follow in the others.
const QString CountedItemPickerSql = QStringLiteral(
    "select brandcode as \"项目编码\",brandname as \"项目名称\",coalesce(bdprice,0) as \"单价\" "
    "from csm_brandinfo order by brandcode");
const QString CountedItemPickerReturnFields = QStringLiteral("项目编码,项目名称,单价");
const QString CountedItemPickerCaption = QStringLiteral("项目信息参照");
const QString CountedItemCodeField = QStringLiteral("项目编码");
const QStringList CountedItemPickerMoneyFields = {QStringLiteral("单价")};

Result<> AddCountedCardItem(const QString &typeCode, const QString &goodsCode)
{
    // The price is taken from the goods row by the insert itself; the insert re-checks that
    // the type and the goods exist and that the item is not there yet.
    const Result<int> added = QueryExec(
        QStringLiteral("insert into csm_jccardinfo(jccardtypecode,brandcode,price) "
                       "select t.jccardtypecode,g.brandcode,coalesce(g.bdprice,0) from csm_jccardtype t, csm_brandinfo g "
                       "where t.jccardtypecode=? and g.brandcode=? and not exists "
                       "(select 1 from csm_jccardinfo i where i.jccardtypecode=t.jccardtypecode and i.brandcode=g.brandcode)"),
        {typeCode, goodsCode});
    // Another desk's insert of the same item came first: the key refuses this one.
    if (!added && added.error().is(ErrorKind::Conflict) && !IsOtherDeskBusy(added.error()))
        return Refusal(CountedItemExistsMessage);
    // A Conflict that comes from another desk being busy, and every other failure, goes back
    // unchanged.
    if (!added)
        return Forward(added.error());
    // Exactly one row inserted means the item was added. Zero rows means one of the insert's
    // conditions failed, and the checks below sort that out in order: item already present, then
    // goods missing, then type missing.
    if (*added == 1)
        return {};
    // Checked first, so an item that exists gets the plain refusal whatever else changed.
    if (Result<> fresh = RefuseIfExists(QStringLiteral("select 1 from csm_jccardinfo where jccardtypecode=? and brandcode=?"),
                                        {typeCode, goodsCode}, CountedItemExistsMessage);
        !fresh)
        return fresh;
    // Failing to read the goods is a database failure. It is not taken as a missing goods row.
    const Result<bool> goods = QueryExists(QStringLiteral("select 1 from csm_brandinfo where brandcode=?"), {goodsCode});
    if (!goods)
        return Forward(goods.error());
    if (!*goods)
        return Refusal(QStringLiteral("项目[") + goodsCode + QStringLiteral("]不存在！"));
    // The item is absent and the goods exist, so the type row is the missing one. This is reported
    // as a Conflict asking for a refresh, not as a refusal.
    return ConflictError(QStringLiteral("计次卡类型[") + typeCode + QStringLiteral("]不存在，请刷新后重试！"));
}

Result<> RemoveCountedCardItem(const QString &typeCode, const QString &goodsCode)
{
    return Exec(QStringLiteral("delete from csm_jccardinfo where jccardtypecode=? and brandcode=?"), {typeCode, goodsCode});
}

Result<> CountedCardTypeDeleteRefusal(const QString &code)
{
    return RefuseIfReferenced(QStringLiteral("csm_jccardtype"), {code});
}

Result<> DeleteCountedCardType(const QString &code)
{
    // The item delete runs only after the type delete succeeded. Either failure is returned from
    // the lambda, which InTransaction runs as one transaction.
    return InTransaction([&]() -> Result<> {
        // The type goes only while no member carries it, decided by its delete; its items
        // go with it.
        if (Result<> deleted = DeleteUnreferenced(QStringLiteral("csm_jccardtype"), {code}); !deleted)
            return deleted;
        return Exec(QStringLiteral("delete from csm_jccardinfo where jccardtypecode=?"), {code});
    });
}
