// The file log: causes reach data/log/ with their category, and the file rotates instead of
// growing without end.
#include "core/logging.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class LoggingTest : public QObject {
    Q_OBJECT

private slots:
    void causesAreWrittenAndTheFileRotates()
    {
        QTemporaryDir dir;
        const QString folder = QDir(dir.path()).filePath("data/log");
        QVERIFY(InstallFileLog(folder, 1024, 2));
        qCWarning(lcDatabase).noquote() << "failed: no such table in select 1";
        const QString log = QDir(folder).filePath("velmora.log");
        QFile first(log);
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(first.readAll());
        QVERIFY(text.contains("warning velmora.database: failed: no such table"));
        first.close();

        for (int i = 0; i < 200; ++i)
            qCInfo(lcDesk).noquote() << "line" << i << QString(40, QChar('x'));
        QVERIFY(QFile::exists(log));
        QVERIFY(QFile::exists(log + ".1"));
        QVERIFY(QFile::exists(log + ".2"));
        QVERIFY(!QFile::exists(log + ".3"));  // only `keep` old files
        QVERIFY(QFileInfo(log).size() <= 1024 + 200);
    }

    void anUnwritableFolderIsReported()
    {
        QTemporaryDir dir;
        QFile blocker(QDir(dir.path()).filePath("data"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
        blocker.close();
        QVERIFY(!InstallFileLog(QDir(dir.path()).filePath("data/log")));
    }
};

QTEST_GUILESS_MAIN(LoggingTest)
#include "test_logging.moc"
