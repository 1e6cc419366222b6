#include "core/pinyin.h"

#include <QByteArray>
#include <QStringEncoder>
#include <array>

namespace {

struct InitialRange {
    quint16 from; // first GBK code of the letter; the next entry's code ends it
    char letter;
};

// GB2312 level-1 characters are ordered by pinyin, so the first character of each initial
// marks where that initial starts. There are no syllables starting with i, u or v.
constexpr std::array<InitialRange, 23> Initials{{
    {0xB0A1, 'a'}, {0xB0C5, 'b'}, {0xB2C1, 'c'}, {0xB4EE, 'd'}, {0xB6EA, 'e'}, {0xB7A2, 'f'},
    {0xB8C1, 'g'}, {0xB9FE, 'h'}, {0xBBF7, 'j'}, {0xBFA6, 'k'}, {0xC0AD, 'l'}, {0xC2E8, 'm'},
    {0xC4C3, 'n'}, {0xC5B6, 'o'}, {0xC5BE, 'p'}, {0xC6DA, 'q'}, {0xC8BB, 'r'}, {0xC8F6, 's'},
    {0xCBFA, 't'}, {0xCDDA, 'w'}, {0xCEF4, 'x'}, {0xD1B9, 'y'}, {0xD4D1, 'z'},
}};

char initialOf(quint16 code)
{
    char letter = 0;
    for (const InitialRange &range : Initials) {
        if (code < range.from)
            break;
        letter = range.letter;
    }
    return letter;
}

bool isGbkLeadByte(uchar b) { return b >= 0x81 && b <= 0xFE; }

} // namespace

QString GetPinyinCode(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QString();

    QStringEncoder toGbk("GBK");
    const QByteArray bytes = toGbk(trimmed);

    QString code;
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar b = static_cast<uchar>(bytes[i]);
        // Every ASCII byte is a character of its own, 'z' and '{' included: treating bytes
        // above 'y' as the start of a pair would drop them and swallow the next character.
        if (b < 0x80) {
            code += QLatin1Char(static_cast<char>(b));
            ++i;
        } else if (isGbkLeadByte(b) && i + 1 < bytes.size()) {
            const quint16 pair = static_cast<quint16>((b << 8) | static_cast<uchar>(bytes[i + 1]));
            if (const char letter = initialOf(pair))
                code += QLatin1Char(letter);
            i += 2;
        } else {
            ++i; // a single-byte sign such as the euro (0x80): no initial
        }
    }
    return code;
}
