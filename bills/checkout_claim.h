#pragma once
// A desk's claim on a bill it is about to check out: every tag of the paying group (and the
// room checked out from) goes into checkout (state 2) at once, by a write that re-checks the
// state, so that no second desk can open the same bill; released again when the checkout
// window closes without settling. The claim is a hold that lapses: the checkout window renews
// it while it is open, and a bill whose hold has lapsed (or, on PostgreSQL, whose holding
// connection is gone) can be checked out by another desk, which takes the hold over.
#include "core/result.h"
#include "places/place_moves.h"

#include <QList>
#include <QString>

inline const QString InCheckoutMessage = QStringLiteral("已在结账中，不允许重复操作！");
// This desk's hold lapsed and another desk took the bill over.
inline const QString CheckoutTakenOverMessage = QStringLiteral("此账单的结账已被其他收银台接管，请关闭结账窗口！");
// A change to a bill that a cash desk is pricing (a return, a gift, a stopped charge, …).
inline const QString BillAtCashDeskMessage = QStringLiteral("此账单正在结账，不能修改！");
// How long a hold lasts without being renewed, and how often an open checkout renews it.
inline constexpr int CheckoutHoldSeconds = 120;
inline constexpr int CheckoutRenewSeconds = 30;

struct ClaimedPlace {
    QString code;
    int previousStatus = 0;
};

struct CheckoutClaim {
    QString payingTag;            // the tag the checkout window settles; empty: nothing to check out
    QList<ClaimedPlace> places;   // what this claim put into state 2 (or took over), in order
    QString token;                // the key of this desk's hold
    bool takenOver = false;       // the bill was left in a lapsed checkout of another desk
    bool empty() const { return payingTag.isEmpty(); }
};

// Claims the bill of the tag or room `code` for the desk, in one transaction: every tag of the
// paying group (then the room checked out from) goes from a state that allows a checkout into
// checkout by a conditional write, and the desk's hold is written. A room without a running
// charge has no bill to check out: an empty claim, nothing written. A bill another desk holds
// is a Conflict with InCheckoutMessage. A hold that has lapsed (or whose connection is gone)
// is taken over by a conditional write on the hold row as read, and the places it left in
// checkout by a conditional write that must still find each of them there; a place in
// checkout without any hold row is taken over only that way. A place in another state than a
// checkout allows is a Conflict with PlaceChangedMessage. Nothing is written on a refusal.
Result<CheckoutClaim> ClaimCheckout(const QString &code, PlaceKind kind, const QString &desk = QString());
// What renewing a hold came to: still this desk's, or taken over by another desk (nothing
// written; the bill is that desk's to settle now).
enum class HoldRenewal { Renewed, TakenOver };
// Extends the hold. An error is a renewal that did not get through (the database, a wait for
// another desk's write).
Result<HoldRenewal> RenewCheckoutHold(const CheckoutClaim &claim);
// The same with a hold taken over as a Conflict with CheckoutTakenOverMessage (reason
// CheckoutTakenOver).
Result<> RenewCheckout(const CheckoutClaim &claim);
// Ends the hold and puts the claimed places back into the state they had, each only while it
// is still in checkout (a settled bill has freed them already), in one transaction. A hold
// another desk took over is left to that desk, places and all.
Result<> ReleaseCheckout(const CheckoutClaim &claim);
// Inside the settling transaction: ends the hold, which must still be this desk's
// (otherwise a Conflict with CheckoutTakenOverMessage, reason CheckoutTakenOver, and the
// settling must not commit).
Result<> EndCheckoutHold(const CheckoutClaim &claim);

// Inside the write sequence of every change to an open bill's lines or places (a return, a
// gift, a stopped charge, new consumption, a move): `tag`, the tag whose bill row the change
// touches, must still be occupied, not at a cash desk. The check is a conditional write on the
// tag's place, so it holds the place against a claim until the change commits, and a claim
// that got there first is seen once it commits (on PostgreSQL the write waits for it). A
// Conflict with BillAtCashDeskMessage while the bill is being checked out, with
// PlaceChangedMessage when the place is in no use any more.
Result<> HoldBillForChange(const QString &tag);
// The same for a written line: the bill of the tag whose open row holds it. A line that is
// gone or whose bill is closed is a Conflict with `goneMessage`.
Result<> HoldBillOfLine(int lineId, const QString &goneMessage);
// Before HoldBillOfLine in a change that may free the room a room line charges: holds that
// room first, as every write sequence that takes a room and tags does, so that two desks never
// wait for each other; nothing for other lines.
Result<> HoldRoomOfLine(int lineId);
