/*
 * Counts wrong passwords per operator in one process-wide map, with ids matched without regard to
 * case. secondsToWait derives the wait from the count and the time of the last failure, read from
 * the replaceable clock.
 */
#include "core/login_throttle.h"

#include <algorithm>

LoginThrottle &LoginThrottle::desk()
{
    static LoginThrottle throttle;
    return throttle;
}

QDateTime LoginThrottle::now() const
{
    return clock_ ? clock_() : QDateTime::currentDateTimeUtc();
}

int LoginThrottle::secondsToWait(const QString &operatorId) const
{
    const auto found = failures_.constFind(operatorId.toLower());
    if (found == failures_.constEnd() || found->count < FreeTries)
        return 0;
    // Counts 3, 4 and 5 wait 2, 4 and 8 seconds; count 8 would wait 64 and is cut to 60. Capping
    // the doublings at 10 keeps the shift from overflowing.
    const int doublings = std::min(found->count - FreeTries, 10);
    const int wait = std::min(FirstWaitSeconds << doublings, LongestWaitSeconds);
    const qint64 passed = found->last.secsTo(now());
    // A negative interval, from a clock that moved back, counts as zero, so the whole wait
    // remains.
    return passed >= wait ? 0 : int(wait - std::max<qint64>(passed, 0));
}

void LoginThrottle::recordFailure(const QString &operatorId)
{
    Failures &f = failures_[operatorId.toLower()];
    ++f.count;
    f.last = now();
}

void LoginThrottle::recordSuccess(const QString &operatorId)
{
    failures_.remove(operatorId.toLower());
}

void LoginThrottle::clear()
{
    failures_.clear();
}

void LoginThrottle::setClock(std::function<QDateTime()> clock)
{
    clock_ = std::move(clock);
}
