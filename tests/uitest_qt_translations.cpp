// Qt's own texts (message-box and dialog buttons) are Chinese like the rest of the program,
// once the start-up step the client runs has loaded the distribution's translation.
#include "core/window_application.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

class QtTranslationsTest : public QObject {
    Q_OBJECT

    static QString messageBoxButton(QMessageBox::StandardButton which)
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("询问"), QStringLiteral("是否继续？"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        return box.button(which)->text();
    }

private slots:
    void initTestCase()
    {
        // Qt's own English until the translation is loaded: the test sees the loading work.
        QCOMPARE(messageBoxButton(QMessageBox::Ok), QStringLiteral("OK"));
        QVERIFY2(LoadQtTranslations(), "qtbase_zh_CN.qm not found: is qt6-translations-l10n installed?");
    }

    void standardButtonsAreChinese_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("ok") << int(QMessageBox::Ok) << QStringLiteral("确定");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringLiteral("取消");
        QTest::newRow("yes") << int(QMessageBox::Yes) << QStringLiteral("是(&Y)");
        QTest::newRow("no") << int(QMessageBox::No) << QStringLiteral("否(&N)");
    }
    void standardButtonsAreChinese()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QCOMPARE(messageBoxButton(QMessageBox::StandardButton(button)), text);
        QDialogButtonBox buttons{QDialogButtonBox::StandardButtons(button)};
        QCOMPARE(buttons.button(QDialogButtonBox::StandardButton(button))->text(), text);
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "uitest_qt_translations.moc"
