/*
 * Writes the small centre that the bill tests work on: zones, places, goods types, charge schemes,
 * goods, a package, stock in warehouse 1001, technicians and optional members. Every statement
 * goes through EXEC, so a failing insert is recorded as a test failure at that line.
 * WriteBillCentre comes first. WriteOpenBill then gives a tag an open bill keyed "{MPK-tag}", and
 * WriteBillLine adds lines under that same key as their DPK. PlaceStatus, StockOf,
 * TechnicianStatusOf and RowsText read the results back.
 */
#include "support/bill_fixture.h"

#include "core/money.h"
#include "core/passwords.h"
#include "core/records.h"
#include "core/sql_values.h"
#include "support/board_fixture.h"

#include <QSqlRecord>

namespace {
void zone(const char *code, const char *name, const char *type)
{
    EXEC("insert into csm_iteminfo(itemcode,itemname,typecode) values(?,?,?)", {code, QString::fromUtf8(name), type});
}
// A place is named after its own code and starts with status 0.
void place(const QString &code, const char *zoneCode)
{
    EXEC("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values(?,?,?,0)", {code, code, zoneCode});
}
// The flags follow the header's descriptions. Type 007 (charged by time) sets clflag, 006
// (service) sets serverflag, and 004 (stock-managed) sets kcflag.
void goodsType(const char *code, const char *name, int clflag, int roomflag, int serverflag, int kcflag)
{
    EXEC("insert into csm_brandtype(brandtypecode,brandtypename,clflag,roomflag,serverflag,kcflag) values(?,?,?,?,?,?)",
         {code, QString::fromUtf8(name), clflag, roomflag, serverflag, kcflag});
}
// Without a scheme, prjcode is written as NULL.
void goods(const QString &code, const char *name, const char *type, const char *price, const char *py,
           int baseflag = 0, int kcflag = 0, const char *scheme = nullptr)
{
    EXEC("insert into csm_brandinfo(brandcode,brandname,brandtypecode,pycode,bdprice,baseflag,kcflag,prjcode) "
         "values(?,?,?,?,?,?,?,?)",
         {code, QString::fromUtf8(name), type, py, price, baseflag, kcflag, scheme ? QVariant(scheme) : QVariant()});
}
// Units and prices match the header's rates, so unit 60 with price 30 is scheme 03's "30 per
// hour". The other columns are the same for every scheme.
void scheme(const char *code, int unit, const char *price)
{
    EXEC("insert into csm_feeproject(prjcode,prjname,prjunit,prjprice,minminute,maxconsume,notype,lateminute,minunit,minmny) "
         "values(?,?,?,?,15,0,1,0,0,0)",
         {code, code, unit, price});
}
// Each technician is named 技师 followed by the code and belongs to servertype 01, which
// WriteBillCentre writes.
void technician(const char *code, int status, int place)
{
    EXEC("insert into csm_serverinfo(servercode,servername,sex,typecode,status,sortid) values(?,?,'0','01',?,?)",
         {code, QStringLiteral("技师") + code, status, place});
}
} // namespace

void WriteBillCentre()
{
    // zones 001 (hand tags) and 002 (rooms), goods types 002 (packages) and 003 (rooms) come
    // with every new database
    EXEC("update csm_iteminfo set persons=6,lastconsume=200 where itemcode='002'");
    zone("003", "女宾区", "001");
    zone("004", "贵宾区", "001");
    for (const char *t : {"A01", "A02", "A03", "A04"})
        place(t, "001");
    place("B01", "003");
    place("C01", "004");
    // V01 and V02 are rooms in zone 002. Their goods rows, with the same codes and type 003, are
    // written further down.
    place("V01", "002");
    place("V02", "002");

    goodsType("001", "浴资", 0, 0, 0, 0);
    goodsType("004", "饮料", 0, 0, 0, 1);
    goodsType("006", "按摩", 0, 0, 1, 0);
    goodsType("007", "计时", 1, 0, 0, 0);
    scheme("01", 60, "80");
    scheme("03", 60, "30");
    // Base charges are written with baseflag 1.
    goods("001", "男宾浴资", "001", "38", "nbyz", 1);
    goods("002", "贵宾茶位", "001", "20", "gbcw", 1);
    goods("010", "毛巾", "001", "5", "mj", 1);
    // Only 1001 and 1002 are written with kcflag 1, matching their stock rows.
    goods("1001", "矿泉水", "004", "5", "kqs", 0, 1);
    goods("1002", "可乐", "004", "6", "kl", 0, 1);
    goods("2001", "足疗", "006", "98", "zl");
    goods("3001", "棋牌室", "007", "30", "qps", 0, 0, "03");
    goods("8001", "足浴套票", "002", "120", "zytp");
    goods("V01", "包间V01", "003", "80", "bjv01", 0, 0, "01");
    goods("V02", "包间V02", "003", "80", "bjv02", 0, 0, "01");
    // Package 8001 (price 120) holds 2001 at 98 and 1001 at 5.
    EXEC("insert into csm_tickinfo(tickcode,brandcode,price) values('8001','2001',98),('8001','1001',5)");
    EXEC("insert into csm_warehouse(warehouseId,warehouseName) values(1001,'吧台')");
    EXEC("insert into csm_ck(brandcode,warehouseId,brandnum) values('1001',1001,10),('1002',1001,3)");

    EXEC("insert into csm_servertype(typecode,typename) values('01','足疗技师')");
    technician("T01", 0, 1);
    technician("T02", 0, 2);
    technician("T03", 2, 3);

    // These settings are global and stay set for the tests that run after this call.
    SystemInfomation.OperatorName = QStringLiteral("收银员");
    SysConInfomation.warehouseid = QStringLiteral("1001");
}

// Marks the tag in use (status 1) and writes an open master (status 0) with a fixed bill time, so
// outputs can be compared.
void WriteOpenBill(const QString &tag, const QString &payingTag, const Money &deposit)
{
    EXEC("update csm_romhandinfo set status=1 where romhandcode=?", {tag});
    EXEC("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,deposit,billbody,billdate,status) values(?,?,?,?,?,?,0)",
         {"{MPK-" + tag + "}", tag, payingTag, deposit.toSql(), QStringLiteral("收银员"),
          SqlDateTime(QDateTime(QDate(2026, 12, 12), QTime(10, 0)))});
}

// The line's DPK is the bill's key. Its amount is number × price, for example 2 × 5 = 10. A
// running line gets overflag 0 and a finished one 1. Without a valid start time, it uses the
// bill's fixed time.
int WriteBillLine(const QString &tag, const QString &goods, const Money &number, const Money &price, bool running,
                  const QDateTime &start)
{
    EXEC("insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,zkrate,starttime,overflag,xfstatus,tallymen,servercode) "
         "values(?,?,?,?,?,1,?,?,0,'收银员','')",
         {"{MPK-" + tag + "}", goods, number.toSql(), price.toSql(), (number * price).toSql(),
          SqlDateTime(start.isValid() ? start : QDateTime(QDate(2026, 12, 12), QTime(10, 0))), running ? 0 : 1});
    // The key is the largest line id, which is the line just written as long as nothing else
    // writes lines at the same time.
    return VALUE(QueryValue("select max(id) from csm_tmpdetail")).toInt();
}

int PlaceStatus(const QString &code) { return StatusOf(code); }

Money StockOf(const QString &goods)
{
    // Reads stock only in warehouse 1001. A failed read is recorded and gives the default Money.
    return MoneyValue(VALUE(QueryValue("select brandnum from csm_ck where brandcode=? and warehouseId=1001", {goods})));
}

int TechnicianStatusOf(const QString &code)
{
    return VALUE(QueryValue("select status from csm_serverinfo where servercode=?", {code})).toInt();
}

// A failed query returns its error text after "failure: " instead of rows, so a comparison shows
// the reason.
QString RowsText(const char *kinds, const QString &sql, const QVariantList &args)
{
    Result<Rows> rows = QueryOpen(sql, args);
    if (!rows)
        return QStringLiteral("failure: ") + rows.error().text;
    const QByteArray kind(kinds);
    QStringList out;
    while (rows->next()) {
        QStringList columns;
        for (int i = 0; i < rows->query().record().count(); ++i) {
            const QVariant v = rows->value(i);
            // A column beyond the letters in kinds is shown as text.
            const char k = i < kind.size() ? kind[i] : 't';
            columns << (v.isNull() ? QStringLiteral("-")
                        : k == 'm' ? MoneyValue(v).toString()
                        : k == 'd' ? DateTimeText(DateTimeValue(v))
                                   : TextValue(v).trimmed());
        }
        out << columns.join(QLatin1Char('|'));
    }
    // No rows gives an empty string.
    return out.join(QStringLiteral("; "));
}

void WriteMembers()
{
    // Grade 01 has factor 0.8, and grade 02 has NULL.
    EXEC("insert into csm_membertype(memtypecode,memtypename,dzbl) values('01','金卡',0.8),('02','普通卡',null)");
    const QString columns = QStringLiteral("insert into csm_memberinfo(membercode,membername,cardtypecode,memtypecode,"
                                           "allowjf,cardbalace,password,status,dqjf) values(?,?,?,?,?,?,?,?,0)");
    EXEC(columns, {"M01", QStringLiteral("张三"), "0", "01", 0, 0, QVariant(), 0});
    // Only M02 has a password, stored as HashCardPassword("123"); the others store NULL.
    EXEC(columns, {"M02", QStringLiteral("李四"), "1", "01", 1, 100, HashCardPassword("123"), 0});
    EXEC(columns, {"M03", QStringLiteral("王五"), "2", "01", 1, 0, QVariant(), 0});
    EXEC(columns, {"M04", QStringLiteral("赵六"), "0", "01", 0, 0, QVariant(), 1});
    EXEC(columns, {"M05", QStringLiteral("钱七"), "0", "02", 0, 0, QVariant(), 0});
    // Counted card M03 has 2 uses of 2001 and 5 of 1001.
    EXEC("insert into csm_cardrecord(membercode,brandcode,times) values('M03','2001',2),('M03','1001',5)");
}
