/*
 * Chains a check after the test library's own message handler. Each message is first printed as
 * the library prints it. Then a message that IsForeignWarning accepts fails the running test
 * function, but only when it arrives on the main thread. The chain is installed once, and only
 * after the library has put its handler in place.
 */
#include "support/qt_warnings.h"

#include "core/logging.h"

#include <QCoreApplication>
#include <QThread>

namespace {

QtMessageHandler testLibraryHandler = nullptr;

bool onMainThread()
{
    // With no application object there is only one thread to consider; otherwise only the thread
    // the application object lives on counts.
    return !QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread();
}

void failOnForeignWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Printed (and counted) as the test library does it.
    testLibraryHandler(type, context, message);
    if (!IsForeignWarning(type, context, message) || !onMainThread())
        return;
    const QByteArray failure = "Qt warning [" + QByteArray(context.category ? context.category : "default")
                               + "]: " + message.toUtf8();
    QTest::qFail(failure.constData(), context.file, context.line);
}

} // namespace

QtMessageHandler CurrentMessageHandler()
{
    // Qt offers no getter for the handler: installing null returns the one in place, which goes
    // straight back.
    const QtMessageHandler current = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(current);
    return current;
}

void FailOnQtWarningsOnceRunning(QtMessageHandler before)
{
    // Each metaObject() call comes here; only the first call after the run began installs the
    // chain.
    if (testLibraryHandler)
        return;
    const QtMessageHandler current = CurrentMessageHandler();
    // `before` was read when the test object was built, so an unchanged handler means the library
    // has not yet installed its own.
    if (current == before)
        return;  // the run has not begun
    testLibraryHandler = current;
    qInstallMessageHandler(failOnForeignWarnings);
}
