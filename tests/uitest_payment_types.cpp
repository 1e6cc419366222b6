// The payment-type window shows the built-in means with the centre's own, and refuses to
// reuse, change or delete a built-in one; the centre's own stay editable.
#include "maintenance/TDBEdit.h"
#include "catalogue/Tfrm_Paytype.h"
#include "catalogue/schemes_packages.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"
#include "support/test_database.h"
#include "support/window_driving.h"

#include <QtTest>

namespace {
TDBEdit *editor(QWidget &w, const char *field) { return w.findChild<TDBEdit *>(field); }
} // namespace

class PaymentTypesWindowTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        QCOMPARE(outcome(QueryExec("insert into csm_paytype(paycode,payname) values('7','美团')")), QString());
    }

    void builtInMeansAreShownButStay()
    {
        MessageRecorder messages;
        Tfrm_Paytype w;
        w.show();
        QCOMPARE(listedKeys(w), QStringList({"0", "1", "2", "3", "4", "7"}));
        goTo(w, "paycode", "3");
        trigger(w, "btn_change");
        QCOMPARE(messages.texts(), QStringList{BuiltInPaytypeChangeMessage});
        QCOMPARE(int(w.adobase->state()), int(RecordList::State::Browse));
        trigger(w, "btn_delete");
        QCOMPARE(messages.last(), BuiltInPaytypeDeleteMessage);
        QCOMPARE(listedKeys(w).size(), 6);

        // the card's code, typed with a space the window drops
        messages.clear();
        trigger(w, "btn_add");
        typeInto(editor(w, "paycode"), " 3");
        typeInto(editor(w, "payname"), "团购");
        trigger(w, "btn_save");
        QCOMPARE(messages.texts(), QStringList{"编号: 3 重复，请检查！！"});
        QCOMPARE(w.focusWidget(), editor(w, "paycode"));
        trigger(w, "btn_cancell");

        // the centre's own means is changed as before
        messages.clear();
        goTo(w, "paycode", "7");
        trigger(w, "btn_change");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(int(w.adobase->state()), int(RecordList::State::Edit));
        typeInto(editor(w, "payname"), "美团团购");
        trigger(w, "btn_save");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(TextValue(QueryValue("select payname from csm_paytype where paycode='7'").value()), QString("美团团购"));
    }
};

QTEST_MAIN(PaymentTypesWindowTest)
#include "uitest_payment_types.moc"
