#pragma once
// Rules of goods types (csm_brandtype) and goods (csm_brandinfo): new codes that already exist,
// built-in and referenced rows that cannot be deleted, goods that never take part in stock,
// the time-charge scheme of a goods row, and deleting a goods row with what belongs to it.
// Each check returns the message to show, empty when the step may go on. Checks that read
// the database throw DatabaseError.
#include <QString>
#include <QStringList>

// Goods types the system relies on (built-in rows).
inline const QString PackageTypeCode = QStringLiteral("002");
inline const QString RoomTypeCode = QStringLiteral("003");

// ---- goods types

// A new type whose code exists.
QString NewGoodsTypeRefusal(const QString &code);
// A built-in type, or a type that goods rows belong to.
QString GoodsTypeDeleteRefusal(const QString &code);
// Deletes the type by its code (bound twice), but only while it is neither built-in nor used:
// a goods row added by another desk after the check keeps its type.
extern const QString DeleteGoodsTypeSql;

// A type turned into technician services while some of its goods keep stock: those goods
// would escape the stock refusal.
QString GoodsTypeServiceRefusal(const QString &typeCode, bool services);

// ---- goods

// A new goods row whose code exists.
QString NewGoodsRefusal(const QString &code);
// Packages and rooms are created in their own windows (with their contents, or with their
// place on the board), never as plain goods.
QString GoodsOfTypeRefusal(const QString &typeCode);
// Packages, rooms and technician services never take part in stock. `typeName` is the
// type's name as the window shows it; an empty type accepts the flag.
QString GoodsStockRefusal(const QString &typeCode, const QString &typeName, bool stockKept);

// Only goods of a time-charged type take a time-charge scheme.
QString SchemePickerRefusal(const QString &typeCode);
// The scheme picker: its statement, the fields it returns, its caption, and the returned
// field that holds the scheme code.
extern const QString SchemePickerSql;
extern const QString SchemePickerReturnFields;
extern const QString SchemePickerCaption;
extern const QString SchemeCodeField;

// Goods that bills, stock documents, packages or counted cards refer to, and packages (which
// belong to the package window).
QString GoodsDeleteRefusal(const QString &code);
// Deletes the goods row in one transaction, with its commissions and, for a room, the room
// itself; the refusals are checked again inside it. Returns the refusal (with *refused set)
// or the error text, empty when the row was deleted.
QString DeleteGoods(const QString &code, bool *refused = nullptr);

// Commissions belong to goods of a type performed by a technician.
QString CommissionRefusal(const QString &code);
