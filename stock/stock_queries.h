#pragma once
// What the stock query windows read: the stock documents of a period, the stock per warehouse
// and goods item, and the movement of one goods item over a period with its running quantity.
// They only read. Each answer is in a full order, and a read that fails says so (an empty list
// means nothing matched, never that the database refused).
#include "core/money.h"
#include "core/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// The entry of a warehouse or goods-type list that stands for every one.
inline const QString AllStockCodes = QStringLiteral("0000");
// The document kinds as the documents store them (csm_purchaseinfo.status).
inline const QString AllDocumentKinds = QStringLiteral("全部");
inline const QString PurchaseKind = QStringLiteral("进货");
inline const QString ReturnKind = QStringLiteral("退货");
inline const QString StocktakingKind = QStringLiteral("盘点");
inline const QString TransferKind = QStringLiteral("库存调拨");
inline const QString DatesReversedMessage = QStringLiteral("结束日期不能小于起始日期，请检查");

// A stock document's header row.
struct StockDocument {
    QDateTime purchasedate;
    QString purchaseid, status, purchasename;
    Money sp, ap, sap, aap;
    QString operatorName, back;
};
struct StockDocuments {
    QList<StockDocument> rows;
    Money sp, ap, sap, aap;
};
// The documents saved on the days from `from` to `to`, both whole, of one kind or of all
// (AllDocumentKinds or empty). A start after the end is refused.
struct StockDocumentFilter {
    QDate from, to;
    QString kind = AllDocumentKinds;
};
Result<StockDocuments> StockDocumentList(const StockDocumentFilter &filter);

// A stock row with its warehouse and goods. Stock below zero and goods without a (known) type
// are listed too, marked, since both are faults somebody has to look at.
struct StockLevel {
    int warehouseid = 0;
    QString warehousename, brandcode, brandname, unit;
    Money quantity, price;
    bool negative = false;
    bool untyped = false;
};
// The marks of a row as the list shows them ("负库存", "无类型"), empty for a sound row.
QString StockLevelMarks(const StockLevel &level);
struct StockLevels {
    QList<StockLevel> rows;
    Money quantity;
};
// Rows with stock other than zero; a warehouse or type of AllStockCodes (or empty) is every
// one; `pycode` is a prefix of the goods' short code, as typed.
struct StockLevelFilter {
    QString warehouse = AllStockCodes;
    QString brandtype = AllStockCodes;
    QString pycode;
};
Result<StockLevels> StockLevelList(const StockLevelFilter &filter);

// One change of a goods item's stock: a document line (purchase, return, transfer, count) or
// a desk line (a sale takes, a return gives back).
struct StockMovement {
    QDateTime time;
    QString kind;        // the document kind, or 销售 / 退单 for desk lines
    QString reference;   // the document number, or the bill number (the tag while open)
    QString person;      // who is in charge of the document, or who booked the line
    int warehouseOut = 0, warehouseIn = 0;  // 0 where stock does not leave or arrive
    Money change;        // signed, for the warehouse asked about
    Money running;       // the stock after this change
};
struct GoodsMovements {
    QString brandcode, brandname;
    Money opening, received, issued, closing;
    QList<StockMovement> rows;
};
inline const QString DeskSaleKind = QStringLiteral("销售");
inline const QString DeskReturnKind = QStringLiteral("退单");
// The movements of one goods item on the days from `from` to `to`, both whole, in one
// warehouse or in all (AllStockCodes), with the stock before, after and after each change.
// The stock before is worked back from the stock of now. Desk lines do not record their
// warehouse: they count as `deskWarehouse`'s, the warehouse the desk sells from.
struct GoodsMovementFilter {
    QString brandcode;
    QDate from, to;
    QString warehouse = AllStockCodes;
    QString deskWarehouse;
};
Result<GoodsMovements> GoodsMovementList(const GoodsMovementFilter &filter);
