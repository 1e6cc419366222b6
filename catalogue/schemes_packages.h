#pragma once
// Rules of three small catalogues: time-charge schemes (csm_feeproject), ticket packages
// (goods of the package type) with their contents (csm_tickinfo), and payment means
// (csm_paytype). Each check succeeds when the step may go on; otherwise it is refused with
// the message to show, or failed when the database could not be read.
#include "maintenance/reference_values.h"
#include "core/result.h"

#include <QVariant>

#include <QString>
#include <QStringList>

// ---------------------------------------------------------------- time-charge schemes

// A scheme charges a positive price for a positive number of minutes: with either at zero or
// below, every room on it would be charged nothing.
Result<> SchemeChargeRefusal(const QVariant &unitMinutes, const QVariant &unitPrice);
// A new scheme whose code exists.
Result<> NewSchemeRefusal(const QString &code);
// A scheme whose code is changed keeps its goods: they follow it to the new code, inside the
// caller's transaction (after the scheme row).
Result<> MoveSchemeGoods(const QString &oldCode, const QString &newCode);
// A scheme that goods rows are charged by.
Result<> SchemeDeleteRefusal(const QString &code);
// Deletes a scheme, but only while no goods row uses it: goods given the scheme by another
// desk after the check keep a scheme that exists.
Result<> DeleteScheme(const QString &code);

// ---------------------------------------------------------------- packages

// A new package whose code is taken by any goods row, of whatever type.
Result<> NewPackageRefusal(const QString &code);
// A package that was ever sold (open or settled bills keep its code).
Result<> PackageDeleteRefusal(const QString &code);
// Deletes the package and its contents in one transaction; the sale check is repeated by
// the delete itself and refuses it when the package was sold meanwhile.
Result<> DeletePackage(const QString &code);

// The contents of a package with the goods' names; one bound value, the package code.
extern const QString PackageContentsSql;
// The goods a package may contain (neither packages nor rooms), for the reference picker;
// its return fields, its caption, and the returned fields with the goods code and price.
extern const QString ContentPickerSql;
extern const QString ContentPickerReturnFields;
extern const QString ContentPickerCaption;
extern const QString ContentCodeField;
extern const QStringList ContentPickerMoneyFields;

// Adds a goods row to a stored package at the goods' present price (later price changes of
// the goods leave the package alone). Refused for goods already in the package, for
// packages and rooms, and for codes that are not goods.
Result<> AddPackageContent(const QString &packageCode, const QString &goodsCode);
// Removes a goods row from a package at once.
Result<> RemovePackageContent(const QString &packageCode, const QString &goodsCode);

// ---------------------------------------------------------------- payment means

inline const QString BuiltInPaytypeChangeMessage = QStringLiteral("系统内置付款方式不允许修改！");
inline const QString BuiltInPaytypeDeleteMessage = QStringLiteral("系统内置付款方式不允许删除！");
// A new payment means whose code exists (a built-in means' too).
Result<> NewPaytypeRefusal(const QString &code);
// A built-in means: the program writes its code and name itself.
Result<> PaytypeChangeRefusal(const QString &code);
// A built-in means, or one that the money ledger used on any day.
Result<> PaytypeDeleteRefusal(const QString &code);
// Deletes a payment means in one transaction, only while it is neither built in nor used by
// the ledger.
Result<> DeletePaytype(const QString &code);
