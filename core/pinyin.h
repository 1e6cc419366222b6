#pragma once
#include <QString>

// Search initials of a name: each Chinese character becomes the lower-case initial of its
// pinyin (by GBK code range), ASCII characters are kept as they are, other characters
// (full-width signs, rare characters below the first syllable) give nothing.
// "张三abc" gives "zsabc".
QString GetPinyinCode(const QString &text);
