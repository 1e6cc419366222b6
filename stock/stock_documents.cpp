/*
 * Turns a StockDocument into checks and one transaction of writes. SaveStockDocument runs every
 * check that needs no database first, and only then opens a transaction in which writeDocument
 * reads the server clock, moves the stock, and inserts the header, line rows, movement rows,
 * ledger row and the number's used mark, returning at the first failure. The kind decides the
 * naming helpers, which pair of header amounts is filled, and the warehouses on each movement.
 */
#include "stock/stock_documents.h"

#include "core/lookups.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "stock/document_rows.h"
#include "stock/stock_moves.h"

// Transfer breaks out of the switch to the final return, so every enumerator is handled and the
// function still returns a value after the switch.
QString DocumentKindName(StockDocumentKind kind)
{
    switch (kind) {
    case StockDocumentKind::Purchase: return QStringLiteral("进货");
    case StockDocumentKind::Return: return QStringLiteral("退货");
    case StockDocumentKind::Transfer: break;
    }
    return QStringLiteral("库存调拨");
}

QString DocumentPrefix(StockDocumentKind kind)
{
    switch (kind) {
    case StockDocumentKind::Purchase: return QStringLiteral("jh");
    case StockDocumentKind::Return: return QStringLiteral("th");
    case StockDocumentKind::Transfer: break;
    }
    return QStringLiteral("db");
}

QString DocumentDateLabel(StockDocumentKind kind)
{
    switch (kind) {
    case StockDocumentKind::Purchase: return QStringLiteral("采购日期:  ");
    case StockDocumentKind::Return: return QStringLiteral("退货日期:  ");
    case StockDocumentKind::Transfer: break;
    }
    return QStringLiteral("调拨日期:  ");
}

QString NoQuantityMessage(const QString &name)
{
    return QStringLiteral("商品: ") + name + QStringLiteral(" 没有输入数量,请检查!!");
}

QString QuantityNotPositiveMessage(const QString &name)
{
    return QStringLiteral("商品: ") + name + QStringLiteral(" 的数量必须大于0,请检查!!");
}

QString PriceNegativeMessage(const QString &name)
{
    return QStringLiteral("商品: ") + name + QStringLiteral(" 的单价不能小于0,请检查!!");
}

QString DocumentStockShortMessage(StockDocumentKind kind, const QString &name)
{
    return QStringLiteral("商品: ") + name
           + (kind == StockDocumentKind::Transfer ? QStringLiteral(" 的库存不足,不能调拨!")
                                                  : QStringLiteral(" 的库存不足,不能退货!"));
}

// A line without a quantity, or one whose product overflows, counts as 0. Before saving,
// CheckDocumentLines refuses both, so the fallback only affects totals shown while editing.
Money LineAmount(const DocumentLine &line)
{
    return line.quantity ? line.price.checkedTimes(*line.quantity).value_or(Money()) : Money();
}

Money DocumentTotal(const QList<DocumentLine> &lines)
{
    Money total;
    for (const DocumentLine &line : lines)
        total += LineAmount(line);
    return total;
}

// Returns the first failing line's message, with its checks in this order; the sum is checked last
// because every product can fit while their sum does not.
Result<> CheckDocumentLines(const QList<DocumentLine> &lines)
{
    if (lines.isEmpty())
        return Refusal(NoGoodsMessage);
    for (const DocumentLine &line : lines) {
        if (line.brandcode.trimmed().isEmpty())
            return Refusal(NoGoodsMessage);
        if (!line.quantity)
            return Refusal(NoQuantityMessage(line.brandname));
        if (*line.quantity <= Money())
            return Refusal(QuantityNotPositiveMessage(line.brandname));
        if (line.price.isNegative())
            return Refusal(PriceNegativeMessage(line.brandname));
        // Both operands are checked against the limit, and so is their product.
        if (!line.quantity->withinLimit() || !line.price.withinLimit() || !line.price.checkedTimes(*line.quantity))
            return Refusal(AmountTooLargeMessage);
    }
    if (!CheckedSum(lines, LineAmount))
        return Refusal(AmountTooLargeMessage);
    return {};
}

// Example with a total of 100: paid 0 gives "未结" with 0 recorded and a question; paid 40 gives
// "未结清" with 40 recorded; paid 150 gives "已结清" with 100 recorded and no question. A transfer
// returns an empty Payment before the negative check.
Result<Payment> PaymentOf(StockDocumentKind kind, Money total, Money paid)
{
    if (kind == StockDocumentKind::Transfer)
        return Payment{};
    if (paid.isNegative())
        return Refusal(PaidNegativeMessage);
    Payment payment;
    if (paid.isZero()) {
        payment = {QStringLiteral("未结"), Money(), Money(), QStringLiteral("未结款,是否继续?")};
    } else if (paid < total) {
        payment = {QStringLiteral("未结清"), paid, paid, QStringLiteral("未结清款,是否继续?")};
    } else {
        payment = {QStringLiteral("已结清"), total, total, QString()};
    }
    // Money paid out for a purchase, received for a return.
    if (kind == StockDocumentKind::Purchase)
        payment.ledgerAmount = -payment.ledgerAmount;
    return payment;
}

namespace {

// Dereferences each quantity, so it requires that CheckDocumentLines has passed.
QList<StockQuantity> quantitiesOf(const QList<DocumentLine> &lines)
{
    QList<StockQuantity> quantities;
    quantities.reserve(lines.size());
    // Every goods item on a stock document is stock-managed: the picker lists no other.
    for (const DocumentLine &line : lines)
        quantities << StockQuantity{line.brandcode, line.brandname, *line.quantity, true};
    return quantities;
}

Result<> moveStock(const StockDocument &d)
{
    const auto shortMessage = [kind = d.kind](const QString &name) { return DocumentStockShortMessage(kind, name); };
    // A purchase adds to the warehouse, a return takes from it, and a transfer moves from
    // sourceWarehouse into warehouse; the short wording follows the kind.
    switch (d.kind) {
    case StockDocumentKind::Purchase: return AddStock(d.warehouse, quantitiesOf(d.lines));
    case StockDocumentKind::Return: return TakeStock(d.warehouse, quantitiesOf(d.lines), shortMessage);
    case StockDocumentKind::Transfer: break;
    }
    return MoveStock(d.sourceWarehouse, d.warehouse, quantitiesOf(d.lines), shortMessage);
}

// Checks that need no database, in the order the user meets them.
Result<Payment> checkDocument(const StockDocument &d)
{
    if (Result<> lines = CheckDocumentLines(d.lines); !lines)
        return Forward(lines.error());
    if (!IsDocumentNumber(DocumentPrefix(d.kind), d.number))
        return Refusal(NotADocumentNumberMessage);
    // A null key for the store warehouse, or for a transfer's source, refuses.
    if (WarehouseKey(d.warehouse).isNull()
        || (d.kind == StockDocumentKind::Transfer && WarehouseKey(d.sourceWarehouse).isNull()))
        return Refusal(NoWarehouseMessage);
    if (d.kind == StockDocumentKind::Transfer && WarehouseKey(d.sourceWarehouse) == WarehouseKey(d.warehouse))
        return Refusal(SameWarehousesMessage);
    // The payment check comes last, so a negative paid amount is reported only after the lines,
    // the number and the warehouses pass.
    return PaymentOf(d.kind, DocumentTotal(d.lines), d.paid);
}

Result<> writeDocument(const StockDocument &d, const Payment &payment, const QString &operatorName)
{
    // The clock is read inside the transaction, and a future date is refused before any stock is
    // touched.
    const Result<QDateTime> now = ServerNowNotBefore(d.date, DocumentDateLabel(d.kind));
    if (!now)
        return Forward(now.error());
    // Stock moves before any document row is written, so a short stock fails at its first
    // statement.
    if (Result<> moved = moveStock(d); !moved)
        return moved;

    const bool transfer = d.kind == StockDocumentKind::Transfer;
    const Money total = DocumentTotal(d.lines);
    // A transfer keeps no supplier; all four amounts start at zero and stay so for a transfer.
    DocumentHeader header{d.number, transfer ? QString() : d.supplierId, d.warehouse, d.handler, operatorName, *now,
                          {}, {}, {}, {}, DocumentKindName(d.kind), payment.state, d.memo};
    // A purchase fills sp and ap; a return fills sap and aap.
    if (d.kind == StockDocumentKind::Purchase) {
        header.sp = total;
        header.ap = payment.recorded;
    } else if (d.kind == StockDocumentKind::Return) {
        header.sap = total;
        header.aap = payment.recorded;
    }
    if (Result<> written = InsertDocumentHeader(header); !written)
        return written;

    // Out and in warehouses, with 0 for none: a purchase into warehouse 5 gives out 0 and in 5; a
    // return from 5 gives out 5 and in 0; a transfer from 3 to 5 gives out 3 and in 5.
    const QVariant out = d.kind == StockDocumentKind::Purchase ? QVariant(0) : WarehouseKey(transfer ? d.sourceWarehouse : d.warehouse);
    const QVariant in = d.kind == StockDocumentKind::Return ? QVariant(0) : WarehouseKey(d.warehouse);
    QList<QVariantList> lineRows, movementRows;
    for (const DocumentLine &line : d.lines) {
        // Line rows carry the document's own date, while movement rows carry the server's time.
        if (!transfer)
            lineRows << QVariantList{d.number, line.brandcode, line.quantity->toSql(), line.price.toSql(), SqlDateTime(d.date)};
        movementRows << QVariantList{line.brandcode, d.number, line.quantity->toSql(), d.handler.trimmed(),
                                     SqlDateTime(*now), operatorName, 1, out, in};
    }
    if (Result<> lines = InsertRows(QStringLiteral("csm_brandininfo"),
                                    {"purchaseid", "brandcode", "brandnum", "brandprice", "purchasedate"}, lineRows);
        !lines)
        return lines;
    if (Result<> movements = InsertRows(QStringLiteral("csm_ckchange"),
                                        {"brandcode", "purchaseid", "plnum", "plname", "pldatetime", "operator", "plflag",
                                         "warehouseid_out", "warehouseid_in"},
                                        movementRows);
        !movements)
        return movements;
    // Only purchases and returns write a ledger row; the amount is signed by PaymentOf.
    if (!transfer) {
        // Stock payments are ledger type "2"; a document is never saved without its row.
        if (Result<> ledger = Exec(QStringLiteral("insert into csm_collect(bancode,type,banmny,banbody,bandate) "
                                                  "values(?,'2',?,?,?)"),
                                   {d.number, payment.ledgerAmount.toSql(), operatorName, SqlDateTime(*now)});
            !ledger)
            return ledger;
    }
    // The number is marked last; a Conflict here rolls back everything written before it.
    return MarkDocumentNumberUsed(DocumentPrefix(d.kind), d.number);
}

} // namespace

Result<> SaveStockDocument(const StockDocument &document, const QString &operatorName)
{
    const Result<Payment> payment = checkDocument(document);
    if (!payment)
        return Forward(payment.error());
    // The lambda captures by reference, which holds because InTransaction runs it before this call
    // returns; it runs only after every check has passed.
    return InTransaction([&] { return writeDocument(document, *payment, operatorName); });
}
