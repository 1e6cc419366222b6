#include "client/register_windows.h"
#include "core/local_time.h"
#include "core/Tfrm_Flash.h"
#include "core/Tfrm_Login.h"
#include "core/dmmain.h"
#include "core/logging.h"
#include "core/window_application.h"
#include "core/window_help.h"
#include "core/window_key_tips.h"
#include "core/window_message_boxes.h"
#include "frontdesk/Tfrm_Main.h"
#include "schema/upgrades.h"

#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

int main(int argc, char *argv[])
{
    ReadLocalTimeZoneOnce();
    VelmoraApplication app(argc, argv);
    SetProgramName();
    LoadQtTranslations();
    InstallHelpKey(&app);
    InstallKeyTips(&app);
    // Causes of failures go to data/log/ in the program folder; the user sees the windows'
    // own messages. Without a writable folder they stay on the console.
    InstallFileLog(LogFolder());
    MessageBoxSink messageBoxes;
    InstallMessageSink(&messageBoxes);
    // --check-start (run.sh --check): stop at the login window, with status 0 when it is up on
    // an open database and 1 otherwise.
    const bool checkStart = QCoreApplication::arguments().contains(QStringLiteral("--check-start"));

    auto splash = std::make_unique<Tfrm_Flash>();
    splash->showNow();
    TDMMain dataModule;
    UpgradeDatabaseAtLogin();

    int result = 0;
    {
        Tfrm_Login login;
        login.setWindowTitle(QStringLiteral("Velmora洗浴管理系统"));
        splash->hide();
        if (checkStart) {
            // Posted before exec(): it runs once the window is shown and has tried to connect.
            // A failed connection has already queued the connection setup window, which would
            // wait for a user: leave at once instead.
            QTimer::singleShot(0, &login, [&] {
                const char *failure = !login.isVisible() ? "the login window did not show"
                    : !dataModule.isOpen() ? "the login window is shown, but the database cannot be opened"
                                             " (files/system.ini)"
                    : nullptr;
                if (failure) {
                    std::fprintf(stderr, "velmora: %s.\n", failure);
                    std::fflush(stderr);
                    std::_Exit(1);
                }
                login.reject();
            });
        }
        if (login.exec() != QDialog::Accepted)
            return 0;
    }
    splash->showNow();
    RegisterAllWindows();
    Tfrm_Main mainWindow;
    // Without a window manager "maximised" means nothing: take the screen ourselves too.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    splash.reset();
    result = app.exec();
    dataModule.close();
    return result;
}
