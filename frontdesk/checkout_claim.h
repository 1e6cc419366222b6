#pragma once
// A desk's claim on a bill it is about to check out: every tag of the paying group (and the
// room checked out from) goes into checkout (state 2) at once, by a write that re-checks the
// state, so that no second desk can open the same bill; released again when the checkout
// window closes without settling.
#include "core/result.h"
#include "frontdesk/desk_commands.h"

#include <QList>
#include <QString>

inline const QString InCheckoutMessage = QStringLiteral("已在结账中，不允许重复操作！");
// Another desk changed the place since this desk looked at it (opened, freed, stopped it).
inline const QString PlaceChangedMessage = QStringLiteral("此手牌或房间的状态已被其他操作员改变，请重新选择！");

struct ClaimedPlace {
    QString code;
    int previousStatus = 0;
};

struct CheckoutClaim {
    QString payingTag;            // the tag the checkout window settles; empty: nothing to check out
    QList<ClaimedPlace> places;   // what this claim put into state 2, in order
    bool empty() const { return payingTag.isEmpty(); }
};

// Claims the bill of the tag or room `code`, in one transaction. A room without a running
// charge has no bill to check out: an empty claim, nothing written. A place (or a tag of its
// group) already in checkout is a Conflict with InCheckoutMessage; one in another state than
// a checkout allows a Conflict with PlaceChangedMessage; nothing is written then.
Result<CheckoutClaim> ClaimCheckout(const QString &code, PlaceKind kind);
// Puts the claimed places back into the state they had, each only while it is still in
// checkout (a settled bill has freed them already), in one transaction.
Result<> ReleaseCheckout(const CheckoutClaim &claim);
