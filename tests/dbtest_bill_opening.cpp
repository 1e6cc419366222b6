// Opening bills on hand tags and opening rooms, on both engines: the rows written, the
// refusals that write nothing, and two desks opening the same tag or room.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/result_outcome.h"
#include "core/records.h"
#include "bills/bill_opening.h"
#include "places/place_states.h"
#include "bills/room_opening.h"

#include <QtTest>

namespace {
OpeningTag tag(const QString &code, const QString &zone, int status = 0) { return {code, code, zone, status}; }

QString masters()
{
    return RowsText("ttm", "select romhandcode,mromhandcode,deposit from csm_tmpmaster order by romhandcode");
}

QString linesOf(const QString &tag)
{
    return RowsText("tmm", "select a.brandcode,a.number,a.xfmny from csm_tmpdetail a join csm_tmpmaster b on a.DPK=b.MPK "
                    "where b.romhandcode=? order by a.brandcode", {tag});
}

RoomOpening roomOpening(const QString &room, const QStringList &tags, const QString &payingTag)
{
    RoomOpening opening;
    opening.room = VALUE(ReadRoomForOpening(room));
    for (const QString &t : tags)
        opening.newTags << RoomTagChoice{t, PlaceStatus(t)};
    opening.payingTag = payingTag;
    opening.remindMinutes = 30;
    return opening;
}

const QString Operator = QStringLiteral("收银员");
} // namespace

class BillOpeningTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
    }

    void listsOfferFreeTagsOfTagZones()
    {
        WriteOpenBill("A02", "A02");
        QStringList codes;
        for (const OpeningTag &t : VALUE(FreeTagsToOpen("A03")))
            codes << t.code;
        // rooms and tags in use are not offered; the desk's own tag is listed apart
        QCOMPARE(codes.join(' '), QString("A01 A04 B01 C01"));
        // the board's toolbar comes without a tag
        QCOMPARE(VALUE(FreeTagsToOpen(QString())).size(), 5);
        QCOMPARE(VALUE(TagToOpen("A03"))->itemcode, QString("001"));
        QVERIFY(!VALUE(TagToOpen("ZZZ")));
        QCOMPARE(VALUE(HandTagZones()).size(), 3);
    }

    // Three tags of three zones, paying with the second: one bill group, the deposit on the
    // paying tag only, and each tag's base charges by its zone.
    void openingWritesTheGroupWithBaseCharges()
    {
        const Result<> opened = OpenTags({{tag("A01", "001"), tag("C01", "004"), tag("B01", "003")}, "C01",
                                          Money::fromInt(100), "三位"}, Operator);
        QCOMPARE(outcome(opened), QString());
        QCOMPARE(masters(), QString("A01|C01|0.00; B01|C01|0.00; C01|C01|100.00"));
        // "001" only in zone 001, "002" (the room zone's) on no tag here
        QCOMPARE(linesOf("A01"), QString("001|1.00|38.00; 010|1.00|5.00"));
        QCOMPARE(linesOf("C01"), QString("010|1.00|5.00"));
        QCOMPARE(linesOf("B01"), QString("010|1.00|5.00"));
        QCOMPARE(RowsText("ttt", "select distinct billbody,bmemo,status from csm_tmpmaster"), QString("收银员|三位|0"));
        for (const char *t : {"A01", "C01", "B01"})
            QCOMPARE(PlaceStatus(t), 1);
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("payingTag");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("message");
        QTest::newRow("no tag") << QStringList() << "" << "0" << NoTagToOpenMessage;
        QTest::newRow("no paying tag") << QStringList{"A01"} << " " << "0" << NoPayingTagMessage;
        QTest::newRow("paying tag not chosen") << QStringList{"A01"} << "A02" << "0" << NoPayingTagMessage;
        QTest::newRow("negative deposit") << QStringList{"A01"} << "A01" << "-1" << DepositOutOfRangeMessage();
        QTest::newRow("deposit out of range") << QStringList{"A01"} << "A01" << "100000000000" << DepositOutOfRangeMessage();
    }
    void refusalsWriteNothing()
    {
        QFETCH(QStringList, tags);
        QFETCH(QString, payingTag);
        QFETCH(QString, deposit);
        QFETCH(QString, message);
        TagOpening opening{{}, payingTag, Money::fromText(deposit), {}};
        for (const QString &t : tags)
            opening.tags << tag(t, "001");
        QCOMPARE(outcome(OpenTags(opening, Operator)), message);
        QCOMPARE(masters(), QString());
        QCOMPARE(PlaceStatus("A01"), 0);
    }

    // The booked tag opened from the board: the booking is used up by the opening itself.
    void aBookedTagTakesItsBooking()
    {
        EXEC("update csm_romhandinfo set status=3 where romhandcode='A01'");
        EXEC("insert into csm_bookinfo(name,handcode,booktime,cometime,status) values('王先生','A01',?,?,0)",
             {"2026-12-12 09:00:00", "2026-12-12 12:00:00"});
        QCOMPARE(outcome(OpenTags({{tag("A01", "001", 3)}, "A01", {}, {}}, Operator)), QString());
        QCOMPARE(PlaceStatus("A01"), 1);
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_bookinfo")).toInt(), 0);
    }

    // Both desks read A02 free; the second to write loses, and its other tag is not opened.
    void twoDesksOpeningTheSameTag()
    {
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([&] { return outcome(OpenTags({{tag("A02", "001")}, "A02", {}, {}}, "前台二")); }),
                 QString());
        QCOMPARE(outcome(OpenTags({{tag("A01", "001"), tag("A02", "001")}, "A01", Money::fromInt(50), {}}, Operator)),
                 "conflict: " + TagChangedMessage("A02"));
        QCOMPARE(masters(), QString("A02|A02|0.00"));
        QCOMPARE(PlaceStatus("A01"), 0);
    }

    void openingARoomForTwoTags()
    {
        RoomOpening opening = roomOpening("V01", {"A01", "A02"}, "A02");
        QCOMPARE(opening.room.persons, 6);
        QCOMPARE(opening.room.lastconsume, Money::fromInt(200));
        QVERIFY(!opening.room.alreadyOpen());
        QCOMPARE(outcome(OpenRoom(opening, Operator, Money::fromInt(300))), QString());
        QCOMPARE(masters(), QString("A01|A02|0.00; A02|A02|300.00"));
        QCOMPARE(RowsText("tmmtt", "select b.romhandcode,a.number,a.xfmny,a.remaintime,a.overflag from csm_tmpdetail a "
                                   "join csm_tmpmaster b on a.DPK=b.MPK where a.brandcode='V01'"),
                 QString("A02|1.00|0.00|30|0"));
        QCOMPARE(PlaceStatus("V01"), 1);
        QCOMPARE(PlaceStatus("A01"), 1);
    }

    // A tag with its own bill joins with that bill; tags added to an open room carry no
    // deposit and pay with the room's paying tag; no second room line.
    void joiningAnOpenRoom()
    {
        WriteOpenBill("B01", "B01", Money::fromInt(20));
        QCOMPARE(outcome(OpenRoom(roomOpening("V01", {"A01", "B01"}, "A01"), Operator, Money::fromInt(100))), QString());
        RoomOpening more = roomOpening("V01", {"A03"}, "A03");
        QVERIFY(more.room.alreadyOpen());
        QCOMPARE(more.room.payingTag, QString("A01"));
        QCOMPARE(more.room.billTags.join(' '), QString("A01"));
        QCOMPARE(more.room.deposit, Money::fromInt(100));
        QCOMPARE(outcome(OpenRoom(more, Operator, more.room.deposit)), QString());
        QCOMPARE(masters(), QString("A01|A01|100.00; A03|A01|0.00; B01|B01|20.00"));
        QCOMPARE(VALUE(QueryValue("select count(*) from csm_tmpdetail where brandcode='V01'")).toInt(), 1);
    }

    void roomRefusals()
    {
        QCOMPARE(outcome(OpenRoom(roomOpening("V01", {}, ""), Operator)), NoRoomTagMessage);
        QCOMPARE(outcome(OpenRoom(roomOpening("V01", {"A01"}, ""), Operator)), NoRoomPayingTagMessage);
        // a tag in checkout or out of service cannot join
        EXEC("update csm_romhandinfo set status=4 where romhandcode='A04'");
        QCOMPARE(outcome(OpenRoom(roomOpening("V01", {"A04"}, "A04"), Operator)),
                 "conflict: " + TagNotJoinableMessage("A04"));
        QCOMPARE(PlaceStatus("V01"), 0);
        QCOMPARE(masters(), QString());
    }

    // Both desks read V01 free; the second finds it taken and writes nothing.
    void twoDesksOpeningTheSameRoom()
    {
        const RoomOpening mine = roomOpening("V01", {"A01"}, "A01");
        OtherDesk other(*db);
        QVERIFY(other.ok());
        QCOMPARE(other.run([&] { return outcome(OpenRoom(roomOpening("V01", {"A02"}, "A02"), "前台二")); }), QString());
        QCOMPARE(outcome(OpenRoom(mine, Operator)), "conflict: " + RoomTakenMessage("V01"));
        QCOMPARE(PlaceStatus("A01"), 0);
        QCOMPARE(masters(), QString("A02|A02|0.00"));
    }

    // The room this desk read as open was stopped meanwhile: joining it is refused.
    void joiningARoomStoppedMeanwhile()
    {
        QCOMPARE(outcome(OpenRoom(roomOpening("V01", {"A01"}, "A01"), Operator)), QString());
        const RoomOpening more = roomOpening("V01", {"A02"}, "");
        EXEC("update csm_romhandinfo set status=0 where romhandcode='V01'");
        EXEC("update csm_tmpdetail set overflag=1 where brandcode='V01'");
        QCOMPARE(outcome(OpenRoom(more, Operator)), "conflict: " + RoomChangedMessage("V01"));
        QCOMPARE(PlaceStatus("A02"), 0);
    }
};

QTEST_GUILESS_MAIN(BillOpeningTest)
#include "dbtest_bill_opening.moc"
