#pragma once
// The moves of a hand tag or room between its states: the only writes of a place's state.
// Each is one conditional statement that re-checks the state it changes, so that of two desks
// moving the same place only one does. A move that must happen is a Conflict with the
// caller's message (PlaceChangedMessage when it gives none) when the place was no longer in
// that state, and writes nothing; a move "if still" leaves a place that has moved on as it
// is. Inside a write sequence a move holds the place's row until the sequence ends, so the
// order of the moves is the order in which a sequence takes rows: a room before the tags,
// tags in code order.
#include "core/result.h"
#include "places/place_states.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

// Another desk changed the place since this desk looked at it (opened, freed, stopped it).
inline const QString PlaceChangedMessage = QStringLiteral("此手牌或房间的状态已被其他操作员改变，请重新选择！");

// A further condition on the rows a move changes, in the caller's own tables, with the values
// it binds. It is re-checked by the move's statement itself, so that a fact the caller relies
// on cannot change between its look and the write (a room is freed only while its charge
// still runs on the bill being settled).
struct PlaceCondition {
    QString sql;
    QVariantList args;
};

// Whether a move's failure is its own Conflict (the place was not in the state the move
// changes; `conflict` is the message the caller gave it), as opposed to a wait for another
// desk or a failed statement.
bool PlaceMoveLost(const Error &error, const QString &conflict = PlaceChangedMessage);

// Opening: a place the desk read (`seen`) free or booked goes into use; seen in any other
// state it is a Conflict at once. A booked place's earliest pending booking is used up with it
// (a Conflict with BookingGoneMessage when another desk cancelled or used it). Only inside the
// opening's write sequence.
Result<> TakePlace(const QString &code, int seen, const QString &conflict = PlaceChangedMessage);

// Holds an occupied place until the caller's write sequence ends, without changing it: a
// change to its bill waits for a claim for checkout on another desk, or a claim waits for the
// change, and each sees the other once it commits. Otherwise a Conflict: `atCashDesk` while
// the place is in checkout (when given), `conflict` in any other state. Only inside a write
// sequence.
Result<> HoldPlace(const QString &code, const QString &conflict = PlaceChangedMessage,
                   const QString &atCashDesk = QString());
// Holds the places `which` names, in whatever state they are, so that a sequence takes them
// in its own order before it looks at anything else. Only inside a write sequence.
Result<> HoldPlaces(const PlaceCondition &which);

enum class PlaceClaim { Claimed, InCheckout };
// Claim for checkout: an occupied place goes into checkout (Claimed). One already in checkout
// is left as it is (InCheckout): whose checkout it is, the caller decides by the bill's hold.
// Any other state is a Conflict with `conflict`.
Result<PlaceClaim> ClaimPlaceForCheckout(const QString &code, const QString &conflict = PlaceChangedMessage);
// Takes over a place another desk's lapsed checkout left in checkout, only while it is still
// there once that desk's own write has committed (on PostgreSQL the write waits for it): a
// desk that gave the bill back or settled it meanwhile has the last word (a Conflict with
// `conflict`).
Result<> RetakePlaceInCheckout(const QString &code, const QString &conflict = PlaceChangedMessage);
// Release: a place still in checkout goes back to `back`, the state the claim took it from; a
// place settled or changed by someone else meanwhile stays as it is.
Result<> ReleasePlaceFromCheckout(const QString &code, int back);

// The guest has gone: an occupied place is free. Otherwise a Conflict: `atCashDesk` while
// the place is in checkout (when given), `conflict` in any other state.
Result<> FreePlace(const QString &code, const QString &conflict = PlaceChangedMessage,
                   const QString &atCashDesk = QString());
// An occupied place is free; in any other state it is left as it is.
Result<> FreePlaceIfOccupied(const QString &code);
// A place occupied or in checkout is free while `also` holds; otherwise it is left as it is.
Result<> FreePlaceInUse(const QString &code, const PlaceCondition &also);
// Every place `which` names that is occupied or in checkout is free; the others are left.
Result<> FreePlacesInUse(const PlaceCondition &which);

// A free place is booked; otherwise a Conflict with `conflict`.
Result<> BookPlace(const QString &code, const QString &conflict = PlaceChangedMessage);
// A place still booked is free again, once no booking of it is pending any more; one opened
// meanwhile keeps its bill.
Result<> CancelPlaceBooking(const QString &code);
// Every booked place whose pending bookings have all passed their arrival time by `now` is
// free again; a place with a booking still to come stays booked.
Result<> ExpireBookedPlaces(const QDateTime &now);
