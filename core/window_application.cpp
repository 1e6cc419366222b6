#include "core/window_application.h"

#include "core/dmmain.h"
#include "core/messages.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

namespace {
std::function<void(const QString &)> &errorDisplay()
{
    static std::function<void(const QString &)> display = [](const QString &message) {
        ShowError(QStringLiteral("出错原因：\r   ") + message);
    };
    return display;
}
} // namespace

VelmoraApplication::VelmoraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool VelmoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const DatabaseError &e) {
        showUncaughtError(e.message());
    } catch (const std::exception &e) {
        showUncaughtError(QString::fromUtf8(e.what()));
    }
    return false;
}

void VelmoraApplication::setErrorDisplay(std::function<void(const QString &)> display)
{
    errorDisplay() = std::move(display);
}

void VelmoraApplication::showUncaughtError(const QString &message)
{
    errorDisplay()(message);
}

bool LoadQtTranslations()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // Owned by the application, which uses it until it ends.
    auto *translator = new QTranslator(app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
