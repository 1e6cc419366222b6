#include "client/register_windows.h"
#include "core/Tfrm_Flash.h"
#include "core/Tfrm_Login.h"
#include "core/dmmain.h"
#include "core/window_application.h"
#include "core/window_message_boxes.h"
#include "frontdesk/Tfrm_Main.h"
#include "schema/upgrades.h"

#include <QScreen>

#include <memory>

int main(int argc, char *argv[])
{
    VelmoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora洗浴管理系统 V2.1"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora洗浴管理系统 V2.1"));
    MessageBoxSink messageBoxes;
    InstallMessageSink(&messageBoxes);

    auto splash = std::make_unique<Tfrm_Flash>();
    splash->showNow();
    TDMMain dataModule;
    UpgradeDatabaseAtLogin();

    int result = 0;
    {
        Tfrm_Login login;
        login.setWindowTitle(QStringLiteral("Velmora洗浴管理系统"));
        splash->hide();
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
