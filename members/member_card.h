#pragma once
// A member card at the cash desk: the member read by code with the card's kind, discount
// factor, balance and points; the password asked before the card is accepted; and the lines
// of a bill that a counted card may pay, with the uses left on the card.
#include "core/money.h"
#include "core/result.h"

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
    bool isStoredValue() const { return cardtypecode == QLatin1String(StoredValueCard); }
    bool isCounted() const { return cardtypecode == QLatin1String(CountedCard); }
};

inline const QString MemberUnknownMessage = QStringLiteral("此会员不存在！");
inline const QString MemberStoppedMessage = QStringLiteral("此会员已停用，请检查！");
inline const QString PasswordsDifferMessage = QStringLiteral("两次输入不相同，请重新输入！");
inline const QString PasswordWrongMessage = QStringLiteral("密码不正确，请重新输入！");

// The member of that code; refused when there is none or the card is stopped.
Result<CheckoutMember> ReadCheckoutMember(const QString &code);
// The password typed twice must agree and match the stored one.
Result<> CheckMemberPassword(const CheckoutMember &member, const QString &typed, const QString &again);

struct CountedCardLine {
    int id = 0;
    QString romhandcode, brandcode, brandname;
    Money price;
    Money number, xfmny;     // what is left of the line once its returns are taken off
    Money zkmny;
    int times = 0;           // uses left on the card for this item
};
// The lines of the bill a counted card may pay: what is left of a line (its quantity less
// what was returned of it) of an item the card has uses for, by tag and line. Returns,
// gifts and lines returned whole are not offered.
Result<QList<CountedCardLine>> CountedCardLines(const QString &membercode, const QString &payingTag);
// The lines of the bill the guest still pays for: every line but returns, gifts and lines
// returned whole. A counted card covers the bill when it pays all of them.
Result<int> LinesToPay(const QString &payingTag);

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
// The choice of lines out of `linesToPay`, priced at the checkout's factor (0: full price);
// refused when a line's quantity is not whole, the uses left for an item do not cover the
// lines chosen of it, or the amount of the lines chosen lies beyond the money range.
Result<CountedChoice> ChooseCountedLines(const QList<CountedCardLine> &lines, const QList<bool> &selected,
                                         int linesToPay, const Money &factor = Money());
