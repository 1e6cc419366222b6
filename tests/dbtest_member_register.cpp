// Adding, changing and deleting a member, on both engines: the dialog's checks, a password
// stored hashed, a save that writes only the dialog's fields (a top-up made meanwhile stays),
// and a delete refused by its own statement while the card holds anything or anything names
// the member.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "core/messages.h"
#include "core/passwords.h"
#include "members/card_topup.h"
#include "members/member_card.h"
#include "members/member_register.h"
#include "schema/tables.h"

#include <QtTest>

namespace {
// A step of a race takes no value back.
template <typename T>
Result<> asStep(const Result<T> &result)
{
    // Only the error is passed on; a value is dropped, so steps of different types fit one race.
    if (!result)
        return Forward(result.error());
    return {};
}
MemberForm form(const QString &code, const QString &kind)
{
    MemberForm f;
    f.code = code;
    f.name = QStringLiteral("新会员");
    f.cardtypecode = kind;
    f.memtypecode = "01";
    // Only a counted card gets the type J1 here; every other kind is given an empty type.
    f.jccardtypecode = kind == QLatin1String(CountedCard) ? "J1" : "";
    f.sex = 1;
    f.lxdf = "13800000000";
    f.csny = "1990-01-02";
    f.effedate = "2030-12-31";
    f.bmemo = QStringLiteral("备注");
    f.allowjf = true;
    f.points = 7;
    return f;
}
// Reads the stored row in a fixed column order, so one string comparison checks every field; the
// text is empty when the member does not exist.
QString member(const QString &code)
{
    return RowsText("tttttttttttmtt",
                    "select membername,cardtypecode,memtypecode,jccardtypecode,sex,dqjf,allowjf,csny,lxdf,status,effedate,"
                    "cardbalace,bmemo,membercode from csm_memberinfo where membercode=?",
                    {code});
}
// A null or missing password reads as an empty string, and so does a failed query.
QString storedPassword(const QString &code)
{
    return QueryValue("select password from csm_memberinfo where membercode=?", {code}).value_or(QVariant()).toString();
}
} // namespace

class MemberRegisterTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
        EXEC("insert into csm_jccardtype(jccardtypecode,jccardtypename,cardmny,allitem) values('J1','足浴卡',30,0)");
    }

    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("outcome");
        // A code of one space counts as empty, so it is trimmed before the check.
        QTest::newRow("code empty") << "code" << " " << MemberCodeEmptyMessage;
        QTest::newRow("name empty") << "name" << " " << MemberNameEmptyMessage;
        // The second box keeps 11, so 12 in the first box differs.
        QTest::newRow("passwords differ") << "password" << "12" << MemberPasswordsDifferMessage;
        QTest::newRow("no card kind") << "kind" << "" << MemberCardKindMissingMessage;
        QTest::newRow("counted card without a type") << "type" << "" << MemberCountedTypeMissingMessage;
        // One character over the 40 allowed; the message starts with the field's label.
        QTest::newRow("name beyond its column") << "name" << QString(41, QChar('x'))
                                                << "[会员名称]" + TextTooLongMessage(40);
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, outcome);
        // The form starts valid with matching passwords, and each data row spoils exactly one
        // field.
        MemberForm f = form("M10", CountedCard);
        f.password = "11";
        f.passwordAgain = "11";
        if (field == "code") f.code = value;
        if (field == "name") f.name = value;
        if (field == "password") f.password = value;
        if (field == "kind") f.cardtypecode = value;
        if (field == "type") f.jccardtypecode = value;
        QCOMPARE(::outcome(AddMember(f)), outcome);
        // Nothing is written when a check refuses the form.
        QCOMPARE(member("M10"), QString());
    }

    // Registered today with an empty balance, the password hashed; a code already there is refused.
    void add()
    {
        MemberForm f = form("M10", CountedCard);
        // Spaces around the first entry are trimmed before the two entries are compared, and 888
        // is what gets hashed.
        f.password = " 888 ";
        f.passwordAgain = "888";
        QCOMPARE(outcome(AddMember(f)), QString());
        // Balance 0.00 and status 0 are set by the save, while points 7 come from the form.
        QCOMPARE(member("M10"),
                 QString("新会员|2|01|J1|1|7|1|1990-01-02|13800000000|0|2030-12-31|0.00|备注|M10"));
        QCOMPARE(QueryValue("select carddate from csm_memberinfo where membercode='M10'").value_or(QVariant()).toString(),
                 QDate::currentDate().toString("yyyy-MM-dd"));
        // The stored value is not the plain text and still matches 888.
        QVERIFY(!IsLegacyPlainPassword(storedPassword("M10")));
        QVERIFY(CardPasswordMatches(storedPassword("M10"), "888"));

        MemberForm stored = form("M11", StoredValueCard);
        stored.jccardtypecode = "J1";  // only a counted card keeps a type
        QCOMPARE(outcome(AddMember(stored)), QString());
        QCOMPARE(member("M11"), QString("新会员|1|01|-|1|7|1|1990-01-02|13800000000|0|2030-12-31|0.00|备注|M11"));
        // With no password typed, an empty value is stored.
        QVERIFY(storedPassword("M11").isEmpty());

        QCOMPARE(outcome(AddMember(form("M02", StoredValueCard))), "conflict: " + MemberCodeTakenMessage("M02"));
        // The refused add leaves the existing member untouched.
        QCOMPARE(member("M02").section('|', 0, 0), QString("李四"));
    }

    // The dialog's fields only: the balance, the points, the kind and the uses stay; an empty
    // password box keeps the password, a new one is stored hashed.
    void save()
    {
        // Points are set to 40 first, so the 40 in the row below shows the form's 7 was not
        // written.
        EXEC("update csm_memberinfo set dqjf=40 where membercode='M03'");
        MemberForm f = form("M03", StoredValueCard);
        f.jccardtypecode = "J1";
        f.status = 1;
        QCOMPARE(outcome(SaveMember(f)), QString());
        // The card kind stays 2 although the form says stored value, and status 1 from the form is
        // written.
        QCOMPARE(member("M03"), QString("新会员|2|01|-|1|40|1|1990-01-02|13800000000|1|2030-12-31|0.00|备注|M03"));
        // The counted uses are left as they were.
        QCOMPARE(RowsText("tt", "select brandcode,times from csm_cardrecord where membercode='M03' order by brandcode"),
                 QString("1001|5; 2001|2"));

        const QString before = storedPassword("M02");
        QCOMPARE(outcome(SaveMember(form("M02", StoredValueCard))), QString());
        // Both password boxes are empty, so the stored hash is not changed.
        QCOMPARE(storedPassword("M02"), before);
        // The balance of 100.00 is kept, because the save does not write it.
        QCOMPARE(member("M02").section('|', 11, 11), QString("100.00"));
        f = form("M02", StoredValueCard);
        f.password = "456";
        f.passwordAgain = "456";
        QCOMPARE(outcome(SaveMember(f)), QString());
        QVERIFY(CardPasswordMatches(storedPassword("M02"), "456"));
        QVERIFY(!CardPasswordMatches(storedPassword("M02"), "123"));

        // Saving a member that is not there is a conflict.
        QCOMPARE(outcome(SaveMember(form("M99", StoredValueCard))), "conflict: " + MemberUnknownMessage);
    }

    // A top-up is written while the member dialog is open on another desk; saving the dialog
    // afterwards keeps the credit.
    void saveWhileATopUpIsWritten()
    {
        // The first desk's top-up is in progress when the second desk saves; race.waited shows the
        // save was held back until the top-up ended.
        const DeskRace race = RaceTwoDesks(
            *db,
            [] { return asStep(TopUpStoredValue("M02", Money::fromInt(100), *Money::parse("1.2"), "收银员")); },
            [] { return SaveMember(form("M02", StoredValueCard)); });
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        // Both outcomes are joined, so one comparison shows that neither desk failed.
        QCOMPARE(race.first + race.second, QString());
        QCOMPARE(member("M02").section('|', 0, 0), QString("新会员"));
        // The top-up of 100 at 1.2 credits 120, so 100 already there plus 120 gives 220.00; the
        // save did not write back an older balance.
        QCOMPARE(member("M02").section('|', 11, 11), QString("220.00"));
    }

    void remove_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("nothing names it") << "M01" << "" << "";
        // Once M03's uses are all set to 0, the member may be deleted.
        QTest::newRow("uses all spent")
            << "M03" << "update csm_cardrecord set times=0 where membercode='M03'" << "";
        QTest::newRow("a balance left") << "M02" << "" << MemberBalanceLeftMessage;
        // A negative balance also counts as something left on the card.
        QTest::newRow("a negative balance") << "M01" << "update csm_memberinfo set cardbalace=-1 where membercode='M01'"
                                            << MemberBalanceLeftMessage;
        QTest::newRow("uses left") << "M03" << "" << MemberUsesLeftMessage;
        QTest::newRow("named by a bill")
            << "M01" << "insert into csm_billmaster(billcode,membercode,billstatus) values('ZD0001','M01',2)"
            << ReferencedRowRefusal;
        QTest::newRow("named by a top-up")
            << "M01" << "insert into csm_collect(bancode,type,paycode,banmny) values('M01','1','3',10)" << ReferencedRowRefusal;
        QTest::newRow("named by a card payment")
            << "M01" << "insert into csm_collect(bancode,type,paycode,cardcode,banmny) values('ZD0001','0','3','M01',10)"
            << ReferencedRowRefusal;
        QTest::newRow("named by a transfer")
            << "M01" << "insert into csm_accountout(membercode,type,acctmny) values('M01','转入',0)" << ReferencedRowRefusal;
        QTest::newRow("not there") << "M99" << "" << "conflict: " + MemberUnknownMessage;
    }
    void remove()
    {
        QFETCH(QString, code);
        QFETCH(QString, setup);
        QFETCH(QString, outcome);
        if (!setup.isEmpty())
            EXEC(setup);
        // The ledger is read before the delete, so it can be compared unchanged afterwards.
        const QString ledger = RowsText("tt", "select bancode,paycode from csm_collect order by id");
        QCOMPARE(::outcome(DeleteMember(code)), outcome);
        const bool gone = outcome.isEmpty();
        // The row is gone only after a successful delete; M99 never had one.
        QCOMPARE(member(code).isEmpty(), gone || code == "M99");
        if (gone)
            QCOMPARE(RowsText("t", "select brandcode from csm_cardrecord where membercode=?", {code}), QString());
        // The ledger is never deleted with a member.
        QCOMPARE(RowsText("tt", "select bancode,paycode from csm_collect order by id"), ledger);
    }

    // A top-up of an empty card is written while another desk deletes the member: the delete
    // waits and is refused once the card holds the credit, or goes through if the top-up is
    // given up.
    void deleteWhileATopUpIsWritten_data()
    {
        QTest::addColumn<bool>("topUpCommits");
        QTest::newRow("the top-up is written") << true;
        QTest::newRow("the top-up is given up") << false;
    }
    void deleteWhileATopUpIsWritten()
    {
        QFETCH(bool, topUpCommits);
        // The card becomes a stored-value card with a null balance, so nothing blocks the delete
        // until the top-up lands.
        EXEC("update csm_memberinfo set cardtypecode='1',cardbalace=null where membercode='M01'");
        const DeskRace race = RaceTwoDesks(
            *db, [] { return CreditStoredValueCardForTest(); }, [] { return DeleteMember("M01"); }, topUpCommits);
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        // A committed top-up leaves a balance, so the waiting delete is then refused.
        QCOMPARE(race.second, topUpCommits ? MemberBalanceLeftMessage : QString());
        QCOMPARE(member("M01").isEmpty(), !topUpCommits);
    }

private:
    // A top-up of 10 at factor 1, with its value dropped so it fits the race.
    static Result<> CreditStoredValueCardForTest()
    {
        return asStep(TopUpStoredValue("M01", Money::fromInt(10), Money::fromInt(1), "收银员"));
    }
};

QTEST_GUILESS_MAIN(MemberRegisterTest)
#include "dbtest_member_register.moc"
