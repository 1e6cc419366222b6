/*
 * Checks and deletes for goods types (csm_brandtype) and goods rows (csm_brandinfo), plus the
 * statement and field names of the time-charge scheme picker. Each check returns an empty Result<>
 * to go on, a Refusal carrying the message to show, or a forwarded database error. The delete
 * functions open a TransactionGuard, repeat the refusal checks inside it, and remove rows through
 * DeleteUnreferenced, so a row that gained a reference meanwhile stays. The commit is reached only
 * when every step before it succeeded.
 */
#include "catalogue/goods.h"

#include "maintenance/refusal_checks.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "schema/references.h"

namespace {

// The type code is trimmed so that a padded value such as "002 " still compares equal to
// PackageTypeCode.
Result<QString> goodsTypeOf(const QString &code)
{
    const Result<QVariant> type = QueryValue(QStringLiteral("select brandtypecode from csm_brandinfo where brandcode=?"), {code});
    if (!type)
        return Forward(type.error());
    return TextValue(*type).trimmed();
}

} // namespace

// The column aliases here are the names the return, code and money field constants below must use.
const QString SchemePickerSql = QStringLiteral(
    "select prjcode 方案编码,prjname 方案名称,prjunit 计费单位,prjprice 单位价格 from csm_feeproject order by prjcode");
const QString SchemePickerReturnFields = QStringLiteral("方案编码,方案名称");
const QString SchemePickerCaption = QStringLiteral("计时收费方案参照");
const QString SchemeCodeField = QStringLiteral("方案编码");
const QStringList SchemePickerMoneyFields = {QStringLiteral("单位价格")};

Result<> NewGoodsTypeRefusal(const QString &code)
{
    return RefuseIfExists(QStringLiteral("select 1 from csm_brandtype where brandtypecode=?"), {code},
                          CodeTakenMessage(code));
}

Result<> GoodsTypeDeleteRefusal(const QString &code)
{
    // The built-in flag is tested before references, so a built-in type gets its own message even
    // when goods use it.
    if (auto builtIn = RefuseIfFlagSet(QStringLiteral("select sysflag from csm_brandtype where brandtypecode=?"), {code},
                                       QStringLiteral("系统内置类别不允许删除！"));
        !builtIn)
        return builtIn;
    return RefuseIfReferenced(QStringLiteral("csm_brandtype"), {code});
}

Result<> DeleteGoodsType(const QString &code)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return transaction.begun();
    // Repeated inside the transaction, because the flag may have changed since the window's check.
    if (auto builtIn = RefuseIfFlagSet(QStringLiteral("select sysflag from csm_brandtype where brandtypecode=?"), {code},
                                       QStringLiteral("系统内置类别不允许删除！"));
        !builtIn)
        return builtIn;
    // A goods row added by another desk after the window's check keeps its type.
    if (Result<> deleted = DeleteUnreferenced(QStringLiteral("csm_brandtype"), {code}); !deleted)
        return deleted;
    return transaction.commit();
}

Result<> GoodsTypeServiceRefusal(const QString &typeCode, bool services)
{
    // Clearing the service flag is never refused; only turning it on is checked.
    if (!services)
        return {};
    // A null kcflag counts as 0, so such goods do not block the change.
    return RefuseIfExists(QStringLiteral("select 1 from csm_brandinfo where brandtypecode=? "
                                         "and coalesce(kcflag,0)=1 limit 1"),
                          {typeCode}, QStringLiteral("此类别下有参与库存管理的商品，不能设为服务类别！"));
}

Result<> NewGoodsRefusal(const QString &code)
{
    return RefuseIfExists(QStringLiteral("select brandcode from csm_brandinfo where brandcode=?"), {code},
                          QStringLiteral("商品编码[") + code + QStringLiteral("]重复！"));
}

Result<> GoodsOfTypeRefusal(const QString &typeCode)
{
    // The code is compared exactly as given; for example "002" is refused with the package
    // message, and any other code passes.
    if (typeCode == PackageTypeCode)
        return Refusal(QStringLiteral("套票请在套票信息中添加！"));
    if (typeCode == RoomTypeCode)
        return Refusal(QStringLiteral("房间请在手牌房间信息中添加！"));
    return {};
}

Result<> GoodsStockRefusal(const QString &typeCode, const QString &typeName, bool stockKept)
{
    // With the stock flag off, or no type chosen yet, nothing is checked.
    if (!stockKept || typeCode.isEmpty())
        return {};
    const QString refusal = QStringLiteral("“") + typeName + QStringLiteral("”商品不允许库存管理！");
    // The two built-in codes are refused without a query.
    if (typeCode == PackageTypeCode || typeCode == RoomTypeCode)
        return Refusal(refusal);
    // Rooms are recognised by their flag as well, so a room type is never stock-managed
    // whatever its code.
    return RefuseIfExists(QStringLiteral("select 1 from csm_brandtype where brandtypecode=? "
                                         "and (coalesce(serverflag,0)=1 or coalesce(roomflag,0)=1) limit 1"),
                          {typeCode}, refusal);
}

Result<> SchemePickerRefusal(const QString &typeCode)
{
    const QString refusal = QStringLiteral("非计时类商品，不允许此操作！");
    // An empty type is refused at once, without reading the database.
    if (typeCode.isEmpty())
        return Refusal(refusal);
    const Result<QVariant> flag = QueryValue(QStringLiteral("select clflag from csm_brandtype where brandtypecode=?"), {typeCode});
    if (!flag)
        return Forward(flag.error());
    // Any clflag other than 1 is refused; for example 0 or 2 both fail.
    if (FlagValue(*flag) != 1)
        return Refusal(refusal);
    return {};
}

Result<> GoodsDeleteRefusal(const QString &code)
{
    // References are checked first, so a referenced package reports the reference rather than the
    // package message.
    if (Result<> free = RefuseIfReferenced(QStringLiteral("csm_brandinfo"), {code}); !free)
        return free;
    const Result<QString> type = goodsTypeOf(code);
    if (!type)
        return Forward(type.error());
    if (*type == PackageTypeCode)
        return Refusal(QStringLiteral("套票请从套票信息管理中删除！"));
    return {};
}

Result<> DeleteGoods(const QString &code)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return transaction.begun();
    const Result<QString> type = goodsTypeOf(code);
    if (!type)
        return Forward(type.error());
    // For a package the function returns GoodsDeleteRefusal's result, without deleting anything
    // and without reaching the commit.
    if (*type == PackageTypeCode)
        return GoodsDeleteRefusal(code);
    // Commission rows are the goods' own settings; a later goods with the same code must
    // not inherit them.
    if (auto done = QueryExec(QStringLiteral("delete from csm_servertc where brandcode=?"), {code}); !done)
        return Forward(done.error());
    // The delete itself keeps goods that another desk booked after the window's check.
    if (Result<> deleted = DeleteUnreferenced(QStringLiteral("csm_brandinfo"), {code}); !deleted)
        return deleted;
    // The room row is deleted only after the goods row itself was deleted.
    if (*type == RoomTypeCode)
        if (auto done = QueryExec(QStringLiteral("delete from csm_romhandinfo where romhandcode=?"), {code}); !done)
            return Forward(done.error());
    return transaction.commit();
}

Result<> CommissionRefusal(const QString &code)
{
    // A null serverflag counts as 0, which is refused.
    const Result<QVariant> flag = QueryValue(QStringLiteral("select coalesce(b.serverflag,0) from csm_brandinfo a "
                                                            "join csm_brandtype b on a.brandtypecode=b.brandtypecode "
                                                            "where a.brandcode=?"),
                                             {code});
    if (!flag)
        return Forward(flag.error());
    if (FlagValue(*flag) != 1)
        return Refusal(QStringLiteral("此类商品不能设置项目提成！"));
    return {};
}
