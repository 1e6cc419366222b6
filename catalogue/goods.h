#pragma once
// Rules of goods types (csm_brandtype) and goods (csm_brandinfo): new codes that already exist,
// built-in and referenced rows that cannot be deleted, goods that never take part in stock,
// the time-charge scheme of a goods row, and deleting a goods row with what belongs to it.
// Each check succeeds when the step may go on; otherwise it is refused with the message to
// show, or failed when the database could not be read.
#include "core/result.h"

#include <QString>
#include <QStringList>

// Goods types the system relies on (built-in rows).
inline const QString PackageTypeCode = QStringLiteral("002");
inline const QString RoomTypeCode = QStringLiteral("003");

// ---- goods types

// A new type whose code exists.
Result<> NewGoodsTypeRefusal(const QString &code);
// A built-in type, or a type that goods rows belong to.
Result<> GoodsTypeDeleteRefusal(const QString &code);
// Deletes the type in one transaction, but only while it is neither built-in nor used: a goods
// row added by another desk after the check keeps its type.
Result<> DeleteGoodsType(const QString &code);

// A type turned into technician services while some of its goods keep stock: those goods
// would escape the stock refusal.
Result<> GoodsTypeServiceRefusal(const QString &typeCode, bool services);

// ---- goods

// A new goods row whose code exists.
Result<> NewGoodsRefusal(const QString &code);
// Packages and rooms are created in their own windows (with their contents, or with their
// place on the board), never as plain goods.
Result<> GoodsOfTypeRefusal(const QString &typeCode);
// Packages, rooms and technician services never take part in stock. `typeName` is the
// type's name as the window shows it; an empty type accepts the flag.
Result<> GoodsStockRefusal(const QString &typeCode, const QString &typeName, bool stockKept);

// Only goods of a time-charged type take a time-charge scheme.
Result<> SchemePickerRefusal(const QString &typeCode);
// The scheme picker: its statement, the fields it returns, its caption, and the returned
// field that holds the scheme code.
extern const QString SchemePickerSql;
extern const QString SchemePickerReturnFields;
extern const QString SchemePickerCaption;
extern const QString SchemeCodeField;
// The picker's fields that are amounts.
extern const QStringList SchemePickerMoneyFields;

// Goods that bills, stock documents, packages or counted cards refer to, and packages (which
// belong to the package window).
Result<> GoodsDeleteRefusal(const QString &code);
// Deletes the goods row in one transaction, with its commissions and, for a room, the room
// itself; the refusals are checked again inside it and refuse the delete when they apply.
Result<> DeleteGoods(const QString &code);

// Commissions belong to goods of a type performed by a technician.
Result<> CommissionRefusal(const QString &code);
