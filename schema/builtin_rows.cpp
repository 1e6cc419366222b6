// The rows every database starts with: code lists, the built-in zones, goods types and
// payment means, the default warehouse, the desk settings, the bill-number scheme, the
// administrator and the tree of functions that rights are granted on.
#include "schema/installer.h"

#include "core/passwords.h"
#include "schema/payment_means.h"
#include "schema/row_writer.h"

#include <QUuid>

// Identifier texts of the built-in tree items: derived from the code, so every database
// gets the same ones whatever the engine.
QString RightItemId(const QString &code)
{
    static const QUuid space(QStringLiteral("{6f1c2b0e-3d4a-4f57-9a11-5e2c7d8b9a01}"));
    return QUuid::createUuidV5(space, code).toString(QUuid::WithBraces).toUpper();
}

namespace {

struct CodeName {
    const char *code;
    const char *name;
};

void writeColumnValues(RowWriter &w, const QString &columnClass, std::initializer_list<CodeName> values)
{
    int order = 1;
    for (const CodeName &v : values)
        w.insert(QStringLiteral("pub_columnvalues"),
                 {QStringLiteral("columnclass"), QStringLiteral("columncode"), QStringLiteral("columnname"),
                  QStringLiteral("valueorder")},
                 {columnClass, QString::fromUtf8(v.code), QString::fromUtf8(v.name), order++});
}

// Every function code the program checks, with the caption of the menu entry or command
// that checks it. The tree's parent of a code is the code without its last two digits.
const CodeName RightItems[] = {
    {"01", "系统管理"},
    {"0101", "用户管理"},
    {"0102", "用户组设置"},
    {"0103", "数据管理"},
    {"010301", "数据库备份"},
    {"010302", "数库库还原"},
    {"0104", "系统日志"},
    {"02", "基础信息"},
    {"0201", "项目信息"},
    {"0202", "付款方式"},
    {"0203", "手牌包间"},
    {"0204", "套票信息"},
    {"0205", "商品类别"},
    {"0206", "商品信息"},
    {"0207", "服务班次"},
    {"0208", "技师信息"},
    {"0209", "计时方案"},
    {"0210", "计次卡类型"},
    {"0211", "会员类型"},
    {"03", "前台管理"},
    {"0301", "客人开单"},
    {"0302", "增加消费"},
    {"0303", "客人结账"},
    {"0304", "客人预订"},
    {"0306", "合并账单"},
    {"0307", "分拆账单"},
    {"0308", "开出房间"},
    {"0309", "已挂账单查询"},
    {"0310", "免单退单查询"},
    {"0311", "消费明细查询"},
    {"0312", "更换手牌"},
    {"0313", "退回房间"},
    {"0314", "更换房间"},
    {"04", "库存管理"},
    {"0401", "采购进货"},
    {"0402", "采购退货"},
    {"0403", "库存调拨"},
    {"0404", "库存盘点"},
    {"0405", "单据查询"},
    {"0406", "库存查询"},
    {"0407", "供货商信息"},
    {"0408", "仓库信息"},
    {"0409", "供货商结账"},
    {"05", "营业查询"},
    {"0501", "收银汇总表"},
    {"0502", "收银明细表"},
    {"0503", "项目汇总表"},
    {"0504", "营业汇总表"},
    {"0505", "技师提成"},
    {"050501", "技师提成明细"},
    {"050502", "技师提成汇总"},
    {"050503", "项目提成汇总"},
    {"06", "会员管理"},
    {"07", "技师管理"},
    {"08", "系统设置"},
};

void writeRightItems(RowWriter &w)
{
    for (const CodeName &item : RightItems) {
        const QString code = QString::fromLatin1(item.code);
        const QString parent = code.size() > 2 ? RightItemId(code.left(code.size() - 2)) : QString();
        w.insert(QStringLiteral("sys_rightitem"),
                 {QStringLiteral("funid"), QStringLiteral("fun_code"), QStringLiteral("fun_name"),
                  QStringLiteral("fun_level"), QStringLiteral("parent_id")},
                 {RightItemId(code), code, QString::fromUtf8(item.name), int(code.size() / 2), parent});
    }
}

} // namespace

Result<> WriteBuiltInRows()
{
    RowWriter w;

    writeColumnValues(w, QStringLiteral("项目性质"), {{"001", "手牌"}, {"002", "房间"}});
    writeColumnValues(w, QStringLiteral("房间状态"),
                      {{"0", "可供"}, {"1", "占用"}, {"2", "结账中"}, {"3", "预订"}, {"4", "停用"}});
    // The technician types proper are rows of csm_servertype; the demo data creates them from
    // this list, so the two agree.
    writeColumnValues(w, QStringLiteral("技师类型"), {{"01", "按摩技师"}, {"02", "足疗技师"}, {"03", "搓澡技师"}});
    writeColumnValues(w, QStringLiteral("性别"), {{"0", "男"}, {"1", "女"}});
    writeColumnValues(w, QStringLiteral("卡类型"), {{"0", "折扣卡"}, {"1", "储值卡"}, {"2", "计次卡"}});

    const QStringList zoneColumns{QStringLiteral("itemcode"), QStringLiteral("itemname"), QStringLiteral("typecode"),
                                  QStringLiteral("persons"), QStringLiteral("lastconsume"), QStringLiteral("nobathmny")};
    w.insert(QStringLiteral("csm_iteminfo"), zoneColumns,
             {QStringLiteral("001"), QStringLiteral("男宾区"), QStringLiteral("001"), 0, QStringLiteral("0"), 0});
    w.insert(QStringLiteral("csm_iteminfo"), zoneColumns,
             {QStringLiteral("002"), QStringLiteral("包间区"), QStringLiteral("002"), 4, QStringLiteral("0"), 0});

    const QStringList typeColumns{QStringLiteral("brandtypecode"), QStringLiteral("brandtypename"),
                                  QStringLiteral("clflag"), QStringLiteral("roomflag"), QStringLiteral("serverflag"),
                                  QStringLiteral("kcflag"), QStringLiteral("sysflag")};
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("002"), QStringLiteral("套票"), 0, 0, 0, 0, 1});
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("003"), QStringLiteral("房间"), 1, 1, 0, 0, 1});

    const QStringList payColumns{QStringLiteral("paycode"), QStringLiteral("payname"), QStringLiteral("sysflag")};
    for (const BuiltInPaymentMeans &means : BuiltInPaymentMeansList)
        w.insert(QStringLiteral("csm_paytype"), payColumns,
                 {QString::fromLatin1(means.code), QString::fromUtf8(means.name), 1});

    w.insert(QStringLiteral("csm_warehouse"), {QStringLiteral("warehouseId"), QStringLiteral("warehouseName")},
             {1000, QStringLiteral("总仓库")});

    // Full price, no small-change dropping or rounding, no receipt, one point per unit of
    // money; the business day runs from 08:00:00 to 07:59:59 of the next day (only the time
    // of day counts; it is stored on the zero date of the date-time encoding).
    w.insert(QStringLiteral("csm_setcollect"),
             {QStringLiteral("CardDiscount"), QStringLiteral("standard"), QStringLiteral("usealldiscount"),
              QStringLiteral("discountratio"), QStringLiteral("usediscount"), QStringLiteral("Purezero"),
              QStringLiteral("Purezeroprice"), QStringLiteral("priceunit"), QStringLiteral("roundmny"),
              QStringLiteral("roundflag"), QStringLiteral("printflag"), QStringLiteral("yystarttime"),
              QStringLiteral("yyendtime"), QStringLiteral("yydate")},
             {QStringLiteral("1"), QStringLiteral("1"), 0, QStringLiteral("1"), 0, 0, QStringLiteral("0"),
              QStringLiteral("元"), 0, 0, 0, QStringLiteral("1899-12-30 08:00:00"),
              QStringLiteral("1899-12-30 07:59:59"), 1});

    w.insert(QStringLiteral("csm_billregister"),
             {QStringLiteral("classname"), QStringLiteral("tablename"), QStringLiteral("fieldname"),
              QStringLiteral("prefix")},
             {QStringLiteral("账单号"), QStringLiteral("csm_billmaster"), QStringLiteral("billcode"),
              QStringLiteral("ZD")});

    // The administrator holds every right and belongs to no group; group "001" is the
    // built-in administrators' group, so an operator linked to it gets every right too.
    const QString adminPassword = HashOperatorPassword(QStringLiteral("admin"));
    if (adminPassword.isEmpty())
        w.fail(QStringLiteral("口令加密失败"));
    w.insert(QStringLiteral("sys_operator"),
             {QStringLiteral("operatorid"), QStringLiteral("name"), QStringLiteral("password"),
              QStringLiteral("rightgroupid"), QStringLiteral("operateright"), QStringLiteral("department")},
             {QStringLiteral("admin"), QStringLiteral("系统管理员"), adminPassword, QStringLiteral(""),
              QStringLiteral("QMWR"), QVariant()});
    w.insert(QStringLiteral("sys_rightgroup"),
             {QStringLiteral("rightgroupid"), QStringLiteral("memo"), QStringLiteral("operateright")},
             {QStringLiteral("001"), QStringLiteral("系统管理员组"), QStringLiteral("QMWR")});

    writeRightItems(w);
    return w.result();
}
