#pragma once
// Settling a bill: its number, the settled bill row, one ledger row per means of payment, the
// member's stored value, remaining uses and points, the places, rooms and technicians freed,
// and the line values frozen as the cash desk priced them, all in one transaction. Every
// state another desk may change is re-checked by the write itself: the desk's checkout hold,
// the open bill rows, the rooms still running on the bill, the card's balance and uses.
#include "core/lookups.h"
#include "core/money.h"
#include "core/result.h"
#include "bills/checkout_bill.h"
#include "bills/checkout_claim.h"
#include "members/card_moves.h"
#include "members/member_card.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// csm_billmaster.billstatus
enum BillOutcome { BillSettled = 1, BillReturned = 2, BillFree = 3, BillCredit = 4 };

// csm_collect.paycode of the means the cash desk knows itself.
inline constexpr const char *CashPay = "0";
inline constexpr const char *BankCardPay = "1";
inline constexpr const char *CreditCardPay = "2";
inline constexpr const char *StoredValuePay = "3";
inline constexpr const char *CountedCardPay = "4";

struct PaymentPart {
    QString paycode;  // empty for a discount card's payment; else a code of csm_paytype
    Money amount;
};

struct Settlement {
    CheckoutClaim claim;
    int outcome = BillSettled;
    QString membercode;           // empty for an ordinary guest
    QList<PaymentPart> payments;  // ledger rows in this order; parts of 0 write none
    Money storedValue;            // taken from the member's stored value
    QList<CountedUse> countedUses;
    Money pointsEarnedOn;         // points: whole part of this × the desk's points rate
    int personCount = 0;          // open tags of the bill when it was read
    CheckoutTotals totals;
    Money received;               // actmny
    QString memo;
    QList<CheckoutLine> lines;    // as priced at the cash desk
};

inline const QString BillChangedMessage = QStringLiteral("此账单已被其他操作员改变，请重新结账！");
inline const QString BillAlreadySettledMessage = QStringLiteral("此账单已被其他操作员结账！");

// The numbering scheme of settled bills.
inline const QString BillNumberKind = QStringLiteral("账单号");

// A bill as it was settled: the number it got and the time it carries.
struct SettledBill {
    QString billcode;
    QDateTime at;
};

// Settles the bill for the operator under the next bill number, drawn inside the same
// transaction (so a bill that does not settle uses none up); the bill's rows carry it
// afterwards (SettledBillNumber). The bill, its ledger rows and the charges it stops carry the
// database's clock, read inside that transaction, or `at` when given (a settlement replayed as
// of a known time). Conflicts (nothing written, no number used): the hold was taken over
// (CheckoutTakenOverMessage), the bill was settled meanwhile (BillAlreadySettledMessage) or
// changed (BillChangedMessage), the stored value or the uses no longer cover the payment. A
// running room is freed only while its charge still runs on this bill.
Result<SettledBill> SettleBill(const Settlement &settlement, const Money &pointsRate, const QString &operatorName,
                               const std::optional<QDateTime> &at = std::nullopt);
// The number of the bill settled from the bill row `openingKey` (an MPK); empty when that row
// is not settled.
Result<QString> SettledBillNumber(const QString &openingKey);

// Older versions wrote a bill row without a status when a checkout window opened, and one that
// ended badly left it behind; this version writes the row only when it settles, so every row
// without a status is such a leftover and is removed.
Result<> RemoveAbandonedBillRows();

// The open bill rows paying with a tag, as the cash desk opened for one of them reads them.
struct OpenBillGroup {
    Money deposit;
    int persons = 0;
    QString openingKey;   // MPK of the opening tag's own row (else the paying tag's, else the first)
    QDateTime opened;     // when that row was opened
};
Result<OpenBillGroup> ReadOpenBillGroup(const QString &payingTag, const QString &openingTag);

// The means an ordinary guest may pay by: cash, bank card and credit card, then the centre's
// own payment types, by code.
Result<QList<CodeItem>> OfferedPaymentTypes();
// The payment types the centre set up itself (every code but the built-in means), by code.
Result<QList<CodeItem>> CentrePaymentTypes();
// A centre's own payment type was removed while the bill was paid by it.
QString PaymentTypeGoneMessage(const QString &paycode);
// Holds a centre's own payment type until the ledger rows by it are written (a built-in means
// or none passes): a Conflict (PaymentTypeGoneMessage) when another desk removed it meanwhile.
// Inside the caller's transaction.
Result<> PaymentTypeStillThere(const QString &paycode);
