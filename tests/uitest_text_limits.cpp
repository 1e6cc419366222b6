// Text editors keep to the width of the column their text goes into (GBK bytes, a Chinese
// character taking two), typed key by key or pasted at once, through the real windows.
#include "catalogue/Tfrm_iteminfo.h"
#include "frontdesk/Tfrm_Openbill.h"
#include "frontdesk/Tfrm_xftd.h"
#include "maintenance/TDBEdit.h"
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/message_recorder.h"
#include "support/window_driving.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {
const QChar Water(0x6C34);  // 水

// Keys that carry text of their own, as an input method hands Chinese characters over.
void typeKeys(QLineEdit *edit, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}
} // namespace

class TextLimitsTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
    }

    // A 102-letter remark in "顾客开单": 50 are kept, the bill opens with them.
    void theOpeningRemark()
    {
        MessageRecorder messages;
        Tfrm_Openbill w;
        w.show();
        QTableView *available = child<QTableView>(w, "grd_available");
        available->setCurrentIndex(available->model()->index(0, 0));
        child<QPushButton>(w, "btn_choose")->click();
        auto *memo = child<QLineEdit>(w, "edt_memo");
        QTest::keyClicks(memo, QString(102, QLatin1Char('x')));
        QCOMPARE(memo->text(), QString(50, QLatin1Char('x')));

        // pasted Chinese: as many characters as fit, at two bytes each; a further letter stays out
        memo->clear();
        memo->insert(QString(30, Water));
        QCOMPARE(memo->text(), QString(25, Water));
        QTest::keyClicks(memo, "y");
        QCOMPARE(memo->text(), QString(25, Water));

        child<QPushButton>(w, "btn_open")->click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(TextValue(VALUE(QueryValue("select bmemo from csm_tmpmaster"))), QString(25, Water));
    }

    // Typed into the middle, what comes after the cursor stays and the new text is cut.
    void theReturnReasonTypedInTheMiddle()
    {
        Tfrm_xftd w(nullptr, "A01", Money::fromInt(1));
        w.show();
        auto *reason = child<QLineEdit>(w, "edt_reason");
        reason->setText(QString(20, Water) + "end");  // 43 bytes
        reason->setCursorPosition(20);
        typeKeys(reason, QString(5, Water));
        QCOMPARE(reason->text(), QString(23, Water) + "end");
        QCOMPARE(w.reason(), QString(23, Water) + "end");
    }

    // Every editor of a maintenance window keeps to its column; what it keeps is what is saved.
    void aMaintenanceEditor()
    {
        MessageRecorder messages;
        Tfrm_iteminfo w;
        w.show();
        tool(w, "btn_add")->trigger();
        auto *code = child<TDBEdit>(w, "itemcode");
        auto *name = child<TDBEdit>(w, "itemname");
        QTest::keyClicks(code, "0123456789012345678901");
        QCOMPARE(code->text(), QString("01234567890123456789"));
        typeKeys(name, QString(21, Water));
        QCOMPARE(name->text(), QString(20, Water));
        QCOMPARE(TextValue(w.adobase->value("itemname")), QString(20, Water));
        pick(child<QComboBox>(w, "typecode"), "001");
        tool(w, "btn_save")->trigger();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(TextValue(VALUE(QueryValue("select itemname from csm_iteminfo where itemcode='01234567890123456789'"))),
                 QString(20, Water));
    }
};

QTEST_MAIN(TextLimitsTest)
#include "uitest_text_limits.moc"
