#pragma once
// The supplier register (csm_supplierinfo) and the settlement of what purchase and return
// documents still owe (csm_purchaseinfo.pstatus, ap, aap, with the ledger csm_collect).
#include "stock/warehouses.h"

#include <QDateTime>

// The right to settle supplier documents.
inline const QString SupplierPaymentRight = QStringLiteral("0409");

inline const QString SupplierInUseChangeMessage = QStringLiteral("当前数据已被引用，不允许修改！");
inline const QString SupplierInUseDeleteMessage = QStringLiteral("当前数据已被引用，不允许删除！");
inline const QString NoOpenDocumentsMessage = QStringLiteral("没有未结账和未结清账的记录,请检查!!");
inline const QString NothingMarkedMessage = QStringLiteral("没有选择要结账的记录,请先选择!!");
inline const QString BatchMustBePaidInFullMessage = QStringLiteral("批量结款必须结清，未结清款,不能继续!!");
inline const QString NoSupplierPaymentRightMessage = QStringLiteral("对不起，您没有此权限！");
// The document was settled or changed by another desk since the list was read.
QString DocumentSettledMeanwhileMessage(const QString &purchaseid);

// The states of a document's payment; settling ends in the last.
inline const QString UnpaidState = QStringLiteral("未结");
inline const QString PartlyPaidState = QStringLiteral("未结清");
inline const QString SettledState = QStringLiteral("已结清");
// The ledger type of money paid to or received from suppliers.
inline const QString SupplierLedgerType = QStringLiteral("2");
// How many letters of the pinyin initials the short name keeps.
inline constexpr int SupplierShortNameLength = 8;

// The short name of a supplier: the pinyin initials of its full name, cut to the column.
QString SupplierShortName(const QString &fullName);
// A new supplier's id is not taken.
Result<> NewSupplierRefusal(const QString &id);
// A supplier named by a stock document keeps its row as it is.
Result<> SupplierChangeRefusal(const QString &id);
Result<> SupplierDeleteRefusal(const QString &id);
// Deletes the supplier unless a document names it, checked by the delete itself. Conflict
// when the row is gone.
Result<> DeleteSupplier(const QString &id);
// The default supplier (the first by id of those marked so); empty when there is none.
Result<QString> DefaultSupplierId();

// An open document as the payment list shows it.
struct SupplierDocument {
    QString purchaseid;
    QString supplierid;
    QString suppliername;
    QString pstatus;
    Money sp, ap, sap, aap;  // payable, paid, receivable, received back
    // What is still owed: a purchase's payable less paid, less a return's receivable not yet
    // received back.
    Money outstanding() const { return sp - ap - sap + aap; }
};

// The open purchase and return documents, optionally of one supplier (AllChoicesCode: all)
// and of suppliers whose short name starts with `shortCode`, ordered by supplier and number.
Result<QList<SupplierDocument>> OpenSupplierDocuments(const QString &supplier, const QString &shortCode);
// The suppliers named by any stock document, by id.
Result<QList<CodeChoice>> PaymentSupplierChoices();
// The sum of the documents' outstanding amounts.
Money OutstandingTotal(const QList<SupplierDocument> &documents);

// Settles the documents as listed, all or none, in one transaction: each becomes "已结清"
// with what it owed paid and received in full (ap = sp, aap = sap) and a ledger row of its
// negated outstanding amount, dated by the server's clock. Refused without the right, when
// nothing is given, or when `paid` is below the total. Each write re-checks that the
// document is still open with the amounts listed: a document settled or changed by another
// desk (or from a stale list) is a Conflict and nothing is written. Returns the time of
// record.
Result<QDateTime> SettleSupplierDocuments(const QList<SupplierDocument> &documents, Money paid,
                                          const QString &operatorName);
