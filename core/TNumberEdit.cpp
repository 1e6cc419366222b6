/*
 * Couples a line edit with a validator that maps CheckNumberInput's three states onto
 * QValidator's, and reads the text as Money under the same rules the validator uses.
 */
#include "core/TNumberEdit.h"

#include <QValidator>

namespace {
class NumberValidator : public QValidator {
public:
    NumberValidator(const NumberInput &rules, QObject *parent) : QValidator(parent), rules_(rules) {}

    State validate(QString &input, int &) const override
    {
        switch (CheckNumberInput(input, rules_)) {
        case NumberInputState::Invalid: return Invalid;
        case NumberInputState::Intermediate: return Intermediate;
        case NumberInputState::Acceptable: return Acceptable;
        }
        // Reached only for a state outside the three handled cases, which is then treated as
        // invalid.
        return Invalid;
    }

private:
    NumberInput rules_;
};
} // namespace

TNumberEdit::TNumberEdit(const NumberInput &rules, const QString &text, QWidget *parent)
    : QLineEdit(text, parent), rules_(rules)
{
    // The validator is parented to the edit and holds its own copy of the rules.
    setValidator(new NumberValidator(rules_, this));
}

TNumberEdit::TNumberEdit(const NumberInput &rules, QWidget *parent)
    : TNumberEdit(rules, QString(), parent)
{
}

std::optional<Money> TNumberEdit::value() const
{
    return ReadNumberInput(text(), rules_);
}

bool TNumberEdit::isBlank() const
{
    return text().trimmed().isEmpty();
}

std::optional<Money> TNumberEdit::amount() const
{
    if (isBlank())
        return std::nullopt;
    // A non-blank text that reads to no value, such as ".", gives zero rather than nullopt.
    return value().value_or(Money());
}
