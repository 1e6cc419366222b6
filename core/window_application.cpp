#include "core/window_application.h"

#include "core/logging.h"
#include "core/messages.h"

#include <QLibraryInfo>
#include <QTranslator>

#include <exception>

namespace {
std::function<void(const QString &)> &errorDisplay()
{
    static std::function<void(const QString &)> display = [](const QString &message) {
        ShowError(QStringLiteral("出错原因：\n   ") + message);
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
    // The program's own code reports failures as results and throws nothing; this is the
    // last guard against a library's exception (e.g. out of memory) ending the program
    // silently in the middle of the event loop.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        qCCritical(lcDesk).noquote() << "uncaught exception:" << e.what();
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

void SetProgramName()
{
    QCoreApplication::setApplicationName(QStringLiteral("Velmora洗浴管理系统 V2.1"));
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
