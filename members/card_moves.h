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

// Takes the uses, per item in list order; a Conflict (CountedUsesGoneMessage of the item) when
// the uses left of an item no longer cover them.
Result<> UseCountedUses(const QString &membercode, const QList<CountedUse> &uses);
// Adds the uses, per item in list order; an item the card had no uses of gets them. A Conflict
// (MemberUnknownMessage) when the member is gone.
Result<> AddCountedUses(const QString &membercode, const QList<CountedUse> &uses);

// Adds points to a member who collects them; a member who does not is left alone.
Result<> AddPoints(const QString &membercode, qint64 points);
