// Code lists and the rights check tree, filled from the database into real widgets.
#include "core/window_code_lists.h"
#include "core/window_help.h"
#include "core/window_rights_tree.h"
#include "support/message_recorder.h"
#include "support/test_database.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QtTest>

class CodeListsTest : public DatabaseTestCase {
    Q_OBJECT

private slots:

    void comboCarriesCodes()
    {
        QComboBox list;
        // The item added beforehand shows that FillColumnValues appends rather than clears: one
        // existing item plus five status codes gives the count of six.
        list.addItem("已有", "x");
        FillColumnValues(&list, "房间状态");
        QCOMPARE(list.count(), 6); // appended, not cleared
        SelectComboCode(&list, "3");
        QCOMPARE(list.currentText(), QString("预订"));
        QCOMPARE(SelectedComboCode(&list), QString("3"));
        // A code not in the list leaves the selection unchanged, so the code read back is still 3.
        SelectComboCode(&list, "9");
        QCOMPARE(SelectedComboCode(&list), QString("3"));
    }

    void rightsTreeRoundTrip()
    {
        QTreeWidget tree;
        QVERIFY(LoadTreeMenu("用户组权限设置", "select * from sys_rightitem order by fun_code asc",
                             {"funid", "fun_code", "fun_name", "fun_level", "parent_id"}, &tree));
        QTreeWidgetItem *root = tree.topLevelItem(0);
        QCOMPARE(root->text(0), QString("【用户组权限设置】"));
        QCOMPARE(tree.currentItem(), root);
        QCOMPARE(root->child(0)->text(0), QString("01:系统管理"));

        // Codes are wrapped by the separator on both sides; checking 010301 and 0401 leaves their
        // ancestors 01, 0103 and 04 partly checked, and collecting includes those ancestors.
        CheckTreeByCodes("&0101&010301&0401&", &tree, "&");
        // a partly checked group counts as granted too
        QCOMPARE(CollectCheckedCodes(&tree), QString("&01&0101&0103&010301&04&0401&"));
        // An empty code string unchecks everything, and collecting then gives an empty string
        // rather than a lone separator.
        CheckTreeByCodes("", &tree, "&");
        QCOMPARE(CollectCheckedCodes(&tree), QString());

        MessageRecorder messages;
        // A blank query and a query on a missing table both make LoadTreeMenu return false; the
        // last message shown is the load-failure text.
        QVERIFY(!LoadTreeMenu("x", "  ", {}, &tree));
        QVERIFY(!LoadTreeMenu("x", "select * from nosuchtable", {"a", "b", "c", "d", "e"}, &tree));
        QCOMPARE(messages.last(), QString("树型菜单启动失败！"));
    }

    void helpOpensAtTheTopic()
    {
        MessageRecorder messages;
        // The help file is not yet in the home folder, so the topic cannot open and the
        // missing-file message appears.
        ShowHelpTopic("用户组权限设置", nullptr);
        QVERIFY(messages.last().startsWith("帮助文件不存在："));

        QVERIFY(QDir(db->home()).mkpath("HELP"));
        QVERIFY(QFile::copy(QFINDTESTDATA("../HELP/VELMHELP.html"), db->home() + "/HELP/VELMHELP.html"));
        QString shown;
        // ShowHelpTopic blocks in a modal window, so this zero-delay timer runs inside that
        // window's event loop, reads the browser text and closes the window so the call can
        // return.
        QTimer::singleShot(0, [&] {
            QWidget *window = QApplication::activeModalWidget();
            if (auto *browser = window ? window->findChild<QTextBrowser *>("help_browser") : nullptr)
                shown = browser->toPlainText();
            if (window)
                window->close();
        });
        ShowHelpTopic("用户组权限设置", nullptr);
        QVERIFY(shown.contains("角色设置"));
    }
};

QTEST_MAIN(CodeListsTest)
#include "uitest_code_lists.moc"
