#pragma once
// Every window names its keys in the tool tips of what they act on: "宾客结账 (F4 / Ctrl+J)".
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QWidget;

// The caption without its mnemonic marks (and without a bracketed mnemonic such as "(&O)"),
// with the keys in brackets; the caption alone when there are none.
QString KeyedToolTip(const QString &caption, const QStringList &keys);
QString KeyedToolTip(const QString &caption, const QKeySequence &key);
// Several keys for one command (e.g. a button's mnemonic and Esc); empty ones are left out.
QString KeyedToolTip(const QString &caption, const QList<QKeySequence> &keys);

// Gives each button of the window that has a key (a shortcut or the mnemonic of its caption)
// and no tool tip of its own the tool tip "caption (key)".
void NameButtonKeys(QWidget *window);
// Every window of the program names its buttons' keys when it is shown (NameButtonKeys), so a
// new dialog follows the convention without code of its own. The filter is a child of `app`
// and lives as long as it.
void InstallKeyTips(QObject *app);
