/*
 * Holds the desk's command tables, one per place kind, and answers questions over them: the entry
 * of a command, whether a place's status permits it, which commands to show in menu order, and
 * what a double click runs. DeskCommandInfo searches both tables through DeskCommandsOf, and
 * AllowedDeskCommands filters one table through DeskCommandAllowed. The booking helpers turn Book
 * and BookRoom into a cancellation on a booked place, swapping the caption and dropping the
 * window. Everything reads constant tables, so calls need no order.
 */
#include "frontdesk/desk_commands.h"

#include "places/place_states.h"
#include "frontdesk/rights.h"

namespace {
// The hand-tag menu in display order; the true flags put separators above AddConsume and
// ChangeTag, giving the groups OpenBill/Checkout, AddConsume/Book and
// ChangeTag/MergeBills/SplitBill.
constexpr DeskCommandEntry TagCommands[] = {
    {DeskCommand::OpenBill, PlaceKind::Tag, "act_openbill", "客人开单", Rights::OpenBill, "Tfrm_Openbill", false},
    {DeskCommand::Checkout, PlaceKind::Tag, "act_checkout", "客人结账", Rights::Checkout, "Tfrm_Collect", false},
    {DeskCommand::AddConsume, PlaceKind::Tag, "act_addconsume", "增加消费", Rights::AddConsume, "Tfrm_AddConsume", true},
    {DeskCommand::Book, PlaceKind::Tag, "act_book", "客人预订", Rights::Booking, "Tfrm_Guestbooking", false},
    {DeskCommand::ChangeTag, PlaceKind::Tag, "act_changehand", "更换手牌", Rights::ChangeTag, "Tfrm_ChangeHand", true},
    {DeskCommand::MergeBills, PlaceKind::Tag, "act_conbill", "合并账单", Rights::MergeBills, "Tfrm_ConBill", false},
    {DeskCommand::SplitBill, PlaceKind::Tag, "act_fenchai", "分拆账单", Rights::SplitBill, "Tfrm_FenchaiBill", false},
};
// RoomCheckout reuses the tag checkout's right and Tfrm_Collect, and BookRoom reuses Book's right
// and window; StopRoom's empty window makes DeskCommandWindow return an empty string for it.
constexpr DeskCommandEntry RoomCommands[] = {
    {DeskCommand::OpenRoom, PlaceKind::Room, "act_openroom", "开出房间", Rights::OpenRoom, "Tfrm_OpenRoom", false},
    {DeskCommand::RoomCheckout, PlaceKind::Room, "act_roomcheckout", "房间结账", Rights::Checkout, "Tfrm_Collect", false},
    {DeskCommand::StopRoom, PlaceKind::Room, "act_stoproom", "退回房间", Rights::StopRoom, "", true},
    {DeskCommand::ChangeRoom, PlaceKind::Room, "act_changeroom", "更换房间", Rights::ChangeRoom, "Tfrm_ChangeRoom", false},
    {DeskCommand::BookRoom, PlaceKind::Room, "act_bookroom", "预订房间", Rights::Booking, "Tfrm_Guestbooking", false},
};

// One booking command per kind; DeskCommandWindow uses it to drop the window when the booking is
// being cancelled.
bool isBooking(DeskCommand c) { return c == DeskCommand::Book || c == DeskCommand::BookRoom; }
} // namespace

std::span<const DeskCommandEntry> DeskCommandsOf(PlaceKind kind)
{
    // Any kind other than Room gets the tag table.
    return kind == PlaceKind::Room ? std::span<const DeskCommandEntry>(RoomCommands)
                                   : std::span<const DeskCommandEntry>(TagCommands);
}

const DeskCommandEntry &DeskCommandInfo(DeskCommand command)
{
    // Linear search over both tables, tags first, twelve entries in all.
    for (PlaceKind kind : {PlaceKind::Tag, PlaceKind::Room})
        for (const DeskCommandEntry &e : DeskCommandsOf(kind))
            if (e.command == command)
                return e;
    return TagCommands[0]; // unreachable: every command is in one table
}

bool DeskCommandAllowed(DeskCommand command, int status)
{
    switch (command) {
    // A free or booked place can be opened or booked (a booked one: the booking cancelled).
    case DeskCommand::OpenBill:
    case DeskCommand::Book:
    case DeskCommand::OpenRoom:
    case DeskCommand::BookRoom:
        return status == StatusFree || status == StatusBooked;
    // A place in checkout is checked out again only when its desk's hold has lapsed, which
    // the claim decides (and tells the desk otherwise).
    case DeskCommand::Checkout:
    case DeskCommand::RoomCheckout:
        return CheckoutStates().contains(status);
    // Everything else needs an open bill; a place in checkout or out of service allows nothing.
    case DeskCommand::AddConsume:
    case DeskCommand::ChangeTag:
    case DeskCommand::MergeBills:
    case DeskCommand::SplitBill:
    case DeskCommand::StopRoom:
    case DeskCommand::ChangeRoom:
        return status == StatusOccupied;
    }
    // Reached only by a DeskCommand value outside the enumerators.
    return false;
}

// Walks the kind's own table, so the result keeps menu order and never holds a command of the
// other kind.
QList<DeskCommand> AllowedDeskCommands(int status, PlaceKind kind)
{
    QList<DeskCommand> allowed;
    for (const DeskCommandEntry &e : DeskCommandsOf(kind))
        if (DeskCommandAllowed(e.command, status))
            allowed.append(e.command);
    return allowed;
}

// Only the booked status turns the booking command into a cancellation.
bool BookingCommandCancels(int status) { return status == StatusBooked; }

QString BookingCommandCaption(int status, PlaceKind kind)
{
    if (BookingCommandCancels(status))
        return QStringLiteral("取消预订");
    // Otherwise the caption comes from the kind's own booking entry, read as UTF-8 because the
    // table captions are Chinese.
    return QString::fromUtf8(DeskCommandInfo(kind == PlaceKind::Room ? DeskCommand::BookRoom : DeskCommand::Book).caption);
}

QString DeskCommandWindow(DeskCommand command, int status)
{
    // A cancelling booking opens nothing, so this returns the same empty QString that StopRoom's
    // empty window gives.
    if (isBooking(command) && BookingCommandCancels(status))
        return {};
    return QString::fromLatin1(DeskCommandInfo(command).window);
}

// Free and booked open the place on either kind; occupied checks out a room but adds consumption
// on a tag; any other status gives no default.
std::optional<DeskCommand> DefaultDeskCommand(int status, PlaceKind kind)
{
    const bool room = kind == PlaceKind::Room;
    if (status == StatusFree || status == StatusBooked)
        return room ? DeskCommand::OpenRoom : DeskCommand::OpenBill;
    if (status == StatusOccupied)
        return room ? DeskCommand::RoomCheckout : DeskCommand::AddConsume;
    return std::nullopt;
}
