#pragma once
// Collecting a bill a member took on credit: the member pays what the bill still owes, by one
// or several means, and the bill becomes settled. The bill keeps the amounts and the time it
// was settled with (the day it went on credit took no money, and its figures stay what they
// were); the money goes to the ledger under a type of its own, dated when it was collected, so
// that the takings of a day or a shift count it on the day it came in.
#include "core/money.h"
#include "core/result.h"
#include "bills/settlement.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// csm_collect.type of money paid in for a credit bill (bancode: the bill's number); '0' is
// the payment of a bill at its settlement, '1' a card top-up, '2' stock money.
inline constexpr const char *CreditCollectionLedgerType = "3";

inline const QString CreditAlreadyCollectedMessage = QStringLiteral("此挂账单已被其他操作员结账！");
inline const QString CreditPaidMismatchMessage = QStringLiteral("付款金额与挂账金额不符，请重新结账！");
inline const QString CreditCardMeansMessage = QStringLiteral("挂账结账不能使用计次卡或折扣卡支付！");

// What a credit bill still owes: the consumption less the discount and the deposit the centre
// kept, never below nothing.
Money CreditOwed(const Money &feemny, const Money &primny, const Money &deposit);

// A credit bill as the collection reads it.
struct CreditBill {
    QString billcode, membercode;
    Money owed;
    QDateTime acctdate;
};
// The bill of that number while it is on credit; a Conflict (CreditAlreadyCollectedMessage)
// once it is not.
Result<CreditBill> ReadCreditBill(const QString &billcode);

struct CreditCollection {
    QString billcode;
    // A payment of 0 writes nothing. The stored value is taken from the bill's member's card;
    // a counted card's or a discount card's payment is refused.
    QList<PaymentPart> payments;
    QString memo;                 // the ledger rows' remark
};
// Settles the credit bill in one transaction: its status goes from credit to settled only if
// it is still on credit (else a Conflict, CreditAlreadyCollectedMessage, nothing written), and
// one ledger row per means goes in, dated at the collection (the database's clock read inside
// the transaction, or `at`). The payments must add up to what the bill owes as it is read there
// (CreditPaidMismatchMessage); a centre's payment type removed meanwhile, or a card whose
// stored value no longer covers its payment, is a Conflict. Returns the time of the collection.
Result<QDateTime> CollectCredit(const CreditCollection &collection, const QString &operatorName,
                                const std::optional<QDateTime> &at = std::nullopt);
