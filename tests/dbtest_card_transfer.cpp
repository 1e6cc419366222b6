// Transfers between stored-value cards, on both engines: the source card's password, the
// receiver and the amount are checked; the debit, the credit and the pair of transfer rows are
// written together or not at all; and a transfer racing another transfer or a checkout that
// pays from the same card never takes the balance below 0.
#include "support/bill_fixture.h"
#include "support/board_fixture.h"
#include "support/desk_race.h"
#include "support/result_outcome.h"
#include "core/passwords.h"
#include "core/sql_values.h"
#include "members/card_moves.h"
#include "members/card_transfer.h"
#include "members/member_card.h"

#include <QtTest>

namespace {
// The balances of the stored-value cards M02, M06, M07, M08, M09.
QString balances()
{
    return RowsText("tm", "select membercode,cardbalace from csm_memberinfo where cardtypecode='1' order by membercode");
}
QString records()
{
    return RowsText("ttm", "select membercode,type,acctmny from csm_accountout order by acctmny,membercode");
}
CardTransfer transfer(const QString &from, const QString &to, const QString &password, const char *amount)
{
    return {from, to, password, *Money::parse(QString::fromLatin1(amount)), QStringLiteral("收银员")};
}
const QString Initial = "M02|100.00; M06|-; M07|10.00; M08|50.00; M09|20.00";
} // namespace

class CardTransferTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    // Stored-value cards: M02 100 (password "123"), M06 never credited, M07 stopped with 10,
    // M08 50 with a legacy plain password "abc", M09 20 without a password.
    void init()
    {
        DatabaseTestCase::init();
        QVERIFY(databaseReady());
        WriteBillCentre();
        WriteMembers();
        EXEC("insert into csm_memberinfo(membercode,membername,cardtypecode,memtypecode,cardbalace,status,password) "
             "values('M06','孙八','1','01',null,0,null),('M07','周九','1','01',10,1,null),"
             "('M08','吴十','1','01',50,0,'abc'),('M09','郑十一','1','01',20,0,null)");
    }

    void amountTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("empty") << " " << TransferAmountEmptyMessage;
        QTest::newRow("two points") << "1.2.3" << TransferAmountInvalidMessage();
        QTest::newRow("negative") << "-1" << TransferAmountInvalidMessage();
        QTest::newRow("beyond the range") << "100000000000000" << TransferAmountInvalidMessage();
        QTest::newRow("zero") << "0" << TransferAmountZeroMessage;
        QTest::newRow("an amount") << "10.5" << "";
    }
    void amountTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, outcome);
        QCOMPARE(::outcome(ReadTransferAmount(typed)), outcome);
    }

    void transfers_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("records");
        QTest::newRow("to a card never credited")
            << "M02" << "M06" << "123" << "30" << "" << "M02|70.00; M06|30.00; M07|10.00; M08|50.00; M09|20.00"
            << QString("M02|转出|-30.00; M06|转入|30.00");
        QTest::newRow("the whole balance")
            << "M02" << "M09" << " 123 " << "100" << "" << "M02|0.00; M06|-; M07|10.00; M08|50.00; M09|120.00"
            << QString("M02|转出|-100.00; M09|转入|100.00");
        QTest::newRow("a card without a password, the box empty")
            << "M09" << "M02" << "" << "20" << "" << "M02|120.00; M06|-; M07|10.00; M08|50.00; M09|0.00"
            << QString("M09|转出|-20.00; M02|转入|20.00");
        QTest::newRow("a stopped card gives back what it holds")
            << "M07" << "M09" << "" << "10" << "" << "M02|100.00; M06|-; M07|0.00; M08|50.00; M09|30.00"
            << QString("M07|转出|-10.00; M09|转入|10.00");
        QTest::newRow("a cent more than the balance")
            << "M02" << "M06" << "123" << "100.01" << "conflict: " + TransferBalanceShortMessage << Initial << "";
        QTest::newRow("from a balance never set")
            << "M06" << "M02" << "" << "1" << "conflict: " + TransferBalanceShortMessage << Initial << "";
        QTest::newRow("wrong password") << "M02" << "M06" << "124" << "1" << PasswordWrongMessage << Initial << "";
        QTest::newRow("a password typed for a card without one")
            << "M09" << "M02" << "1" << "1" << PasswordWrongMessage << Initial << "";
        QTest::newRow("to a discount card") << "M02" << "M01" << "123" << "1" << TransferReceiverInvalidMessage << Initial << "";
        QTest::newRow("to a member who is not there")
            << "M02" << "M99" << "123" << "1" << TransferReceiverInvalidMessage << Initial << "";
        QTest::newRow("to a stopped card") << "M02" << "M07" << "123" << "1" << TransferReceiverStoppedMessage << Initial << "";
        QTest::newRow("to itself") << "M02" << "M02" << "123" << "1" << TransferToItselfMessage << Initial << "";
        QTest::newRow("from a discount card")
            << "M01" << "M02" << "" << "1" << TransferSourceNotStoredValueMessage << Initial << "";
        QTest::newRow("nothing") << "M02" << "M06" << "123" << "0" << TransferAmountZeroMessage << Initial << "";
    }
    void transfers()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, password);
        QFETCH(QString, amount);
        QFETCH(QString, outcome);
        QFETCH(QString, after);
        QFETCH(QString, records);
        QCOMPARE(::outcome(TransferStoredValue(transfer(from, to, password, amount.toLatin1().constData()))), outcome);
        QCOMPARE(balances(), after);
        QCOMPARE(::records(), records);
        // Both rows of a transfer carry the same time.
        if (!records.isEmpty())
            QCOMPARE(SqlValueOf("select count(distinct acctdate) from csm_accountout").toInt(), 1);
    }

    // A legacy plain password is accepted once and replaced by its hash; a wrong one leaves it.
    void legacyPassword()
    {
        QCOMPARE(outcome(TransferStoredValue(transfer("M08", "M09", "abd", "5"))), PasswordWrongMessage);
        QCOMPARE(SqlValueOf("select password from csm_memberinfo where membercode='M08'").toString(), QString("abc"));
        QCOMPARE(outcome(TransferStoredValue(transfer("M08", "M09", "abc", "5"))), QString());
        const QString stored = SqlValueOf("select password from csm_memberinfo where membercode='M08'").toString();
        QVERIFY(!IsLegacyPlainPassword(stored));
        QVERIFY(CardPasswordMatches(stored, "abc"));
        QCOMPARE(outcome(TransferStoredValue(transfer("M08", "M09", "abc", "5"))), QString());
        QCOMPARE(balances(), QString("M02|100.00; M06|-; M07|10.00; M08|40.00; M09|30.00"));
    }

    void racingTheSameCard_data()
    {
        QTest::addColumn<bool>("firstIsCheckout");
        QTest::addColumn<bool>("firstCommits");
        QTest::newRow("another transfer, written") << false << true;
        QTest::newRow("another transfer, given up") << false << false;
        QTest::newRow("a checkout, settled") << true << true;
        QTest::newRow("a checkout, given up") << true << false;
    }
    // Both desks saw 100 on M02 and take 60: the second waits for the first and is refused once
    // the first has taken it; money is neither lost nor made.
    void racingTheSameCard()
    {
        QFETCH(bool, firstIsCheckout);
        QFETCH(bool, firstCommits);
        const std::function<Result<>()> first = [firstIsCheckout] {
            return firstIsCheckout ? ChargeStoredValue("M02", *Money::parse("60"))
                                   : TransferStoredValue(transfer("M02", "M06", "123", "60"));
        };
        const DeskRace race = RaceTwoDesks(*db, first, [] { return TransferStoredValue(transfer("M02", "M09", "123", "60")); },
                                           firstCommits);
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        QCOMPARE(race.second, firstCommits ? "conflict: " + TransferBalanceShortMessage : QString());
        const QString m06 = firstCommits && !firstIsCheckout ? "60.00" : "-";
        const QString m09 = firstCommits ? "20.00" : "80.00";
        QCOMPARE(balances(), QString("M02|40.00; M06|%1; M07|10.00; M08|50.00; M09|%2").arg(m06, m09));
        QCOMPARE(SqlValueOf("select count(*) from csm_accountout").toInt(), firstIsCheckout && firstCommits ? 0 : 2);
    }

    // The receiver is stopped while the transfer waits: the credit is refused and the debit
    // already made goes back with it.
    void receiverStoppedMeanwhile()
    {
        const DeskRace race = RaceTwoDesks(
            *db, [] { return ExecOne("update csm_memberinfo set status=1 where membercode='M09'", {}, "?"); },
            [] { return TransferStoredValue(transfer("M02", "M09", "123", "60")); });
        QVERIFY2(race.waited, "the second desk did not wait for the first");
        QCOMPARE(race.first, QString());
        // Refused by the write (PostgreSQL) or, on SQLite, whose second desk waits before it
        // reads anything, by the check before it.
        QVERIFY2(race.second.endsWith(TransferReceiverStoppedMessage), qPrintable(race.second));
        QCOMPARE(balances(), Initial);
        QCOMPARE(records(), QString());
    }

private:
    static QVariant SqlValueOf(const char *sql) { return QueryValue(QString::fromLatin1(sql)).value_or(QVariant()); }
};

QTEST_GUILESS_MAIN(CardTransferTest)
#include "dbtest_card_transfer.moc"
