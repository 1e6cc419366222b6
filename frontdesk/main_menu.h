#pragma once
// The entries of the main window's menu bar and toolbar, in display order: what each shows,
// the right it checks and the window it opens. The window builds its menus and its toolbar
// from these tables and nothing else.
#include "frontdesk/desk_commands.h"

#include <QStringList>
#include <optional>
#include <span>

enum class EntryAction {
    OpenWindow,       // checks the right, opens `window` (with `detail` as its code, if any)
    OpenReport,       // checks the right, opens the condition window `window`, on OK the result window `detail`
    SelectedCommand,  // runs the context command of the selected place, if it is enabled
    OpenBillAnyway,   // opens the opening window, with the selected tag only when it may be opened
    Exit,             // closes the main window
};

// What the main window does once the opened window has closed.
enum class AfterClose {
    Nothing,
    ReloadBoard,     // timers paused while it is open; zones and tags may have changed
    ReloadSettings,  // the desk settings may have changed
    ShowOperator,    // the operator may have changed
};

struct MainEntry {
    const char *menu = "";       // the menu bar's menu (menu entries only)
    const char *submenu = "";    // a submenu of it, or empty
    const char *caption = "";
    const char *objectName = ""; // empty: "mnu_" + window, + "_" + detail when there is one
    const char *right = "";      // empty: no rights check
    const char *window = "";     // the window it opens or, for a command, the one it needs
    const char *detail = "";     // the code handed to the window, or a report's result window
    const char *shortcut = "";
    EntryAction action = EntryAction::OpenWindow;
    std::optional<DeskCommand> tagCommand = std::nullopt;   // SelectedCommand on a hand-tag tab
    std::optional<DeskCommand> roomCommand = std::nullopt;  // SelectedCommand on a room tab
    AfterClose after = AfterClose::Nothing;
    bool separatorBefore = false;
    int pictureState = 0;        // toolbar: the state picture shown
    bool pictureRoom = false;
};

std::span<const MainEntry> MainMenuEntries();
std::span<const MainEntry> ToolbarEntries();
// The objectName of an entry's action.
QString EntryObjectName(const MainEntry &entry);
// The command an entry runs on the selected place of a tab of this kind; none for other entries.
std::optional<DeskCommand> EntryCommand(const MainEntry &entry, PlaceKind kind);
// The keys of the toolbar and menu entries that act on the selected place with this command,
// toolbar first ("F4", "Ctrl+J"): named in the context command's tool tip. The toolbar's
// "顾客开单" opens the selected tag's bill as "客人开单" does.
QStringList DeskCommandKeys(DeskCommand command);
