/*
 * Keeps a process-wide table from window class name to factory, and opens a registered window as a
 * modal dialog by its name. OpenDeskWindow creates the dialog and stores the code, mode and data
 * as dynamic properties. The window reads them back through DeskCode, DeskMode and DeskData. The
 * caller's prepare step then runs before exec.
 */
#include "core/window_registry.h"


#include <QDialog>
#include <QHash>
#include <memory>

namespace {
QHash<QString, WindowFactory> &factories()
{
    static QHash<QString, WindowFactory> registry;
    return registry;
}
} // namespace

void RegisterWindow(const QString &className, WindowFactory factory)
{
    // An empty factory unregisters the name, and registering a name again replaces its earlier
    // factory.
    if (factory)
        factories().insert(className, std::move(factory));
    else
        factories().remove(className);
}

bool WindowAvailable(const QString &className)
{
    return factories().contains(className);
}

bool OpenDeskWindow(const QString &className, QWidget *parent, const QString &code, int mode, const QVariant &data,
                    const std::function<void(QDialog &)> &prepare)
{
    // An unknown name or a factory that returns null gives false, just like a cancelled window.
    const auto factory = factories().constFind(className);
    if (factory == factories().constEnd())
        return false;
    // Owned here and deleted when exec returns, whatever parent it was given.
    std::unique_ptr<QDialog> window((*factory)(parent));
    if (!window)
        return false;
    window->setProperty("hint", code);
    window->setProperty("tag", mode);
    window->setProperty("deskData", data);
    if (prepare)
        prepare(*window);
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

QVariant DeskData(const QWidget *window)
{
    return window->property("deskData");
}
