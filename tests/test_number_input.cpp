// What an amount or quantity field lets the user type and the value it reads: the money
// type's own text within the field's decimals and the money range, nothing a double or a
// locale would make of it.
#include "core/number_input.h"

#include <QTest>

namespace {
// The rules a row is checked under, by the name the table gives them.
NumberInput rulesNamed(const QString &name)
{
    // Maps a table name to a preset rule set; any other name, including "money", falls back to
    // MoneyInput.
    if (name == "signed money")
        return SignedMoneyInput;
    if (name == "quantity")
        return QuantityInput;
    if (name == "whole")
        return WholeQuantityInput;
    // A custom rule set: its rows show two decimals allowed, 100.00 accepted and 100.01 rejected.
    if (name == "up to 100")
        return NumberInput{2, false, false, Money::fromInt(100)};
    return MoneyInput;
}

// Gives the state a word so that a failing QCOMPARE prints readable text; "?" is reached only for
// a value outside the three enumerators.
QString stateName(NumberInputState state)
{
    switch (state) {
    case NumberInputState::Invalid: return "invalid";
    case NumberInputState::Intermediate: return "intermediate";
    case NumberInputState::Acceptable: return "acceptable";
    }
    return "?";
}
} // namespace

class TestNumberInput : public QObject {
    Q_OBJECT
private slots:
    void typedText_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("value");  // the decimal text read; empty for none

        QTest::newRow("amount") << "money" << "12.34" << "acceptable" << "12.34";
        QTest::newRow("grouped, spaces around") << "money" << " 1,234.5 " << "acceptable" << "1234.5";
        QTest::newRow("point without fraction") << "money" << "7." << "acceptable" << "7";
        QTest::newRow("fraction without whole") << "money" << ".5" << "acceptable" << "0.5";
        QTest::newRow("empty") << "money" << "" << "intermediate" << "";
        QTest::newRow("blank") << "money" << "  " << "intermediate" << "";
        QTest::newRow("lone point") << "money" << "." << "intermediate" << "";
        // A group cut short after the comma, as in "1,23", is incomplete rather than wrong, since
        // more typing could finish it.
        QTest::newRow("group not yet complete") << "money" << "1,23" << "intermediate" << "";
        QTest::newRow("group too long") << "money" << "1,2345" << "intermediate" << "";
        // A comma is only ever a group separator, so "12,5" reads as an unfinished group and never
        // as 12.5.
        QTest::newRow("decimal comma is no decimal") << "money" << "12,5" << "intermediate" << "";
        QTest::newRow("exponent") << "money" << "1e5" << "invalid" << "";
        QTest::newRow("upper-case exponent") << "quantity" << "1.5E2" << "invalid" << "";
        // An amount takes two decimals and a quantity takes four, so 0.005 is rejected in one
        // field and accepted in the other.
        QTest::newRow("third decimal of an amount") << "money" << "0.005" << "invalid" << "";
        QTest::newRow("third decimal of a quantity") << "quantity" << "0.005" << "acceptable" << "0.005";
        QTest::newRow("fifth decimal of a quantity") << "quantity" << "0.00005" << "invalid" << "";
        QTest::newRow("largest amount shown") << "money" << "99999999999.99" << "acceptable" << "99999999999.99";
        // The limit is accepted, and its value reads back as MoneyLimitText.
        QTest::newRow("the limit itself") << "quantity" << "99999999999.9999" << "acceptable" << MoneyLimitText();
        QTest::newRow("grouped limit") << "quantity" << "99,999,999,999.9999" << "acceptable" << MoneyLimitText();
        QTest::newRow("beyond the limit") << "money" << "100000000000" << "invalid" << "";
        QTest::newRow("far beyond the limit") << "quantity" << "99999999999999999999999999999999999999999" << "invalid" << "";
        QTest::newRow("negative beyond the limit") << "signed money" << "-100000000000" << "invalid" << "";
        // Leading zeros add no magnitude, so eighteen digits with a value of 12 stay well within
        // the limit.
        QTest::newRow("leading zeros are no magnitude") << "money" << "000000000000000012" << "acceptable" << "12";
        QTest::newRow("lone minus, unsigned") << "money" << "-" << "invalid" << "";
        // A lone minus waits for digits in a signed field but is rejected outright in an unsigned
        // one.
        QTest::newRow("lone minus, signed") << "signed money" << "-" << "intermediate" << "";
        QTest::newRow("negative, unsigned") << "money" << "-5" << "invalid" << "";
        QTest::newRow("negative, signed") << "signed money" << "-5.5" << "acceptable" << "-5.5";
        // A plus sign is rejected here even though Money::parse accepts one.
        QTest::newRow("plus sign") << "signed money" << "+5" << "invalid" << "";
        QTest::newRow("sign after digits") << "signed money" << "5-" << "invalid" << "";
        QTest::newRow("two points") << "money" << "1.2.3" << "invalid" << "";
        QTest::newRow("inner space") << "money" << "1 234" << "invalid" << "";
        // Only ASCII digits count; full-width digits and Chinese numerals are invalid.
        QTest::newRow("full-width digits") << "money" << "１２" << "invalid" << "";
        QTest::newRow("letters") << "money" << "五十" << "invalid" << "";
        QTest::newRow("whole units") << "whole" << "12" << "acceptable" << "12";
        QTest::newRow("whole units take no point") << "whole" << "12." << "invalid" << "";
        QTest::newRow("whole units take no grouping") << "whole" << "1,000" << "invalid" << "";
        // The field's bound is inclusive: 100.00 is accepted, and one cent more is rejected.
        QTest::newRow("at the field's bound") << "up to 100" << "100.00" << "acceptable" << "100";
        QTest::newRow("past the field's bound") << "up to 100" << "100.01" << "invalid" << "";
    }
    void typedText()
    {
        QFETCH(QString, rules);
        QFETCH(QString, text);
        QFETCH(QString, state);
        QFETCH(QString, value);
        // Across the table a value is read exactly when the state is acceptable, so check and read
        // are kept in agreement.
        QCOMPARE(stateName(CheckNumberInput(text, rulesNamed(rules))), state);
        const std::optional<Money> read = ReadNumberInput(text, rulesNamed(rules));
        QCOMPARE(read ? read->toDecimalText() : QString(), value);
    }
};

// Runs the tests without an application object, since none of them needs one.
QTEST_APPLESS_MAIN(TestNumberInput)
#include "test_number_input.moc"
