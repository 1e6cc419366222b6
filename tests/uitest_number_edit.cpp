// The editors of amounts and quantities as the user types into them: what the rules refuse
// never reaches the field, and the value comes out as the fixed-point type.
#include "core/TNumberEdit.h"

#include <QtTest>

namespace {
QString valueText(const TNumberEdit &edit)
{
    const std::optional<Money> value = edit.value();
    return value ? value->toDecimalText() : QStringLiteral("none");
}
} // namespace

class NumberEditTest : public QObject {
    Q_OBJECT

private slots:
    // Keys typed one by one: each that would make the text no amount is dropped.
    void typingKeepsToTheRules_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("exponent and third decimal") << "money" << "1e2.345" << "12.34" << "12.34";
        QTest::newRow("no sign on an amount") << "money" << "-5" << "5" << "5";
        QTest::newRow("a sign where negative is meant") << "signed money" << "-5" << "-5" << "-5";
        QTest::newRow("lone sign holds no value") << "signed money" << "-" << "-" << "none";
        QTest::newRow("grouped amount") << "money" << "1,234.5" << "1,234.5" << "1234.5";
        QTest::newRow("beyond the money range") << "money" << "1234567890123" << "12345678901" << "12345678901";
        QTest::newRow("whole units") << "whole" << "2.5" << "25" << "25";
        QTest::newRow("four decimals of a quantity") << "quantity" << "0.123456" << "0.1234" << "0.1234";
    }
    void typingKeepsToTheRules()
    {
        QFETCH(QString, rules);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, value);
        const NumberInput input = rules == "signed money" ? SignedMoneyInput
                                : rules == "whole"        ? WholeQuantityInput
                                : rules == "quantity"     ? QuantityInput
                                                          : MoneyInput;
        TNumberEdit edit(input);
        QTest::keyClicks(&edit, keys);
        QCOMPARE(edit.text(), text);
        QCOMPARE(valueText(edit), value);
    }

    // Text put in from code is shown as given, but only a value the rules take comes out.
    void textFromCodeGivesAValueOnlyWithinTheRules()
    {
        TNumberEdit edit(MoneyInput, QStringLiteral("0.00"));
        QCOMPARE(valueText(edit), QString("0"));
        QVERIFY(!edit.isBlank());
        for (const char *text : {"五十", "1e3", "-1", "0.005", "1000000000000"}) {
            edit.setText(QString::fromUtf8(text));
            QCOMPARE(valueText(edit), QString("none"));
        }
        edit.setText(QStringLiteral("  "));
        QVERIFY(edit.isBlank());
        QCOMPARE(valueText(edit), QString("none"));
    }
};

QTEST_MAIN(NumberEditTest)
#include "uitest_number_edit.moc"
