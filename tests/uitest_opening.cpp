// Opening bills on tags and opening rooms through their windows, driven as the desk does,
// offscreen, on a small centre.
#include "core/records.h"
#include "core/window_registry.h"
#include "frontdesk/Tfrm_OpenRoom.h"
#include "frontdesk/Tfrm_Openbill.h"
#include "frontdesk/window_register_frontdesk.h"
#include "maintenance/TCodeComboBox.h"
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/message_recorder.h"
#include "support/window_driving.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {
QTableView *grid(QWidget &w, const char *name) { return child<QTableView>(w, name); }

// The codes a grid lists, in the order shown.
QString listed(QWidget &w, const char *name)
{
    QStringList codes;
    const QAbstractItemModel *model = grid(w, name)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->index(row, 0).data().toString();
    return codes.join(' ');
}

QModelIndex rowOf(QWidget &w, const char *name, const QString &code)
{
    const QAbstractItemModel *model = grid(w, name)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == code)
            return model->index(row, 0);
    qFatal("%s does not list %s", name, qPrintable(code));
}

void click(QWidget &w, const char *name, const QString &code)
{
    QTableView *view = grid(w, name);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(rowOf(w, name, code)).center());
}

// Press, release, double click, release: the events a real double click brings.
void doubleClick(QWidget &w, const char *name, const QString &code)
{
    QTableView *view = grid(w, name);
    const QPoint at = view->visualRect(rowOf(w, name, code)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
}

void press(QWidget &w, const char *button) { child<QPushButton>(w, button)->click(); }

// The tag picked on the left and moved over with "选择".
void choose(QWidget &w, const QString &code)
{
    click(w, "grd_available", code);
    press(w, "btn_choose");
}

// "结账手牌" from the right grid's menu, opened on the tag's row.
void makePayingTag(QWidget &w, const QString &code)
{
    QTableView *view = grid(w, "grd_chosen");
    emit view->customContextMenuRequested(view->visualRect(rowOf(w, "grd_chosen", code)).center());
    child<QAction>(w, "mnu_payingTag")->trigger();
    for (QMenu *menu : view->findChildren<QMenu *>())
        menu->close();
}

QString payingTag(QWidget &w) { return child<QLineEdit>(w, "edt_payingTag")->text(); }
QString label(QWidget &w, const char *name) { return child<QLabel>(w, name)->text(); }

QString masters()
{
    return RowsText("ttmtt", "select romhandcode,mromhandcode,deposit,bmemo,billbody from csm_tmpmaster order by romhandcode");
}

int count(const char *sql) { return VALUE(QueryValue(QString::fromUtf8(sql))).toInt(); }

// Opens a desk window as the board does and drives it while it is up; whatever `drive`
// leaves open (a failed check returns early) is closed, so the test never hangs.
template <typename Window>
bool openDeskWindow(const char *className, const QString &code, const std::function<void(Window &)> &drive)
{
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
        QVERIFY2(w, className);
        struct Closer {
            Window *w;
            ~Closer() { if (w->isVisible()) w->reject(); }
        } closer{w};
        drive(*w);
    });
    return OpenDeskWindow(QString::fromLatin1(className), nullptr, code);
}
} // namespace

class OpeningWindowsTest : public DatabaseTestCase {
    Q_OBJECT

private slots:
    void initTestCase() { RegisterFrontdeskWindows(); }

    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
    }

    // Tags moved both ways by button and double click, the zone filter, the paying tag from
    // the menu: only what is on the right when "开单(&O)" is pressed is opened.
    void openingTwoTagsPayingWithTheOneChosenLater()
    {
        MessageRecorder messages;
        Tfrm_Openbill w;
        w.show();
        QCOMPARE(w.windowTitle(), QString("顾客开单"));
        auto *zone = child<TCodeComboBox>(w, "cmb_zone");
        QCOMPARE(zone->count(), 4);
        QCOMPARE(zone->itemText(0), QString("(--全部--)"));
        QCOMPARE(listed(w, "grd_available"), QString("A01 A02 A03 A04 B01 C01"));
        QCOMPARE(listed(w, "grd_chosen"), QString());
        QCOMPARE(child<QLineEdit>(w, "edt_deposit")->text(), QString("0.00"));

        pick(zone, "003");
        QCOMPARE(listed(w, "grd_available"), QString("B01"));
        choose(w, "B01");
        QCOMPARE(payingTag(w), QString("B01"));  // the first tag chosen pays until told otherwise
        pick(zone, "ALL");
        QCOMPARE(listed(w, "grd_available"), QString("A01 A02 A03 A04 C01"));
        doubleClick(w, "grd_available", "A01");
        choose(w, "A02");
        QCOMPARE(listed(w, "grd_chosen"), QString("B01 A01 A02"));
        QCOMPARE(payingTag(w), QString("B01"));
        doubleClick(w, "grd_chosen", "A02");
        QCOMPARE(listed(w, "grd_chosen"), QString("B01 A01"));
        QCOMPARE(listed(w, "grd_available"), QString("A03 A04 C01 A02"));

        makePayingTag(w, "A01");
        QCOMPARE(payingTag(w), QString("A01"));
        typeInto(child<QLineEdit>(w, "edt_deposit"), "1,234.5");
        typeInto(child<QLineEdit>(w, "edt_memo"), "两位");
        press(w, "btn_open");
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QVERIFY(!w.isVisible());
        // the deposit on the paying tag alone; each tag with its own base charges
        QCOMPARE(masters(), QString("A01|A01|1234.50|两位|收银员; B01|A01|0.00|两位|收银员"));
        QCOMPARE(count("select count(*) from csm_tmpdetail"), 3);
        QCOMPARE(PlaceStatus("A01"), 1);
        QCOMPARE(PlaceStatus("B01"), 1);
        QCOMPARE(PlaceStatus("A02"), 0);
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("movedBack");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("message");
        QTest::newRow("no tag") << QStringList() << "" << "0.00" << NoTagToOpenMessage;
        QTest::newRow("paying tag moved back") << QStringList{"A01", "A02"} << "A01" << "0.00" << NoPayingTagMessage;
        QTest::newRow("negative deposit") << QStringList{"A01"} << "" << "-1" << DepositOutOfRangeMessage();
        QTest::newRow("deposit beyond range") << QStringList{"A01"} << "" << "1000000000000000" << DepositOutOfRangeMessage();
        QTest::newRow("deposit not a number") << QStringList{"A01"} << "" << "五十" << DepositOutOfRangeMessage();
    }
    void refusalsWriteNothing()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, movedBack);
        QFETCH(QString, deposit);
        QFETCH(QString, message);
        MessageRecorder messages;
        Tfrm_Openbill w;
        w.show();
        for (const QString &code : chosen)
            choose(w, code);
        if (!movedBack.isEmpty()) {
            click(w, "grd_chosen", movedBack);
            press(w, "btn_unchoose");
        }
        typeInto(child<QLineEdit>(w, "edt_deposit"), deposit);
        press(w, "btn_open");
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.shown.first().kind, MessageKind::Info);
        QVERIFY(w.isVisible());
        QCOMPARE(masters(), QString());
        QCOMPARE(PlaceStatus("A01"), 0);
    }

    // Another desk took a chosen tag after this one listed it: nothing is opened, the window
    // stays with the lists as they are now, and what is still free can be opened at once.
    void aTagTakenMeanwhileKeepsTheWindowOpen()
    {
        MessageRecorder messages;
        Tfrm_Openbill w;
        w.show();
        choose(w, "A01");
        choose(w, "A02");
        typeInto(child<QLineEdit>(w, "edt_deposit"), "50");
        EXEC("update csm_romhandinfo set status=1 where romhandcode='A02'");
        press(w, "btn_open");
        QCOMPARE(messages.texts(), QStringList{TagChangedMessage("A02")});
        QCOMPARE(messages.shown.first().kind, MessageKind::Warning);
        QVERIFY(w.isVisible());
        QCOMPARE(masters(), QString());
        QCOMPARE(PlaceStatus("A01"), 0);
        QCOMPARE(listed(w, "grd_chosen"), QString("A01"));
        QCOMPARE(listed(w, "grd_available"), QString("A03 A04 B01 C01"));
        QCOMPARE(payingTag(w), QString("A01"));

        // Enter opens: "开单(&O)" is the default button.
        messages.clear();
        QTest::keyClick(child<QLineEdit>(w, "edt_memo"), Qt::Key_Return);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(masters(), QString("A01|A01|50.00||收银员"));
    }

    // The board opens the window on a booked tag when its guest has come: it is the paying
    // tag, and its booking goes with the opening.
    void aBookedTagArrivesAsThePayingTag()
    {
        EXEC("update csm_romhandinfo set status=3 where romhandcode='A03'");
        EXEC("insert into csm_bookinfo(name,handcode,booktime,cometime,status) values('王先生','A03',?,?,0)",
             {"2026-12-12 09:00:00", "2026-12-12 12:00:00"});
        MessageRecorder messages;
        const bool opened = openDeskWindow<Tfrm_Openbill>("Tfrm_Openbill", "A03", [&](Tfrm_Openbill &w) {
            QCOMPARE(listed(w, "grd_chosen"), QString("A03"));
            QCOMPARE(payingTag(w), QString("A03"));
            QCOMPARE(listed(w, "grd_available"), QString("A01 A02 A04 B01 C01"));
            typeInto(child<QLineEdit>(w, "edt_deposit"), "");  // no deposit is deposit 0
            press(w, "btn_open");
        });
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join('|')));
        QVERIFY(opened);
        QCOMPARE(masters(), QString("A03|A03|0.00||收银员"));
        QCOMPARE(PlaceStatus("A03"), 1);
        QCOMPARE(count("select count(*) from csm_bookinfo"), 0);
    }

    // V01 for A01 and B01, B01 joining with the bill it has; then A02 joins the open room,
    // paying with its paying tag, with no second room line.
    void openingARoomThenJoiningIt()
    {
        WriteOpenBill("B01", "B01", Money::fromInt(20));
        MessageRecorder messages;
        bool opened = openDeskWindow<Tfrm_OpenRoom>("Tfrm_OpenRoom", "V01", [&](Tfrm_OpenRoom &w) {
            QCOMPARE(w.windowTitle(), QString("开房间"));
            QCOMPARE(label(w, "lbl_room"), QString("V01"));
            QCOMPARE(label(w, "lbl_persons"), QString("6"));
            QCOMPARE(label(w, "lbl_lastconsume"), QString("200.00"));
            QCOMPARE(label(w, "lbl_count"), QString("0"));
            QVERIFY(child<QLineEdit>(w, "edt_deposit")->isHidden());
            // every hand tag, whatever its state
            QCOMPARE(listed(w, "grd_available"), QString("A01 A02 A03 A04 B01 C01"));

            // Enter in the tag number finds the tag, and does not confirm.
            auto *tag = child<QLineEdit>(w, "edt_tag");
            typeInto(tag, " B01 ");
            QTest::keyClick(tag, Qt::Key_Return);
            QVERIFY(w.isVisible() && messages.shown.isEmpty());
            QCOMPARE(grid(w, "grd_available")->currentIndex().data().toString(), QString("B01"));
            press(w, "btn_choose");
            QCOMPARE(payingTag(w), QString("B01"));
            choose(w, "A01");
            QCOMPARE(payingTag(w), QString("A01"));  // each tag chosen for a new room replaces it
            child<QSpinBox>(w, "edt_remind")->setValue(30);
            press(w, "btn_ok");
        });
        QCOMPARE(messages.texts(), QStringList{"开房成功！"});
        QVERIFY(opened);
        QCOMPARE(masters(), QString("A01|A01|0.00||收银员; B01|B01|20.00|-|收银员"));
        QCOMPARE(RowsText("ttt", "select b.romhandcode,a.remaintime,a.overflag from csm_tmpdetail a "
                                 "join csm_tmpmaster b on a.DPK=b.MPK where a.brandcode='V01'"),
                 QString("A01|30|0"));
        QCOMPARE(PlaceStatus("V01"), 1);

        messages.clear();
        opened = openDeskWindow<Tfrm_OpenRoom>("Tfrm_OpenRoom", "V01", [&](Tfrm_OpenRoom &w) {
            QCOMPARE(label(w, "lbl_count"), QString("1"));
            QCOMPARE(payingTag(w), QString("A01"));
            QCOMPARE(listed(w, "grd_chosen"), QString("A01"));
            QCOMPARE(listed(w, "grd_available"), QString("A02 A03 A04 B01 C01"));
            // a tag already on the bill stays
            doubleClick(w, "grd_chosen", "A01");
            QCOMPARE(listed(w, "grd_chosen"), QString("A01"));
            choose(w, "A02");
            makePayingTag(w, "A02");
            QCOMPARE(payingTag(w), QString("A01"));  // an open room keeps its paying tag
            const auto *model = qobject_cast<QStandardItemModel *>(grid(w, "grd_chosen")->model());
            QVERIFY(model->item(0)->background() != model->item(1)->background());
            press(w, "btn_ok");
        });
        QCOMPARE(messages.texts(), QStringList{"开房成功！"});
        QVERIFY(opened);
        QCOMPARE(masters(), QString("A01|A01|0.00||收银员; A02|A01|0.00||收银员; B01|B01|20.00|-|收银员"));
        QCOMPARE(count("select count(*) from csm_tmpdetail where brandcode='V01'"), 1);
        QCOMPARE(PlaceStatus("A02"), 1);
    }

    // Refused without tags or without a paying tag; a room another desk opened meanwhile is
    // not opened again, and the window shows the room as it is now.
    void roomRefusalsAndARoomTakenMeanwhile()
    {
        MessageRecorder messages;
        const bool opened = openDeskWindow<Tfrm_OpenRoom>("Tfrm_OpenRoom", "V01", [&](Tfrm_OpenRoom &w) {
            press(w, "btn_ok");
            choose(w, "A01");
            choose(w, "A02");
            click(w, "grd_chosen", "A02");
            press(w, "btn_unchoose");
            QCOMPARE(payingTag(w), QString());
            press(w, "btn_ok");
            QCOMPARE(messages.texts(), (QStringList{NoRoomTagMessage, NoRoomPayingTagMessage}));
            QCOMPARE(messages.shown.last().kind, MessageKind::Info);

            makePayingTag(w, "A01");
            QCOMPARE(payingTag(w), QString("A01"));
            EXEC("update csm_romhandinfo set status=1 where romhandcode='V01'");
            messages.clear();
            press(w, "btn_ok");
            QCOMPARE(messages.texts(), QStringList{"开房失败！\n" + RoomTakenMessage("V01")});
            QCOMPARE(messages.shown.first().kind, MessageKind::Warning);
            QVERIFY(w.isVisible());
            QCOMPARE(listed(w, "grd_chosen"), QString());
            QCOMPARE(payingTag(w), QString());
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        QVERIFY(!opened);
        QCOMPARE(masters(), QString());
        QCOMPARE(PlaceStatus("A01"), 0);
        QCOMPARE(PlaceStatus("A02"), 0);
    }

    // A statement that fails rolls the whole opening back; the window says so and stays.
    void aFailedWriteKeepsTheWindowOpen()
    {
        MessageRecorder messages;
        openDeskWindow<Tfrm_OpenRoom>("Tfrm_OpenRoom", "V01", [&](Tfrm_OpenRoom &w) {
            EXEC("drop table csm_tmpdetail");
            choose(w, "A01");
            press(w, "btn_ok");
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY2(messages.last().startsWith("开房失败！\n"), qPrintable(messages.last()));
            QVERIFY(w.isVisible());
        });
        QCOMPARE(PlaceStatus("V01"), 0);
        QCOMPARE(PlaceStatus("A01"), 0);

        messages.clear();
        Tfrm_Openbill w;
        w.show();
        choose(w, "A01");
        press(w, "btn_open");
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.last().startsWith("开单失败！\n"), qPrintable(messages.last()));
        QVERIFY(w.isVisible());
        QCOMPARE(masters(), QString());
        QCOMPARE(PlaceStatus("A01"), 0);
    }
};

QTEST_MAIN(OpeningWindowsTest)
#include "uitest_opening.moc"
