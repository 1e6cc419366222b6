#pragma once
// A second desk that takes one step on a thread of its own, with its own connection, so that
// the step can wait for what the test's desk holds: the test keeps its write sequence open,
// starts the step, waits until the step waits, then commits (or rolls back) and reads what the
// step came to. The order of the two desks is forced, not left to chance.
#include "core/dmmain.h"
#include "support/result_outcome.h"

#include <QString>
#include <QtTest>
#include <functional>
#include <future>
#include <thread>

class WaitingDesk {
public:
    // `step` runs as the other desk and says what it came to (outcome() of its result).
    WaitingDesk(const ConnectionTarget &target, std::function<QString()> step)
        : engine_(target.engine), result_(outcome_.get_future())
    {
        thread_ = std::thread([this, target, step = std::move(step)] {
            TDMMain module;
            module.makeCurrent();
            const Result<> opened = module.open(target);
            outcome_.set_value(opened ? step() : describe(opened.error()));
            module.close();
        });
    }
    ~WaitingDesk()
    {
        if (thread_.joinable())
            thread_.join();
    }

    // Until the step waits for a lock the test's desk holds (at most five seconds). PostgreSQL
    // shows the waiting connection; SQLite's waiting writer cannot be seen, so it gets a moment
    // to reach its wait. False when PostgreSQL never showed it waiting.
    bool waitUntilWaiting()
    {
        if (engine_ != Engine::PostgreSQL) {
            QTest::qWait(300);
            return true;
        }
        for (int i = 0; i < 500; ++i) {
            const Result<QVariant> waiting = QueryValue(QStringLiteral("select count(*) from pg_locks where not granted"));
            if (waiting && waiting->toInt() > 0)
                return true;
            if (result_.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready)
                return false;
        }
        return false;
    }

    // What the step came to, once it has ended.
    QString outcome()
    {
        if (thread_.joinable())
            thread_.join();
        return result_.get();
    }

private:
    Engine engine_;
    std::promise<QString> outcome_;
    std::future<QString> result_;
    std::thread thread_;
};
