#pragma once
// The desk's commands on a hand tag or a room: the context menu of each kind, the right and
// window of each command, which commands a place's state allows, and what a double click
// runs. Pure: no database, no widgets.
#include "places/place_states.h"

#include <QList>
#include <QString>
#include <optional>
#include <span>

enum class DeskCommand {
    // hand tags
    OpenBill, Checkout, AddConsume, Book, ChangeTag, MergeBills, SplitBill,
    // rooms
    OpenRoom, RoomCheckout, StopRoom, ChangeRoom, BookRoom,
};

struct DeskCommandEntry {
    DeskCommand command;
    PlaceKind kind;
    const char *objectName;  // of the context menu's action
    const char *caption;
    const char *right;
    const char *window;      // the window it opens with the place's code; empty for none
    bool startsGroup;        // a separator comes before it in the context menu
};

// The context menu of a kind, in menu order.
std::span<const DeskCommandEntry> DeskCommandsOf(PlaceKind kind);
const DeskCommandEntry &DeskCommandInfo(DeskCommand command);

// Whether a place in `status` allows the command (whether its window exists is the window's
// business). Commands of the other kind are never allowed.
bool DeskCommandAllowed(DeskCommand command, int status);
// The allowed commands of a kind, in menu order.
QList<DeskCommand> AllowedDeskCommands(int status, PlaceKind kind);

// On a booked place the booking command cancels the booking (no window); otherwise it opens
// the booking window.
bool BookingCommandCancels(int status);
QString BookingCommandCaption(int status, PlaceKind kind);
// The window the command opens in this state; empty when it opens none.
QString DeskCommandWindow(DeskCommand command, int status);

// The command a double click (or Enter) on a place runs; none in states 2 and 4.
std::optional<DeskCommand> DefaultDeskCommand(int status, PlaceKind kind);
