#include "technicians/technician_register.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/sql_values.h"

#include <QSqlQuery>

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

QString TechnicianTypeCodeRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_servertype where typecode=? limit 1"), {code}))
        return QStringLiteral("编号[") + code + QStringLiteral("]重复！");
    return {};
}

QString TechnicianTypeDeleteRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_serverinfo where typecode=? limit 1"), {code}))
        return ReferencedRowRefusal;
    return {};
}

BoundStatement TechnicianTypeDelete(const QString &code)
{
    return {QStringLiteral("delete from csm_servertype where typecode=? "
                           "and not exists (select 1 from csm_serverinfo where typecode=?)"),
            {code, code}};
}

// ---------------------------------------------------------------- shifts

QVariant ShiftTimeValue(const QTime &time)
{
    return SqlDateTime(QDateTime(ZeroDate().date(), time.isValid() ? time : QTime(0, 0)));
}

QTime ShiftTimeOfDay(const QVariant &stored)
{
    const QDateTime t = DateTimeValue(stored);
    return t.isValid() ? t.time() : QTime(0, 0);
}

QString ShiftCodeRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_classinfo where classcode=?"), {code}))
        return QStringLiteral("编号: ") + code + QStringLiteral(" 重复，请检查！！");
    return {};
}

QString ShiftDeleteRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_serverinfo where classcode=? limit 1"), {code}))
        return ReferencedRowRefusal;
    return {};
}

BoundStatement ShiftDelete(const QString &code)
{
    return {QStringLiteral("delete from csm_classinfo where classcode=? "
                           "and not exists (select 1 from csm_serverinfo where classcode=?)"),
            {code, code}};
}

QString MoveShiftTechnicians(const QString &oldCode, const QString &newCode)
{
    if (oldCode == newCode)
        return {};
    return LegacyQueryExec(QStringLiteral("update csm_serverinfo set classcode=? where classcode=?"), {newCode, oldCode});
}

// ---------------------------------------------------------------- technicians

QString TechnicianCodeRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select servercode from csm_serverinfo where servercode=?"), {code}))
        return QStringLiteral("编号[") + code + QStringLiteral("]重复！");
    return {};
}

QString TechnicianDeleteRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_tmpdetail where servercode=? limit 1"), {code}))
        return ReferencedRowRefusal;
    return {};
}

BoundStatement TechnicianDelete(const QString &code)
{
    return {QStringLiteral("delete from csm_serverinfo where servercode=? "
                           "and not exists (select 1 from csm_tmpdetail where servercode=?)"),
            {code, code}};
}

QString PlaceTechnicianLast(const QString &code)
{
    return LegacyQueryExec(QStringLiteral("update csm_serverinfo set sortid=coalesce((select max(sortid)+1 "
                                    "from csm_serverinfo),0) where servercode=?"),
                     {code});
}

QString SwapTechnicianPlaces(const QString &codeA, const QString &codeB)
{
    LegacyTransactionGuard transaction;
    if (!transaction.ok())
        return transaction.error();
    // The places are read inside the transaction: a place that another desk changed since
    // the board was loaded is swapped as it is now.
    QSqlQuery q = NewQuery();
    QString error = LegacyQueryOpen(q, QStringLiteral("select servercode,sortid from csm_serverinfo where servercode in (?,?)"),
                              {codeA, codeB});
    if (!error.isEmpty())
        return error;
    QVariant placeA, placeB;
    bool foundA = false, foundB = false;
    while (q.next()) {
        if (q.value(0).toString() == codeA) {
            placeA = q.value(1);
            foundA = true;
        }
        if (q.value(0).toString() == codeB) {
            placeB = q.value(1);
            foundB = true;
        }
    }
    if (!foundA || !foundB)
        return QStringLiteral("技师不存在：") + (foundA ? codeB : codeA);
    const auto place = [](const QVariant &v) { return v.isNull() ? QVariant(QMetaType(QMetaType::Int)) : QVariant(IntValue(v)); };
    error = LegacyQueryExec(QStringLiteral("update csm_serverinfo set sortid=? where servercode=?"), {place(placeB), codeA});
    if (error.isEmpty())
        error = LegacyQueryExec(QStringLiteral("update csm_serverinfo set sortid=? where servercode=?"), {place(placeA), codeB});
    if (error.isEmpty())
        transaction.commit(&error);
    return error;
}

// ---------------------------------------------------------------- commissions

CommissionGoods ReadCommissionGoods(const QString &goodsCode)
{
    QSqlQuery q = LegacyQueryOpenOrThrow(QStringLiteral("select brandname,tcflag from csm_brandinfo where brandcode=?"),
                                   {goodsCode});
    CommissionGoods goods;
    if (q.next()) {
        goods.found = true;
        goods.name = TextValue(q.value(0));
        goods.mode = FlagValue(q.value(1)) == 1 ? CommissionPriceRatio : CommissionFixedAmount;
    }
    return goods;
}

QString CommissionRefusal(const QString &goodsCode, const QString &goodsName, const QString &typeCode,
                          const QString &typeName)
{
    if (LegacyQueryExists(QStringLiteral("select brandcode from csm_servertc where brandcode=? and typecode=?"),
                    {goodsCode, typeCode}))
        return QStringLiteral("“") + typeName + QStringLiteral("”的“") + goodsName + QStringLiteral("”提成已设置！");
    return {};
}

QString SetCommissionMode(const QString &goodsCode, int mode)
{
    return LegacyQueryExec(QStringLiteral("update csm_brandinfo set tcflag=? where brandcode=?"),
                     {mode == CommissionPriceRatio ? 1 : 0, goodsCode});
}

QString DeleteCommission(const QString &goodsCode, const QString &typeCode)
{
    return LegacyQueryExec(QStringLiteral("delete from csm_servertc where brandcode=? and typecode=?"), {goodsCode, typeCode});
}
