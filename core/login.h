#pragma once
// The login check and everything a successful login sets up: the login record, the desk
// settings, the remembered operator and server, the log row and the operator's shift record.
#include "core/result.h"

#include <QString>

class IniFile;

enum class LoginOutcome { Success, UnknownOperator, WrongPassword, NoRights, TooManyTries, Failed };

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::Failed;
    QString message; // the text to show; empty on success
};

// Checks the operator code (trimmed) and password (trimmed) and, on success, fills
// SystemInfomation and SysConInfomation, writes userid (as typed) and servername to the
// ini file, logs "登录", and opens the shift record. A password still stored as plain text
// is replaced by its hash. Database errors come back as outcome Failed with the error text.
// After repeated wrong passwords the operator must wait before the next try (TooManyTries,
// checked before the password); every wrong password is logged.
LoginResult AttemptLogin(const QString &operatorAsTyped, const QString &password,
                         const QString &serverField, IniFile &ini);

// Opens a shift record for the operator unless one is open already; one statement, so two
// desks logging in at once cannot open two.
Result<> OpenShiftRecord(const QString &operatorName);
