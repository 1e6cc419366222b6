#pragma once
// Topping up a member card for cash: a stored-value card gets the cash converted by the
// desk settings' ratio, a counted card gets uses of every item of its type. Each top-up is one
// write sequence: the card is credited and the cash written to the ledger together, or
// nothing is written.
#include "core/money.h"
#include "core/result.h"

#include <QList>
#include <QString>

inline const QString TopUpAmountEmptyMessage = QStringLiteral("请输入充值金额！");
inline const QString TopUpAmountZeroMessage = QStringLiteral("充值金额不额不能为零！");
inline const QString TopUpUsesZeroMessage = QStringLiteral("冲值次数不能为零！");
inline const QString TopUpRatioMissingMessage = QStringLiteral("折对现金比例未设置，不能充值！");
inline const QString DiscountCardTopUpMessage = QStringLiteral("折扣卡不能进行充值！");
inline const QString NotCountedCardMessage = QStringLiteral("此会员卡不是计次卡，不能进行计次卡充值！");
inline const QString CountedTypeMissingMessage = QStringLiteral("此会员未设置计次卡类型，不能充值！");
inline const QString CountedPriceZeroMessage = QStringLiteral("计次卡类型的单次折对金额为零，不能充值！");
inline const QString CountedTypeWithoutItemsMessage = QStringLiteral("计次卡类型没有可消费的项目，不能充值！");
// An amount that is not a number of at most two decimals up to the money range.
QString TopUpAmountInvalidMessage();
// Uses beyond what a use count keeps.
QString TopUpTooManyUsesMessage();

// The cash typed for a top-up: a positive amount of at most two decimals within the money
// range, else refused with the message that says why.
Result<Money> ReadTopUpAmount(const QString &typed);

// The conversion ratio of a stored-value top-up, as the settings row keeps it (not rounded to
// what a label shows); refused when there is none above 0.
Result<Money> ReadTopUpRatio();
// What a stored-value top-up of `paid` credits: paid × ratio, exact, rounded half up once at
// the cent; refused beyond the money range.
Result<Money> StoredValueCredit(const Money &paid, const Money &ratio);

// A stored-value top-up written: the balance grew by `credited`, the ledger row (type '1',
// paycode '3') holds the cash paid and the amount credited, at the server's time.
Result<Money> TopUpStoredValue(const QString &membercode, const Money &paid, const Money &ratio,
                               const QString &operatorName);

// A counted-card type as a top-up sells it: the price of one use and its items in code order.
struct CountedCardItem {
    QString brandcode, brandname;
    int times = 0;  // the member's uses left of the item (0 without a row)
};
struct CountedCardType {
    QString code, name;
    Money price;
    QList<CountedCardItem> items;
};
// The type of the member's counted card with its items and the member's uses of each.
Result<CountedCardType> ReadCountedTopUpType(const QString &membercode);

// What a counted top-up of `paid` buys at `price` a use: whole uses only, the rest given back.
struct CountedTopUpPlan {
    int uses = 0;
    Money taken;   // uses × price: what the ledger receives
    Money change;  // paid − taken
};
// Refused for a price of 0 (or less) and for an amount that buys no use.
Result<CountedTopUpPlan> PlanCountedTopUp(const Money &paid, const Money &price);

// A counted top-up written: every item of the card's type (as the type is at the write) gains
// the uses bought, the ledger row (type '1', paycode '4') holds the cash taken and the uses.
Result<CountedTopUpPlan> TopUpCountedCard(const QString &membercode, const Money &paid, const QString &operatorName);
