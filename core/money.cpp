/*
 * Implements the fixed-point Money type: it parses typed or database text into ten-thousandths,
 * formats with two decimals or with the shortest exact decimals, and does rounding arithmetic in
 * 128-bit intermediates so products and quotients cannot overflow before they are rounded. All
 * rounding goes through wideRoundedQuotient, half up away from zero. The checked forms compare the
 * wide result with ±MoneyLimit before narrowing, while the plain operators narrow without a check.
 */
#include "core/money.h"

#include <QMetaType>
#include <cmath>
#include <limits>

namespace {
// Half up (away from zero) to an integer, without narrowing.
__int128 wideRoundedQuotient(__int128 numerator, __int128 denominator)
{
    // A zero denominator yields 0 rather than trapping; the Money division operators test for zero
    // themselves before they get here.
    if (denominator == 0)
        return 0;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const __int128 magnitude = negative ? -numerator : numerator;
    // Half up on the magnitude, so ties go away from zero for either sign.
    const __int128 down = magnitude / denominator;
    // Example: 7/2 gives down 3 and remainder 1; 2*1>=2, so the result is 4. For -7/2 the
    // magnitude 7 is rounded the same way and -4 is returned.
    const __int128 result = (2 * (magnitude % denominator) >= denominator) ? down + 1 : down;
    return negative ? -result : result;
}

// A result as Money when it lies within ±MoneyLimit.
std::optional<Money> withinLimitOrNothing(__int128 raw)
{
    if (raw > MoneyLimit.raw() || raw < -MoneyLimit.raw())
        return std::nullopt;
    return Money::fromRaw(static_cast<int64_t>(raw));
}
} // namespace

int64_t roundedQuotient(__int128 numerator, __int128 denominator)
{
    // Narrows without a range check; results that may exceed int64 go through the wide form inside
    // the checked methods.
    return static_cast<int64_t>(wideRoundedQuotient(numerator, denominator));
}

namespace {

constexpr __int128 MaxRaw = std::numeric_limits<int64_t>::max();

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

QString formatFixed(Money value, int places, bool grouped)
{
    const int64_t rounded = value.rounded(places).raw();
    const bool negative = rounded < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(rounded) : static_cast<uint64_t>(rounded);
    const uint64_t whole = magnitude / Money::Scale;
    uint64_t fraction = magnitude % Money::Scale;
    // Drops the fraction digits beyond places. The value was already rounded to places, so these
    // digits are zeros; with places 2, fraction 5600 becomes 56.
    for (int i = places; i < 4; ++i)
        fraction /= 10;

    QString wholeText = QString::number(whole);
    // Commas are inserted from the right every three digits, so 1234567 becomes 1,234,567.
    if (grouped)
        for (qsizetype pos = wholeText.size() - 3; pos > 0; pos -= 3)
            wholeText.insert(pos, u',');

    QString text;
    if (negative)
        text += u'-';
    text += wholeText;
    // Pads the fraction to places digits so that 0.05 keeps its leading zero.
    if (places > 0)
        text += u'.' + QStringLiteral("%1").arg(fraction, places, 10, QChar(u'0'));
    return text;
}

} // namespace

std::optional<Money> Money::parse(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype pos = 0;
    bool negative = false;
    // A single leading sign is allowed; it is applied only after the magnitude is built.
    if (pos < t.size() && (t[pos] == u'-' || t[pos] == u'+')) {
        negative = t[pos] == u'-';
        ++pos;
    }

    const qsizetype intStart = pos;
    while (pos < t.size() && (isDigit(t[pos]) || t[pos] == u','))
        ++pos;
    const QStringView intPart = QStringView(t).mid(intStart, pos - intStart);

    QStringView fracPart;
    if (pos < t.size() && t[pos] == u'.') {
        const qsizetype fracStart = ++pos;
        while (pos < t.size() && isDigit(t[pos]))
            ++pos;
        fracPart = QStringView(t).mid(fracStart, pos - fracStart);
    }

    // Refuses trailing characters, a bare sign or point, and misplaced separators. Both '.5' and
    // '5.' are accepted, because only one of the two parts must be non-empty.
    if (pos != t.size() || (intPart.isEmpty() && fracPart.isEmpty()) || !ValidDigitGroups(intPart))
        return std::nullopt;

    __int128 raw = 0;
    for (QChar c : intPart) {
        if (c == u',')
            continue;
        raw = raw * 10 + (c.unicode() - u'0');
        // Checked after each digit, so the __int128 accumulator never grows without bound on a
        // long digit string.
        if (raw * Scale > MaxRaw)
            return std::nullopt;
    }
    raw *= Scale;

    __int128 unit = Scale / 10;
    for (qsizetype i = 0; i < fracPart.size() && i < 4; ++i, unit /= 10)
        raw += (fracPart[i].unicode() - u'0') * unit;
    // Half up: only the first dropped digit decides.
    if (fracPart.size() > 4 && fracPart[4] >= u'5')
        raw += 1;
    // Rounding the fifth digit up can push the value just past the limit, so the range is checked
    // again after the fraction is added.
    if (raw > MaxRaw)
        return std::nullopt;

    return fromRaw(static_cast<int64_t>(negative ? -raw : raw));
}

Money Money::fromText(const QString &text)
{
    return parse(text).value_or(Money());
}

Money Money::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return Money();
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return fromText(value.toString());
    case QMetaType::QByteArray:
        return fromText(QString::fromUtf8(value.toByteArray()));
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qlonglong whole = value.toLongLong();
        // The whole value times Scale must fit in int64; integers outside that range become zero
        // instead of wrapping.
        if (whole > std::numeric_limits<int64_t>::max() / Scale
            || whole < std::numeric_limits<int64_t>::min() / Scale)
            return Money();
        return fromInt(whole);
    }
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong whole = value.toULongLong();
        if (whole > static_cast<qulonglong>(std::numeric_limits<int64_t>::max() / Scale))
            return Money();
        return fromInt(static_cast<int64_t>(whole));
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        // The one place a double is accepted: SQLite returns NUMERIC columns as REAL.
        const double scaled = value.toDouble() * Scale;
        // The bound sits just below 2^63 so llround stays within int64; NaN, infinity and larger
        // values become zero.
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
            return Money();
        return fromRaw(std::llround(scaled));
    }
    default:
        return fromText(value.toString());
    }
}

QString Money::toString() const
{
    return formatFixed(*this, 2, false);
}

QString Money::toGroupedString() const
{
    return formatFixed(*this, 2, true);
}

QString Money::toDecimalText() const
{
    // Written digit by digit: every amount bound to a statement passes through here, hundreds
    // of them in one settlement.
    const bool negative = raw_ < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(raw_) : static_cast<uint64_t>(raw_);
    char buffer[32];
    char *end = buffer + sizeof buffer;
    char *at = end;
    // Only the significant fraction digits are written, so 12.5000 prints as 12.5 and a whole
    // amount gets no point.
    int digits = fractionDigits();
    uint64_t fraction = magnitude % Scale;
    for (int i = digits; i < 4; ++i)
        fraction /= 10;
    for (int i = 0; i < digits; ++i) {
        *--at = char('0' + fraction % 10);
        fraction /= 10;
    }
    if (digits > 0)
        *--at = '.';
    uint64_t whole = magnitude / Scale;
    // The do-while writes at least one digit, so zero and pure fractions get a leading 0.
    do {
        *--at = char('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (negative)
        *--at = '-';
    return QString::fromLatin1(at, end - at);
}

int Money::fractionDigits() const
{
    // Trailing zeros of the four-digit fraction are counted off: raw 12500 has fraction 2500,
    // which gives 2 digits.
    int64_t fraction = raw_ % Scale;
    if (fraction == 0)
        return 0;
    int digits = 4;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    return digits;
}

Money Money::rounded(int places) const
{
    if (places >= 4)
        return *this;
    if (places < 0)
        places = 0;
    int64_t unit = 1;
    // unit is the step of the last kept decimal. With places 2 it is 100 ten-thousandths, so raw
    // 12345 rounds to 12300.
    for (int i = places; i < 4; ++i)
        unit *= 10;
    return fromRaw(static_cast<int64_t>(static_cast<__int128>(roundedQuotient(raw_, unit)) * unit));
}

Money Money::operator*(Money o) const
{
    // The 128-bit product is rescaled by Scale: 1.5 times 2 is 15000*20000/10000 = 30000.
    return fromRaw(roundedQuotient(static_cast<__int128>(raw_) * o.raw_, Scale));
}

Money Money::operator/(Money o) const
{
    if (o.raw_ == 0)
        return Money();
    return fromRaw(roundedQuotient(static_cast<__int128>(raw_) * Scale, o.raw_));
}

Money Money::operator/(int64_t n) const
{
    if (n == 0)
        return Money();
    return fromRaw(roundedQuotient(raw_, n));
}

bool Money::withinLimit() const
{
    return raw_ <= MoneyLimit.raw() && raw_ >= -MoneyLimit.raw();
}

std::optional<Money> Money::checkedTimes(Money o) const
{
    return withinLimitOrNothing(wideRoundedQuotient(static_cast<__int128>(raw_) * o.raw_, Scale));
}

std::optional<Money> Money::checkedTimes(Money o, int places) const
{
    __int128 unit = 1;
    for (int i = qBound(0, places, 4); i < 4; ++i)
        unit *= 10;
    // Rounding straight to the requested places avoids double rounding. For 1.2495 × 0.1 at 2
    // places, raw 12495000 over 1000000 gives 0.12, whereas rounding first to 0.1250 would give
    // 0.13.
    const __int128 units = wideRoundedQuotient(static_cast<__int128>(raw_) * o.raw_, Scale * unit);
    // Beyond the limit already in whole units: no product of two amounts can come back from
    // there, and the multiplication below must not overflow.
    if (units > MoneyLimit.raw() || units < -MoneyLimit.raw())
        return std::nullopt;
    return withinLimitOrNothing(units * unit);
}

std::optional<Money> Money::checkedPlus(Money o) const
{
    return withinLimitOrNothing(static_cast<__int128>(raw_) + o.raw_);
}

Money Money::largestFactorWithinLimit() const
{
    if (raw_ == 0)
        return MoneyLimit;
    // checkedTimes rounds half up, so a product below the limit plus half a unit still fits.
    const __int128 price = raw_ < 0 ? -static_cast<__int128>(raw_) : raw_;
    // Adding Scale/2 - 1 before dividing gives the largest quantity whose half-up product still
    // stays within the limit; a result above MoneyLimit, which tiny prices produce, is capped at
    // MoneyLimit.
    const __int128 largest = (static_cast<__int128>(MoneyLimit.raw()) * Scale + Scale / 2 - 1) / price;
    return largest > MoneyLimit.raw() ? MoneyLimit : fromRaw(static_cast<int64_t>(largest));
}

QString MoneyLimitText()
{
    return MoneyLimit.toDecimalText();
}

int64_t Money::wholeQuotient(Money o) const
{
    if (o.raw_ == 0)
        return 0;
    // The 128-bit division truncates toward zero, so 10 / 3 gives 3 and -10 / 3 gives -3.
    return static_cast<int64_t>(static_cast<__int128>(raw_) / o.raw_);
}

bool ValidDigitGroups(QStringView digits)
{
    if (!digits.contains(u','))
        return true;
    const auto groups = digits.split(u',');
    // The first group may hold 1 to 3 digits and each later group exactly 3: '12,345' passes,
    // while '1234,567' and '1,23' do not.
    if (groups.front().isEmpty() || groups.front().size() > 3)
        return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3)
            return false;
    return true;
}
