/*
 * Writes the stock query fixture through EXEC in an order that follows the references: warehouses,
 * goods types, goods, stock rows, documents, movements, then desk bills and their lines. The rows
 * are chosen for edge cases. G3 has no type, G4's type TX is never written, and G5 is not
 * stock-managed. Stock quantities include zero and negative values. Document and movement times
 * sit around day boundaries.
 */
#include "support/stock_query_fixture.h"

#include "support/board_fixture.h"

void WriteStockQueryFixture()
{
    // 1000 is installed with every database.
    EXEC("update csm_warehouse set warehouseName='总仓' where warehouseId=1000");
    // 2000 is the desk's warehouse, DeskWarehouse in the header.
    EXEC("insert into csm_warehouse(warehouseId,warehouseName) values(2000,'吧台')");
    EXEC("insert into csm_brandtype(brandtypecode,brandtypename,kcflag) values('T1','饮料',1),('T2','小吃',1)");
    const QString goods = "insert into csm_brandinfo(brandcode,brandname,brandtypecode,pycode,bdprice,brandUnit,kcflag) "
                          "values(?,?,?,?,?,?,?)";
    EXEC(goods, {"G1", "可乐", "T1", "KL", 3, "瓶", 1});
    EXEC(goods, {"G2", "雪碧", "T1", "XB", 3, "瓶", 1});
    // A null brandtypecode: the goods with no type.
    EXEC(goods, {"G3", "毛巾", QVariant(), "MJ", 5, "条", 1});
    // TX is not among the types inserted above.
    EXEC(goods, {"G4", "瓜子", "TX", "GZ", 2, "包", 1});
    // kcflag 0: G5 is the one goods that is not stock-managed.
    EXEC(goods, {"G5", "按摩", "T1", "AM", 100, "次", 0});
    const QString ck = "insert into csm_ck(brandcode,warehouseId,brandnum) values(?,?,?)";
    EXEC(ck, {"G1", 1000, 10});
    EXEC(ck, {"G1", 2000, 4});
    EXEC(ck, {"G2", 1000, 0});
    // A negative quantity, alongside G2's zero in 1000.
    EXEC(ck, {"G2", 2000, -2});
    EXEC(ck, {"G3", 1000, 7});
    EXEC(ck, {"G4", 2000, 1});
    EXEC(ck, {"G5", 2000, 3});

    const QString doc = "insert into csm_purchaseinfo(purchaseid,supplierid,warehouseid,purchasename,purchasedate,"
                        "purchasetime,operator,sp,ap,sap,aap,status,pstatus,back) values(?,'S01',?,'张三',?,?,'管理员',?,?,?,?,?,?,?)";
    EXEC(doc, {"jh202603010001", 1000, "2026-03-01 00:00:00", "2026-03-01 09:00:00", 100, 60, 0, 0, "进货", "未结清", "首批"});
    // Stored with its time of day: still a document of the 1st.
    EXEC(doc, {"th202603010001", 1000, "2026-03-01 15:30:00", "2026-03-01 15:30:00", 0, 0, 20, 20, "退货", "已结清", ""});
    // The stock-take document carries a negative sp.
    EXEC(doc, {"pd202603020001", 2000, "2026-03-02 00:00:00", "2026-03-02 08:00:00", -3, 0, 0, 0, "盘点", "", "月盘"});
    // The transfer's document time falls on the day before, while its movement below is timed on
    // the 1st.
    EXEC(doc, {"db202602280001", 2000, "2026-02-28 23:59:59", "2026-03-01 10:00:00", 0, 0, 0, 0, "库存调拨", "", ""});
    EXEC(doc, {"jh202603030001", 1000, "2026-03-03 00:00:00", "2026-03-03 09:00:00", 50, 0, 0, 0, "进货", "未结", ""});

    const QString move = "insert into csm_ckchange(brandcode,purchaseid,plnum,plname,pldatetime,operator,plflag,"
                         "warehouseid_out,warehouseid_in) values(?,?,?,'张三',?,'管理员',1,?,?)";
    // This movement is dated before every document and names a purchaseid that none of the
    // documents above uses.
    EXEC(move, {"G1", "jh202602200001", 100, "2026-02-20 09:00:00", 0, 1000});
    EXEC(move, {"G1", "jh202603010001", 12, "2026-03-01 09:00:00", 0, 1000});
    EXEC(move, {"G2", "jh202603010001", 3, "2026-03-01 09:00:00", 0, 1000});
    // Both warehouse ids are set, so this is a transfer out of 1000 into 2000; elsewhere 0 marks
    // the side without a warehouse.
    EXEC(move, {"G1", "db202602280001", 5, "2026-03-01 10:00:00", 1000, 2000});
    EXEC(move, {"G1", "th202603010001", 2, "2026-03-01 15:30:00", 1000, 0});
    // A stock-take movement of -1 into the desk warehouse.
    EXEC(move, {"G1", "pd202603020001", -1, "2026-03-02 08:00:00", 0, 2000});
    EXEC(move, {"G1", "jh202603030001", 5, "2026-03-03 09:00:00", 0, 1000});

    // Two desk masters: S1 with status 1 and a billcode, and A02 with status 0 and a null
    // billcode.
    EXEC("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status,billcode) values"
         "('{S1-A01}','A01','A01',1,'S1'),('{OPEN-A02}','A02','A02',0,null)");
    const QString line = "insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,xfstatus,tallymen,tallytime) "
                         "values(?,?,?,3,?,?,'收银员',?)";
    EXEC(line, {"{S1-A01}", "G1", 2, 6, 0, "2026-03-01 12:00:00"});
    // A negative line with xfstatus 1, taking back one of the two sold just before.
    EXEC(line, {"{S1-A01}", "G1", -1, -3, 1, "2026-03-01 13:00:00"});
    EXEC(line, {"{OPEN-A02}", "G1", 1, 3, 0, "2026-03-02 20:00:00"});
    // A line timed after all the documents.
    EXEC(line, {"{OPEN-A02}", "G1", 1, 3, 0, "2026-03-04 10:00:00"});
    // Not stock-managed: never a movement.
    EXEC(line, {"{OPEN-A02}", "G5", 1, 100, 0, "2026-03-01 12:00:00"});
}
