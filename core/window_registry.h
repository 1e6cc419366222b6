#pragma once
// The windows the main window and other windows can open, by class name; the program
// registers each subsystem's windows at start-up. An entry whose window is not registered
// is shown disabled, so no menu entry or command ever opens nothing.
#include <QString>
#include <QVariant>
#include <functional>

class QDialog;
class QWidget;

using WindowFactory = std::function<QDialog *(QWidget *parent)>;

// Registers (or, with an empty factory, removes) the window of a class name.
void RegisterWindow(const QString &className, WindowFactory factory);
bool WindowAvailable(const QString &className);

// Registers a window class under its own name.
template <typename Window>
void RegisterWindowClass(const char *className)
{
    RegisterWindow(QString::fromLatin1(className), [](QWidget *parent) { return new Window(parent); });
}

// Opens a window modally with the selected code as its hint, a mode as its tag and what else
// the caller hands it (e.g. the checkout's hold); true when it closed with OK. A window reads
// them at show time with DeskCode(), DeskMode() and DeskData(). `prepare`, when given, sets
// what the window shows before it shows (e.g. the labels a caller fills).
bool OpenDeskWindow(const QString &className, QWidget *parent, const QString &code = QString(), int mode = 0,
                    const QVariant &data = QVariant(), const std::function<void(QDialog &)> &prepare = {});
QString DeskCode(const QWidget *window);
int DeskMode(const QWidget *window);
QVariant DeskData(const QWidget *window);
