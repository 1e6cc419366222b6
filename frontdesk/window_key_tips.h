#pragma once
// The desk names its keys in the tool tips of what they act on: "宾客结账 (F4 / Ctrl+J)".
#include <QKeySequence>
#include <QString>
#include <QStringList>

// The caption without its mnemonic marks, with the keys in brackets; the caption alone when
// there are none.
QString KeyedToolTip(const QString &caption, const QStringList &keys);
QString KeyedToolTip(const QString &caption, const QKeySequence &key);
