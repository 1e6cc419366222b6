/*
 * Keeps a process-wide table from window class names to factories that build dialogs, fills it
 * once with the built-in windows, and opens a named window modally. The code and mode a caller
 * passes travel to the new dialog as the "hint" and "tag" properties, which DeskCode and DeskMode
 * read back.
 */
#include "frontdesk/window_registry.h"

#include "catalogue/window_register_goods.h"
#include "catalogue/window_register_schemes.h"
#include "catalogue/window_register_zones.h"
#include "technicians/window_register_technicians.h"
#include "frontdesk/Tfrm_About.h"

#include <QDialog>
#include <QHash>
#include <memory>

namespace {
QHash<QString, WindowFactory> &factories()
{
    // A function-local static is built on its first call, so registrations made from other startup
    // code never meet an unconstructed table.
    static QHash<QString, WindowFactory> registry;
    return registry;
}

template <typename Window>
void add(const char *className)
{
    RegisterWindow(QString::fromLatin1(className), [](QWidget *parent) { return new Window(parent); });
}
} // namespace

void RegisterWindow(const QString &className, WindowFactory factory)
{
    // An empty factory unregisters the name; a non-empty one replaces any factory already held
    // under it.
    if (factory)
        factories().insert(className, std::move(factory));
    else
        factories().remove(className);
}

bool WindowAvailable(const QString &className)
{
    return factories().contains(className);
}

void RegisterBuiltWindows()
{
    // Once per program: a window registered later (a test's stand-in) is not replaced.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    add<Tfrm_About>("Tfrm_About");
    RegisterZoneWindows();
    RegisterGoodsWindows();
    RegisterSchemeWindows();
    RegisterTechnicianWindows();
}

bool OpenDeskWindow(const QString &className, QWidget *parent, const QString &code, int mode)
{
    const auto factory = factories().constFind(className);
    if (factory == factories().constEnd())
        return false;
    // The dialog is owned here and deleted when this function returns, so the caller keeps only
    // the exec result.
    std::unique_ptr<QDialog> window((*factory)(parent));
    if (!window)
        return false;
    window->setProperty("hint", code);
    window->setProperty("tag", mode);
    return window->exec() == QDialog::Accepted;
}

QString DeskCode(const QWidget *window)
{
    return window->property("hint").toString();
}

int DeskMode(const QWidget *window)
{
    return window->property("tag").toInt();
}
