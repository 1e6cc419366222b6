// The tag chooser in the ways the opening windows do not use it: one tag as the current row of
// the list, and tags that stay on the side they start on.
#include "frontdesk/window_tag_chooser.h"
#include "frontdesk/window_tag_grid.h"
#include "support/window_driving.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

namespace {
ChooserTag tag(const QString &code, const QString &zone, bool fixed = false)
{
    return {code, {code}, zone, 0, fixed};
}

QString codes(const QList<ChooserTag> &tags)
{
    QStringList list;
    for (const ChooserTag &t : tags)
        list << t.code;
    return list.join(' ');
}

QTableView *grid(TagChooser &chooser, const char *name) { return child<QTableView>(chooser, name); }
} // namespace

class TagChooserTest : public QObject {
    Q_OBJECT

private slots:
    // One: no second list; the current row is the choice, found by its code within the zone
    // shown, and a double click (or choose()) says it was chosen.
    void oneTagIsTheCurrentRow()
    {
        TagChooser chooser(TagChooser::Choice::One, {QStringLiteral("手牌号")}, nullptr);
        QLineEdit *find = chooser.addFindField(QStringLiteral("edt_key"));
        chooser.setTags({tag("A01", "001"), tag("A02", "001"), tag("B01", "003")});
        chooser.show();
        QVERIFY(!chooser.findChild<QTableView *>(QStringLiteral("grd_chosen")));
        QCOMPARE(codes(chooser.chosenTags()), QString("A01"));

        typeInto(find, " B01 ");
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(codes(chooser.chosenTags()), QString("B01"));

        chooser.showZone(QStringLiteral("001"));
        QCOMPARE(codes(chooser.chosenTags()), QString("A01"));
        typeInto(find, "B01");  // not shown in this zone: nothing moves
        QTest::keyClick(find, Qt::Key_Return);
        QCOMPARE(codes(chooser.chosenTags()), QString("A01"));

        QSignalSpy chosen(&chooser, &TagChooser::tagChosen);
        SetCurrentTagRow(grid(chooser, "grd_available"), 1);
        chooser.choose();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().value<ChooserTag>().code, QString("A02"));
        QCOMPARE(codes(chooser.availableTags()), QString("A01 A02 B01"));  // nothing moved
    }

    // A fixed tag is not moved from either side (a bill's own master on the left, a tag
    // already on the bill on the right); the others move as usual.
    void fixedTagsStayOnTheirSide()
    {
        TagChooser chooser(TagChooser::Choice::Several, {QStringLiteral("手牌号")}, nullptr);
        chooser.setTags({tag("M01", "001", true), tag("A01", "001")}, {tag("B01", "001", true)});
        chooser.show();
        QSignalSpy chosen(&chooser, &TagChooser::tagChosen);
        QSignalSpy unchosen(&chooser, &TagChooser::tagUnchosen);

        chooser.choose();  // M01 is current
        QCOMPARE(codes(chooser.availableTags()), QString("M01 A01"));
        SetCurrentTagRow(grid(chooser, "grd_available"), 1);
        chooser.choose();
        QCOMPARE(codes(chooser.chosenTags()), QString("B01 A01"));

        SetCurrentTagRow(grid(chooser, "grd_chosen"), 0);
        chooser.unchoose();
        QCOMPARE(codes(chooser.chosenTags()), QString("B01 A01"));
        SetCurrentTagRow(grid(chooser, "grd_chosen"), 1);
        chooser.unchoose();
        QCOMPARE(codes(chooser.chosenTags()), QString("B01"));
        QCOMPARE(codes(chooser.availableTags()), QString("M01 A01"));
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(unchosen.size(), 1);
    }
};

QTEST_MAIN(TagChooserTest)
#include "uitest_tag_chooser.moc"
