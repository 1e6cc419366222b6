#pragma once
// A member card at the cash desk: the member read by code with the card's kind, discount
// factor, balance and points; the password asked before the card is accepted; and the uses
// left on a counted card, per item.
#include "core/money.h"
#include "core/result.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// csm_memberinfo.cardtypecode
inline constexpr const char *DiscountCard = "0";
inline constexpr const char *StoredValueCard = "1";
inline constexpr const char *CountedCard = "2";

struct CheckoutMember {
    QString code, name, memtypename, cardtypecode, cardtypename, jccardtypecode;
    Money factor;            // the grade's discount factor; 0 when the grade has none
    int points = 0;
    bool collectsPoints = false;
    Money balance;           // stored value on the card
    bool hasPassword = false;
    QString password;        // as stored (a hash)
    QString effedate;        // the card's last valid day, "YYYY-MM-DD"; empty without one
    bool isStoredValue() const { return cardtypecode == QLatin1String(StoredValueCard); }
    bool isCounted() const { return cardtypecode == QLatin1String(CountedCard); }
};

inline const QString MemberUnknownMessage = QStringLiteral("此会员不存在！");
inline const QString MemberStoppedMessage = QStringLiteral("此会员已停用，请检查！");
inline const QString PasswordsDifferMessage = QStringLiteral("两次输入不相同，请重新输入！");
inline const QString PasswordWrongMessage = QStringLiteral("密码不正确，请重新输入！");

// The member of that code; refused when there is none or the card is stopped.
Result<CheckoutMember> ReadCheckoutMember(const QString &code);
// The password typed twice must agree and match the stored one. A legacy plain password
// typed correctly is replaced by its hash there and then, as a transfer does.
Result<> CheckMemberPassword(const CheckoutMember &member, const QString &typed, const QString &again);

// The hash that takes the place of a legacy plain card password once it was typed correctly;
// empty when the stored one is a hash already (or there is none). Computed before a write
// sequence begins: hashing takes a moment no other desk should wait for.
QString UpgradedCardPassword(const QString &stored, const QString &typed);
// Writes that hash in place of `stored`, only while the card still holds it: another desk that
// changed the password meanwhile makes it a Conflict with PasswordWrongMessage. Nothing is
// written for an empty `upgraded`.
Result<> StoreUpgradedCardPassword(const QString &membercode, const QString &stored, const QString &upgraded);

// The question asked before a card past its last valid day (effedate, "YYYY-MM-DD") is accepted
// on `today`; empty while it is valid, or when it has no date that reads as one.
QString ExpiredCardQuestion(const CheckoutMember &member, const QDate &today);

// The uses left on a member's counted card, by goods code (csm_cardrecord).
Result<QHash<QString, int>> CountedUsesLeft(const QString &membercode);

struct CountedUse {
    QString brandcode;
    int quantity = 0;
};
struct CountedChoice {
    QList<CountedUse> uses;  // per item, added up over the lines chosen, in list order
    QString items;           // "code=quantity,…" per line chosen
    Money amount;            // what the lines chosen cost at the checkout's price factor
    int chosen = 0;
    bool jointNeeded = false;  // some lines chosen, but not every line to pay
};
QString CountedUsesShortMessage(const QString &name);
QString CountedAmountOutOfRangeMessage();
