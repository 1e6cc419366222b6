/*
 * Builds tool tips that add a button's keys to its caption, and fills them in for each window as
 * it is shown. An event filter on the application sees every Show event, and for top-level widgets
 * it calls NameButtonKeys. That gives each button that has a shortcut but no tool tip the text
 * from KeyedToolTip.
 */
#include "core/window_key_tips.h"

#include <QAbstractButton>
#include <QEvent>
#include <QRegularExpression>
#include <QWidget>

QString KeyedToolTip(const QString &caption, const QStringList &keys)
{
    // A mnemonic in brackets ("确认(&O)") says nothing the key in brackets does not say better.
    static const QRegularExpression mnemonicGroup(QStringLiteral("\\(&[^&]\\)"));
    QString text = caption;
    // The bracketed group goes first, then any loose ampersand: "确认(&O)" becomes "确认" and "&Save"
    // becomes "Save".
    text.remove(mnemonicGroup);
    text.remove(QLatin1Char('&'));
    return keys.isEmpty() ? text : text + QStringLiteral(" (") + keys.join(QStringLiteral(" / ")) + QLatin1Char(')');
}

QString KeyedToolTip(const QString &caption, const QKeySequence &key)
{
    return KeyedToolTip(caption, QList<QKeySequence>{key});
}

QString KeyedToolTip(const QString &caption, const QList<QKeySequence> &keys)
{
    QStringList names;
    for (const QKeySequence &key : keys)
        if (!key.isEmpty())
            names << key.toString(QKeySequence::NativeText);
    return KeyedToolTip(caption, names);
}

namespace {
class KeyTipFiller : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                NameButtonKeys(widget);
        }
        // Never consumes the event, so the window still shows normally.
        return false;
    }
};
} // namespace

void NameButtonKeys(QWidget *window)
{
    // A tip already present, including one set on an earlier showing, is left alone, so showing a
    // window again adds nothing.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->toolTip().isEmpty() && !button->shortcut().isEmpty())
            button->setToolTip(KeyedToolTip(button->text(), button->shortcut()));
}

void InstallKeyTips(QObject *app)
{
    if (app)
        app->installEventFilter(new KeyTipFiller(app));
}
