#pragma once
// The login check and everything a successful login sets up: the login record, the desk
// settings, the remembered operator and server, the log row and the operator's shift record.
#include "core/result.h"

#include <QString>
#include <functional>

class IniFile;

enum class LoginOutcome { Success, UnknownOperator, WrongPassword, NoRights, TooManyTries, Failed };

struct LoginResult {
    LoginOutcome outcome = LoginOutcome::Failed;
    QString message; // the text to show; empty on success
    // After a successful login, whether the operator and server were remembered in the
    // settings file; the login stands either way.
    Result<> remembered;
};

// Checks the operator code (trimmed) and password (trimmed) and, on success, fills
// SystemInfomation and SysConInfomation, logs "登录", opens the shift record, and writes
// userid (as typed) and servername to the ini file (`remembered`). A password still stored
// as plain text is replaced by its hash. Failures come back as outcome Failed with the message to show
// ("出错原因：" and the cause, the lost-connection text, or a refusal such as a newer database).
// After repeated wrong passwords the operator must wait before the next try (TooManyTries,
// checked before the password); every wrong password is logged.
LoginResult AttemptLogin(const QString &operatorAsTyped, const QString &password,
                         const QString &serverField, IniFile &ini);

// The check that brings the database's schema up to this program's (or refuses a newer
// database), run by every login right after connecting and before the operator is read.
// The program installs the schema's upgrade here at start-up; without one nothing runs.
void SetSchemaUpgrade(std::function<Result<>()> upgrade);

// Opens a shift record for the operator unless one is open already; one statement, so two
// desks logging in at once cannot open two.
Result<> OpenShiftRecord(const QString &operatorName);
