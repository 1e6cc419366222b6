#pragma once
// The states of a hand tag or room (csm_romhandinfo.status) and the two kinds of place. Only
// the places module writes a state (places/place_moves.h); everyone else reads these names.
#include "core/result.h"

#include <QList>
#include <QString>

// Also the icon index on the board.
enum PlaceStatus { StatusFree = 0, StatusOccupied = 1, StatusCheckout = 2, StatusBooked = 3, StatusDisabled = 4 };
inline constexpr int AllStates = 5;
// The states in which a place may be checked out: an open bill, or one whose checkout at
// another desk may have lapsed (the claim decides).
QList<int> CheckoutStates();
// Caption of a state in the state panel ("可供", "占用", …); empty for other values.
QString PlaceStatusCaption(int status);

enum class PlaceKind { Tag, Room };

// A zone is a room zone when its nature is "002"; everything else holds hand tags.
inline constexpr const char *RoomZoneType = "002";
inline constexpr const char *TagZoneType = "001";
bool IsRoomZoneType(const QString &typecode);

// True when the tag or room is being checked out at some desk.
Result<bool> PlaceInCheckout(const QString &code);
