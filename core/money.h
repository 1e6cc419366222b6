#pragma once
// Exact money: a signed 64-bit count of ten-thousandths. Every amount in the system is a Money;
// no amount is ever computed with double.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t tenThousandths) { Money m; m.raw_ = tenThousandths; return m; }
    static constexpr Money fromInt(int64_t whole) { return fromRaw(whole * Scale); }

    // Decimal text such as "12", "-0.5", "1,234.5678", " 3.14159 ": more than four fraction
    // digits are rounded half up (away from zero). Empty or malformed text gives nullopt.
    static std::optional<Money> parse(const QString &text);
    // parse(), or zero for text that is not a number.
    static Money fromText(const QString &text);
    // A database value: numeric text, integer or floating value (SQLite hands NUMERIC back
    // as REAL), rounded to four decimals. NULL gives zero.
    static Money fromVariant(const QVariant &value);

    constexpr int64_t raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }

    // "###0.00": two decimals, half up, no grouping.
    QString toString() const;
    // "#,###0.00": two decimals with thousands separators (totals).
    QString toGroupedString() const;
    // Shortest exact decimal text ("12.5", "3", "-0.0001"): what is stored and bound.
    QString toDecimalText() const;
    // Value to bind into SQL: the exact decimal text.
    QVariant toSql() const { return toDecimalText(); }

    // Number of fraction digits of the shortest decimal text (0 to 4).
    int fractionDigits() const;
    // Half-up rounding (away from zero) to 0..4 decimals.
    Money rounded(int places) const;

    // The plain operators below wrap past the 64-bit range. Amounts a user's input or a long
    // bill can push that far are computed with the checked forms, which a caller can test.
    constexpr Money operator-() const { return fromRaw(-raw_); }
    constexpr Money operator+(Money o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Money operator-(Money o) const { return fromRaw(raw_ - o.raw_); }
    Money &operator+=(Money o) { raw_ += o.raw_; return *this; }
    Money &operator-=(Money o) { raw_ -= o.raw_; return *this; }
    // Products and quotients are rounded half up to four decimals.
    Money operator*(Money o) const;
    Money operator*(int64_t n) const { return fromRaw(raw_ * n); }
    // Division by zero gives zero (callers guard where a zero divisor is meaningful).
    Money operator/(Money o) const;
    Money operator/(int64_t n) const;
    // Whole part of this / o, truncated toward zero (e.g. uses bought for an amount).
    int64_t wholeQuotient(Money o) const;

    // Within ±MoneyLimit: what both engines keep exactly.
    bool withinLimit() const;
    // The product (half up to four decimals) and the sum, or nullopt when the result lies
    // beyond ±MoneyLimit; never wraps.
    std::optional<Money> checkedTimes(Money o) const;
    std::optional<Money> checkedPlus(Money o) const;
    // The product rounded once, half up, to 0..4 decimals (a converted amount shown at the
    // cent must not be rounded at the fourth decimal first), or nullopt beyond ±MoneyLimit.
    std::optional<Money> checkedTimes(Money o, int places) const;
    // The largest quantity whose checkedTimes with this price stays within the limit
    // (MoneyLimit for a zero price).
    Money largestFactorWithinLimit() const;

    constexpr auto operator<=>(const Money &) const = default;

private:
    int64_t raw_ = 0;
};

// The largest amount or quantity a column takes: numeric(19,4) holds fifteen whole digits, and
// SQLite keeps NUMERIC as a double, which round-trips fifteen significant digits exactly.
// Input beyond ±MoneyLimit is refused rather than stored rounded.
inline constexpr Money MoneyLimit = Money::fromRaw(999'999'999'999'999);

// The sum of what `amountOf` gives for each item, added in order (as the cash desk adds a
// bill's lines), or nullopt as soon as an amount or a partial sum lies beyond ±MoneyLimit.
template <typename Items, typename AmountOf>
std::optional<Money> CheckedSum(const Items &items, AmountOf amountOf)
{
    Money total;
    for (const auto &item : items) {
        const Money amount = amountOf(item);
        const std::optional<Money> sum = amount.withinLimit() ? total.checkedPlus(amount) : std::nullopt;
        if (!sum)
            return std::nullopt;
        total = *sum;
    }
    return total;
}
// Whether the whole part of a typed amount is plain digits or has its thousands separators
// in place: groups of three after a first group of one to three digits ("1,234,567").
bool ValidDigitGroups(QStringView digits);

// The limit as messages name it: "99999999999.9999" (rounded to two decimals it would read
// as a value beyond the limit).
QString MoneyLimitText();

// Rounds numerator/denominator half up (away from zero) to an integer.
int64_t roundedQuotient(__int128 numerator, __int128 denominator);
