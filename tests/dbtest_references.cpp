// Who refers to whom: a row still referred to is never deleted, whichever desk writes the
// referring row, and the user is told why; a row another desk deleted first is reported as
// gone.
#include "core/messages.h"
#include "core/sql_values.h"
#include "schema/references.h"
#include "support/test_database.h"

#include <QtTest>
#include <chrono>
#include <future>
#include <thread>

namespace {

// SQL with its bound values, so that exec can take a braced pair such as {sql, {}}.
struct Statement {
    QString sql;
    QVariantList values;
};

Result<> exec(const Statement &s)
{
    // The query's value is dropped and only its error is kept, giving the plain Result<> the
    // checks use.
    auto done = QueryExec(s.sql, s.values);
    return done ? Result<>() : Forward(done.error());
}

int count(const QString &sql, const QVariantList &args = {})
{
    const auto value = QueryValue(sql, args);
    // A failed query gives -1, which can never match the counts of 0 or 1 the tests expect.
    return value ? IntValue(*value, -1) : -1;
}

// The refusal for zones and goods types; the other delete rules answer with ReferencedRowRefusal.
const QString UsedItem = QStringLiteral("此项目已被引用，不允许删除！");

// A desk of its own: its own connection, current in its own thread.
class Desk {
public:
    explicit Desk(const ConnectionTarget &target)
    {
        // The module is made current before opening, in the thread that built the Desk. Every
        // query that thread runs afterwards goes to this desk's connection.
        module_.makeCurrent();
        // The open result is kept rather than asserted, because the thread of desk B cannot use
        // QVERIFY. It leaves quietly instead, and its result stays "not run".
        opened_ = module_.open(target);
    }
    ~Desk() { module_.close(); }
    bool opened() const { return bool(opened_); }
private:
    TDMMain module_;
    Result<> opened_;
};

// What desk B does to add a room: checks the zone and inserts the room, in one transaction,
// as the room window does; `hold` runs before the commit.
Result<> addRoom(const QString &zone, const std::function<void()> &hold = {})
{
    // The zone check and the insert share this transaction, so the check and the write reach the
    // database as one step against desk A's delete.
    TransactionGuard transaction;
    if (!transaction.begun())
        return transaction.begun();
    auto zoneThere = QueryExists("select 1 from csm_iteminfo where itemcode=?", {zone});
    if (!zoneThere)
        return Forward(zoneThere.error());
    // A missing zone is a Refusal, not an error of the query.
    if (!*zoneThere)
        return Refusal("项目不存在");
    if (auto added = QueryExec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values(?,?,?,0)",
                               {"R901", "新房间", zone});
        !added)
        return Forward(added.error());
    // The hook runs after the room row is written but before the commit, so desk A's delete meets
    // an uncommitted room.
    if (hold)
        hold();
    return transaction.commit();
}

// Counts rooms whose zone row is missing; every concurrent case must leave this at 0.
const QString Orphans = QStringLiteral(
    "select count(*) from csm_romhandinfo r where not exists (select 1 from csm_iteminfo z where z.itemcode=r.itemcode)");

} // namespace

class ReferencesTest : public DatabaseTestCase {
    Q_OBJECT
private slots:
    // Every declared reference names real tables and columns on both engines.
    void everyDeclaredReferenceRuns()
    {
        for (const MasterReferences &master : ReferenceTable()) {
            QVERIFY2(!master.refusal.isEmpty(), qPrintable(master.table));
            // One value per key column, using a code no row has: the check must run without error
            // and find nothing.
            const QVariantList missing(master.key.size(), QVariant(QStringLiteral("无此编码")));
            const auto referred = IsReferenced(master.table, missing);
            QVERIFY2(referred, qPrintable(master.table + ": " + (referred ? QString() : referred.error().text)));
            QVERIFY(!*referred);
            const auto deleted = DeleteUnreferenced(master.table, missing);
            QVERIFY(!deleted);
            QCOMPARE(deleted.error().kind, ErrorKind::Conflict);
            // Deleting a row that is not there is a Conflict with RowGoneConflict, not a success.
            QCOMPARE(deleted.error().text, RowGoneConflict);
        }
        // An unknown table, and a key given with two values, both fail rather than answering "not
        // referenced".
        QVERIFY(!IsReferenced("csm_nosuchtable", {"1"}));
        QVERIFY(!DeleteUnreferenced("csm_iteminfo", {"1", "2"}));
    }

    // Each delete rule of the windows: refused with its text while the referring row is
    // there, done once it is gone, and reported as gone the second time.
    void referredRowsAreKept_data()
    {
        // Per row: the master table, the code of its test row, the SQL that creates the master,
        // creates one referrer and removes it, and the refusal text expected while the referrer
        // exists.
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("createMaster");
        QTest::addColumn<QString>("createReferrer");
        QTest::addColumn<QString>("removeReferrer");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("zone with a room")
            << "csm_iteminfo" << "Z9" << "insert into csm_iteminfo(itemcode,itemname,typecode) values('Z9','区','001')"
            << "insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('Z901','牌','Z9',0)"
            << "delete from csm_romhandinfo where romhandcode='Z901'" << UsedItem;
        QTest::newRow("zone a technician serves")
            << "csm_iteminfo" << "Z9" << "insert into csm_iteminfo(itemcode,itemname,typecode) values('Z9','区','001')"
            << "insert into csm_serverinfo(servercode,servername,serveritem) values('J9','技','Z9')"
            << "delete from csm_serverinfo where servercode='J9'" << UsedItem;
        QTest::newRow("goods type with goods")
            << "csm_brandtype" << "T9" << "insert into csm_brandtype(brandtypecode,brandtypename) values('T9','类')"
            << "insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('G9','货','T9')"
            << "delete from csm_brandinfo where brandcode='G9'" << UsedItem;
        // Rows for zones and goods types expect UsedItem; all others expect ReferencedRowRefusal.
        QTest::newRow("goods on a consumption line")
            << "csm_brandinfo" << "G9" << "insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('G9','货','004')"
            << "insert into csm_tmpdetail(DPK,brandcode) values('{L9}','G9')"
            << "delete from csm_tmpdetail where DPK='{L9}'" << ReferencedRowRefusal;
        QTest::newRow("goods in stock")
            << "csm_brandinfo" << "G9" << "insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('G9','货','004')"
            << "insert into csm_ck(brandcode,warehouseId,brandnum) values('G9',1000,1)"
            << "delete from csm_ck where brandcode='G9'" << ReferencedRowRefusal;
        // Type 003 makes the goods row a room's, so an open bill on that code refers to it.
        QTest::newRow("room with a bill of its own")
            << "csm_brandinfo" << "G9" << "insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('G9','房','003')"
            << "insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status) values('{M9}','G9','G9',1)"
            << "delete from csm_tmpmaster where MPK='{M9}'" << ReferencedRowRefusal;
        QTest::newRow("tag on a bill")
            << "csm_romhandinfo" << "A9" << "insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('A9','牌','001',0)"
            << "insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status) values('{M9}','A9','A9',1)"
            << "delete from csm_tmpmaster where MPK='{M9}'" << ReferencedRowRefusal;
        QTest::newRow("scheme of goods")
            << "csm_feeproject" << "S9" << "insert into csm_feeproject(prjcode,prjname) values('S9','方案')"
            << "insert into csm_brandinfo(brandcode,brandname,brandtypecode,prjcode) values('G9','货','007','S9')"
            << "delete from csm_brandinfo where brandcode='G9'" << ReferencedRowRefusal;
        QTest::newRow("payment means in the ledger")
            << "csm_paytype" << "9" << "insert into csm_paytype(paycode,payname) values('9','券')"
            << "insert into csm_collect(bancode,type,paycode,banmny) values('ZD9','0','9',1)"
            << "delete from csm_collect where bancode='ZD9'" << ReferencedRowRefusal;
        QTest::newRow("technician type of a technician")
            << "csm_servertype" << "X9" << "insert into csm_servertype(typecode,typename) values('X9','型')"
            << "insert into csm_serverinfo(servercode,servername,typecode) values('J9','技','X9')"
            << "delete from csm_serverinfo where servercode='J9'" << ReferencedRowRefusal;
        QTest::newRow("technician type with commissions")
            << "csm_servertype" << "X9" << "insert into csm_servertype(typecode,typename) values('X9','型')"
            << "insert into csm_servertc(brandcode,typecode,dotmny,roundmny) values('2001','X9',1,1)"
            << "delete from csm_servertc where typecode='X9'" << ReferencedRowRefusal;
        QTest::newRow("shift of a technician")
            << "csm_classinfo" << "C9" << "insert into csm_classinfo(classcode,classname) values('C9','班')"
            << "insert into csm_serverinfo(servercode,servername,classcode) values('J9','技','C9')"
            << "delete from csm_serverinfo where servercode='J9'" << ReferencedRowRefusal;
        QTest::newRow("technician on a line")
            << "csm_serverinfo" << "J9" << "insert into csm_serverinfo(servercode,servername) values('J9','技')"
            << "insert into csm_tmpdetail(DPK,brandcode,servercode) values('{L9}','2001','J9')"
            << "delete from csm_tmpdetail where DPK='{L9}'" << ReferencedRowRefusal;
    }
    void referredRowsAreKept()
    {
        QFETCH(QString, master);
        QFETCH(QString, code);
        QFETCH(QString, createMaster);
        QFETCH(QString, createReferrer);
        QFETCH(QString, removeReferrer);
        QFETCH(QString, refusal);
        // Only the first key column is used to count the master row, so these rows all use
        // one-column keys.
        const QString key = FindReferences(master)->key.first();
        const QString stillThere = QString("select count(*) from %1 where %2=?").arg(master, key);
        QVERIFY(exec({createMaster, {}}));
        QVERIFY(exec({createReferrer, {}}));

        // A failed check falls back to false here and to true at the later check, so an error
        // never passes either comparison.
        QCOMPARE(IsReferenced(master, {code}).value_or(false), true);
        auto deleted = DeleteUnreferenced(master, {code});
        QVERIFY(!deleted);
        QCOMPARE(deleted.error().kind, ErrorKind::Refused);
        QCOMPARE(deleted.error().text, refusal);
        // The refused delete leaves exactly one master row.
        QCOMPARE(count(stillThere, {code}), 1);

        QVERIFY(exec({removeReferrer, {}}));
        QCOMPARE(IsReferenced(master, {code}).value_or(true), false);
        deleted = DeleteUnreferenced(master, {code});
        QVERIFY2(deleted, qPrintable(deleted ? QString() : deleted.error().text));
        QCOMPARE(count(stillThere, {code}), 0);
        // The second delete finds the row gone and reports a Conflict instead of a second success.
        deleted = DeleteUnreferenced(master, {code});
        QVERIFY(!deleted);
        QCOMPARE(deleted.error().kind, ErrorKind::Conflict);
    }

    // An open bill of a room keeps the room's goods row.
    void billKeepsTheRoomsGoods()
    {
        QVERIFY(exec({"insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('V01','房间','003')", {}}));
        QCOMPARE(IsReferenced("csm_brandinfo", {"V01"}).value_or(true), false);
        // The bill's status is 0 here, and it still keeps the room's goods row.
        QVERIFY(exec({"insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status) values('{M8}','V01','V01',0)", {}}));
        QCOMPARE(IsReferenced("csm_brandinfo", {"V01"}).value_or(false), true);
    }

    // A tag's bill does not keep a goods row of another kind that happens to share its code.
    void billKeepsNoGoodsOfAnotherKind()
    {
        // Type 004 is not a room, so a tag bill with the same code A001 does not refer to this
        // goods row.
        QVERIFY(exec({"insert into csm_brandinfo(brandcode,brandname,brandtypecode) values('A001','货','004')", {}}));
        QVERIFY(exec({"insert into csm_tmpmaster(MPK,romhandcode,mromhandcode,status) values('{M9}','A001','A001',0)", {}}));
        QCOMPARE(IsReferenced("csm_brandinfo", {"A001"}).value_or(true), false);
        QVERIFY(DeleteUnreferenced("csm_brandinfo", {"A001"}));
    }

    // Inside the caller's write sequence the guarded delete is a step of it: refused, it
    // leaves the caller's earlier writes standing.
    void refusalKeepsTheCallersSequence()
    {
        // zone 001 holds a tag
        QVERIFY(exec({"insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) values('A001','A001','001',0)", {}}));
        TransactionGuard transaction;
        QVERIFY(transaction.begun());
        // The payment row is written first inside the transaction. The refused delete must not
        // undo it, and the count after the commit proves this.
        QVERIFY(exec({"insert into csm_paytype(paycode,payname) values('8','券')", {}}));
        const auto deleted = DeleteUnreferenced("csm_iteminfo", {"001"});
        QVERIFY(!deleted);
        QCOMPARE(deleted.error().text, UsedItem);
        QVERIFY(transaction.commit());
        QCOMPARE(count("select count(*) from csm_paytype where paycode='8'"), 1);
    }

    // Desk A deletes a zone while desk B adds a room to it: whichever comes first, no room
    // is ever left in a zone that is gone.
    void zoneDeletedWhileRoomAdded_data()
    {
        QTest::addColumn<bool>("roomFirst");
        QTest::newRow("room added first") << true;
        QTest::newRow("zone deleted first") << false;
    }
    void zoneDeletedWhileRoomAdded()
    {
        QFETCH(bool, roomFirst);
        // The zone is created on the test's own connection before either desk starts.
        QVERIFY(exec({"insert into csm_iteminfo(itemcode,itemname,typecode) values('Z9','新区','002')", {}}));
        const ConnectionTarget target = db->target();
        // Whichever desk writes first sets firstWrote in holdOpen. The other desk waits for it and
        // sets secondStarted just before its own call.
        std::promise<void> firstWrote;
        std::promise<void> secondStarted;
        std::shared_future<void> secondStartedFuture = secondStarted.get_future().share();
        // The first desk keeps its transaction open until the second desk has begun; the
        // second then waits for it (a lock, or SQLite's single writer).
        auto holdOpen = [&] {
            firstWrote.set_value();
            secondStartedFuture.wait();
            // After the second desk has signalled, the first keeps its transaction open for 300 ms
            // so that the second desk's statement reaches the first desk's lock before the commit.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        };
        // Both results start as failures, so a desk that never ran cannot count as a success.
        Result<> added = Refusal("not run");
        Result<> deleted = Refusal("not run");
        std::thread deskB([&] {
            Desk desk(target);
            if (!desk.opened())
                return;
            if (roomFirst) {
                // Desk B inserts the room and holds its transaction. Desk A's delete then meets
                // that write, must wait, and is refused once the room is committed.
                added = addRoom("Z9", holdOpen);
            } else {
                firstWrote.get_future().wait();
                secondStarted.set_value();
                added = addRoom("Z9");
            }
        });
        {
            Desk desk(target);
            QVERIFY(desk.opened());
            if (roomFirst) {
                firstWrote.get_future().wait();
                secondStarted.set_value();
                deleted = DeleteUnreferenced("csm_iteminfo", {"Z9"});
            } else {
                // Desk A deletes inside its own transaction and holds it open. Desk B's zone check
                // then waits and finds the zone gone.
                TransactionGuard transaction;
                QVERIFY(transaction.begun());
                deleted = DeleteUnreferenced("csm_iteminfo", {"Z9"});
                holdOpen();
                // The commit is attempted only when the delete succeeded, so a failed delete keeps
                // its own error.
                if (deleted)
                    deleted = transaction.commit();
            }
        }
        deskB.join();
        // Desk A made its module current in this thread and has closed it, so the shared test
        // module must be made current again before the counts.
        db->module().makeCurrent();

        QCOMPARE(count(Orphans), 0);
        if (roomFirst) {
            QVERIFY2(added, qPrintable(added ? QString() : added.error().text));
            QVERIFY(!deleted);
            QCOMPARE(deleted.error().text, UsedItem);
            QCOMPARE(count("select count(*) from csm_romhandinfo where itemcode='Z9'"), 1);
        } else {
            QVERIFY2(deleted, qPrintable(deleted ? QString() : deleted.error().text));
            QVERIFY(!added);
            QCOMPARE(count("select count(*) from csm_iteminfo where itemcode='Z9'"), 0);
            // The refused room must not have been written by desk B either.
            QCOMPARE(count("select count(*) from csm_romhandinfo where romhandcode='R901'"), 0);
        }
    }

    // On PostgreSQL the zone is also enforced by the database: a room written without any
    // check cannot outlive its zone.
    void uncheckedRoomCannotBeOrphaned()
    {
        // SQLite has no enforced zone reference here, so this case runs on PostgreSQL only.
        if (TestEngine() != Engine::PostgreSQL)
            QSKIP("foreign keys are PostgreSQL's; SQLite's single writer serialises the checks");
        // Desk B's check is skipped entirely: the insert names a zone that does not exist, so the
        // database itself must refuse it.
        const auto added = QueryExec("insert into csm_romhandinfo(romhandcode,romhandname,itemcode,status) "
                                     "values('R902','房','NOZONE',0)");
        QVERIFY(!added);
        QCOMPARE(count(Orphans), 0);
    }
};

QTEST_GUILESS_MAIN(ReferencesTest)
#include "dbtest_references.moc"
