#pragma once
// A line edit for an amount or a quantity: it takes only what the money type reads under the
// field's rules (core/number_input.h) and gives the value as the fixed-point type, so a window
// never reads a figure out of text itself.
//
// To switch a plain field to it, construct it in place of the QLineEdit and its validator,
//     edt_SYJE = new TNumberEdit(MoneyInput, QStringLiteral("0"), this);
// declare the member as TNumberEdit *, and read value() where the text was parsed.
#include "core/number_input.h"

#include <QLineEdit>
#include <optional>

class TNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    TNumberEdit(const NumberInput &rules, const QString &text, QWidget *parent = nullptr);
    explicit TNumberEdit(const NumberInput &rules, QWidget *parent = nullptr);

    const NumberInput &rules() const { return rules_; }
    // The value typed; nullopt while the field is empty or holds no value (a lone "-", text
    // set from code that the rules refuse).
    std::optional<Money> value() const;
    // Nothing typed but spaces: windows where an empty field means zero or "not given".
    bool isBlank() const;
    // The amount a box where empty means "not given" holds: nullopt when blank, the value
    // otherwise (0 while only a part of a number such as "." is typed).
    std::optional<Money> amount() const;

private:
    NumberInput rules_;
};
