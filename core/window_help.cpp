/*
 * Shows the program's HTML help in a modal text browser and binds F1 to it across the application.
 * An event filter on the application catches each unmodified F1 key press and finds the window of
 * the widget that received it. It then calls ShowHelpTopic with that window's objectName as the
 * keyword. ShowHelpTopic loads the help file, searches it for an anchor of that name, and jumps
 * there only when the anchor exists.
 */
#include "core/window_help.h"

#include "core/messages.h"
#include "core/program_folder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString HelpWindowName = QStringLiteral("HelpWindow");

// Walks every fragment of every block, because an anchor's names live in the character format of
// the text it marks; it is a linear scan, done once per opening.
bool HasAnchor(const QTextDocument &document, const QString &name)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (fragment.fragment().charFormat().anchorNames().contains(name))
                return true;
    return false;
}

class HelpKey : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !receiver->isWidgetType())
            return false;
        QWidget *window = static_cast<QWidget *>(receiver)->window();
        // The help itself has no help; a second F1 there changes nothing.
        if (window->objectName() != HelpWindowName)
            ShowHelpTopic(HelpTopicOf(window), window);
        // The F1 is consumed even in the help window, so no widget below the application sees it.
        return true;
    }
};

} // namespace

QString HelpTopicOf(const QWidget *window)
{
    return window ? window->objectName() : QString();
}

void InstallHelpKey(QObject *app)
{
    if (app)
        app->installEventFilter(new HelpKey(app));
}

void ShowHelpTopic(const QString &keyword, QWidget *owner)
{
    const QString path = QDir(ProgramFolder()).filePath(QStringLiteral("HELP/VELMHELP.html"));
    if (!QFileInfo::exists(path)) {
        ShowWarning(QStringLiteral("帮助文件不存在：") + QDir::toNativeSeparators(path));
        return;
    }
    // The dialog is on the stack and run with exec, so the call returns only after the user closes
    // the help, and the dialog and browser are freed here.
    QDialog window(owner);
    window.setObjectName(HelpWindowName);
    window.setWindowTitle(QStringLiteral("帮助"));
    window.resize(720, 560);
    auto *browser = new QTextBrowser(&window);
    browser->setObjectName(QStringLiteral("help_browser"));
    browser->setOpenExternalLinks(false);
    QUrl page = QUrl::fromLocalFile(path);
    // It is loaded first without a fragment, so that a document exists to be searched for the
    // anchor.
    browser->setSource(page);
    // At the topic (the browser's source then names it), or at the index without one. A
    // section may carry several anchors (its name and the windows it describes).
    if (!keyword.isEmpty() && HasAnchor(*browser->document(), keyword)) {
        page.setFragment(keyword);
        browser->setSource(page);
    }
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(browser);
    window.exec();
}
