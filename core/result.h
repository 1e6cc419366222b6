#pragma once
// The one way a routine that can fail reports it: a value, or an error of a kind. Logic
// returns it and never shows a message; the window decides what the user sees (its own
// message, with the error's text where that helps).
#include <QString>
#include <expected>
#include <utility>

enum class ErrorKind {
    ConnectionLost,   // the database cannot be reached any more
    Conflict,         // another desk changed or took the same thing first
    Refused,          // a rule said no; the text is the user's message
    DatabaseFailure,  // the database refused the statement (or a file could not be written);
                      // the text is its cause
};

// The few failures a caller reacts to in a way of its own, named so that they are told apart
// by value; the text stays what the user reads and may be reworded freely.
enum class ErrorReason {
    None,
    OtherDeskBusy,       // a write waited too long for another desk; nothing written, try again
    CheckoutTakenOver,   // another cash desk took over this desk's checkout
};

struct Error {
    ErrorKind kind = ErrorKind::DatabaseFailure;
    QString text;   // Refused / Conflict: the message for the user; otherwise the cause
    QString code;   // the engine's own code (SQLSTATE, SQLite result code), when there is one
    ErrorReason reason = ErrorReason::None;

    bool is(ErrorKind k) const { return kind == k; }
    bool is(ErrorReason r) const { return reason == r; }
};

template <typename T = void>
class [[nodiscard]] Result : public std::expected<T, Error> {
public:
    using std::expected<T, Error>::expected;
    Result(const std::expected<T, Error> &other) : std::expected<T, Error>(other) {}
    Result(std::expected<T, Error> &&other) : std::expected<T, Error>(std::move(other)) {}
};

// The failures, ready to return from any Result function. Database failures and lost
// connections are logged with their cause where they arise (core/logging.h).
std::unexpected<Error> Refusal(const QString &message);
std::unexpected<Error> ConflictError(const QString &message, ErrorReason reason = ErrorReason::None);
std::unexpected<Error> DatabaseFailure(const QString &cause, const QString &code = QString());
std::unexpected<Error> ConnectionLostError(const QString &cause);
// Passes an error on unchanged (for results of another value type).
inline std::unexpected<Error> Forward(const Error &error) { return std::unexpected<Error>(error); }

// The text of an error that no window words for itself: the rule's text, the lost-connection
// text, or "出错原因：" with the cause. Windows show errors with ShowFailure
// (core/window_failures.h); the login hands this text to its window.
QString ErrorMessage(const Error &error);
// The text every window shows when the database can no longer be reached.
inline const QString ConnectionLostMessage = QStringLiteral("网络连接失败，请与管理员联系！");
// The text of a Conflict when a write waited for another desk longer than the bound (the
// other desk is in the middle of a write, or stalled in one): nothing was written, and the
// same step can simply be tried again.
inline const QString OtherDeskBusyMessage = QStringLiteral("其他操作员正在修改这些数据，请稍后再试！");
// Such a wait, as opposed to a Conflict that says what another desk did (a key it saved first).
inline bool IsOtherDeskBusy(const Error &error)
{
    return error.is(ErrorKind::Conflict) && error.is(ErrorReason::OtherDeskBusy);
}
