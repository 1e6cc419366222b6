#pragma once
// What an amount or quantity field takes while the user types, and the value it holds: the
// money type's own decimal text ("1,234.5", "-3", ".5"), never an exponent or a locale's
// digits or separators, never more fraction digits than the field keeps (nothing is rounded
// behind the user's back), a sign only where a negative value is meant, and nothing beyond
// the money range (or the field's own smaller bound).
#include "core/money.h"

#include <QString>
#include <optional>

struct NumberInput {
    int decimals = 2;             // fraction digits the field keeps, 0 to 4
    bool negativeAllowed = false; // a leading "-"
    bool grouping = true;         // thousands separators as the money type reads them
    Money largest = MoneyLimit;   // the largest magnitude
};

// An amount of money: two decimals, as the amounts are shown.
inline constexpr NumberInput MoneyInput{};
// An amount that may be negative.
inline constexpr NumberInput SignedMoneyInput{2, true};
// A quantity: the four decimals the fixed-point type keeps.
inline constexpr NumberInput QuantityInput{4};
// A quantity whose sign the logic judges and refuses with its own message.
inline constexpr NumberInput SignedQuantityInput{4, true};
// A count of whole units: digits only.
inline constexpr NumberInput WholeQuantityInput{0, false, false};

// As a field validates its text: Invalid is refused as typed; Intermediate may still become a
// value (empty, a lone "-" or ".", a thousands group not yet complete); Acceptable is a value.
enum class NumberInputState { Invalid, Intermediate, Acceptable };

NumberInputState CheckNumberInput(const QString &text, const NumberInput &rules);
// The value of acceptable text; nullopt for anything else, empty text included.
std::optional<Money> ReadNumberInput(const QString &text, const NumberInput &rules);
