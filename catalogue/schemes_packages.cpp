#include "catalogue/schemes_packages.h"

#include "catalogue/goods.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/sql_values.h"

namespace {

QString duplicateCode(const QString &code)
{
    return QStringLiteral("编号: ") + code + QStringLiteral(" 重复，请检查！！");
}

// Rows that keep a package's code: consumption lines of open and settled bills, and the
// counted-card items and members' remaining uses, which may name any goods.
const char *const PackageReferences[] = {
    "select 1 from csm_tmpdetail where brandcode=? limit 1",
    "select 1 from csm_jccardinfo where brandcode=? limit 1",
    "select 1 from csm_cardrecord where brandcode=? limit 1",
};
} // namespace

// ---------------------------------------------------------------- time-charge schemes

const QString DeleteSchemeSql = QStringLiteral(
    "delete from csm_feeproject where prjcode=? and not exists (select 1 from csm_brandinfo where prjcode=?)");

QString NewSchemeRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_feeproject where prjcode=? limit 1"), {code}))
        return duplicateCode(code);
    return {};
}

QString MoveSchemeGoods(const QString &oldCode, const QString &newCode)
{
    if (oldCode == newCode)
        return {};
    return LegacyQueryExec(QStringLiteral("update csm_brandinfo set prjcode=? where prjcode=?"), {newCode, oldCode});
}

QString SchemeDeleteRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_brandinfo where prjcode=? limit 1"), {code}))
        return ReferencedRowRefusal;
    return {};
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
const QString ContentPickerReturnFields = QStringLiteral("商品编码,商品名称,单价");
const QString ContentPickerCaption = QStringLiteral("商品信息参照");
const QString ContentCodeField = QStringLiteral("商品编码");


QString NewPackageRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select brandcode from csm_brandinfo where brandcode=?"), {code}))
        return QStringLiteral("已存在编码[") + code + QStringLiteral("]的商品！");
    return {};
}

QString PackageDeleteRefusal(const QString &code)
{
    for (const char *sql : PackageReferences)
        if (LegacyQueryExists(QString::fromLatin1(sql), {code}))
            return ReferencedRowRefusal;
    return {};
}

QString DeletePackage(const QString &code, bool *refused)
{
    if (refused)
        *refused = false;
    LegacyTransactionGuard transaction;
    if (!transaction.ok())
        return transaction.error();
    try {
        // Checked again inside the write: another desk may have sold the package meanwhile.
        const QString refusal = PackageDeleteRefusal(code);
        if (!refusal.isEmpty()) {
            if (refused)
                *refused = true;
            return refusal;
        }
        QString error = LegacyQueryExec(QStringLiteral("delete from csm_tickinfo where tickcode=?"), {code});
        if (error.isEmpty())
            error = LegacyQueryExec(QStringLiteral("delete from csm_brandinfo where brandcode=? and brandtypecode=?"),
                              {code, PackageTypeCode});
        if (error.isEmpty())
            transaction.commit(&error);
        return error;
    } catch (const DatabaseError &e) {
        return e.message();
    }
}

QString AddPackageContent(const QString &packageCode, const QString &goodsCode)
{
    try {
        if (LegacyQueryExists(QStringLiteral("select 1 from csm_tickinfo where tickcode=? and brandcode=?"),
                        {packageCode, goodsCode}))
            return QStringLiteral("此商品已存在！");
        const QVariant type =
            LegacyQueryValue(QStringLiteral("select coalesce(brandtypecode,'') from csm_brandinfo where brandcode=?"), {goodsCode});
        if (!type.isValid())
            return QStringLiteral("商品[") + goodsCode + QStringLiteral("]不存在！");
        if (TextValue(type) == PackageTypeCode || TextValue(type) == RoomTypeCode)
            return QStringLiteral("套票和房间不能作为套票包含的商品！");
        // The price is taken from the goods row by the insert itself, so the content keeps
        // the price the goods had at this moment. Both rows are re-checked by the insert.
        int added = 0;
        const QString error = LegacyQueryExec(
            QStringLiteral("insert into csm_tickinfo(tickcode,brandcode,price) "
                           "select p.brandcode,g.brandcode,coalesce(g.bdprice,0) from csm_brandinfo p, csm_brandinfo g "
                           "where p.brandcode=? and p.brandtypecode=? and g.brandcode=? "
                           "and coalesce(g.brandtypecode,'')<>? and coalesce(g.brandtypecode,'')<>?"),
            {packageCode, PackageTypeCode, goodsCode, PackageTypeCode, RoomTypeCode}, false, &added);
        if (!error.isEmpty())
            return error;
        if (added != 1)
            return QStringLiteral("套票[") + packageCode + QStringLiteral("]不存在，请刷新后重试！");
        return {};
    } catch (const DatabaseError &e) {
        return e.message();
    }
}

QString RemovePackageContent(const QString &packageCode, const QString &goodsCode)
{
    return LegacyQueryExec(QStringLiteral("delete from csm_tickinfo where tickcode=? and brandcode=?"),
                     {packageCode, goodsCode});
}

// ---------------------------------------------------------------- payment means

const QString DeletePaytypeSql = QStringLiteral(
    "delete from csm_paytype where paycode=? and coalesce(sysflag,0)=0 "
    "and not exists (select 1 from csm_collect where paycode=?)");

QString NewPaytypeRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_paytype where paycode=?"), {code}))
        return duplicateCode(code);
    return {};
}

QString PaytypeDeleteRefusal(const QString &code)
{
    if (FlagValue(LegacyQueryValue(QStringLiteral("select sysflag from csm_paytype where paycode=?"), {code})) == 1)
        return QStringLiteral("系统内置付款方式不允许删除！");
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_collect where paycode=? limit 1"), {code}))
        return ReferencedRowRefusal;
    return {};
}
