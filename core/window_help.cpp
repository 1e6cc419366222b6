#include "core/window_help.h"

#include "core/messages.h"
#include "core/program_folder.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

void ShowHelpTopic(const QString &keyword, QWidget *owner)
{
    const QString path = QDir(ProgramFolder()).filePath(QStringLiteral("HELP/VELMHELP.html"));
    if (!QFileInfo::exists(path)) {
        ShowWarning(QStringLiteral("帮助文件不存在：") + QDir::toNativeSeparators(path));
        return;
    }
    QDialog window(owner);
    window.setObjectName(QStringLiteral("HelpWindow"));
    window.setWindowTitle(QStringLiteral("帮助"));
    window.resize(720, 560);
    auto *browser = new QTextBrowser(&window);
    browser->setObjectName(QStringLiteral("help_browser"));
    browser->setOpenExternalLinks(false);
    browser->setSource(QUrl::fromLocalFile(path));
    if (browser->document()->toHtml().contains(QStringLiteral("name=\"") + keyword + QLatin1Char('"')))
        browser->scrollToAnchor(keyword);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(browser);
    window.exec();
}
