// Every window names its buttons' keys in their tool tips when it is shown, without code of
// its own; a tool tip a window wrote itself stays.
#include "core/window_key_tips.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QtTest>

class KeyTipsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallKeyTips(qApp); }

    void shownWindowsNameTheirButtonsKeys()
    {
        QDialog window;
        auto *layout = new QHBoxLayout(&window);
        auto *inner = new QWidget(&window);  // buttons inside a panel count too
        layout->addWidget(inner);
        auto *make = new QPushButton("生成(&O)", inner);
        auto *cancel = new QPushButton("取消(&C)", &window);
        cancel->setToolTip("放弃本次生成");
        auto *plain = new QPushButton("查询", &window);
        auto *keyed = new QPushButton("结    账", &window);
        keyed->setShortcut(QKeySequence(Qt::Key_F9));
        for (QWidget *w : {static_cast<QWidget *>(cancel), static_cast<QWidget *>(plain), static_cast<QWidget *>(keyed)})
            layout->addWidget(w);

        QVERIFY(make->toolTip().isEmpty());  // nothing before the window shows
        window.show();
        QCOMPARE(make->toolTip(), QString("生成 (Alt+O)"));
        QCOMPARE(cancel->toolTip(), QString("放弃本次生成"));
        QCOMPARE(plain->toolTip(), QString());
        QCOMPARE(keyed->toolTip(), QString("结    账 (F9)"));

        window.hide();
        window.show();  // shown again: the same tips, not doubled
        QCOMPARE(make->toolTip(), QString("生成 (Alt+O)"));
    }
};

QTEST_MAIN(KeyTipsTest)
#include "uitest_key_tips.moc"
