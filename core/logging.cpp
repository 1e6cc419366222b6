/*
 * Sends every Qt message through a handler that appends a timestamped line to a size-rotated file,
 * then passes the message on to the handler installed before it. A single process-wide FileLog,
 * guarded by its mutex, holds the path, the limits and the previous handler. InstallFileLog fills
 * it and installs the handler at most once; writeToFile reads it for each message.
 */
#include "core/logging.h"

#include "core/program_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>

Q_LOGGING_CATEGORY(lcDatabase, "velmora.database")
Q_LOGGING_CATEGORY(lcDesk, "velmora.desk")

namespace {
struct FileLog {
    QMutex mutex;
    QString path;
    qint64 maxBytes = 0;
    int keep = 0;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

FileLog &fileLog()
{
    static FileLog log;
    return log;
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

// Caller holds the mutex.
void rotate(const FileLog &log)
{
    for (int i = log.keep - 1; i >= 1; --i) {
        const QString older = log.path + QStringLiteral(".%1").arg(i);
        const QString oldest = log.path + QStringLiteral(".%1").arg(i + 1);
        QFile::remove(oldest);
        QFile::rename(older, oldest);
    }
    QFile::remove(log.path + QStringLiteral(".1"));
    QFile::rename(log.path, log.path + QStringLiteral(".1"));
}

void writeToFile(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    FileLog &log = fileLog();
    {
        QMutexLocker lock(&log.mutex);
        QFile file(log.path);
        // The size is checked before each write, so the file can pass maxBytes by one line before
        // it is rotated.
        if (file.size() > log.maxBytes)
            rotate(log);
        if (file.open(QIODevice::Append | QIODevice::Text)) {
            const QString line = QStringLiteral("%1 %2 %3: %4\n")
                                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                          QString::fromLatin1(levelName(type)),
                                          QString::fromLatin1(context.category ? context.category : "default"),
                                          message);
            file.write(line.toUtf8());
        }
    }
    // The previous handler is called after the lock is released, so it does not hold up other
    // threads' writes.
    if (log.previous)
        log.previous(type, context, message);
}
} // namespace

bool IsForeignWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    // The first eight characters are compared, so every category named "velmora." plus a suffix
    // counts as the program's own.
    if (context.category && qstrncmp(context.category, "velmora.", 8) == 0)
        return false;
    return !message.startsWith(QLatin1String("This plugin does not support "));
}

QString LogFolder()
{
    return QDir(DataFolder()).filePath(QStringLiteral("log"));
}

bool InstallFileLog(const QString &folder, qint64 maxBytes, int keep)
{
    if (!QDir().mkpath(folder))
        return false;
    FileLog &log = fileLog();
    const QString path = QDir(folder).filePath(QStringLiteral("velmora.log"));
    // Opening the file for appending first proves it writable; when it is not, false is returned
    // before path or limits change.
    QFile probe(path);
    if (!probe.open(QIODevice::Append | QIODevice::Text))
        return false;
    probe.close();
    QMutexLocker lock(&log.mutex);
    log.path = path;
    // The limits are clamped so that a zero or negative argument still leaves at least a 1024-byte
    // file and one old copy.
    log.maxBytes = qMax<qint64>(1024, maxBytes);
    log.keep = qMax(1, keep);
    // Calling again only changes path and limits, so writeToFile never becomes its own previous
    // handler.
    if (!log.installed) {
        log.previous = qInstallMessageHandler(writeToFile);
        log.installed = true;
    }
    return true;
}
