#pragma once
// The stock of a goods item in a warehouse (csm_ck.brandnum) changes only through these moves.
// Only stock-managed goods are counted; the quantities of one goods item are added up and
// written once, and a take re-checks in its write that the warehouse still holds them, so two
// desks selling the last units can never both take them. Every move locks the stock rows in
// goods-code order; a deadlock or a lock wait the engine still reports comes back as a
// Conflict saying another desk is busy (IsOtherDeskBusy), and the caller's write sequence
// then writes nothing.
#include "core/money.h"
#include "core/result.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// A stock document names a warehouse that is no warehouse number.
inline const QString NoWarehouseMessage = QStringLiteral("请选择仓库！");
inline const QString SameWarehousesMessage = QStringLiteral("调出仓库与存放仓库不能相同，请检查！！");
// One goods item on two lines of one stocktaking.
QString CountedTwiceMessage(const QString &name);
// Refused while the desk adds lines (against the stock it listed).
inline const QString StockShortMessage = QStringLiteral("库存数量不足！");
// The warehouse no longer holds the quantity when the take is written.
QString StockShortAtConfirmMessage(const QString &name);

struct StockQuantity {
    QString brandcode;
    QString brandname;       // for the message when the stock is short
    Money quantity;
    bool managed = false;    // the goods item is stock-managed (kcflag); others are not counted
};

// Takes the quantities of the managed goods out of the warehouse, inside the caller's write
// sequence, each goods item once with its quantities added up, in code order (two desks
// taking the same goods lock their rows alike). A goods item whose stock row is missing or
// holds less is a Conflict (StockShortAtConfirmMessage with the name of its first line); the
// caller then writes nothing. A warehouse that is no number holds nothing.
// `shortMessage` words the refusal for the name (a document says what it could not do).
using StockShortWording = std::function<QString(const QString &name)>;
Result<> TakeStock(const QString &warehouse, const QList<StockQuantity> &quantities,
                   const StockShortWording &shortMessage = StockShortAtConfirmMessage);

// Gives the quantities of the managed goods back to the warehouse, inside the caller's write
// sequence, each goods item once; a goods item without a stock row there gets one. Nothing is
// given back to a warehouse that is no number.
Result<> GiveBackStock(const QString &warehouse, const QList<StockQuantity> &quantities);

// Adds the quantities of the managed goods to the warehouse (a purchase), inside the caller's
// write sequence: one insert-or-update for all goods in code order, so that two desks stocking
// a goods item for the first time create its row once. A warehouse that is no number is
// refused.
Result<> AddStock(const QString &warehouse, const QList<StockQuantity> &quantities);

// Moves the quantities of the managed goods from one warehouse to another (a transfer), inside
// the caller's write sequence. The rows are locked goods by goods in code order and, for one
// goods item, the lower warehouse number first, the order every other move follows, so that
// two transfers in opposite directions or a transfer and a sale never wait on each other in a
// circle. A source that no longer holds a goods item's quantity is a Conflict (shortMessage).
Result<> MoveStock(const QString &from, const QString &to, const QList<StockQuantity> &quantities,
                   const StockShortWording &shortMessage = StockShortAtConfirmMessage);

// A counted quantity for stocktaking: the stock the line showed when it was picked (`book`),
// and the quantity counted.
struct CountedStock {
    QString brandcode;
    QString brandname;
    Money book;
    Money counted;
};
// The stock after the count changed since the line was picked (a sale or a document in
// between): the count is not written over it; the message names the new book quantity.
QString BookChangedMessage(const QString &name, const std::optional<Money> &nowInStock);
// Sets the stock of each counted goods item to its count, inside the caller's write sequence,
// in code order, each only while the warehouse still holds the book quantity (the write
// re-checks it); otherwise a Conflict with BookChangedMessage and nothing is to be written.
// A goods item counted twice is refused.
Result<> SetCountedStock(const QString &warehouse, const QList<CountedStock> &counts);
