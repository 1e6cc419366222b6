// A small bath centre to try the program on: two hand-tag zones with 140 tags, a room zone
// with eight rooms charged by time, drinks and cigarettes in stock, services with their
// commissions, packages, technicians, members of every card kind and two suppliers.
// Every tag and room starts free (one tag is out of service), so no state needs a bill.
#include "schema/installer.h"

#include "core/passwords.h"
#include "core/pinyin.h"
#include "schema/row_writer.h"

namespace {

// Every Chinese literal in this file goes through this, so the characters come from decoding the
// UTF-8 bytes of the source.
QString u(const char *text) { return QString::fromUtf8(text); }

// The day the demo members joined and topped up their cards; a fixed date keeps the data
// the same on every installation and out of any current shift's takings.
const char *const JoinDate = "2024-01-10";
// The timestamp of the top-up ledger rows in members(). It falls on the same day as JoinDate, so a
// card's date and its top-up records agree.
const char *const JoinTime = "2024-01-10 10:00:00";
// Written as banbody of the ledger rows. It equals the name WriteBuiltInRows gives the
// administrator, so the two must change together.
const char *const DemoOperator = "系统管理员";

// Adds tag zone 003 next to the built-in zones 001 and 002. It then writes 80 tags in zone 001 and
// 60 in zone 003, all in state 0 (StatusFree) except B060, which gets 4 (StatusDisabled).
void zonesAndTags(RowWriter &w)
{
    // Type code 001 makes this a hand-tag zone, since IsRoomZoneType accepts only 002. Persons and
    // nobathmny repeat the values of the built-in tag zone 001.
    w.insert(QStringLiteral("csm_iteminfo"),
             {QStringLiteral("itemcode"), QStringLiteral("itemname"), QStringLiteral("typecode"),
              QStringLiteral("persons"), QStringLiteral("lastconsume"), QStringLiteral("nobathmny")},
             {QStringLiteral("003"), u("女宾区"), QStringLiteral("001"), 0, QStringLiteral("0"), 0});

    // Both tag loops fill romhandname with the zone's name, not with a name of the tag's own.
    const QStringList tagColumns{QStringLiteral("romhandcode"), QStringLiteral("romhandname"),
                                 QStringLiteral("itemcode"), QStringLiteral("status")};
    // arg(n, 3, 10, '0') pads to three digits: n = 7 gives A007 and n = 80 gives A080.
    for (int n = 1; n <= 80; ++n)
        w.insert(QStringLiteral("csm_romhandinfo"), tagColumns,
                 {QStringLiteral("A%1").arg(n, 3, 10, QLatin1Char('0')), u("男宾区"), QStringLiteral("001"), 0});
    // The last tag of the ladies' zone is out of service (lost tag).
    for (int n = 1; n <= 60; ++n)
        w.insert(QStringLiteral("csm_romhandinfo"), tagColumns,
                 {QStringLiteral("B%1").arg(n, 3, 10, QLatin1Char('0')), u("女宾区"), QStringLiteral("003"),
                  n == 60 ? 4 : 0});
}

// Writes the timed-charge schemes: 01 and 02 are named by the rooms of rooms(), and 03 by goods
// 3001.
void schemes(RowWriter &w)
{
    const QStringList columns{QStringLiteral("prjcode"), QStringLiteral("prjname"), QStringLiteral("prjunit"),
                              QStringLiteral("prjprice"), QStringLiteral("minminute"), QStringLiteral("maxconsume"),
                              QStringLiteral("notype"), QStringLiteral("lateminute"), QStringLiteral("minunit"),
                              QStringLiteral("minmny")};
    // The prices 80 and 128 here equal the bdprice that rooms() writes for standard and deluxe
    // rooms, so a change to one needs the same change to the other.
    w.insert(QStringLiteral("csm_feeproject"), columns,
             {QStringLiteral("01"), u("标准包间计时"), 60, QStringLiteral("80"), 30, QStringLiteral("480"), 0, 10, 1,
              QStringLiteral("0")});
    w.insert(QStringLiteral("csm_feeproject"), columns,
             {QStringLiteral("02"), u("豪华包间计时"), 60, QStringLiteral("128"), 30, QStringLiteral("800"), 0, 10, 1,
              QStringLiteral("0")});
    // Scheme 03 differs from the room schemes in notype 1, minunit 0 and maxconsume 0. Its price
    // of 30 matches goods 3001.
    w.insert(QStringLiteral("csm_feeproject"), columns,
             {QStringLiteral("03"), u("棋牌室计时"), 60, QStringLiteral("30"), 15, QStringLiteral("0"), 1, 5, 0,
              QStringLiteral("0")});
}

// Adds the goods types that are not built in: each row writes sysflag 0, while the built-in types
// 002 and 003 carry 1.
void goodsTypes(RowWriter &w)
{
    const QStringList columns{QStringLiteral("brandtypecode"), QStringLiteral("brandtypename"),
                              QStringLiteral("clflag"), QStringLiteral("roomflag"), QStringLiteral("serverflag"),
                              QStringLiteral("kcflag"), QStringLiteral("sysflag")};
    // There is no roomflag field: every type here writes 0 for it. That leaves built-in type 003
    // as the only type with roomflag 1.
    struct Type {
        const char *code, *name;
        int clflag, serverflag, kcflag;
    };
    // kcflag 1 on 004 and 005 matches the goods that stock() stocks. serverflag 1 is only on 006,
    // the type of the services that get commissions in technicians(). clflag 1 is only on 007,
    // whose goods 3001 is the one row of GoodsRows tied to a scheme.
    const Type types[] = {
        {"001", "浴资", 0, 0, 0},     {"004", "酒水饮料", 0, 0, 1}, {"005", "香烟", 0, 0, 1},
        {"006", "按摩足疗", 0, 1, 0}, {"007", "休闲计时", 1, 0, 0}, {"008", "餐饮小吃", 0, 0, 0},
    };
    for (const Type &t : types)
        w.insert(QStringLiteral("csm_brandtype"), columns,
                 {QString::fromLatin1(t.code), u(t.name), t.clflag, 0, t.serverflag, t.kcflag, 0});
}

// One row of GoodsRows. goods() writes it to csm_brandinfo, and stock() reads it again for kcflag,
// type and warning. scheme and warning may be null, and optionalText turns null into an empty
// QVariant.
struct Goods {
    const char *code, *name, *type, *price, *unit, *scheme;
    int baseflag, tcflag, kcflag;
    const char *warning;  // stock warning level of stock-managed goods
};

// The package contents and the counted-card items copy prices from these rows by code (001, 003,
// 1001, 1003, 2001, 2002), so goods() has to run before packages() and members(). None of these
// codes clashes with the room codes V01–V08 or the package codes 8001 and 8002.
const Goods GoodsRows[] = {
    // Base charges: "001" is added to every tag opened in zone 001, "002" to zone 002's.
    {"001", "男宾浴资", "001", "38", "位", nullptr, 1, 0, 0, nullptr},
    {"002", "包间茶位费", "001", "20", "位", nullptr, 1, 0, 0, nullptr},
    {"003", "女宾浴资", "001", "38", "位", nullptr, 0, 0, 0, nullptr},
    {"004", "儿童浴资", "001", "15", "位", nullptr, 0, 0, 0, nullptr},
    {"1001", "矿泉水", "004", "5", "瓶", nullptr, 0, 0, 1, "24"},
    {"1002", "可口可乐", "004", "6", "瓶", nullptr, 0, 0, 1, "24"},
    {"1003", "红牛", "004", "10", "罐", nullptr, 0, 0, 1, "24"},
    {"1004", "青岛啤酒", "004", "12", "瓶", nullptr, 0, 0, 1, "24"},
    {"1005", "绿茶", "004", "8", "瓶", nullptr, 0, 0, 1, "24"},
    {"1101", "中华香烟", "005", "65", "包", nullptr, 0, 0, 1, "10"},
    {"1102", "玉溪香烟", "005", "30", "包", nullptr, 0, 0, 1, "10"},
    // Services: fixed commissions, except Thai massage, paid as a share of the price.
    {"2001", "足疗", "006", "98", "钟", nullptr, 0, 0, 0, nullptr},
    {"2002", "全身按摩", "006", "168", "钟", nullptr, 0, 0, 0, nullptr},
    {"2003", "泰式按摩", "006", "198", "钟", nullptr, 0, 1, 0, nullptr},
    {"2004", "搓澡", "006", "30", "次", nullptr, 0, 0, 0, nullptr},
    {"3001", "棋牌室", "007", "30", "小时", "03", 0, 0, 0, nullptr},
    {"4001", "水果拼盘", "008", "38", "份", nullptr, 0, 0, 0, nullptr},
    {"4002", "扬州炒饭", "008", "25", "份", nullptr, 0, 0, 0, nullptr},
};

// goods(), rooms() and packages() all build their value lists in this column order, so a new
// column means changing all three.
const QStringList GoodsColumns{QStringLiteral("brandcode"), QStringLiteral("brandname"),
                               QStringLiteral("brandtypecode"), QStringLiteral("pycode"), QStringLiteral("bdprice"),
                               QStringLiteral("brandUnit"), QStringLiteral("prjcode"), QStringLiteral("baseflag"),
                               QStringLiteral("sysflag"), QStringLiteral("tcflag"), QStringLiteral("kcflag"),
                               QStringLiteral("kcdnum")};

// A null pointer gives an invalid QVariant (for example the scheme of goods 1001); any other text
// goes through u().
QVariant optionalText(const char *text) { return text ? QVariant(u(text)) : QVariant(); }

// pycode is worked out from the name by GetPinyinCode rather than listed in the table. sysflag is
// 0 for every row, and kcdnum takes the stock warning, which is null for goods kept out of stock.
void goods(RowWriter &w)
{
    for (const Goods &g : GoodsRows)
        w.insert(QStringLiteral("csm_brandinfo"), GoodsColumns,
                 {u(g.code), u(g.name), u(g.type), GetPinyinCode(u(g.name)), u(g.price), u(g.unit),
                  optionalText(g.scheme), g.baseflag, 0, g.tcflag, g.kcflag, optionalText(g.warning)});
}

// Rooms V01–V05 (standard) and V06–V08 (deluxe): a tag row in zone 002 and a goods row of
// type "003" each, charged by the scheme of their kind.
void rooms(RowWriter &w)
{
    // deluxe holds for n = 6 to 8. So V06 gets the deluxe name, price 128 and scheme 02, while V03
    // gets the standard name, price 80 and scheme 01. Two-digit padding turns n = 3 into V03.
    for (int n = 1; n <= 8; ++n) {
        const bool deluxe = n > 5;
        const QString code = QStringLiteral("V%1").arg(n, 2, 10, QLatin1Char('0'));
        const QString name = (deluxe ? u("豪华包间") : u("标准包间")) + code;
        // The tag row and the goods row share the code. The goods row's type 003 is the built-in
        // type with roomflag 1, and its price repeats the price of its scheme.
        w.insert(QStringLiteral("csm_romhandinfo"),
                 {QStringLiteral("romhandcode"), QStringLiteral("romhandname"), QStringLiteral("itemcode"),
                  QStringLiteral("status")},
                 {code, name, QStringLiteral("002"), 0});
        w.insert(QStringLiteral("csm_brandinfo"), GoodsColumns,
                 {code, name, QStringLiteral("003"), GetPinyinCode(name),
                  deluxe ? QStringLiteral("128") : QStringLiteral("80"), u("小时"),
                  deluxe ? QStringLiteral("02") : QStringLiteral("01"), 0, 0, 0, 0, QVariant()});
    }
}

// Each package is one goods row of built-in type 002 plus one csm_tickinfo row per content, and
// each content row copies the content goods' bdprice through insert…select.
void packages(RowWriter &w)
{
    struct Package {
        const char *code, *name, *price;
        std::initializer_list<const char *> contents;
    };
    // A package's price is set on its own: 8001 sells for 120, while its contents list at 38 + 98
    // + 5 = 141. A content code without a goods row makes the select match nothing, so no content
    // row is added for it.
    const Package rows[] = {
        {"8001", "足浴套票", "120", {"001", "2001", "1001"}},
        {"8002", "按摩畅饮套票", "199", {"001", "2002", "1003"}},
    };
    for (const Package &p : rows) {
        w.insert(QStringLiteral("csm_brandinfo"), GoodsColumns,
                 {u(p.code), u(p.name), QStringLiteral("002"), GetPinyinCode(u(p.name)), u(p.price), u("张"),
                  QVariant(), 0, 0, 0, 0, QVariant()});
        // Each content keeps the goods' price as it was when added.
        for (const char *content : p.contents)
            w.exec(QStringLiteral("insert into csm_tickinfo (tickcode,brandcode,price) "
                                  "select ?,brandcode,bdprice from csm_brandinfo where brandcode=?"),
                   {u(p.code), u(content)}, QStringLiteral("csm_tickinfo"));
    }
}

// Adds bar warehouse 1001 beside the built-in warehouse 1000. Every goods with kcflag set
// (1001–1005, 1101 and 1102) then gets one csm_ck row per warehouse: 7 goods × 2 = 14 rows. Two
// suppliers follow.
void stock(RowWriter &w)
{
    const QStringList columns{QStringLiteral("brandcode"), QStringLiteral("warehouseId"),
                              QStringLiteral("brandnum"), QStringLiteral("kcdnum")};
    w.insert(QStringLiteral("csm_warehouse"), {QStringLiteral("warehouseId"), QStringLiteral("warehouseName")},
             {1001, u("吧台仓库")});
    for (const Goods &g : GoodsRows) {
        if (!g.kcflag)
            continue;
        // Wrapping the type in QByteArray compares characters; comparing the two const char
        // pointers directly would compare addresses. Cigarettes start at 50 and 10 units, other
        // stocked goods at 200 and 36.
        const bool cigarettes = QByteArray(g.type) == "005";
        w.insert(QStringLiteral("csm_ck"), columns,
                 {u(g.code), 1000, cigarettes ? QStringLiteral("50") : QStringLiteral("200"), u(g.warning)});
        w.insert(QStringLiteral("csm_ck"), columns,
                 {u(g.code), 1001, cigarettes ? QStringLiteral("10") : QStringLiteral("36"), u(g.warning)});
    }
    // SupplierRead is the pinyin code of the supplier's name cut to eight characters. status is 1
    // for S001 and 0 for S002.
    w.insert(QStringLiteral("csm_supplierinfo"),
             {QStringLiteral("SupplierId"), QStringLiteral("SupplierName"), QStringLiteral("SupplierRead"),
              QStringLiteral("Contacter"), QStringLiteral("Tel"), QStringLiteral("addr"), QStringLiteral("bmemo"),
              QStringLiteral("status")},
             {QStringLiteral("S001"), u("华润饮料批发部"), GetPinyinCode(u("华润饮料批发部")).left(8), u("陈经理"),
              QStringLiteral("0755-26881234"), u("深圳市南山区科技园北路12号"), u("饮料、啤酒"), 1});
    w.insert(QStringLiteral("csm_supplierinfo"),
             {QStringLiteral("SupplierId"), QStringLiteral("SupplierName"), QStringLiteral("SupplierRead"),
              QStringLiteral("Contacter"), QStringLiteral("Tel"), QStringLiteral("addr"), QStringLiteral("bmemo"),
              QStringLiteral("status")},
             {QStringLiteral("S002"), u("红塔烟草经销部"), GetPinyinCode(u("红塔烟草经销部")).left(8), u("杨先生"),
              QStringLiteral("0755-26885678"), u("深圳市福田区华强北路8号"), u("香烟"), 0});
}

// Copies the technician types from the built-in code list, so the built-in rows must already be in
// place. It then writes three shifts, eight technicians and the commissions of the four service
// goods.
void technicians(RowWriter &w)
{
    // The types are those of the built-in code list, so both name the same codes.
    w.exec(QStringLiteral("insert into csm_servertype (typecode,typename) "
                          "select columncode,columnname from pub_columnvalues where columnclass=?"),
           {u("技师类型")}, QStringLiteral("csm_servertype"));

    // Like the business day of the built-in rows, shift times keep only the time of day on the
    // zero date. Shift 02 ends at 02:00, before its 17:00 start, so it runs past midnight.
    const QStringList shiftColumns{QStringLiteral("classcode"), QStringLiteral("classname"),
                                   QStringLiteral("begintime"), QStringLiteral("overttime")};
    w.insert(QStringLiteral("csm_classinfo"), shiftColumns,
             {QStringLiteral("01"), u("早班"), QStringLiteral("1899-12-30 09:00:00"), QStringLiteral("1899-12-30 17:00:00")});
    w.insert(QStringLiteral("csm_classinfo"), shiftColumns,
             {QStringLiteral("02"), u("晚班"), QStringLiteral("1899-12-30 17:00:00"), QStringLiteral("1899-12-30 02:00:00")});
    w.insert(QStringLiteral("csm_classinfo"), shiftColumns,
             {QStringLiteral("03"), u("全天班"), QStringLiteral("1899-12-30 00:00:00"), QStringLiteral("1899-12-30 23:59:59")});

    // sex and type are codes of the built-in sex and technician-type lists, shift is a
    // csm_classinfo code, and zone is one of the tag zones 001 or 003.
    struct Technician {
        const char *code, *name, *sex, *phone, *type, *shift, *zone;
    };
    const Technician rows[] = {
        {"001", "小李", "1", "13911110001", "02", "01", "001"}, {"002", "小王", "1", "13911110002", "02", "01", "001"},
        {"003", "小张", "0", "13911110003", "01", "01", "001"}, {"004", "小刘", "1", "13911110004", "01", "02", "001"},
        {"005", "小陈", "0", "13911110005", "03", "01", "001"}, {"006", "小赵", "1", "13911110006", "02", "02", "003"},
        {"007", "小周", "1", "13911110007", "01", "02", "003"}, {"008", "小吴", "0", "13911110008", "03", "03", "003"},
    };
    // Numbers the technicians 0 to 7 in the order of rows. Each of them starts with status 0.
    int sortid = 0;
    for (const Technician &t : rows)
        w.insert(QStringLiteral("csm_serverinfo"),
                 {QStringLiteral("servercode"), QStringLiteral("servername"), QStringLiteral("sex"),
                  QStringLiteral("phone"), QStringLiteral("typecode"), QStringLiteral("classcode"),
                  QStringLiteral("serveritem"), QStringLiteral("status"), QStringLiteral("serverobj"),
                  QStringLiteral("sortid"), QStringLiteral("bmemo")},
                 {u(t.code), u(t.name), u(t.sex), u(t.phone), u(t.type), u(t.shift), u(t.zone), 0, QVariant(),
                  sortid++, QVariant()});

    // Commissions per service and technician type: requested (点单) above rotation (轮单).
    struct Commission {
        // The amounts are text. For service 2003, whose goods row has tcflag 1, the amounts are
        // shares: a requested one at 198 pays 0.3 × 198 = 59.4, and a rotation one pays 0.25 × 198
        // = 49.5.
        const char *goods, *dotmny, *roundmny;
    };
    const Commission commissions[] = {
        {"2001", "40", "35"}, {"2002", "60", "50"}, {"2003", "0.3", "0.25"}, {"2004", "10", "8"},
    };
    // The same amounts are written for each technician type 01–03: 4 services × 3 types = 12
    // csm_servertc rows.
    for (const Commission &c : commissions)
        for (const char *type : {"01", "02", "03"})
            w.insert(QStringLiteral("csm_servertc"),
                     {QStringLiteral("brandcode"), QStringLiteral("typecode"), QStringLiteral("dotmny"),
                      QStringLiteral("roundmny")},
                     {u(c.goods), u(type), u(c.dotmny), u(c.roundmny)});
}

// Writes member grades, counted-card types with their items, five members and the ledger rows
// behind their starting balances. Its insert…select rows need the goods from goods() to exist.
void members(RowWriter &w)
{
    const QStringList gradeColumns{QStringLiteral("memtypecode"), QStringLiteral("memtypename"),
                                   QStringLiteral("csjf"), QStringLiteral("dzbl"), QStringLiteral("xjcs")};
    w.insert(QStringLiteral("csm_membertype"), gradeColumns, {QStringLiteral("01"), u("普通会员"), 1, QStringLiteral("1"), 0});
    w.insert(QStringLiteral("csm_membertype"), gradeColumns, {QStringLiteral("02"), u("银卡会员"), 1, QStringLiteral("0.9"), 0});
    w.insert(QStringLiteral("csm_membertype"), gradeColumns, {QStringLiteral("03"), u("金卡会员"), 2, QStringLiteral("0.8"), 0});

    // Counted cards: one use of the foot-care card costs 80, of the bath card 30.
    const QStringList cardTypeColumns{QStringLiteral("jccardtypecode"), QStringLiteral("jccardtypename"),
                                      QStringLiteral("cardmny"), QStringLiteral("allitem")};
    w.insert(QStringLiteral("csm_jccardtype"), cardTypeColumns, {QStringLiteral("01"), u("足疗计次卡"), QStringLiteral("80"), 0});
    w.insert(QStringLiteral("csm_jccardtype"), cardTypeColumns, {QStringLiteral("02"), u("洗浴计次卡"), QStringLiteral("30"), 0});
    // Like the package contents, this copies the goods' current bdprice into the card's item list.
    // Card 01 covers goods 2001, and card 02 covers goods 001 and 003.
    const QString cardItems = QStringLiteral("insert into csm_jccardinfo (jccardtypecode,brandcode,price) "
                                             "select ?,brandcode,bdprice from csm_brandinfo where brandcode=?");
    w.exec(cardItems, {QStringLiteral("01"), QStringLiteral("2001")}, QStringLiteral("csm_jccardinfo"));
    w.exec(cardItems, {QStringLiteral("02"), QStringLiteral("001")}, QStringLiteral("csm_jccardinfo"));
    w.exec(cardItems, {QStringLiteral("02"), QStringLiteral("003")}, QStringLiteral("csm_jccardinfo"));

    // cardType is a code of the built-in card-type list (0, 1 or 2), and grade is a csm_membertype
    // code. countedType is set only for a counted card. password and balance may be null.
    struct Member {
        const char *code, *name, *cardType, *grade, *countedType;
        int sex, points, allowjf, status;
        const char *birth, *phone, *password, *balance;
    };
    // M0002 and M0004 hold stored-value cards, whose balances of 1000 and 500 the ledger rows
    // below repeat. M0003 holds counted card type 01. M0005 alone has status 1, which also fills
    // bmemo.
    const Member rows[] = {
        {"M0001", "张伟", "0", "02", nullptr, 0, 120, 1, 0, "1985-06-12", "13800000001", nullptr, nullptr},
        {"M0002", "李娜", "1", "03", nullptr, 1, 300, 1, 0, "1990-03-08", "13800000002", "123456", "1000"},
        {"M0003", "王强", "2", "01", "01", 0, 0, 0, 0, "1978-11-20", "13800000003", "123456", nullptr},
        {"M0004", "赵敏", "1", "02", nullptr, 1, 50, 1, 0, "1995-09-01", "13800000004", "888888", "500"},
        {"M0005", "孙磊", "0", "01", nullptr, 0, 0, 0, 1, "1982-02-14", "13800000005", nullptr, nullptr},
    };
    for (const Member &m : rows) {
        // Stays an invalid QVariant for members without a password, so no hash is written for
        // them.
        QVariant password;
        if (m.password) {
            const QString hash = HashCardPassword(u(m.password));
            // An empty hash is reported through w.fail; the loop does not stop, and the row still
            // goes in with the empty text.
            if (hash.isEmpty())
                w.fail(QStringLiteral("口令加密失败"));
            password = hash;
        }
        // Every member gets the same carddate and effedate. bmemo carries a note only for status 1
        // and is null otherwise.
        w.insert(QStringLiteral("csm_memberinfo"),
                 {QStringLiteral("membercode"), QStringLiteral("membername"), QStringLiteral("cardtypecode"),
                  QStringLiteral("memtypecode"), QStringLiteral("jccardtypecode"), QStringLiteral("sex"),
                  QStringLiteral("dqjf"), QStringLiteral("allowjf"), QStringLiteral("csny"), QStringLiteral("lxdf"),
                  QStringLiteral("status"), QStringLiteral("carddate"), QStringLiteral("effedate"),
                  QStringLiteral("password"), QStringLiteral("cardbalace"), QStringLiteral("bmemo")},
                 {u(m.code), u(m.name), u(m.cardType), u(m.grade), optionalText(m.countedType), m.sex, m.points,
                  m.allowjf, u(m.birth), u(m.phone), m.status, u(JoinDate), QStringLiteral("2030-12-31"), password,
                  optionalText(m.balance), m.status == 1 ? QVariant(u("挂失停用")) : QVariant()});
    }

    // The ledger rows behind the card balances: stored-value top-ups (pay means '3') and the
    // counted card's purchase of ten uses (pay means '4', 800 for 10 × 80).
    const QStringList ledgerColumns{QStringLiteral("bancode"), QStringLiteral("type"), QStringLiteral("paycode"),
                                    QStringLiteral("cardcode"), QStringLiteral("banmny"), QStringLiteral("zdmny"),
                                    QStringLiteral("banbody"), QStringLiteral("bandate")};
    // Type '1' with paycode '3' is a top-up: banmny and zdmny both equal the balance written on
    // the member row, 1000 for M0002 and 500 for M0004.
    w.insert(QStringLiteral("csm_collect"), ledgerColumns,
             {QStringLiteral("M0002"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("M0002"),
              QStringLiteral("1000"), QStringLiteral("1000"), u(DemoOperator), u(JoinTime)});
    w.insert(QStringLiteral("csm_collect"), ledgerColumns,
             {QStringLiteral("M0004"), QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("M0004"),
              QStringLiteral("500"), QStringLiteral("500"), u(DemoOperator), u(JoinTime)});
    // For the counted card, banmny holds the money (800) and zdmny the number of uses (10), not a
    // second sum.
    w.insert(QStringLiteral("csm_collect"), ledgerColumns,
             {QStringLiteral("M0003"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("M0003"),
              QStringLiteral("800"), QStringLiteral("10"), u(DemoOperator), u(JoinTime)});
    // Gives M0003 ten uses of each item of card type 01, which means one row for goods 2001. It
    // has to run after the csm_jccardinfo inserts above.
    w.exec(QStringLiteral("insert into csm_cardrecord (membercode,brandcode,times) "
                          "select ?,brandcode,10 from csm_jccardinfo where jccardtypecode=?"),
           {QStringLiteral("M0003"), QStringLiteral("01")}, QStringLiteral("csm_cardrecord"));
}

// Adds two payment means with sysflag 0 beside the built-in ones, then the cashiers' group 002 and
// its one operator.
void paymentMeansAndCashier(RowWriter &w)
{
    const QStringList payColumns{QStringLiteral("paycode"), QStringLiteral("payname"), QStringLiteral("sysflag")};
    w.insert(QStringLiteral("csm_paytype"), payColumns, {QStringLiteral("5"), u("微信支付"), 0});
    w.insert(QStringLiteral("csm_paytype"), payColumns, {QStringLiteral("6"), u("支付宝"), 0});

    // A cashiers' group with the front-desk rights and one cashier in it (password "123").
    const QString rights = QStringLiteral("&03&0301&0302&0303&0304&0306&0307&0308&0309&0310&0311&0312&0313&0314&06&");
    // rights lists codes of the built-in RightItems tree between & signs, with one & at the start
    // and one at the end. The same text goes on the group and on the operator.
    w.insert(QStringLiteral("sys_rightgroup"),
             {QStringLiteral("rightgroupid"), QStringLiteral("memo"), QStringLiteral("operateright")},
             {QStringLiteral("002"), u("收银员组"), rights});
    // An empty hash is reported through w.fail, but the operator row below is still written.
    const QString password = HashOperatorPassword(QStringLiteral("123"));
    if (password.isEmpty())
        w.fail(QStringLiteral("口令加密失败"));
    // The cashier is linked to group 002 and also carries the group's rights text itself, while
    // the administrator's group id is empty.
    w.insert(QStringLiteral("sys_operator"),
             {QStringLiteral("operatorid"), QStringLiteral("name"), QStringLiteral("password"),
              QStringLiteral("rightgroupid"), QStringLiteral("operateright"), QStringLiteral("department")},
             {QStringLiteral("cashier"), u("收银员小林"), password, QStringLiteral("002"), rights, u("前台")});
}

} // namespace

// The call order matters. goods() must come before packages() and members(), whose rows copy goods
// prices by select, and technicians() copies the type list that WriteBuiltInRows writes. Zones 001
// and 002, types 002 and 003 and warehouse 1000 also come from the built-in rows.
Result<> WriteDemoData()
{
    // Every helper writes through this one writer, and its result() is what the caller gets back.
    RowWriter w;
    zonesAndTags(w);
    schemes(w);
    goodsTypes(w);
    goods(w);
    rooms(w);
    packages(w);
    stock(w);
    technicians(w);
    members(w);
    paymentMeansAndCashier(w);
    return w.result();
}
