#pragma once
// A warning from Qt itself, or any warning outside the program's own log categories, fails the
// test function it came in: a query read past its columns, a bad connect or a widget misused
// must not pass unseen. The program's own categories (core/logging.h) carry the causes of
// failures, which tests provoke on purpose; those pass.
//
// tests/CMakeLists.txt puts this header before the source of every test program, so the
// QTEST_MAIN / QTEST_GUILESS_MAIN / QTEST_APPLESS_MAIN at the end of each runs its test object
// wrapped as below; a test program needs nothing of its own for it.
#include <QtTest/qtest.h>

// Chains the check onto the test library's own message handler once that is in place: the
// library installs it only when the run begins, after the test object exists, and puts the
// handler found before the run (`before`) back when the run ends.
void FailOnQtWarningsOnceRunning(QtMessageHandler before);
// The message handler in place now.
QtMessageHandler CurrentMessageHandler();

// A test object that puts the check in place as soon as the test library, running, asks it
// for its functions (it asks before the first one is called).
template <typename TestObject>
class QtWarningsFail : public TestObject {
public:
    const QMetaObject *metaObject() const override
    {
        FailOnQtWarningsOnceRunning(before_);
        return TestObject::metaObject();
    }

private:
    QtMessageHandler before_ = CurrentMessageHandler();
};

#ifndef QTEST_MAIN_WRAPPER
#error "QTEST_MAIN_WRAPPER is no longer the test library's main: run the test objects as QtWarningsFail otherwise"
#endif
#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...) \
int main(int argc, char *argv[]) \
{ \
    TESTLIB_SELFCOVERAGE_START(#TestObject) \
    QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
    __VA_ARGS__ \
    QtWarningsFail<TestObject> tc; \
    QTEST_SET_MAIN_SOURCE_PATH \
    return QTest::qExec(&tc, argc, argv); \
}
