#pragma once
// The stock of a goods item in a warehouse (csm_ck.brandnum) changes only through these moves.
// Only stock-managed goods are counted; the quantities of one goods item are added up and
// written once, and a take re-checks in its write that the warehouse still holds them, so two
// desks selling the last units can never both take them.
#include "core/money.h"
#include "core/result.h"

#include <QList>
#include <QString>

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
Result<> TakeStock(const QString &warehouse, const QList<StockQuantity> &quantities);

// Gives the quantities of the managed goods back to the warehouse, inside the caller's write
// sequence, each goods item once; a goods item without a stock row there gets one. Nothing is
// given back to a warehouse that is no number.
Result<> GiveBackStock(const QString &warehouse, const QList<StockQuantity> &quantities);
