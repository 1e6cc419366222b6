#pragma once
// Where causes go: every failure is logged through these categories, into a rotated file
// below the program folder (data/log/) once the program has installed the file log.
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcDatabase)  // statements that failed, lost connections
Q_DECLARE_LOGGING_CATEGORY(lcDesk)      // refusals and conflicts worth keeping, logins

// Whether a message is a warning (or worse) from outside the program's own categories
// ("velmora.…", the causes it logs on purpose): Qt's own or a library's — a query read past
// its columns, a bad connect, a widget misused — which the tests and benchmarks fail on. The
// offscreen platform's notes that it cannot do what a display does ("This plugin does not
// support raise()") are not such warnings.
bool IsForeignWarning(QtMsgType type, const QMessageLogContext &context, const QString &message);

// Sends every log message to `folder`/velmora.log as well as to the previous handler. When
// the file passes `maxBytes` it becomes velmora.log.1 (the older ones move up, `keep` are
// kept). Returns false when the folder cannot be written (the log then stays on stderr).
bool InstallFileLog(const QString &folder, qint64 maxBytes = 2 * 1024 * 1024, int keep = 5);
// The file log's folder below the program folder.
QString LogFolder();
