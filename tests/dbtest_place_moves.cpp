// The moves of a tag or room between its states, each tried from every state: where the
// place goes, or the Conflict that leaves it as it was, with the caller's own message; and
// two desks taking the same free place at once, of which exactly one gets it. Both engines.
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "support/waiting_desk.h"
#include "core/write_sequence.h"
#include "places/place_moves.h"

#include <QtTest>
#include <functional>
#include <optional>

namespace {
// The callers' own messages, which a lost move must hand back.
const QString Changed = QStringLiteral("此手牌已被他用户改变！");
const QString AtCashDesk = QStringLiteral("此账单正在结账！");
// Places P0 to P4, each in the state of its number.
const QStringList Places{"P0", "P1", "P2", "P3", "P4"};

// What a move came to, in one letter: nothing for done, C for a Conflict with the caller's
// message, K for one with the cash desk's, L for a place left in checkout; anything else as
// its whole text.
QString letter(const Result<> &result)
{
    if (result)
        return QString();
    if (PlaceMoveLost(result.error(), Changed))
        return QStringLiteral("C");
    if (PlaceMoveLost(result.error(), AtCashDesk))
        return QStringLiteral("K");
    return '[' + describe(result.error()) + ']';
}

using Move = std::function<QString(const QString &code)>;

QString states()
{
    QStringList out;
    for (const QString &code : Places)
        out << QString::number(StatusOf(code));
    return out.join(' ');
}
} // namespace

class PlaceMovesTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        for (int state = 0; state < AllStates; ++state)
            EXEC("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values(?,?,'001',?)",
                 {Places[state], Places[state], state});
    }

    void eachMoveFromEachState_data()
    {
        QTest::addColumn<Move>("move");
        // After the move from state 0, 1, 2, 3 and 4: the outcome's letter, then the state.
        QTest::addColumn<QString>("expected");
        const auto seen = [](const QString &code) { return int(Places.indexOf(code)); };
        const PlaceCondition holds{QStringLiteral("romhandcode<>?"), {QStringLiteral("X")}};
        const PlaceCondition gone{QStringLiteral("romhandcode=?"), {QStringLiteral("X")}};

        QTest::newRow("take, as read") << Move([=](const QString &c) { return letter(TakePlace(c, seen(c), Changed)); })
                                       << "1 C1 C2 1 C4";
        QTest::newRow("take, read free") << Move([](const QString &c) { return letter(TakePlace(c, StatusFree, Changed)); })
                                         << "1 C1 C2 C3 C4";
        QTest::newRow("hold") << Move([](const QString &c) { return letter(HoldPlace(c, Changed)); })
                              << "C0 1 C2 C3 C4";
        QTest::newRow("hold, told at the cash desk")
            << Move([](const QString &c) { return letter(HoldPlace(c, Changed, AtCashDesk)); }) << "C0 1 K2 C3 C4";
        QTest::newRow("hold as they are")
            << Move([](const QString &c) { return letter(HoldPlaces({QStringLiteral("romhandcode=?"), {c}})); })
            << "0 1 2 3 4";
        QTest::newRow("claim for checkout") << Move([](const QString &c) {
            const Result<PlaceClaim> claim = ClaimPlaceForCheckout(c, Changed);
            if (!claim)
                return letter(Forward(claim.error()));
            return *claim == PlaceClaim::InCheckout ? QStringLiteral("L") : QString();
        }) << "C0 2 L2 C3 C4";
        QTest::newRow("retake in checkout")
            << Move([](const QString &c) { return letter(RetakePlaceInCheckout(c, Changed)); }) << "C0 C1 2 C3 C4";
        QTest::newRow("release") << Move([](const QString &c) { return letter(ReleasePlaceFromCheckout(c, StatusOccupied)); })
                                 << "0 1 1 3 4";
        QTest::newRow("free") << Move([](const QString &c) { return letter(FreePlace(c, Changed)); })
                              << "C0 0 C2 C3 C4";
        QTest::newRow("free, told at the cash desk")
            << Move([](const QString &c) { return letter(FreePlace(c, Changed, AtCashDesk)); }) << "C0 0 K2 C3 C4";
        QTest::newRow("free if occupied") << Move([](const QString &c) { return letter(FreePlaceIfOccupied(c)); })
                                          << "0 0 2 3 4";
        QTest::newRow("free in use, the caller's fact holds")
            << Move([=](const QString &c) { return letter(FreePlaceInUse(c, holds)); }) << "0 0 0 3 4";
        QTest::newRow("free in use, the caller's fact gone")
            << Move([=](const QString &c) { return letter(FreePlaceInUse(c, gone)); }) << "0 1 2 3 4";
        QTest::newRow("free a set in use") << Move([](const QString &c) {
            return letter(FreePlacesInUse({QStringLiteral("romhandcode in (?,?)"), {c, QStringLiteral("X")}}));
        }) << "0 0 0 3 4";
        QTest::newRow("book") << Move([](const QString &c) { return letter(BookPlace(c, Changed)); })
                              << "3 C1 C2 C3 C4";
        QTest::newRow("cancel a booking") << Move([](const QString &c) { return letter(CancelPlaceBooking(c)); })
                                          << "0 1 2 0 4";
    }
    // Each move on its own place, inside a write sequence that is then rolled back, so that
    // every move starts from the same places; no move touches another place than its own.
    void eachMoveFromEachState()
    {
        QFETCH(Move, move);
        QFETCH(QString, expected);
        QStringList got;
        for (int state = 0; state < AllStates; ++state) {
            TransactionGuard sequence;
            QVERIFY(sequence.begun());
            const QString outcome = move(Places[state]);
            QStringList others = states().split(' ');
            got << outcome + others[state];
            others[state] = QString::number(state);
            QCOMPARE(others.join(' '), QString("0 1 2 3 4"));
        }
        QCOMPARE(got.join(' '), expected);
    }

    // A take or a hold on its own would outlive the sequence it belongs to: nothing is written.
    void takeAndHoldOnlyInsideAWriteSequence()
    {
        QVERIFY(!TakePlace("P0", StatusFree, Changed));
        QVERIFY(!HoldPlace("P1", Changed));
        QVERIFY(!HoldPlaces({QStringLiteral("romhandcode=?"), {QStringLiteral("P1")}}));
        QCOMPARE(states(), QString("0 1 2 3 4"));
    }

    void twoDesksTakeTheSameFreePlace_data()
    {
        QTest::addColumn<bool>("firstKeepsIt");
        QTest::newRow("the first desk keeps it") << true;
        QTest::newRow("the first desk gives up") << false;
    }
    // Both desks saw P0 free. The first takes it and holds its sequence open; the second
    // waits for it, and then gets the place only if the first gave up.
    void twoDesksTakeTheSameFreePlace()
    {
        QFETCH(bool, firstKeepsIt);
        const auto take = [] {
            return outcome(InTransaction([] { return TakePlace("P0", StatusFree, Changed); }));
        };
        std::optional<TransactionGuard> first(std::in_place);
        QVERIFY(first->begun());
        QCOMPARE(outcome(TakePlace("P0", StatusFree, Changed)), QString());
        WaitingDesk second(db->target(), take);
        QVERIFY2(second.waitUntilWaiting(), "the second desk did not wait for the first");
        if (firstKeepsIt)
            QVERIFY(first->commit());
        first.reset();
        QCOMPARE(second.outcome(), firstKeepsIt ? "conflict: " + Changed : QString());
        QCOMPARE(StatusOf("P0"), int(StatusOccupied));
    }
};

QTEST_GUILESS_MAIN(PlaceMovesTest)
#include "dbtest_place_moves.moc"
