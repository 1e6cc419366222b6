// Moving consumption, merging and splitting bills, changing a hand tag or a room: the rows
// of the open bills and the states of tags and rooms before and after, the refusals (nothing
// written), a bill at a cash desk left alone, and two desks moving the same line at once.
// Both engines, real connections.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "core/sql_values.h"
#include "bills/bill_moves.h"
#include "bills/checkout_bill.h"
#include "bills/checkout_claim.h"
#include "bills/line_commands.h"
#include "bills/settlement.h"

#include <QtTest>
#include <algorithm>
#include <functional>

namespace {
// Operator name handed to ReturnLine and SettleBill wherever a test acts as the cash desk.
const QString Operator = QStringLiteral("收银员");
// Start time of the running lines written with a start (the game in init and the room in
// changingARoom); Now is two hours later and is the time at which bills are read and settled.
const QDateTime Opened(QDate(2026, 12, 12), QTime(10, 0));
const QDateTime Now(QDate(2026, 12, 12), QTime(12, 0));

// Every line: its tag, goods, quantity, amount, gift amount, state and the line it returns.
QString lines()
{
    // Each character of the type string types one column (t text, m money), and the rows come back
    // ordered by line id, so a line split off by a move shows up at the end. In the expected texts
    // columns are joined by "|", rows by "; ", and a dash marks an empty value.
    return RowsText("ttmmmtt", "select b.romhandcode,a.brandcode,a.number,a.xfmny,a.zkmny,a.xfstatus,a.tdid "
                               "from csm_tmpdetail a join csm_tmpmaster b on a.DPK=b.MPK order by a.id");
}
// Every open bill row: tag and paying tag.
QString bills()
{
    // A bill counts as open when its status is 0 or empty, so settled bills drop out of this list.
    // Each row pairs a tag with the tag that pays for it.
    return RowsText("tt", "select romhandcode,mromhandcode from csm_tmpmaster where coalesce(status,0)=0 order by romhandcode");
}
QString states()
{
    // Lists every place, rooms V01 and V02 and the spare tags included, so any status change made
    // by a move shows up here.
    return RowsText("tt", "select romhandcode,status from csm_romhandinfo order by romhandcode");
}
// Snapshot of lines, open bills and place states. The refusal tests compare it before and after a
// refused call to show that nothing was written.
QString everything() { return lines() + " / " + bills() + " / " + states(); }

// The bill of the tag as the cash desk claims and prices it, paid in cash.
Settlement priced(const QString &code)
{
    // Claiming first puts the bill at a cash desk, as settling expects. The lines and person count
    // are then read through the claim's paying tag, so a non-paying tag of a group such as A03 or
    // A04 prices the whole group.
    Settlement s;
    s.claim = VALUE(ClaimCheckout(code, PlaceKind::Tag));
    s.lines = PriceCheckoutLines(VALUE(ReadBillGroupLines(s.claim.payingTag, Now)), Money());
    s.personCount = VALUE(ReadOpenBillGroup(s.claim.payingTag, code)).persons;
    s.totals = ComputeCheckoutTotals(s.lines, Money(), SysConInfomationRecord());
    // Exactly what is due is received and paid as one cash payment, so no change and no second
    // payment method come into play.
    s.received = s.totals.due;
    s.payments = {{CashPay, s.received}};
    return s;
}

// Text that fails to parse becomes zero Money, and a zero quantity reaches TransferLine and is
// refused as invalid.
Money m(const QString &text) { return Money::parse(text).value_or(Money()); }
} // namespace

// Holds the ids of the lines written in init, so data rows can name a line ("water", "towel",
// "game", "cola") and the test body can turn the name into its id.
class BillMovesTest : public DatabaseTestCase {
    Q_OBJECT
    int water = 0, waterReturn = 0, game = 0, cola = 0, towel = 0;

private slots:
    // Runs before every test function and every data row, so each case starts from the same places
    // and from A01's five lines.
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        // Seeds the places that states() lists. Tag B01 gets no bill here, which tagChangeRefusals
        // relies on for its free-old-tag row.
        WriteBillCentre();
        // A01 pays alone: 3 waters (1 returned), a running game, 2 colas gifted, 2.5 towels;
        // A02 pays for A03.
        WriteOpenBill("A01", "A01");
        WriteOpenBill("A02", "A02");
        WriteOpenBill("A03", "A02");
        water = WriteBillLine("A01", "1001", Money::fromInt(3), Money::fromInt(5));
        // Returns 1 of the 3 waters. The return is a row of its own with -1.00 and -5.00, state 1
        // and tdid pointing back at the water line, which leaves 2 of the water to move.
        QCOMPARE(outcome(ReturnLine({water, Money::fromInt(1), {}}, "1001", Operator)), QString());
        // The return row is the newest line at this point, so the largest id in the table is its
        // id.
        waterReturn = VALUE(QueryValue("select max(id) from csm_tmpdetail")).toInt();
        // The true flag and the Opened start make this a running charge. The transfer rows show it
        // moves only whole.
        game = WriteBillLine("A01", "3001", Money::fromInt(1), Money::fromInt(30), true, Opened);
        cola = WriteBillLine("A01", "1002", Money::fromInt(2), Money::fromInt(6));
        // Gifting turns the cola's amount of 2 × 6 = 12.00 into 0.00 with 12.00 as gift amount and
        // state 2. The refusal rows show it then moves only whole.
        QCOMPARE(outcome(GiftLine(cola)), QString());
        // A fractional quantity, 2.5 × 5 = 12.50, so the transfer rows can check that a share of
        // 0.5 leaves 2.00 and 10.00.
        towel = WriteBillLine("A01", "010", m("2.5"), Money::fromInt(5));
    }

    void transfer_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("after");
        // The expected rows of the lines no case here moves, used by the first two cases. In these
        // rows the third-from-last column is the gift amount.
        const QString rest = "A01|3001|1.00|30.00|-|0|-; A01|1002|2.00|0.00|12.00|2|-; A01|010|2.50|12.50|-|0|-";
        // Moving 2 moves all that is left of the water, so the existing row changes its tag in
        // place and its return goes with it: both rows keep their ids and their positions in the
        // list.
        QTest::newRow("what is left of a line moves it with its return")
            << "water" << "2"
            << "A02|1001|3.00|15.00|-|0|-; A02|1001|-1.00|-5.00|-|1|W; " + rest;
        // A partial move cuts the source row down to 2.00 and 10.00 and appends a new row on A02
        // for 1.00 and 5.00. The new row's gift amount is 0.00, not empty, and the return stays on
        // A01.
        QTest::newRow("a share stays, the return with it")
            << "water" << "1"
            << "A01|1001|2.00|10.00|-|0|-; A01|1001|-1.00|-5.00|-|1|W; " + rest + "; A02|1001|1.00|5.00|0.00|0|-";
        QTest::newRow("a fraction of a fractional line")
            << "towel" << "0.5"
            << "A01|1001|3.00|15.00|-|0|-; A01|1001|-1.00|-5.00|-|1|W; "
               "A01|3001|1.00|30.00|-|0|-; A01|1002|2.00|0.00|12.00|2|-; A01|010|2.00|10.00|-|0|-; "
               "A02|010|0.50|2.50|0.00|0|-";
        QTest::newRow("a running charge, whole")
            << "game" << "1"
            << "A01|1001|3.00|15.00|-|0|-; A01|1001|-1.00|-5.00|-|1|W; "
               "A02|3001|1.00|30.00|-|0|-; A01|1002|2.00|0.00|12.00|2|-; A01|010|2.50|12.50|-|0|-";
        QTest::newRow("a gift, whole")
            << "cola" << "2"
            << "A01|1001|3.00|15.00|-|0|-; A01|1001|-1.00|-5.00|-|1|W; "
               "A01|3001|1.00|30.00|-|0|-; A02|1002|2.00|0.00|12.00|2|-; A01|010|2.50|12.50|-|0|-";
    }
    // Every case moves from A01 to A02. Both tags already have open bills, so no place state may
    // change.
    void transfer()
    {
        QFETCH(QString, line);
        QFETCH(QString, quantity);
        QFETCH(QString, after);
        // Any name other than water, towel or game selects the cola.
        const int id = line == "water" ? water : line == "towel" ? towel : line == "game" ? game : cola;
        const QString statesBefore = states();
        // The target is given padded with spaces, so TransferLine has to trim the tag before
        // looking it up.
        QCOMPARE(outcome(TransferLine({id, m(quantity), "A01", " A02 "})), QString());
        // "|W" in the expected text stands for the return's tdid, which is the water line's id and
        // only known at run time.
        QCOMPARE(lines(), QString(after).replace("|W", "|" + QString::number(water)));
        QCOMPARE(states(), statesBefore);
        // The stock of 1001 is expected to be the same in every case, including those that move no
        // water, so moving lines between bills neither takes goods from stock nor puts them back.
        QCOMPARE(StockOf("1001"), Money::fromInt(11));
    }

    void transferRefusals_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("refusal");
        // A blank target counts as no target at all.
        QTest::newRow("no target") << "water" << "1" << " " << TransferTargetMissingMessage;
        QTest::newRow("zero") << "water" << "0" << "A02" << TransferQuantityInvalidMessage;
        QTest::newRow("negative") << "water" << "-1" << "A02" << TransferQuantityInvalidMessage;
        // 3 waters less the 1 returned leaves 2, so 3 is too many.
        QTest::newRow("more than is left after the return") << "water" << "3" << "A02" << TransferQuantityTooLargeMessage;
        QTest::newRow("a share of a running charge") << "game" << "0.5" << "A02" << TransferOnlyWholeMessage;
        QTest::newRow("a share of a gift") << "cola" << "1" << "A02" << TransferOnlyWholeMessage;
        QTest::newRow("a return line") << "return" << "1" << "A02" << AlreadyReturnedMessage;
        // A04 exists but has no open bill, and it gets the same refusal as Z99, which does not
        // exist.
        QTest::newRow("a free tag") << "water" << "1" << "A04" << TransferTargetNotOpenMessage;
        QTest::newRow("an unknown tag") << "water" << "1" << "Z99" << TransferTargetNotOpenMessage;
        // V01 is put in use by the update in the test body but has no bill, so it is refused for
        // having none.
        QTest::newRow("a room in use") << "water" << "1" << "V01" << TransferTargetNoBillMessage;
        QTest::newRow("its own tag") << "water" << "1" << "A01" << TransferSameTagMessage;
        // A03 pays with A02 and the body claims A02, so the target's group is at a cash desk.
        QTest::newRow("the target's bill at a cash desk") << "water" << "1" << "A03" << "conflict: " + BillAtCashDeskMessage;
        // Marker value: the body claims A01 and rewrites the expected refusal, because A01 cannot
        // be claimed here while the data is being built.
        QTest::newRow("the source's bill at a cash desk") << "water" << "1" << "A02" << "claim A01";
    }
    void transferRefusals()
    {
        QFETCH(QString, line);
        QFETCH(QString, quantity);
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        EXEC("update csm_romhandinfo set status=1 where romhandcode='V01'");
        if (target == "A03")
            QCOMPARE(outcome(ClaimCheckout("A02", PlaceKind::Tag)), QString());
        if (refusal == "claim A01") {
            QCOMPARE(outcome(ClaimCheckout("A01", PlaceKind::Tag)), QString());
            refusal = "conflict: " + BillAtCashDeskMessage;
        }
        // Any name other than water, game or cola selects the return row written in init.
        const int id = line == "water" ? water : line == "game" ? game : line == "cola" ? cola : waterReturn;
        // Taken after the claims and the V01 update, so only what TransferLine itself writes is
        // compared.
        const QString before = everything();
        QCOMPARE(outcome(TransferLine({id, m(quantity), "A01", target})), refusal);
        QCOMPARE(everything(), before);
    }

    // A service line moving whole takes its technician along, so that the bill it lands on
    // frees him when settled; one still at work on the source tag stays there.
    void aMovedServiceTakesItsTechnician()
    {
        const int massage = WriteBillLine("A01", "2001", Money::fromInt(1), Money::fromInt(98), true);
        // The massage line and technician T01 are linked by hand: the line names T01, and T01 is
        // marked busy on A01.
        EXEC("update csm_tmpdetail set servercode='T01' where id=?", {massage});
        EXEC("update csm_serverinfo set status=1,serverobj='A01' where servercode='T01'");
        QCOMPARE(outcome(TransferLine({massage, Money::fromInt(1), "A01", "A03"})), QString());
        // After the move T01 stays busy but is now recorded on A03.
        QCOMPARE(RowsText("tt", "select status,serverobj from csm_serverinfo where servercode='T01'"), QString("1|A03"));
        // A03 pays with A02, so settling A02's group settles the bill T01 moved to, and that frees
        // him: status 0 and an empty object.
        QCOMPARE(outcome(SettleBill(priced("A02"), Money::fromInt(1), Operator, Now)), QString());
        QCOMPARE(RowsText("tt", "select status,serverobj from csm_serverinfo where servercode='T01'"), QString("0|-"));
    }

    void merge()
    {
        WriteOpenBill("A04", "A04");
        // A03 already pays with A02, so the merge brings in A03 as well as the three tags named.
        QCOMPARE(outcome(MergeBills({"A01", "A02", "A04"}, "A02")), QString());
        QCOMPARE(bills(), QString("A01|A02; A02|A02; A03|A02; A04|A02"));
        // A04's bill was written in this test; all four merged tags stay in use.
        QCOMPARE(states(), QString("A01|1; A02|1; A03|1; A04|1; B01|0; C01|0; V01|0; V02|0"));
        // the merged bill settles as one
        const Settlement s = priced("A04");
        QCOMPARE(s.totals.receivable, m("82.50"));
        QCOMPARE(outcome(SettleBill(s, Money::fromInt(1), Operator, Now)), QString());
        // No open bill is left, A01's lines included, because the merge made them one bill that
        // settles as one.
        QCOMPARE(bills(), QString());
    }

    void mergeRefusals_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no main tag") << QStringList{"A01", "A02"} << "" << "" << MergeMainMissingMessage;
        // A04 has no bill in these rows and is not among the chosen tags, so it is refused the
        // same way as an empty main tag.
        QTest::newRow("a main tag not merged") << QStringList{"A01", "A02"} << "A04" << "" << MergeMainMissingMessage;
        // The same tag twice counts as one bill, which is too few to merge.
        QTest::newRow("one bill") << QStringList{"A01", "A01"} << "A01" << "" << MergeTooFewMessage;
        // Claiming A03 puts A02's group at a cash desk, and A02 is among the chosen tags.
        QTest::newRow("one bill at a cash desk") << QStringList{"A01", "A02"} << "A01" << "claim"
                                                 << "conflict: " + BillAtCashDeskMessage;
        // Before the snapshot A02 and its A03 are merged under A04, so A02 no longer pays for
        // itself. A merge that names A02, in this row or as its main tag in the next, is refused
        // as moved.
        QTest::newRow("one bill merged elsewhere meanwhile") << QStringList{"A01", "A02"} << "A01" << "merged"
                                                             << "conflict: " + BillMovedMessage;
        QTest::newRow("the main bill merged elsewhere meanwhile") << QStringList{"A01", "A02"} << "A02" << "merged"
                                                                  << "conflict: " + BillMovedMessage;
    }
    void mergeRefusals()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, main);
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        if (meanwhile == "claim")
            QCOMPARE(outcome(ClaimCheckout("A03", PlaceKind::Tag)), QString());
        if (meanwhile == "merged") {
            WriteOpenBill("A04", "A04");
            QCOMPARE(outcome(MergeBills({"A02", "A04"}, "A04")), QString());
        }
        const QString before = everything();
        QCOMPARE(outcome(MergeBills(chosen, main)), refusal);
        QCOMPARE(everything(), before);
    }

    void split()
    {
        // A02 pays for A03, A04 and B01 after these two writes.
        WriteOpenBill("A04", "A02");
        WriteOpenBill("B01", "A02");
        // Only the chosen A03 and B01 leave A02's group, and both now pay with B01, the main tag.
        // A04 stays with A02.
        QCOMPARE(outcome(SplitBill("A02", {"A03", "B01"}, "B01")), QString());
        QCOMPARE(bills(), QString("A01|A01; A02|A02; A03|B01; A04|A02; B01|B01"));
        QCOMPARE(PlaceStatus("A03"), 1);
        QCOMPARE(PlaceStatus("B01"), 1);
    }

    void splitRefusals_data()
    {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("nothing chosen") << QStringList{} << "" << "" << SplitNothingMessage;
        QTest::newRow("no main tag") << QStringList{"A03"} << "" << "" << SplitMainMissingMessage;
        // In these rows A04 belongs to A02's group but is not chosen, so it cannot be the main tag
        // of the split.
        QTest::newRow("a main tag not split off") << QStringList{"A03"} << "A04" << "" << SplitMainMissingMessage;
        // A02 is the group's paying tag and cannot itself be split off.
        QTest::newRow("the master") << QStringList{"A02", "A03"} << "A03" << "" << SplitMasterStaysMessage;
        QTest::newRow("at a cash desk") << QStringList{"A03"} << "A03" << "claim" << "conflict: " + BillAtCashDeskMessage;
        // Before the snapshot A03 has already been split off as its own paying tag, so asking A02
        // to split it off again is refused as moved.
        QTest::newRow("a tag split off meanwhile") << QStringList{"A03", "A04"} << "A04" << "split"
                                                   << "conflict: " + BillMovedMessage;
    }
    void splitRefusals()
    {
        QFETCH(QStringList, chosen);
        QFETCH(QString, main);
        QFETCH(QString, meanwhile);
        QFETCH(QString, refusal);
        // Every row gets A04 in A02's group, which gives the A04 rows a tag that is in the group
        // but not chosen.
        WriteOpenBill("A04", "A02");
        if (meanwhile == "claim")
            QCOMPARE(outcome(ClaimCheckout("A02", PlaceKind::Tag)), QString());
        if (meanwhile == "split")
            QCOMPARE(outcome(SplitBill("A02", {"A03"}, "A03")), QString());
        const QString before = everything();
        QCOMPARE(outcome(SplitBill("A02", chosen, main)), refusal);
        QCOMPARE(everything(), before);
    }

    // The paying tag changes: the bill's other tags and the technician serving it follow, the
    // old tag opens for a new guest with a bill of his own, and settling frees the technician.
    void changingThePayingTag()
    {
        // A running service line on A02 with T01 busy there, so the test can see the technician
        // follow the tag change.
        const int massage = WriteBillLine("A02", "2001", Money::fromInt(1), Money::fromInt(98), true);
        EXEC("update csm_tmpdetail set servercode='T01' where id=?", {massage});
        EXEC("update csm_serverinfo set status=1,serverobj='A02' where servercode='T01'");
        // Padded with spaces, so the new tag must be trimmed. A04 is a free tag at this point.
        QCOMPARE(outcome(ChangeHandTag("A02", " A04 ")), QString());
        // A02's bill now shows as A04 paying for itself, and A03 follows it to A04; A02 no longer
        // has an open bill.
        QCOMPARE(bills(), QString("A01|A01; A03|A04; A04|A04"));
        QCOMPARE(PlaceStatus("A02"), 0);
        QCOMPARE(PlaceStatus("A04"), 1);
        QCOMPARE(RowsText("t", "select serverobj from csm_serverinfo where servercode='T01'"), QString("A04"));
        // the lines stay with the guest
        QCOMPARE(RowsText("t", "select b.romhandcode from csm_tmpdetail a join csm_tmpmaster b on a.DPK=b.MPK where a.id=?",
                          {massage}),
                 QString("A04"));

        // a new guest on the freed tag
        EXEC("update csm_romhandinfo set status=1 where romhandcode='A02'");
        // A fresh bill of its own on the freed tag. persons being 1 shows it shares nothing with
        // the group that moved to A04.
        EXEC("insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status) values('{MPK-A02-new}','A02','A02',0)");
        QCOMPARE(VALUE(ReadOpenBillGroup("A02", "A02")).persons, 1);
        // Priced from A03, whose group now pays with A04, so this settles the moved group only and
        // leaves the new A02 bill open.
        QCOMPARE(outcome(SettleBill(priced("A03"), Money::fromInt(1), Operator, Now)), QString());
        QCOMPARE(RowsText("tt", "select status,serverobj from csm_serverinfo where servercode='T01'"), QString("0|-"));
        QCOMPARE(bills(), QString("A01|A01; A02|A02"));
        QCOMPARE(PlaceStatus("A03"), 0);
        QCOMPARE(PlaceStatus("A04"), 0);
        QCOMPARE(PlaceStatus("A02"), 1);
    }

    void tagChangeRefusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no target") << "A03" << "" << TagTargetMissingMessage;
        QTest::newRow("unknown") << "A03" << "Z99" << TagTargetUnknownMessage;
        // V02 is a room, not a hand tag.
        QTest::newRow("a room") << "A03" << "V02" << TagTargetNotTagMessage;
        // A01 holds an open bill, so it is in use.
        QTest::newRow("in use") << "A03" << "A01" << TagTargetTakenMessage;
        QTest::newRow("booked") << "A03" << "B01" << TagTargetTakenMessage;
        // C01 is set to status 4 in every row, while status 3 for B01 is set only in the booked
        // row.
        QTest::newRow("disabled") << "A03" << "C01" << TagTargetTakenMessage;
        // B01 is free and has no bill, so there is nothing on it to move.
        QTest::newRow("a free old tag") << "B01" << "A04" << TagNoBillMessage;
        // A03 pays with A02, and the body claims A02 for every conflict row.
        QTest::newRow("at a cash desk") << "A03" << "A04" << "conflict: " + BillAtCashDeskMessage;
    }
    void tagChangeRefusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        if (QString(QTest::currentDataTag()) == "booked")
            EXEC("update csm_romhandinfo set status=3 where romhandcode='B01'");
        EXEC("update csm_romhandinfo set status=4 where romhandcode='C01'");
        if (refusal.startsWith("conflict"))
            QCOMPARE(outcome(ClaimCheckout("A02", PlaceKind::Tag)), QString());
        const QString before = everything();
        QCOMPARE(outcome(ChangeHandTag(from, to)), refusal);
        QCOMPARE(everything(), before);
    }

    // The running charge goes to the new room, from its unchanged start, valued at the new
    // room's price.
    void changingARoom()
    {
        // A fee scheme '02' at 100 per unit of 60, given to room V02, so that the room's running
        // charge can be valued at the new room's price.
        EXEC("insert into csm_feeproject(prjcode,prjname,prjunit,prjprice,minminute,maxconsume,notype,lateminute,minunit,minmny) "
             "values('02','02',60,100,15,0,1,0,0,0)");
        EXEC("update csm_brandinfo set prjcode='02' where brandcode='V02'");
        // A running room line on A03's bill that starts at Opened. V01 is then marked in use,
        // because the line alone does not mark it.
        const int room = WriteBillLine("A03", "V01", Money::fromInt(1), Money(), true, Opened);
        EXEC("update csm_romhandinfo set status=1 where romhandcode='V01'");
        QCOMPARE(outcome(ChangeRoom("V01", "V02")), QString());
        QCOMPARE(PlaceStatus("V01"), 0);
        QCOMPARE(PlaceStatus("V02"), 1);
        // Only the goods code changes: the line keeps its bill, its start and its running flag 0.
        // The d column is a date-time.
        QCOMPARE(RowsText("ttdt", "select brandcode,DPK,starttime,overflag from csm_tmpdetail where id=?", {room}),
                 QString("V02|{MPK-A03}|2026-12-12 10:00:00|0"));
        // A03 pays with A02, so the group is read through A02.
        const QList<BillLine> group = VALUE(ReadBillGroupLines("A02", Now));
        const auto line = std::find_if(group.cbegin(), group.cend(), [&](const BillLine &l) { return l.id == room; });
        QVERIFY(line != group.cend());
        // From Opened to Now is two hours; at the '02' scheme's 100 per unit of 60 the test
        // expects 200.
        QCOMPARE(line->valuedAmount(), Money::fromInt(200));
        // and the settlement frees the new room
        QCOMPARE(outcome(SettleBill(priced("A02"), Money::fromInt(1), Operator, Now)), QString());
        QCOMPARE(PlaceStatus("V02"), 0);
    }

    void roomChangeRefusals_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no target") << "V01" << "" << RoomTargetMissingMessage;
        QTest::newRow("unknown") << "V01" << "Z99" << RoomTargetUnknownMessage;
        QTest::newRow("a tag") << "V01" << "A04" << RoomTargetNotRoomMessage;
        // V01 is already in use through the room line written in the body.
        QTest::newRow("in use") << "V02" << "V01" << RoomTargetTakenMessage;
        // V03 is given no prjcode, unlike V03s, which has scheme '01'.
        QTest::newRow("without a scheme") << "V01" << "V03" << RoomTargetNoSchemeMessage;
        // V02 is in use but has no running room line, and that is reported as a conflict.
        QTest::newRow("a room not running") << "V02" << "V03s" << "conflict: " + RoomNotRunningMessage;
        // A tag is not a running room either, but here the refusal comes without the conflict
        // prefix.
        QTest::newRow("from a tag") << "A03" << "V03s" << RoomNotRunningMessage;
        QTest::newRow("at a cash desk") << "V01" << "V02" << "conflict: " + BillAtCashDeskMessage;
    }
    void roomChangeRefusals()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        EXEC("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('V03','V03','002',0),"
             "('V03s','V03s','002',0)");
        EXEC("insert into csm_brandinfo(brandcode,brandname,brandtypecode,bdprice) values('V03','V03','003',80)");
        EXEC("insert into csm_brandinfo(brandcode,brandname,brandtypecode,bdprice,prjcode) values('V03s','V03s','003',80,'01')");
        WriteBillLine("A03", "V01", Money::fromInt(1), Money(), true, Opened);
        // Both rooms are marked in use: V01 through its line and V02 by hand.
        EXEC("update csm_romhandinfo set status=1 where romhandcode in ('V01','V02')");
        // For the cash-desk row V02 is set free again, so that claiming V01 as a room is the only
        // obstacle.
        if (refusal.endsWith(BillAtCashDeskMessage)) {
            EXEC("update csm_romhandinfo set status=0 where romhandcode='V02'");
            QCOMPARE(outcome(ClaimCheckout("V01", PlaceKind::Room)), QString());
        }
        const QString before = everything();
        QCOMPARE(outcome(ChangeRoom(from, to)), refusal);
        QCOMPARE(everything(), before);
    }

    void twoDesksMoveTheSameLine_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("loser");
        QTest::addColumn<QString>("after");
        // Both ask for the whole 2 that is left. Once the first has moved the line to A02, the
        // second finds it changed. The expected rows are only those for goods 1001, so the back
        // line written in the body is listed too.
        QTest::newRow("whole, to two tags")
            << "water 2 A02" << "water 2 A03" << "conflict: " + LineChangedMessage
            << "A02|1001|3.00|15.00|-|0|-; A02|1001|-1.00|-5.00|-|1|W; A02|1001|1.00|5.00|-|0|-";
        // The body raises the water to 4, which leaves 3 after the return. The first move takes 2
        // and leaves 1, and then the second's 2 is too many.
        QTest::newRow("a share each, more than is left")
            << "water 2 A02" << "water 2 A03" << TransferQuantityTooLargeMessage
            << "A01|1001|2.00|10.00|-|0|-; A01|1001|-1.00|-5.00|-|1|W; A02|1001|1.00|5.00|-|0|-; "
               "A02|1001|2.00|10.00|0.00|0|-";
        // The second desk moves the back line from A02 to A01 while the first moves the water the
        // other way, and both succeed.
        QTest::newRow("opposite ways")
            << "water 2 A02" << "back 1 A01" << ""
            << "A02|1001|3.00|15.00|-|0|-; A02|1001|-1.00|-5.00|-|1|W; A01|1001|1.00|5.00|-|0|-";
    }
    // Two desks on their own connections, the second waiting for the first: one wins, the
    // other writes nothing and says why; desks moving opposite ways take the tags in one order
    // and both get through.
    void twoDesksMoveTheSameLine()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, loser);
        QFETCH(QString, after);
        // a share each: 4 waters, 1 returned, 3 to move
        if (QString(QTest::currentDataTag()).startsWith("a share"))
            EXEC("update csm_tmpdetail set number=4,xfmny=20 where id=?", {water});
        // One water on A02. A step named "back" moves this line.
        const int back = WriteBillLine("A02", "1001", Money::fromInt(1), Money::fromInt(5));
        // Turns "name quantity target" into a deferred TransferLine. "water" moves from A01 and
        // any other name moves the back line from A02. Everything is captured by value, so the
        // call can run later on a desk's own connection.
        const auto step = [&](const QString &what) {
            const QStringList w = what.split(' ');
            const int id = w[0] == "water" ? water : back;
            const QString from = w[0] == "water" ? "A01" : "A02";
            return std::function<Result<>()>([id, q = m(w[1]), from, t = w[2]] { return TransferLine({id, q, from, t}); });
        };
        const DeskRace race = RaceTwoDesks(*db, step(first), step(second));
        // The second desk must actually have waited for the first, or the race proves nothing.
        QVERIFY(race.waited);
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, loser);
        // Restricted to goods 1001, the lines both desks could touch.
        QCOMPARE(RowsText("ttmmmtt", "select b.romhandcode,a.brandcode,a.number,a.xfmny,a.zkmny,a.xfstatus,a.tdid "
                                     "from csm_tmpdetail a join csm_tmpmaster b on a.DPK=b.MPK "
                                     "where a.brandcode='1001' order by a.id"),
                 QString(after).replace("|W", "|" + QString::number(water)));
    }

    void twoDesksRearrangeAtOnce_data()
    {
        QTest::addColumn<QString>("race");
        QTest::addColumn<QString>("loser");
        QTest::addColumn<QString>("after");
        // After the first merge A01 pays with A02, so the second, which names A01 as main, finds
        // the bills moved. A04 stays free.
        QTest::newRow("merging opposite ways") << "merge" << BillMovedMessage
                                               << "A01|A02; A02|A02; A03|A02 / A01|1; A02|1; A03|1; A04|0";
        // The first desk moves A01's guest to A04, freeing A01, so the second finds A04 taken.
        QTest::newRow("two guests to one free tag") << "tag" << TagTargetTakenMessage
                                                    << "A02|A02; A03|A02; A04|A04 / A01|0; A02|1; A03|1; A04|1";
        // The first desk moves A02's group to A04, so the second's split of A02 finds the bills
        // moved. The expected states show A02 freed.
        QTest::newRow("a split and a tag change of its paying tag")
            << "split" << BillMovedMessage << "A01|A01; A03|A04; A04|A04 / A01|1; A02|0; A03|1; A04|1";
    }
    // Two desks on their own connections rearranging the same bills, the second waiting for
    // the first: it then sees what the first did, writes nothing and says why (a refusal
    // where its first look already waited for the first desk, as SQLite's does).
    void twoDesksRearrangeAtOnce()
    {
        QFETCH(QString, race);
        QFETCH(QString, loser);
        QFETCH(QString, after);
        // One of the three branches below sets both calls for every race row.
        std::function<Result<>()> first, second;
        if (race == "merge") {
            first = [] { return MergeBills({"A01", "A02"}, "A02"); };
            second = [] { return MergeBills({"A02", "A01"}, "A01"); };
        } else if (race == "tag") {
            first = [] { return ChangeHandTag("A01", "A04"); };
            second = [] { return ChangeHandTag("A02", "A04"); };
        } else {
            first = [] { return ChangeHandTag("A02", "A04"); };
            second = [] { return SplitBill("A02", {"A03"}, "A03"); };
        }
        const DeskRace r = RaceTwoDesks(*db, first, second);
        QVERIFY(r.waited);
        QCOMPARE(r.first, QString());
        // Accepts the bare refusal or the same refusal as a conflict, per the comment above.
        QVERIFY2(r.second == loser || r.second == "conflict: " + loser, qPrintable(r.second));
        // Checks only tags A01 to A04, the places these races can touch.
        QCOMPARE(bills() + " / " + RowsText("tt", "select romhandcode,status from csm_romhandinfo "
                                                  "where romhandcode in ('A01','A02','A03','A04') order by romhandcode"),
                 after);
    }
};

// Builds the test runner without a GUI application.
QTEST_GUILESS_MAIN(BillMovesTest)
#include "dbtest_bill_moves.moc"
