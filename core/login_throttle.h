#pragma once
// Slows down guessing at the login: after a few wrong passwords in a row for one operator
// at this desk, the next try has to wait, the wait doubling with each further failure.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>

class LoginThrottle {
public:
    static constexpr int FreeTries = 3;
    static constexpr int FirstWaitSeconds = 2;
    static constexpr int LongestWaitSeconds = 60;

    // The desk's one throttle.
    static LoginThrottle &desk();

    // Seconds the operator still has to wait before the next try; 0 when a try is allowed.
    int secondsToWait(const QString &operatorId) const;
    void recordFailure(const QString &operatorId);
    void recordSuccess(const QString &operatorId);
    void clear();
    // The clock, replaceable in tests.
    void setClock(std::function<QDateTime()> clock);

private:
    struct Failures {
        int count = 0;
        QDateTime last;
    };
    QDateTime now() const;
    QHash<QString, Failures> failures_;
    std::function<QDateTime()> clock_;
};
