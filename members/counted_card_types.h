#pragma once
// Counted-card types (csm_jccardtype): the price of one use and the goods items
// (csm_jccardinfo) a card of the type pays for. Each check succeeds when the step may go on;
// otherwise it is refused with the message to show, or failed when the database could not be
// read.
#include "core/result.h"

#include <QString>
#include <QStringList>
#include <QVariant>

inline const QString CountedCardPriceMessage = QStringLiteral("每次充值金额必须大于0！");
inline const QString CountedItemExistsMessage = QStringLiteral("此项目已存在！");

// A new type whose code exists.
Result<> NewCountedCardTypeRefusal(const QString &code);
// The price of one use must be above 0: a top-up divides the amount paid by it.
Result<> CountedCardPriceRefusal(const QVariant &pricePerUse);

// The items of a type with the goods' names, in code order; one bound value, the type code.
extern const QString CountedCardItemsSql;
// The goods offered as items, for the reference picker: its return fields, its caption, the
// returned field with the goods code, and the fields shown as amounts.
extern const QString CountedItemPickerSql;
extern const QString CountedItemPickerReturnFields;
extern const QString CountedItemPickerCaption;
extern const QString CountedItemCodeField;
extern const QStringList CountedItemPickerMoneyFields;

// Adds a goods item to a stored type at the goods' present price (later price changes of the
// goods leave the item alone). The database decides: an item already there, also one that
// another desk added a moment ago, is refused with "此项目已存在！".
Result<> AddCountedCardItem(const QString &typeCode, const QString &goodsCode);
// Removes an item from a type at once.
Result<> RemoveCountedCardItem(const QString &typeCode, const QString &goodsCode);

// A type that a member carries.
Result<> CountedCardTypeDeleteRefusal(const QString &code);
// Deletes a type with its items in one transaction, only while no member carries it (checked
// by the delete itself).
Result<> DeleteCountedCardType(const QString &code);
