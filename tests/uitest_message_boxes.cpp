// The program's message boxes carry their captions whole: the program names no display name
// that the platform would append to every window's caption.
#include "core/window_application.h"
#include "core/window_message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QtTest>

class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetProgramName(); }

    void theProgramSetsNoDisplayName()
    {
        // Without a display name of its own the application's display name follows its name.
        const QString name = QCoreApplication::applicationName();
        QCOMPARE(name, QString("Velmora洗浴管理系统 V2.1"));
        QCoreApplication::setApplicationName("probe");
        const QString display = QGuiApplication::applicationDisplayName();
        QCoreApplication::setApplicationName(name);
        QCOMPARE(display, QString("probe"));
    }

    void boxesShowTheirCaption_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("info") << int(MessageKind::Info) << "提示";
        QTest::newRow("error") << int(MessageKind::Error) << "错误";
        QTest::newRow("warning") << int(MessageKind::Warning) << "警告";
        QTest::newRow("question") << int(MessageKind::Question) << "询问";
    }
    void boxesShowTheirCaption()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QString shown;
        QTimer::singleShot(0, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = box->windowTitle();
                box->buttons().constFirst()->click();
            }
        });
        MessageBoxSink boxes;
        boxes.show(MessageKind(kind), caption, "当前没有数据导出！");
        QCOMPARE(shown, caption);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "uitest_message_boxes.moc"
