#include "core/number_input.h"

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

NumberInputState CheckNumberInput(const QString &text, const NumberInput &rules)
{
    const QString t = text.trimmed();
    qsizetype pos = 0;
    if (pos < t.size() && t[pos] == u'-') {
        if (!rules.negativeAllowed)
            return NumberInputState::Invalid;
        ++pos;
    }

    const qsizetype wholeStart = pos;
    // More digits only make the magnitude larger: once beyond the bound, no typing helps.
    __int128 whole = 0;
    while (pos < t.size() && (isDigit(t[pos]) || (rules.grouping && t[pos] == u','))) {
        if (t[pos] != u',') {
            whole = whole * 10 + (t[pos].unicode() - u'0');
            if (whole > rules.largest.raw() / Money::Scale + 1)
                return NumberInputState::Invalid;
        }
        ++pos;
    }
    const QStringView wholePart = QStringView(t).mid(wholeStart, pos - wholeStart);

    QStringView fraction;
    if (pos < t.size() && t[pos] == u'.') {
        if (rules.decimals <= 0)
            return NumberInputState::Invalid;
        const qsizetype fractionStart = ++pos;
        while (pos < t.size() && isDigit(t[pos]))
            ++pos;
        fraction = QStringView(t).mid(fractionStart, pos - fractionStart);
    }

    // An exponent, a second point, a sign not in front, a locale's digits or separators.
    if (pos != t.size() || fraction.size() > rules.decimals)
        return NumberInputState::Invalid;

    __int128 raw = whole * Money::Scale;
    __int128 unit = Money::Scale / 10;
    for (QChar c : fraction) {
        raw += (c.unicode() - u'0') * unit;
        unit /= 10;
    }
    if (raw > rules.largest.raw())
        return NumberInputState::Invalid;

    if (wholePart.isEmpty() && fraction.isEmpty())
        return NumberInputState::Intermediate;  // "", "-", ".", "-."
    // A group still short of three digits may be typed on; one too long needs a separator
    // moved, which is an edit the field must let the user make, so neither is refused outright.
    if (!ValidDigitGroups(wholePart))
        return NumberInputState::Intermediate;
    return NumberInputState::Acceptable;
}

std::optional<Money> ReadNumberInput(const QString &text, const NumberInput &rules)
{
    if (CheckNumberInput(text, rules) != NumberInputState::Acceptable)
        return std::nullopt;
    return Money::parse(text);
}
