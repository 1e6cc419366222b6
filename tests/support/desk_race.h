#pragma once
// Two desks after the same row, in a forced order: this desk takes its step inside an open
// write sequence, the other desk's step starts on its own connection and waits for it, then
// this desk commits (or rolls back) and the other's step ends. Both outcomes (outcome() of
// their results) come back; `waited` says whether the other desk was seen waiting.
#include "core/dmmain.h"
#include "core/write_sequence.h"
#include "support/result_outcome.h"
#include "support/test_database.h"
#include "support/waiting_desk.h"

#include <functional>
#include <optional>

struct DeskRace {
    QString first, second;
    bool waited = false;
};

inline DeskRace RaceTwoDesks(TestDatabase &db, const std::function<Result<>()> &first,
                             const std::function<Result<>()> &second, bool firstCommits = true)
{
    DeskRace race;
    std::optional<TransactionGuard> held(std::in_place);
    if (!held->begun())
        return {describe(held->begun().error()), {}, false};
    race.first = outcome(first());
    WaitingDesk other(db.target(), [second] { return outcome(InTransaction(second)); });
    race.waited = other.waitUntilWaiting();
    if (firstCommits) {
        if (Result<> committed = held->commit(); !committed)
            race.first = describe(committed.error());
    }
    held.reset();  // rolls back what was not committed
    race.second = other.outcome();
    return race;
}
