#pragma once
// Booking consumption onto a tag's open bill: the goods on sale with the stock of the desk's
// warehouse, the tag's lines, new lines as the desk adds them (packages with their contents),
// and writing the new lines with the rooms and stock they take, in one transaction.
#include "core/money.h"
#include "core/result.h"
#include "bills/bill_lines.h"
#include "stock/stock_moves.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Goods types with a fixed meaning.
inline constexpr const char *PackageGoodsType = "002";

struct SaleGoods {
    QString brandcode, brandname, brandtypecode, brandtypename, pycode, prjcode;
    Money bdprice;
    Money stock;  // in the desk's warehouse, when the list was read
    bool kcflag = false, serverflag = false, clflag = false, roomflag = false;
    bool isPackage() const { return brandtypecode == QLatin1String(PackageGoodsType); }
};
// Moved as bytes when a list of them grows (its strings and amounts allow it).
Q_DECLARE_TYPEINFO(SaleGoods, Q_RELOCATABLE_TYPE);
// Every goods item on sale, ordered by code, in one statement: all but rooms that are not
// free and stock-managed goods without stock in the warehouse.
Result<QList<SaleGoods>> GoodsForSale(const QString &warehouse);
// The goods whose pinyin code, else whose code, is `text`; -1 when none.
int FindSaleGoods(const QList<SaleGoods> &goods, const QString &text);
QString GoodsNotFoundMessage(const QString &text);

// The lines of the tag's own open bill (not the other tags of its group), by line key, as the
// desk sees them: a gifted line at price 0.
Result<QList<BillLine>> TagBillLines(const QString &tag);

inline const QString QuantityZeroMessage = QStringLiteral("消费数量不能为零");
inline const QString QuantityNegativeMessage = QStringLiteral("消费数量不能为负数！");
inline const QString RoomAlreadyAddedMessage = QStringLiteral("此房间消费已添加！");
QString RoomNotFreeMessage(const QString &room);
// The largest quantity whose amount at `price` stays within the money range.
QString QuantityOutOfRangeMessage(const Money &price);

// The new line for `quantity` of the goods, or the refusal: a quantity that is zero, negative
// or beyond the money range, lines that with it would add up beyond the range
// (BillTotalOutOfRangeMessage), or more stock than the list showed less what the desk has
// already added of the same goods.
Result<BillLine> NewConsumptionLine(const SaleGoods &goods, const Money &quantity, const QList<BillLine> &lines,
                                    const QString &operatorName, const QDateTime &now);
// A room may be added when it is free (read now) and not among the lines yet.
Result<> RoomAddable(const QString &room, const QList<BillLine> &lines);
// The contents of a package as new lines: no price, never charged by time.
Result<QList<BillLine>> PackageContentLines(const QString &package, const QString &operatorName, const QDateTime &now);

// The lines' amounts would add up beyond the money range.
QString BillTotalOutOfRangeMessage();
// The sum of the lines' amounts, or nullopt when it (or a line) lies beyond ±MoneyLimit.
std::optional<Money> LinesTotal(const QList<BillLine> &lines);

// Writes the new lines (`added`) onto the tag's open bill, in one transaction, with set-based
// statements: the technician chosen for a line becomes busy serving the tag, and must still
// be idle (Conflict, TechnicianTakenMessage); each room line takes its room, which must still
// be free (Conflict, RoomTakenMessage); the stock-managed lines of each goods, added up, take
// their stock from the warehouse, which must still hold it (Conflict,
// StockShortAtConfirmMessage); the tag must still be open (Conflict, PlaceChangedMessage); the
// open lines of its paying group with the new ones must add up within the money range
// (Refused, BillTotalOutOfRangeMessage). On any failure nothing is written.
Result<> ConfirmConsumption(const QString &tag, const QList<BillLine> &lines, const QString &warehouse,
                            const QString &operatorName);
