#pragma once
// A member card's stored value, its counted uses and its points change only through these
// moves. Each runs inside the caller's write sequence and re-checks the card in its write: a
// charge or a use is written only while the balance or the uses still cover it, so two desks
// paying with the last of a card can never both take it.
#include "core/money.h"
#include "core/result.h"
#include "members/member_card.h"

#include <QList>
#include <QString>

inline const QString StoredValueShortMessage = QStringLiteral("储值卡余额已不足支付，请重新结账！");
QString CountedUsesGoneMessage(const QString &brandcode);
// A credit would carry the balance beyond what both engines keep exactly.
QString StoredValueOutOfRangeMessage();

// Takes `amount` from the card's stored value; a Conflict (StoredValueShortMessage) when the
// balance no longer covers it. Nothing is written for an amount of 0.
Result<> ChargeStoredValue(const QString &membercode, const Money &amount);
// Adds `amount` to the card's stored value (an empty balance counts as 0): a Conflict
// (MemberUnknownMessage) when the member is gone, refused (StoredValueOutOfRangeMessage) when
// the balance would leave the money range.
Result<> CreditStoredValue(const QString &membercode, const Money &amount);

// A stored-value card moved by a top-up or a transfer: only such a card, and only while it is
// in use (a stopped card is refused at the cash desk, so no money goes onto it either).
inline const QString NotStoredValueCardMessage = QStringLiteral("此会员卡不是储值卡，不能进行此操作！");

// Adds `amount` to a stored-value card that is not stopped (and is not `except`, the other
// end of a transfer). When the write finds no such card: a Conflict with MemberUnknownMessage,
// NotStoredValueCardMessage or MemberStoppedMessage, as the card now is; refused
// (StoredValueOutOfRangeMessage) when the balance would leave the money range.
Result<> CreditStoredValueCard(const QString &membercode, const Money &amount, const QString &except = QString());
// Takes `amount` from a stored-value card while its balance (an empty one counts as 0) covers
// it: a Conflict with `shortMessage` when it no longer does, MemberUnknownMessage or
// NotStoredValueCardMessage when the card is gone or of another kind.
Result<> ChargeStoredValueCard(const QString &membercode, const Money &amount, const QString &shortMessage);

// Takes the uses, per item in list order; a Conflict (CountedUsesGoneMessage of the item) when
// the uses left of an item no longer cover them.
Result<> UseCountedUses(const QString &membercode, const QList<CountedUse> &uses);
// Adds the uses, per item in list order; an item the card had no uses of gets them. A Conflict
// (MemberUnknownMessage) when the member is gone.
Result<> AddCountedUses(const QString &membercode, const QList<CountedUse> &uses);

// Adds points to a member who collects them; a member who does not is left alone.
Result<> AddPoints(const QString &membercode, qint64 points);
