#pragma once
#include <QApplication>
#include <functional>

// The application object: errors that no window catches end up in one error display
// instead of ending the program.
class VelmoraApplication : public QApplication {
public:
    VelmoraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Replaces the error display (the main window installs its own).
    static void setErrorDisplay(std::function<void(const QString &)> display);
    static void showUncaughtError(const QString &message);
};

// Names the program for the desktop. No display name is set: the platform would append it to
// every window's caption, so a message box's "提示" or "询问" would be crowded out by it.
void SetProgramName();

// Qt's own texts (standard dialogs, message-box buttons) in Chinese like the rest of the
// program: loads the distribution's qtbase_zh_CN translation into the running application.
// False when it is not installed (Debian qt6-translations-l10n); the texts then stay English.
bool LoadQtTranslations();
