#pragma once
// Rules of three small catalogues: time-charge schemes (csm_feeproject), ticket packages
// (goods of the package type) with their contents (csm_tickinfo), and payment means
// (csm_paytype). Each check returns the message to show, empty when the step may go on.
// Checks that read the database throw DatabaseError.
#include "maintenance/reference_values.h"

#include <QString>
#include <QStringList>

// ---------------------------------------------------------------- time-charge schemes

// A new scheme whose code exists.
QString NewSchemeRefusal(const QString &code);
// A scheme whose code is changed keeps its goods: they follow it to the new code, inside the
// caller's transaction (after the scheme row). Error text, empty on success.
QString MoveSchemeGoods(const QString &oldCode, const QString &newCode);
// A scheme that goods rows are charged by.
QString SchemeDeleteRefusal(const QString &code);
// Deletes a scheme by its code (bound twice), but only while no goods row uses it: goods
// given the scheme by another desk after the check keep a scheme that exists.
extern const QString DeleteSchemeSql;

// ---------------------------------------------------------------- packages

// A new package whose code is taken by any goods row, of whatever type.
QString NewPackageRefusal(const QString &code);
// A package that was ever sold (open or settled bills keep its code).
QString PackageDeleteRefusal(const QString &code);
// Deletes the package and its contents in one transaction; the sale check is repeated by
// the delete itself. Returns the refusal (with *refused set) or the error text, empty when
// the package is gone.
QString DeletePackage(const QString &code, bool *refused = nullptr);

// The contents of a package with the goods' names; one bound value, the package code.
extern const QString PackageContentsSql;
// The goods a package may contain (neither packages nor rooms), for the reference picker;
// its return fields, its caption, and the returned fields with the goods code and price.
extern const QString ContentPickerSql;
extern const QString ContentPickerReturnFields;
extern const QString ContentPickerCaption;
extern const QString ContentCodeField;

// Adds a goods row to a stored package at the goods' present price (later price changes of
// the goods leave the package alone). Refused for goods already in the package, for
// packages and rooms, and for codes that are not goods. Returns the refusal or the error
// text, empty when the row was added.
QString AddPackageContent(const QString &packageCode, const QString &goodsCode);
// Removes a goods row from a package at once. Error text, empty on success.
QString RemovePackageContent(const QString &packageCode, const QString &goodsCode);

// ---------------------------------------------------------------- payment means

// A new payment means whose code exists.
QString NewPaytypeRefusal(const QString &code);
// A built-in means, or one that the money ledger used on any day.
QString PaytypeDeleteRefusal(const QString &code);
// Deletes a payment means by its code (bound twice) only while it is neither built in nor
// used by the ledger.
extern const QString DeletePaytypeSql;
