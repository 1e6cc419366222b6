#include "catalogue/goods.h"

#include "core/dmmain.h"
#include "core/messages.h"
#include "core/sql_values.h"

namespace {

// Rows that keep a goods code in their history or contents: consumption lines (open or
// settled), package and counted-card contents, members' counted balances, stock and stock
// documents. Deleting the goods would leave them pointing at nothing.
const char *const GoodsReferences[] = {
    "select 1 from csm_tmpdetail where brandcode=? limit 1",
    "select 1 from csm_tickinfo where brandcode=? limit 1",
    "select 1 from csm_jccardinfo where brandcode=? limit 1",
    "select 1 from csm_cardrecord where brandcode=? limit 1",
    "select 1 from csm_ck where brandcode=? limit 1",
    "select 1 from csm_brandininfo where brandcode=? limit 1",
    "select 1 from csm_ckchange where brandcode=? limit 1",
    "select 1 from csm_syinfo where brandcode=? limit 1",
};

QString goodsTypeOf(const QString &code)
{
    return TextValue(LegacyQueryValue(QStringLiteral("select brandtypecode from csm_brandinfo where brandcode=?"), {code}))
        .trimmed();
}
} // namespace

const QString DeleteGoodsTypeSql = QStringLiteral(
    "delete from csm_brandtype where brandtypecode=? and coalesce(sysflag,0)=0 "
    "and not exists (select 1 from csm_brandinfo where brandtypecode=?)");

const QString SchemePickerSql = QStringLiteral(
    "select prjcode 方案编码,prjname 方案名称,prjunit 计费单位,prjprice 单位价格 from csm_feeproject");
const QString SchemePickerReturnFields = QStringLiteral("方案编码,方案名称");
const QString SchemePickerCaption = QStringLiteral("计时收费方案参照");
const QString SchemeCodeField = QStringLiteral("方案编码");

QString NewGoodsTypeRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_brandtype where brandtypecode=?"), {code}))
        return QStringLiteral("编号: ") + code + QStringLiteral(" 重复，请检查！！");
    return {};
}

QString GoodsTypeDeleteRefusal(const QString &code)
{
    if (FlagValue(LegacyQueryValue(QStringLiteral("select sysflag from csm_brandtype where brandtypecode=?"), {code})) == 1)
        return QStringLiteral("系统内置类别不允许删除！");
    if (LegacyQueryExists(QStringLiteral("select brandtypecode from csm_brandinfo where brandtypecode=? limit 1"), {code}))
        return QStringLiteral("此项目已被引用，不允许删除！");
    return {};
}

QString GoodsTypeServiceRefusal(const QString &typeCode, bool services)
{
    if (services && LegacyQueryExists(QStringLiteral("select 1 from csm_brandinfo where brandtypecode=? "
                                               "and coalesce(kcflag,0)=1 limit 1"),
                                {typeCode}))
        return QStringLiteral("此类别下有参与库存管理的商品，不能设为服务类别！");
    return {};
}

QString NewGoodsRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select brandcode from csm_brandinfo where brandcode=?"), {code}))
        return QStringLiteral("商品编码[") + code + QStringLiteral("]重复！");
    return {};
}

QString GoodsOfTypeRefusal(const QString &typeCode)
{
    if (typeCode == PackageTypeCode)
        return QStringLiteral("套票请在套票信息中添加！");
    if (typeCode == RoomTypeCode)
        return QStringLiteral("房间请在手牌房间信息中添加！");
    return {};
}

QString GoodsStockRefusal(const QString &typeCode, const QString &typeName, bool stockKept)
{
    if (!stockKept || typeCode.isEmpty())
        return {};
    // Rooms are recognised by their flag as well, so a room type is never stock-managed
    // whatever its code.
    if (typeCode == PackageTypeCode || typeCode == RoomTypeCode
        || LegacyQueryExists(QStringLiteral("select 1 from csm_brandtype where brandtypecode=? "
                                      "and (coalesce(serverflag,0)=1 or coalesce(roomflag,0)=1) limit 1"),
                       {typeCode}))
        return QStringLiteral("“") + typeName + QStringLiteral("”商品不允许库存管理！");
    return {};
}

QString SchemePickerRefusal(const QString &typeCode)
{
    if (typeCode.isEmpty()
        || FlagValue(LegacyQueryValue(QStringLiteral("select clflag from csm_brandtype where brandtypecode=?"), {typeCode})) != 1)
        return QStringLiteral("非计时类商品，不允许此操作！");
    return {};
}

QString GoodsDeleteRefusal(const QString &code)
{
    for (const char *sql : GoodsReferences)
        if (LegacyQueryExists(QString::fromLatin1(sql), {code}))
            return ReferencedRowRefusal;
    // A room with a bill of its own is in use even without a line on another tag's bill.
    if (goodsTypeOf(code) == RoomTypeCode
        && LegacyQueryExists(QStringLiteral("select 1 from csm_tmpmaster where romhandcode=? limit 1"), {code}))
        return ReferencedRowRefusal;
    if (goodsTypeOf(code) == PackageTypeCode)
        return QStringLiteral("套票请从套票信息管理中删除！");
    return {};
}

QString DeleteGoods(const QString &code, bool *refused)
{
    if (refused)
        *refused = false;
    LegacyTransactionGuard transaction;
    if (!transaction.ok())
        return transaction.error();
    try {
        // Checked again inside the write: another desk may have booked the goods meanwhile.
        const QString refusal = GoodsDeleteRefusal(code);
        if (!refusal.isEmpty()) {
            if (refused)
                *refused = true;
            return refusal;
        }
        QString error;
        if (goodsTypeOf(code) == RoomTypeCode)
            error = LegacyQueryExec(QStringLiteral("delete from csm_romhandinfo where romhandcode=?"), {code});
        // Commission rows are the goods' own settings; a later goods with the same code must
        // not inherit them.
        if (error.isEmpty())
            error = LegacyQueryExec(QStringLiteral("delete from csm_servertc where brandcode=?"), {code});
        if (error.isEmpty())
            error = LegacyQueryExec(QStringLiteral("delete from csm_brandinfo where brandcode=?"), {code});
        if (error.isEmpty())
            transaction.commit(&error);
        return error;
    } catch (const DatabaseError &e) {
        return e.message();
    }
}

QString CommissionRefusal(const QString &code)
{
    const QVariant flag = LegacyQueryValue(QStringLiteral("select coalesce(b.serverflag,0) from csm_brandinfo a "
                                                    "join csm_brandtype b on a.brandtypecode=b.brandtypecode "
                                                    "where a.brandcode=?"),
                                     {code});
    if (FlagValue(flag) != 1)
        return QStringLiteral("此类商品不能设置项目提成！");
    return {};
}
