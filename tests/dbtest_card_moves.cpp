// A member card's stored value, counted uses and points, on both engines: a charge or a use
// is written only while the card still covers it, a credit only for a member that is there and
// within the money range, added uses give an item the card had none of its row; and two desks
// paying with the last of a card's balance or uses.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "members/card_moves.h"

#include <QtTest>

// Registers CountedUse with Qt's meta-type system so that QList<CountedUse> can serve as a QTest
// data column and be read back with QFETCH in countedUses.
Q_DECLARE_METATYPE(CountedUse)

namespace {
// Reads the member's balance and points as one row of text, joined by "|", as in "100.00|0". A
// member with no row gives empty text, and a null balance shows as "-".
QString card(const QString &member)
{
    return RowsText("mt", "select cardbalace,dqjf from csm_memberinfo where membercode=?", {member});
}
// Lists the member's counted-use rows ordered by item code, so the expected text is stable; M03
// starts as "1001|5; 2001|2".
QString uses(const QString &member)
{
    return RowsText("tt", "select brandcode,times from csm_cardrecord where membercode=? order by brandcode", {member});
}
} // namespace

class CardMovesTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
        // M05's balance is set to null after the fixtures are written. The credit row then shows
        // that a balance never set starts from zero (20 gives 20.00), and the refused charge
        // leaves the "-" in place.
        EXEC("update csm_memberinfo set cardbalace=null where membercode='M05'");
    }

    void storedValue_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("charge");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("after");
        const QString Short = "conflict: " + StoredValueShortMessage;
        // Charging exactly the balance of 100 is allowed and leaves 0.00. One cent more is refused
        // and leaves 100.00, so a charge passes only while the balance is at least the amount.
        QTest::newRow("charge all of it") << "M02" << true << "100" << "" << "0.00|0";
        QTest::newRow("charge a cent more") << "M02" << true << "100.01" << Short << "100.00|0";
        // A zero charge succeeds and writes no change.
        QTest::newRow("charge nothing") << "M02" << true << "0" << "" << "100.00|0";
        QTest::newRow("charge a card of another kind") << "M05" << true << "1" << "conflict: " + NotStoredValueCardMessage
                                                       << "-|0";
        QTest::newRow("charge a member who is gone") << "M99" << true << "1" << "conflict: " + MemberUnknownMessage << "";
        QTest::newRow("credit") << "M02" << false << "50.5" << "" << "150.50|0";
        QTest::newRow("credit an empty balance") << "M05" << false << "20" << "" << "20.00|0";
        QTest::newRow("credit a member who is gone") << "M99" << false << "20" << "conflict: " + MemberUnknownMessage << "";
        // The card holds 100, so crediting MoneyLimit minus 100 lands exactly on the limit, which
        // is allowed. Crediting MoneyLimit minus 99 would end one unit above it, so it is refused
        // and the balance stays 100.00.
        QTest::newRow("credit up to the money range")
            << "M02" << false << (MoneyLimit - Money::fromInt(100)).toDecimalText() << "" << MoneyLimit.toString() + "|0";
        QTest::newRow("credit beyond the money range")
            << "M02" << false << (MoneyLimit - Money::fromInt(99)).toDecimalText() << StoredValueOutOfRangeMessage()
            << "100.00|0";
    }
    void storedValue()
    {
        QFETCH(QString, member);
        QFETCH(bool, charge);
        QFETCH(QString, amount);
        QFETCH(QString, outcome);
        QFETCH(QString, after);
        const Money value = Money::fromText(amount);
        // The leading :: is needed because the fetched local named outcome hides the free
        // function. A success gives empty text and a refusal gives "conflict: " plus the message.
        QCOMPARE(::outcome(InTransaction([&] {
                     return charge ? ChargeStoredValue(member, value) : CreditStoredValue(member, value);
                 })),
                 outcome);
        // The card is read after the transaction ends, so a refused move must have left the row
        // exactly as it was.
        QCOMPARE(card(member), after);
    }

    void countedUses_data()
    {
        QTest::addColumn<bool>("use");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QList<CountedUse>>("items");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("after");
        const QString Initial = QStringLiteral("1001|5; 2001|2");
        // 2001 drops to exactly 0 and its row stays as "2001|0" instead of disappearing.
        QTest::newRow("use the last") << true << "M03" << QList<CountedUse>{{"2001", 2}, {"1001", 1}} << ""
                                      << "1001|4; 2001|0";
        // The first item fits but the second does not, and 1001's use is not kept either: the
        // expected rows are still Initial, so a refusal undoes the whole list.
        QTest::newRow("use one more than left, after one that fits")
            << true << "M03" << QList<CountedUse>{{"1001", 1}, {"2001", 3}} << "conflict: " + CountedUsesGoneMessage("2001")
            << Initial;
        // An item with no row on the card counts as zero uses and is refused like any shortfall.
        QTest::newRow("use an item the card has none of")
            << true << "M03" << QList<CountedUse>{{"3001", 1}} << "conflict: " + CountedUsesGoneMessage("3001") << Initial;
        // 2001 becomes 2+3=5, and 3001 gets a new row holding 4.
        QTest::newRow("add to an item and to a new one")
            << false << "M03" << QList<CountedUse>{{"2001", 3}, {"3001", 4}} << "" << "1001|5; 2001|5; 3001|4";
        QTest::newRow("add to a member who is gone")
            << false << "M99" << QList<CountedUse>{{"2001", 3}} << "conflict: " + MemberUnknownMessage << "";
    }
    void countedUses()
    {
        QFETCH(bool, use);
        QFETCH(QString, member);
        QFETCH(QList<CountedUse>, items);
        QFETCH(QString, outcome);
        QFETCH(QString, after);
        QCOMPARE(::outcome(InTransaction([&] { return use ? UseCountedUses(member, items) : AddCountedUses(member, items); })),
                 outcome);
        QCOMPARE(uses(member), after);
    }

    // A negative quantity would turn a move into its opposite: no move takes one.
    void noNegativeQuantities()
    {
        // Each negative quantity is reported as a failure, not a conflict. The reads that follow
        // confirm that none of the four calls wrote anything.
        QVERIFY(outcome(ChargeStoredValue("M02", Money::fromInt(-5))).startsWith("failure: "));
        QVERIFY(outcome(CreditStoredValue("M02", Money::fromInt(-5))).startsWith("failure: "));
        QVERIFY(outcome(UseCountedUses("M03", {{"2001", -1}})).startsWith("failure: "));
        QVERIFY(outcome(AddCountedUses("M03", {{"2001", -1}})).startsWith("failure: "));
        QCOMPARE(card("M02"), QString("100.00|0"));
        QCOMPARE(uses("M03"), QString("1001|5; 2001|2"));
    }

    // Only a member who collects points gets them.
    void points()
    {
        QCOMPARE(outcome(AddPoints("M02", 12)), QString());
        QCOMPARE(outcome(AddPoints("M01", 12)), QString());
        // A zero add succeeds and leaves M02 at the 12 from the first call. M01 also gets a
        // success but stays at 0 points.
        QCOMPARE(outcome(AddPoints("M02", 0)), QString());
        QCOMPARE(card("M02"), QString("100.00|12"));
        QCOMPARE(card("M01"), QString("0.00|0"));
    }

    void twoDesksPayingWithTheLastOfACard_data()
    {
        QTest::addColumn<bool>("storedValue");
        QTest::addColumn<bool>("firstCommits");
        QTest::newRow("stored value, the first desk settles") << true << true;
        QTest::newRow("stored value, the first desk gives up") << true << false;
        QTest::newRow("uses, the first desk settles") << false << true;
        QTest::newRow("uses, the first desk gives up") << false << false;
    }
    // Both desks saw the card cover their bill; the first pays, the second waits for it and is
    // refused once the first has paid: the card never goes below nothing.
    void twoDesksPayingWithTheLastOfACard()
    {
        QFETCH(bool, storedValue);
        QFETCH(bool, firstCommits);
        const std::function<Result<>()> pay = [storedValue] {
            // Each desk pays 60 from M02's 100, or 2 of M03's 2 uses of item 2001. Either payment
            // fits once but not twice.
            return storedValue ? ChargeStoredValue("M02", Money::fromInt(60)) : UseCountedUses("M03", {{"2001", 2}});
        };
        const DeskRace race = RaceTwoDesks(*db, pay, pay, firstCommits);
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        const QString refused = "conflict: " + (storedValue ? StoredValueShortMessage : CountedUsesGoneMessage("2001"));
        // When the first desk gives up, the second desk finds the full amount and succeeds. Either
        // way exactly one payment lands, so the end state is 40.00 (100−60) or 0 uses in all four
        // rows.
        QCOMPARE(race.second, firstCommits ? refused : QString());
        if (storedValue)
            QCOMPARE(card("M02"), QString("40.00|0"));
        else
            QCOMPARE(uses("M03"), QString("1001|5; 2001|0"));
    }
};

QTEST_GUILESS_MAIN(CardMovesTest)
#include "dbtest_card_moves.moc"
