#pragma once
// Purchase, return and transfer documents: the checks before saving, the payment state, and
// the save itself, which writes the header, the lines, one stock movement per line, the stock,
// the ledger row and the number's used mark as one write sequence, whole or not at all.
#include "core/money.h"
#include "core/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

enum class StockDocumentKind { Purchase, Return, Transfer };

// The kind as stored in csm_purchaseinfo.status: "进货", "退货", "库存调拨".
QString DocumentKindName(StockDocumentKind kind);
// The number prefix: "jh", "th", "db".
QString DocumentPrefix(StockDocumentKind kind);
// The date field's label, which also words the future-date refusal.
QString DocumentDateLabel(StockDocumentKind kind);

struct DocumentLine {
    QString brandcode;
    QString brandname;
    Money price;
    std::optional<Money> quantity;  // none while the cell is empty
};

inline const QString NoGoodsMessage = QStringLiteral("您没有选择商品,请先选择一种商品!!!");
QString NoQuantityMessage(const QString &name);
QString QuantityNotPositiveMessage(const QString &name);
QString PriceNegativeMessage(const QString &name);
inline const QString AmountTooLargeMessage = QStringLiteral("金额超出范围，请检查！");
// The warehouse no longer holds the document's quantity of the goods item.
QString DocumentStockShortMessage(StockDocumentKind kind, const QString &name);

// Refuses an empty document, a line without goods, without a quantity or with a quantity
// below or at zero, a negative price, and an amount out of range: every line, not only the
// first.
Result<> CheckDocumentLines(const QList<DocumentLine> &lines);
// A line's amount: price × quantity to four decimals (0 without a quantity).
Money LineAmount(const DocumentLine &line);
// The sum of the line amounts (what is payable or receivable).
Money DocumentTotal(const QList<DocumentLine> &lines);

// What a purchase or a return records of the paid amount.
struct Payment {
    QString state;          // "未结", "未结清", "已结清"; empty for a transfer
    Money recorded;         // the amount paid as recorded: at most the total (change is not kept)
    Money ledgerAmount;     // the csm_collect amount: paid out negative, received positive
    QString question;       // to be answered Yes before saving; empty when none is asked
};
inline const QString PaidNegativeMessage = QStringLiteral("实付款不能小于0,请检查!!");
Result<Payment> PaymentOf(StockDocumentKind kind, Money total, Money paid);

struct StockDocument {
    StockDocumentKind kind = StockDocumentKind::Purchase;
    QString number;           // from NewDocumentCode with the kind's prefix
    QString supplierId;       // purchase and return
    QString warehouse;        // store warehouse; the destination of a transfer
    QString sourceWarehouse;  // transfer only
    QDateTime date;           // the date field: not after the server's clock
    QString handler;          // "经办人"
    QString memo;
    Money paid;               // purchase and return; the payment question has been answered
    QList<DocumentLine> lines;
};

// Saves the document as one write sequence, at the server's time, by the logged-in operator:
// every check first (a refusal writes nothing), then the stock moves in goods-code order
// (a return or transfer only while the warehouse still holds the quantity of each goods item,
// its lines added up), the header, lines, movements, ledger row and the number's used mark.
// Any failure, a failed ledger row included, rolls all of it back; another desk holding the
// rows too long is a Conflict that IsOtherDeskBusy recognises, with nothing written.
Result<> SaveStockDocument(const StockDocument &document, const QString &operatorName);
