#pragma once
// Every window names its keys in the tool tips of what they act on: "宾客结账 (F4 / Ctrl+J)".
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>

// The caption without its mnemonic marks, with the keys in brackets; the caption alone when
// there are none.
QString KeyedToolTip(const QString &caption, const QStringList &keys);
QString KeyedToolTip(const QString &caption, const QKeySequence &key);
// Several keys for one command (e.g. a button's mnemonic and Esc); empty ones are left out.
QString KeyedToolTip(const QString &caption, const QList<QKeySequence> &keys);
