/*
 * Writes the rows that small_centre.h lists, through a RowWriter, each function's rows in a
 * transaction of their own. writeInOneTransaction begins the transaction and hands the writer to
 * the lambda, which queues every insert. It then checks the writer's result once and commits only
 * when that result holds. The shared column lists fix the order in which each insert passes its
 * values.
 */
#include "support/small_centre.h"

#include "core/dmmain.h"
#include "schema/row_writer.h"

#include <QStringList>
#include <functional>

namespace {

QString u(const char *text) { return QString::fromUtf8(text); }

// Status is the last value: 0 for a free place, while the 4 given to B003 is what the header calls
// out of service.
const QStringList PlaceColumns{"romhandcode", "romhandname", "itemcode", "status"};
// Scheme 01 traced through these columns: unit 60, price 80, step 30, cap 480, notype 0, 10 free
// minutes, at least 1 unit, minmny 0. Scheme 03 has notype 1, cap 0 and minunit 0, which the
// header calls a part hour charged whole with no cap.
const QStringList SchemeColumns{"prjcode",    "prjname", "prjunit",    "prjprice", "minminute",
                                "maxconsume", "notype",  "lateminute", "minunit",  "minmny"};
const QStringList GoodsColumns{"brandcode", "brandname", "brandtypecode", "bdprice", "brandUnit", "prjcode", "kcflag"};

// All or nothing: a test that goes on after a failed fixture would report a wrong fault.
Result<> writeInOneTransaction(const std::function<void(RowWriter &)> &rows)
{
    TransactionGuard transaction;
    // begun() is itself a Result, so its error goes back to the caller unchanged.
    if (!transaction.begun())
        return transaction.begun();
    RowWriter w;
    rows(w);
    // Checked after the lambda has handed over every row; a failure returns before commit is
    // reached.
    if (!w.result())
        return w.result();
    return transaction.commit();
}

} // namespace

Result<> WriteSmallPlaces()
{
    return writeInOneTransaction([](RowWriter &w) {
        // Zone 003 is written before the hand tags that name it.
        w.insert("csm_iteminfo", {"itemcode", "itemname", "typecode"}, {"003", u("女宾区"), "001"});
        for (const char *tag : {"A001", "A002", "A003", "A004", "A005", "A006"})
            w.insert("csm_romhandinfo", PlaceColumns, {tag, tag, "001", 0});
        w.insert("csm_romhandinfo", PlaceColumns, {"B001", "B001", "003", 0});
        w.insert("csm_romhandinfo", PlaceColumns, {"B002", "B002", "003", 0});
        w.insert("csm_romhandinfo", PlaceColumns, {"B003", "B003", "003", 4});

        w.insert("csm_feeproject", SchemeColumns, {"01", u("标准包间计时"), 60, "80", 30, "480", 0, 10, 1, "0"});
        w.insert("csm_feeproject", SchemeColumns, {"02", u("豪华包间计时"), 60, "128", 30, "800", 0, 10, 1, "0"});
        struct Room {
            const char *code, *name, *scheme, *price;
        };
        // Each room is written twice: once as a place in zone 002, and once as a goods row of type
        // 003 whose prjcode names its scheme.
        for (const Room &room : {Room{"V01", "标准包间V01", "01", "80"}, Room{"V02", "标准包间V02", "01", "80"},
                                 Room{"V03", "豪华包间V03", "02", "128"}}) {
            w.insert("csm_romhandinfo", PlaceColumns, {room.code, u(room.name), "002", 0});
            w.insert("csm_brandinfo", GoodsColumns,
                     {room.code, u(room.name), "003", room.price, u("小时"), room.scheme, 0});
        }
    });
}

Result<> WriteSmallCatalogue()
{
    return writeInOneTransaction([](RowWriter &w) {
        const QStringList typeColumns{"brandtypecode", "brandtypename", "clflag", "serverflag", "kcflag"};
        w.insert("csm_brandtype", typeColumns, {"004", u("酒水饮料"), 0, 0, 1});
        w.insert("csm_brandtype", typeColumns, {"006", u("按摩足疗"), 0, 1, 0});
        w.insert("csm_brandtype", typeColumns, {"007", u("休闲计时"), 1, 0, 0});

        w.insert("csm_feeproject", SchemeColumns, {"03", u("棋牌室计时"), 60, "30", 15, "0", 1, 5, 0, "0"});

        // A null prjcode marks goods that no scheme charges by time.
        const QVariant noScheme;
        w.insert("csm_brandinfo", GoodsColumns, {"1001", u("矿泉水"), "004", "5", u("瓶"), noScheme, 1});
        w.insert("csm_brandinfo", GoodsColumns, {"1002", u("可口可乐"), "004", "6", u("瓶"), noScheme, 1});
        w.insert("csm_brandinfo", GoodsColumns, {"2001", u("足疗"), "006", "98", u("钟"), noScheme, 0});
        w.insert("csm_brandinfo", GoodsColumns, {"2002", u("全身按摩"), "006", "168", u("钟"), noScheme, 0});
        // 3001 names scheme 03, which is written a few lines above in this same transaction.
        w.insert("csm_brandinfo", GoodsColumns, {"3001", u("棋牌室"), "007", "30", u("小时"), "03", 0});

        struct Package {
            const char *code, *name, *price;
            std::initializer_list<const char *> contents;
        };
        for (const Package &package : {Package{"8001", "足浴套票", "120", {"1001", "2001"}},
                                       Package{"8002", "按摩套票", "199", {"1001", "2002"}}}) {
            // The package's own row, of type 002, goes in before its contents.
            w.insert("csm_brandinfo", GoodsColumns,
                     {package.code, u(package.name), "002", package.price, u("张"), noScheme, 0});
            // Each content keeps the goods' price as it was when added, as the package window does.
            for (const char *goods : package.contents)
                w.exec("insert into csm_tickinfo(tickcode,brandcode,price) "
                       "select ?,brandcode,bdprice from csm_brandinfo where brandcode=?",
                       {package.code, goods}, "csm_tickinfo");
        }
    });
}
