// Topping up a card for cash, on both engines: the amount typed and the settings' ratio give an
// exact credit rounded once at the cent; the card is credited and the ledger written together
// or not at all; a counted card buys whole uses of every item of its type, the rest given back;
// and two desks topping up a new item at once both count.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "members/card_moves.h"
#include "members/card_topup.h"
#include "members/member_card.h"

#include <QtTest>

namespace {
// A step of a race takes no value back.
template <typename T>
Result<> asStep(const Result<T> &result)
{
    // Keeps only the error of a failed result and drops the value of a successful one, so top-ups
    // that return a plan fit a race step typed Result<>.
    if (!result)
        return Forward(result.error());
    return {};
}
QString balance(const QString &member)
{
    return RowsText("m", "select cardbalace from csm_memberinfo where membercode=?", {member});
}
// Every ledger row in insertion order, its columns joined by "|" and rows by "; ". An empty string
// means no row was written.
QString ledger()
{
    return RowsText("tttmmt", "select bancode,type,paycode,banmny,zdmny,banbody from csm_collect order by id");
}
QString uses(const QString &member)
{
    return RowsText("tt", "select brandcode,times from csm_cardrecord where membercode=? order by brandcode", {member});
}
// Dereferences the parse result without a check, so it is used only for literals that parse.
Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }
} // namespace

class CardTopUpTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    // M06 a stored-value card whose balance was never set, M07 a stopped stored-value card;
    // counted-card types J1 (30 a use: 1001 and 2001, which M03 has uses of, and 3001, which it
    // has none of), J0 (price 0) and J2 (no items).
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
        EXEC("insert into csm_memberinfo(membercode,membername,cardtypecode,memtypecode,cardbalace,status) "
             "values('M06','孙八','1','01',null,0),('M07','周九','1','01',10,1)");
        EXEC("insert into csm_jccardtype(jccardtypecode,jccardtypename,cardmny,allitem) "
             "values('J1','足浴卡',30,0),('J0','免费卡',0,0),('J2','空卡',30,0)");
        // J2 gets a price but no item rows, and J0 gets items in no row at all. Each of them
        // therefore meets exactly one refusal.
        EXEC("insert into csm_jccardinfo(jccardtypecode,brandcode,price) values('J1','1001',5),('J1','2001',98),('J1','3001',30)");
        // M03 is given type J1 here. countedCard then rewrites the type for each of its rows.
        EXEC("update csm_memberinfo set jccardtypecode='J1' where membercode='M03'");
    }

    void amountTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("amount");
        QTest::newRow("empty") << "" << TopUpAmountEmptyMessage << "";
        // Blanks alone count as empty, not as invalid, so the text is trimmed before it is
        // checked.
        QTest::newRow("blanks") << "  " << TopUpAmountEmptyMessage << "";
        QTest::newRow("zero") << "0" << TopUpAmountZeroMessage << "";
        // "0.00" is zero, not invalid, so the text is parsed before the zero check.
        QTest::newRow("zero with decimals") << "0.00" << TopUpAmountZeroMessage << "";
        QTest::newRow("two points") << "1.2.3" << TopUpAmountInvalidMessage() << "";
        QTest::newRow("pasted text") << "100元" << TopUpAmountInvalidMessage() << "";
        QTest::newRow("negative") << "-5" << TopUpAmountInvalidMessage() << "";
        QTest::newRow("an exponent") << "1e3" << TopUpAmountInvalidMessage() << "";
        // Three decimals are refused even though the value would round, so no amount is silently
        // cut below the cent.
        QTest::newRow("below the cent") << "10.005" << TopUpAmountInvalidMessage() << "";
        QTest::newRow("beyond the range") << "100000000000000" << TopUpAmountInvalidMessage() << "";
        // Grouping commas and surrounding blanks are accepted: " 1,000.5 " reads as 1000.50.
        QTest::newRow("grouped, blanks around") << " 1,000.5 " << "" << "1000.50";
        QTest::newRow("whole") << "100" << "" << "100.00";
    }
    void amountTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, outcome);
        QFETCH(QString, amount);
        const Result<Money> read = ReadTopUpAmount(typed);
        QCOMPARE(::outcome(read), outcome);
        if (read)
            QCOMPARE(read->toString(), amount);
    }

    void credit_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("credited");
        QTest::newRow("1.2") << "100" << "1.2" << "" << "120";
        // The credit is paid times ratio. 100×1.125 is exactly 112.5. 10.01×1.125=11.26125 rounds
        // to 11.26. 0.04×1.125=0.045 sits on half a cent and rounds up to 0.05. toDecimalText
        // drops trailing zeros, hence "120".
        QTest::newRow("1.125, exact") << "100" << "1.125" << "" << "112.5";
        QTest::newRow("1.125, below the cent") << "10.01" << "1.125" << "" << "11.26";
        QTest::newRow("half a cent, up") << "0.04" << "1.125" << "" << "0.05";
        // 0.99495: rounded at the fourth decimal first it would become 0.9950 and then 1.00.
        QTest::newRow("rounded once") << "0.99" << "1.005" << "" << "0.99";
        // Twice MoneyLimit cannot be held, so the credit is refused before any card is touched.
        QTest::newRow("beyond the range") << MoneyLimitText() << "2" << StoredValueOutOfRangeMessage()
                                          << "";
    }
    void credit()
    {
        QFETCH(QString, paid);
        QFETCH(QString, ratio);
        QFETCH(QString, outcome);
        QFETCH(QString, credited);
        const Result<Money> c = StoredValueCredit(*Money::parse(paid), *Money::parse(ratio));
        QCOMPARE(::outcome(c), outcome);
        if (c)
            QCOMPARE(c->toDecimalText(), credited);
    }

    // The ratio as the settings row keeps it, not as its label shows it.
    void ratioFromTheSettings()
    {
        EXEC("update csm_setcollect set CardDiscount=1.125");
        QCOMPARE(ReadTopUpRatio().value_or(Money()).toDecimalText(), QString("1.125"));
        // A stored ratio of 0 is reported the same way as a missing settings row.
        EXEC("update csm_setcollect set CardDiscount=0");
        QCOMPARE(outcome(ReadTopUpRatio()), TopUpRatioMissingMessage);
        EXEC("delete from csm_setcollect");
        QCOMPARE(outcome(ReadTopUpRatio()), TopUpRatioMissingMessage);
    }

    void storedValue_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("ledger");
        // The ledger row holds the cash paid (100.00) next to the credit (120.00), written by the
        // same call that raises the balance from 100.00 to 220.00.
        QTest::newRow("1.2") << "M02" << "100" << "1.2" << "" << "220.00" << QString("M02|1|3|100.00|120.00|收银员");
        QTest::newRow("1.125") << "M02" << "10.01" << "1.125" << "" << "111.26" << QString("M02|1|3|10.01|11.26|收银员");
        // A balance never set counts as zero: 50×1.2 gives 60.00.
        QTest::newRow("a balance never set") << "M06" << "50" << "1.2" << "" << "60.00" << QString("M06|1|3|50.00|60.00|收银员");
        // Each refusal here leaves both the balance and the ledger unchanged. M99 has no row, so
        // its balance reads empty.
        QTest::newRow("a discount card") << "M01" << "100" << "1.2" << "conflict: " + NotStoredValueCardMessage << "0.00" << "";
        QTest::newRow("a counted card") << "M03" << "100" << "1.2" << "conflict: " + NotStoredValueCardMessage << "0.00" << "";
        QTest::newRow("a stopped card") << "M07" << "100" << "1.2" << "conflict: " + MemberStoppedMessage << "10.00" << "";
        QTest::newRow("a member who is gone") << "M99" << "100" << "1.2" << "conflict: " + MemberUnknownMessage << "" << "";
        QTest::newRow("a ratio of 0") << "M02" << "100" << "0" << TopUpRatioMissingMessage << "100.00" << "";
        QTest::newRow("nothing paid") << "M02" << "0" << "1.2" << TopUpAmountZeroMessage << "100.00" << "";
        // At ratio 1 the credit is MoneyLimit−99. Added to the 100 held, it ends one unit above
        // the limit.
        QTest::newRow("a balance beyond the range")
            << "M02" << (MoneyLimit - Money::fromInt(99)).toDecimalText() << "1" << StoredValueOutOfRangeMessage() << "100.00"
            << "";
    }
    void storedValue()
    {
        QFETCH(QString, member);
        QFETCH(QString, paid);
        QFETCH(QString, ratio);
        QFETCH(QString, outcome);
        QFETCH(QString, after);
        QFETCH(QString, ledger);
        QCOMPARE(::outcome(TopUpStoredValue(member, *Money::parse(paid), *Money::parse(ratio), "收银员")), outcome);
        QCOMPARE(balance(member), after);
        QCOMPARE(::ledger(), ledger);
    }

    // A ledger that cannot take the row leaves the card as it was: cash and credit go together.
    void ledgerFailureUndoesTheCredit()
    {
        // Dropping the ledger table makes the ledger write fail. The balance and the uses still
        // read as in the fixtures, so each change to the card is undone along with the failed row.
        EXEC("drop table csm_collect");
        QVERIFY(outcome(TopUpStoredValue("M02", m("100"), m("1.2"), "收银员")).startsWith("failure: "));
        QCOMPARE(balance("M02"), QString("100.00"));
        QVERIFY(outcome(TopUpCountedCard("M03", m("100"), "收银员")).startsWith("failure: "));
        QCOMPARE(uses("M03"), QString("1001|5; 2001|2"));
    }

    void countedPlan_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("plan");
        // The uses bought are the whole number of prices in the amount paid. 100 at 30 gives 3
        // uses, 90.00 taken and 10.00 back. 100 at 0.3 gives 333 uses, 99.90 taken and 0.10 back.
        QTest::newRow("100 at 30") << "100" << "30" << "" << "3|90.00|10.00";
        QTest::newRow("90 at 30") << "90" << "30" << "" << "3|90.00|0.00";
        QTest::newRow("100 at 0.30") << "100" << "0.3" << "" << "333|99.90|0.10";
        // 20 buys no whole use at 30, so it is refused rather than taking nothing.
        QTest::newRow("20 at 30") << "20" << "30" << TopUpUsesZeroMessage << "";
        QTest::newRow("price 0") << "100" << "0" << CountedPriceZeroMessage << "";
        QTest::newRow("negative price") << "100" << "-30" << CountedPriceZeroMessage << "";
        QTest::newRow("nothing paid") << "0" << "30" << TopUpAmountZeroMessage << "";
        // 1000000 at 0.0001 would be 10^10 uses, more than a count can keep.
        QTest::newRow("more uses than a count keeps") << "1000000" << "0.0001" << TopUpTooManyUsesMessage() << "";
    }
    void countedPlan()
    {
        QFETCH(QString, paid);
        QFETCH(QString, price);
        QFETCH(QString, outcome);
        QFETCH(QString, plan);
        const Result<CountedTopUpPlan> p = PlanCountedTopUp(*Money::parse(paid), *Money::parse(price));
        QCOMPARE(::outcome(p), outcome);
        if (p)
            QCOMPARE(QString("%1|%2|%3").arg(p->uses).arg(p->taken.toString(), p->change.toString()), plan);
    }

    void countedCard_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("ledger");
        const QString Before = "1001|5; 2001|2";
        // The 3 uses go to every J1 item: 1001 goes from 5 to 8, 2001 from 2 to 5, and 3001 gets a
        // new row of 3. The ledger row holds the 90.00 taken and 3.00, matching the uses.
        QTest::newRow("100 at 30, a new item among them")
            << "M03" << "J1" << "100" << "" << "1001|8; 2001|5; 3001|3" << QString("M03|1|4|90.00|3.00|收银员");
        QTest::newRow("20 at 30") << "M03" << "J1" << "20" << TopUpUsesZeroMessage << Before << "";
        QTest::newRow("price 0") << "M03" << "J0" << "100" << CountedPriceZeroMessage << Before << "";
        QTest::newRow("a type without items") << "M03" << "J2" << "100" << CountedTypeWithoutItemsMessage << Before << "";
        QTest::newRow("no type") << "M03" << "" << "100" << CountedTypeMissingMessage << Before << "";
        QTest::newRow("a discount card") << "M01" << "J1" << "100" << "conflict: " + DiscountCardTopUpMessage << "" << "";
        QTest::newRow("a stored-value card") << "M02" << "J1" << "100" << "conflict: " + NotCountedCardMessage << "" << "";
        QTest::newRow("a member who is gone") << "M99" << "J1" << "100" << "conflict: " + MemberUnknownMessage << "" << "";
    }
    void countedCard()
    {
        QFETCH(QString, member);
        QFETCH(QString, type);
        QFETCH(QString, paid);
        QFETCH(QString, outcome);
        QFETCH(QString, after);
        QFETCH(QString, ledger);
        // An empty type is written as null, so "no type" meets a missing type rather than a type
        // coded "". For M99 the update matches no row.
        EXEC("update csm_memberinfo set jccardtypecode=? where membercode=?", {type.isEmpty() ? QVariant() : type, member});
        const Result<CountedTopUpPlan> done = TopUpCountedCard(member, *Money::parse(paid), "收银员");
        QCOMPARE(::outcome(done), outcome);
        // Only the successful row reaches this check, and 100−90 leaves 10.00 to give back.
        if (done)
            QCOMPARE(done->change.toString(), QString("10.00"));
        QCOMPARE(uses(member), after);
        QCOMPARE(::ledger(), ledger);
    }

    void stoppedCountedCard()
    {
        // Status 1 stops M03 the way it stops M07, and the refused top-up leaves the uses
        // untouched.
        EXEC("update csm_memberinfo set status=1 where membercode='M03'");
        QCOMPARE(outcome(TopUpCountedCard("M03", m("100"), "收银员")), "conflict: " + MemberStoppedMessage);
        QCOMPARE(uses("M03"), QString("1001|5; 2001|2"));
    }

    // The item list a counted top-up shows: every item of the type, 0 where the card has none.
    void countedType()
    {
        // Each item of M03's type is listed with the card's uses of it, and 3001 shows 0 because
        // the card has no row for it.
        const Result<CountedCardType> t = ReadCountedTopUpType("M03");
        QVERIFY2(t, qPrintable(outcome(t)));
        QCOMPARE(t->name, QString("足浴卡"));
        QCOMPARE(t->price.toString(), QString("30.00"));
        QStringList items;
        for (const CountedCardItem &i : t->items)
            items << QString("%1|%2|%3").arg(i.brandcode, i.brandname).arg(i.times);
        QCOMPARE(items.join("; "), QString("1001|矿泉水|5; 2001|足疗|2; 3001|棋牌室|0"));
    }

    // Both desks top up the same card, whose type has an item it has no uses of yet: the
    // second waits for the first, and both top-ups count.
    void twoDesksToppingUpANewItem()
    {
        // Each desk buys 3 uses of every J1 item. The totals 11 (5+3+3), 8 (2+3+3) and 6 (0+3+3)
        // show that the 3001 row the first desk creates also receives the second desk's 3.
        const auto topUp = [] { return asStep(TopUpCountedCard("M03", *Money::parse("100"), "收银员")); };
        const DeskRace race = RaceTwoDesks(*db, topUp, topUp);
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, QString());
        QCOMPARE(uses("M03"), QString("1001|11; 2001|8; 3001|6"));
        QCOMPARE(ledger(), QString("M03|1|4|90.00|3.00|收银员; M03|1|4|90.00|3.00|收银员"));
    }

    // A top-up while a checkout pays from the card: both are written, the balance is the sum.
    void topUpWhileACheckoutPays()
    {
        // The first desk charges 60 and the second credits 100×1.2=120, so 100−60+120 gives
        // 160.00.
        const DeskRace race = RaceTwoDesks(
            *db, [] { return ChargeStoredValue("M02", *Money::parse("60")); },
            [] { return asStep(TopUpStoredValue("M02", *Money::parse("100"), *Money::parse("1.2"), "收银员")); });
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        // The two outcomes joined give empty text only when both steps succeeded.
        QCOMPARE(race.first + race.second, QString());
        QCOMPARE(balance("M02"), QString("160.00"));
    }
};

QTEST_GUILESS_MAIN(CardTopUpTest)
#include "dbtest_card_topup.moc"
