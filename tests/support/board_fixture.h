#pragma once
// Small helpers of the front-desk tests: statements that must succeed, and the values of
// results that must be there (a failure is recorded and the type's default returned).
#include "core/dmmain.h"
#include "support/test_database.h"

#include <QtTest>

namespace board_fixture {

template <typename T>
T valueOf(const Result<T> &result, const char *what, const char *file, int line)
{
    if (!result) {
        QTest::qFail(qPrintable(QString::fromUtf8(what) + QStringLiteral(": ") + result.error().text), file, line);
        return T();
    }
    return *result;
}

template <typename T>
bool succeeded(const Result<T> &result, const char *what, const char *file, int line)
{
    if (!result)
        QTest::qFail(qPrintable(QString::fromUtf8(what) + QStringLiteral(": ") + result.error().text), file, line);
    return bool(result);
}

} // namespace board_fixture

// The value of a Result that must hold one.
#define VALUE(expr) board_fixture::valueOf((expr), #expr, __FILE__, __LINE__)
// A statement or write that must succeed, on the current data module.
#define EXEC(...) board_fixture::succeeded(QueryExec(__VA_ARGS__), "QueryExec", __FILE__, __LINE__)

inline int StatusOf(const QString &code)
{
    return VALUE(QueryValue(QStringLiteral("select status from csm_romhandinfo where romhandcode=?"), {code})).toInt();
}

// A second desk on its own connection to the test's database. run() does the work as that
// desk and comes back to the test's own connection.
class OtherDesk {
public:
    explicit OtherDesk(TestDatabase &db) : home_(db.module()) { opened_ = module_.open(db.target()); home_.makeCurrent(); }
    bool ok() const { return bool(opened_); }
    template <typename Work>
    auto run(Work work)
    {
        module_.makeCurrent();
        struct Back {
            TDMMain &home;
            ~Back() { home.makeCurrent(); }
        } back{home_};
        return work();
    }
private:
    TDMMain &home_;
    TDMMain module_;
    Result<> opened_;
};
