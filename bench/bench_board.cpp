// The front-desk board against the bare reads of the same rows, on SQLite and PostgreSQL:
//   refresh      ReadBoardPlaces(AllStates) + CountBoardTotals, what every refresh tick reads
//   glances      ReadBillGlances, the occupied places' tool tips: read once when the pointer
//                first rests on the board after a tick
//   select tag   ReadPlaceBill of a tag with an open bill
//   select room  ReadPlaceBill of a room charged by time on a group's bill
// The bare reads run the same statements with a plain QSqlQuery, each prepared
// once on the connection as the data module keeps its statements, and only take the values
// out of the rows: the least any reading of those rows can cost. Each measure
// also times the round trip of "select 1" on the same connection, prepared once: the least
// any statement costs, so a selection (one statement) can never be cheaper than it.
//
// bench_board [--warmup N] [--reps N] [--engine sqlite|postgresql]...
// Without --engine: SQLite, and PostgreSQL too when VELMORA_BENCH_PGHOST is set.
#include "bare_statement.h"
#include "bench_database.h"
#include "bench_steps.h"
#include "board_data.h"
#include "harness.h"

#include "core/dmmain.h"
#include "frontdesk/board.h"
#include "bills/bill_lines.h"
#include "core/turnmny.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlRecord>
#include <QTextStream>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// Refreshes may take at most this many times the bare read.
constexpr double RefreshGoal = 1.5;

const QString RefreshGroup = QStringLiteral("refresh");
const QString SelectTagGroup = QStringLiteral("select tag");
const QString SelectRoomGroup = QStringLiteral("select room");
const QString BareRead = QStringLiteral("bare read");
const QString BoardRefresh = QStringLiteral("ReadBoardPlaces+CountBoardTotals");
const QString GlancesGroup = QStringLiteral("glances");
const QString BareGlances = QStringLiteral("bare glances select");
const QString GlancesCase = QStringLiteral("ReadBillGlances");
const QString BareLines = QStringLiteral("bare lines select");
const QString BareHeadAndLines = QStringLiteral("bare head+lines select");
const QString RoundTrip = QStringLiteral("select 1 round trip");
const QString PlaceBillCase = QStringLiteral("ReadPlaceBill");

// "select 1" prepared once on the current connection and run again and again.
class TrivialStatement {
public:
    TrivialStatement() : query_(DMMain().database())
    {
        FetchAsTheDeskDoes(query_);
        if (!query_.prepare(QStringLiteral("select 1")))
            throw BenchFailure(SqlErrorText(query_.lastError()));
    }
    void run()
    {
        if (!query_.exec())
            throw BenchFailure(SqlErrorText(query_.lastError()));
        long long kept = 0;
        while (query_.next())
            kept += query_.value(0).toInt();
        KeepValue(kept);
    }
private:
    QSqlQuery query_;
};

// The bare reads' statements, prepared once per engine's connection (dropped before it closes):
// PostgreSQL plans a statement prepared anew every time, which no floor should include.
std::map<QString, std::unique_ptr<QSqlQuery>> bareStatements;

QSqlQuery &bareStatement(const QString &sql, const QVariantList &args)
{
    std::unique_ptr<QSqlQuery> &q = bareStatements[sql];
    if (!q) {
        q = std::make_unique<QSqlQuery>(DMMain().database());
        FetchAsTheDeskDoes(*q);
        if (!q->prepare(sql))
            throw BenchFailure(SqlErrorText(q->lastError()));
    }
    for (int i = 0; i < args.size(); ++i)
        q->bindValue(i, args[i]);
    if (!q->exec())
        throw BenchFailure(SqlErrorText(q->lastError()));
    return *q;
}

// The statements of frontdesk/board.cpp, shared, so the bare reads fetch exactly the rows the
// board fetches; the row counts are compared before anything is timed.
// Runs the statement and takes every value of every row; returns the row count.
int readAll(const QString &sql, const QVariantList &args, int columns)
{
    QSqlQuery &q = bareStatement(sql, args);
    int rows = 0;
    long long kept = 0;
    while (q.next()) {
        ++rows;
        for (int c = 0; c < columns; ++c)
            kept += q.value(c).isNull();
    }
    KeepValue(kept);
    q.finish();
    return rows;
}

int columnCount(const QString &sql, const QVariantList &args)
{
    QSqlQuery q(DMMain().database());
    if (!q.prepare(sql))
        throw BenchFailure(SqlErrorText(q.lastError()));
    for (const QVariant &a : args)
        q.addBindValue(a);
    if (!q.exec())
        throw BenchFailure(SqlErrorText(q.lastError()));
    return q.record().count();
}

struct BareSelection {
    bool room = false;
    QString code;
    int lineColumns = 0;

    // The lines ReadPlaceBill reads, by the key it ends up with: a tag's and a room's paying
    // group.
    int lines(const QString &payingTag) const
    {
        return readAll(BillLinesSql(LinesOf::PayingGroup), {payingTag}, lineColumns);
    }
    // The statement ReadPlaceBill runs (head and lines), values taken but not converted or
    // valued; the head row is not counted.
    int headAndLines() const
    {
        return readAll(PlaceBillSql(room), {code}, lineColumns + HeadColumns) - 1;
    }
    // part, start, persons, paying tag
    static constexpr int HeadColumns = 4;
};

int bareRefresh()
{
    return readAll(BoardPlacesSql(false), {}, 5);
}

int glanceColumns = 0;

int bareGlances()
{
    return readAll(BillGlancesSql(), {}, glanceColumns);
}

void refresh()
{
    const BoardTotals totals = CountBoardTotals(valueOf(ReadBoardPlaces(AllStates)));
    KeepValue(totals.tagTotal + totals.roomTotal);
}

bool check(bool condition, const QString &what, QString *error)
{
    if (!condition && error->isEmpty())
        *error = what;
    return condition;
}

// The board and the bare reads see the rows the data was written with.
bool checkSample(const BoardSample &sample, const QDateTime &now, const BareSelection &tag,
                 const BareSelection &room, QString *error)
{
    const QList<BoardPlace> places = valueOf(ReadBoardPlaces(AllStates));
    const BoardTotals totals = CountBoardTotals(places);
    check(places.size() == sample.places && bareRefresh() == sample.places, QStringLiteral("place count"), error);
    check(totals.tags[StatusOccupied] + totals.rooms[StatusOccupied] == sample.occupied,
          QStringLiteral("occupied count"), error);

    // The sample tag pays for the room's group: it reads the group's lines and keeps its own.
    const PlaceBill tagBill = valueOf(ReadPlaceBill(sample.tag, false, now));
    check(tagBill.found && tagBill.lines.size() == sample.tagLines && tag.lines(sample.tag) == sample.roomLines
              && tag.headAndLines() == sample.roomLines,
          QStringLiteral("lines of tag %1").arg(sample.tag), error);

    const PlaceBill roomBill = valueOf(ReadPlaceBill(sample.room, true, now));
    bool valued = false;
    for (const BillLine &l : roomBill.lines)
        valued = valued || (l.brandcode == sample.room && l.chargeRunning() && l.valuedAmount() > Money());
    check(roomBill.found && roomBill.payingTag == sample.tag && roomBill.persons == 4
              && roomBill.lines.size() == sample.roomLines && room.lines(roomBill.payingTag) == sample.roomLines
              && room.headAndLines() == sample.roomLines && valued,
          QStringLiteral("lines of room %1").arg(sample.room), error);
    check(tagBill.groupReceivable == roomBill.receivable, QStringLiteral("group of tag %1").arg(sample.tag), error);

    const BillGlances glances = valueOf(ReadBillGlances(now));
    const int openRows = valueOf(QueryValue(QStringLiteral("select count(*) from csm_tmpmaster where coalesce(status,0)=0"))).toInt();
    // every occupied room has its glance (besides the goods charged by time)
    int roomsAtAGlance = 0;
    for (const BoardPlace &p : places)
        roomsAtAGlance += IsRoomZoneType(p.typecode) && p.status == StatusOccupied && glances.rooms.contains(p.code);
    check(glances.tags.size() == openRows && roomsAtAGlance == totals.rooms[StatusOccupied]
              && roomsAtAGlance == BoardDataShape().runningRooms
              && glances.tags.value(sample.tag).amount == tagBill.receivable
              && glances.rooms.value(sample.room).amount == roomBill.receivable
              && bareGlances() >= openRows + int(glances.rooms.size()),
          QStringLiteral("glances"), error);
    return error->isEmpty();
}

bool runEngine(Engine engine, const BenchSettings &settings, BenchTable &table, QTextStream &info)
{
    const QString name = EngineName(engine);
    QElapsedTimer clock;
    clock.start();
    BenchDatabase db(engine);
    // The bare statements go before the connection does.
    struct DropStatements {
        ~DropStatements() { bareStatements.clear(); }
    } dropStatements;
    if (!db.ok()) {
        info << name << ": cannot install the database: " << db.error() << Qt::endl;
        return false;
    }
    const qint64 installMs = clock.restart();
    // A fixed moment keeps every run's valuation the same.
    const QDateTime now(QDate(2026, 12, 12), QTime(22, 0));
    const BoardDataShape shape;
    BoardSample sample;
    QString error;
    if (!WriteBoardData(shape, now, &sample, &error)) {
        info << name << ": cannot write the data: " << error << Qt::endl;
        return false;
    }
    info << name << ": installed in " << installMs << " ms, data written in " << clock.elapsed() << " ms ("
         << sample.places << " places, " << shape.openBills << " open bills; selecting tag " << sample.tag << " with "
         << sample.tagLines << " lines, room " << sample.room << " with " << sample.roomLines << " lines)"
         << Qt::endl;

    try {
        BareSelection tag{false, sample.tag, 0};
        BareSelection room{true, sample.room, 0};
        tag.lineColumns = room.lineColumns = columnCount(BillLinesSql(LinesOf::Tag), {sample.tag});
        glanceColumns = columnCount(BillGlancesSql(), {});
        if (!checkSample(sample, now, tag, room, &error)) {
            info << name << ": the data read back is not what was written: " << error << Qt::endl;
            return false;
        }

        auto trivial = std::make_shared<TrivialStatement>();
        // The main window's icon update would join this comparison as one more case.
        table.measure(name, RefreshGroup,
                      {{RoundTrip, {}, [trivial] { trivial->run(); }},
                       {BareRead, {}, [] { KeepValue(bareRefresh()); }},
                       {BoardRefresh, BareRead, refresh}},
                      settings);
        // The window reads the server's clock besides (one round trip of its own).
        table.measure(name, GlancesGroup,
                      {{RoundTrip, {}, [trivial] { trivial->run(); }},
                       {BareGlances, {}, [] { KeepValue(bareGlances()); }},
                       {GlancesCase, BareGlances, [now] { KeepValue(valueOf(ReadBillGlances(now)).tags.size()); }}},
                      settings);

        const QString payer = sample.tag;
        for (const BareSelection *s : {&tag, &room}) {
            table.measure(name, s->room ? SelectRoomGroup : SelectTagGroup,
                          {{RoundTrip, {}, [trivial] { trivial->run(); }},
                           {BareLines, {}, [s, payer] { KeepValue(s->lines(payer)); }},
                           {BareHeadAndLines, BareLines, [s] { KeepValue(s->headAndLines()); }},
                           {PlaceBillCase, BareLines,
                            [s, now] { KeepValue(valueOf(ReadPlaceBill(s->code, s->room, now)).lines.size()); }}},
                          settings);
        }
    } catch (const BenchFailure &e) {
        info << name << ": " << e.text() << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CountForeignWarnings();
    const std::optional<BenchArguments> args =
        ParseBenchArguments(app, QStringLiteral("Front-desk board benchmark"), BenchSettings());
    if (!args)
        return 2;
    const BenchSettings settings = args->settings;
    const QList<Engine> chosen = args->engines;
    QTextStream out(stdout);

    BenchTable table;
    bool allRan = true;
    for (Engine e : chosen)
        allRan = runEngine(e, settings, table, out) && allRan;

    out << Qt::endl << "warm-up " << settings.warmup << ", " << settings.repetitions
        << " timed runs per case; ratio = median / median of the case's base row" << Qt::endl << Qt::endl;
    table.print(out);
    out << Qt::endl;
    QStringList engines;
    for (Engine e : chosen)
        engines << EngineName(e);
    PrintGoals(out, table, engines, {{RefreshGroup, BoardRefresh}}, RefreshGoal, "the bare read");
    // Against the physical limit: how many round trips of "select 1" a case costs (measured
    // in the same repetitions, so the same load fell on both).
    auto median = [&table](const QString &engine, const QString &group, const QString &name) -> std::optional<double> {
        for (const BenchRow &row : table.rows())
            if (row.engine == engine && row.group == group && row.name == name)
                return row.timing.medianUs;
        return std::nullopt;
    };
    const struct { const QString *group, *name; } limits[] = {
        {&RefreshGroup, &BoardRefresh}, {&GlancesGroup, &GlancesCase}, {&SelectTagGroup, &PlaceBillCase}, {&SelectRoomGroup, &PlaceBillCase},
        {&SelectTagGroup, &BareHeadAndLines}, {&SelectRoomGroup, &BareHeadAndLines}};
    for (Engine e : chosen) {
        for (const auto &l : limits) {
            const std::optional<double> trip = median(EngineName(e), *l.group, RoundTrip);
            const std::optional<double> cost = median(EngineName(e), *l.group, *l.name);
            if (trip && cost && *trip > 0)
                out << EngineName(e) << ", " << *l.group << ": " << *l.name << " = "
                    << QString::number(*cost / *trip, 'f', 1) << " round trips of select 1 ("
                    << QString::number(*trip, 'f', 1) << " us)" << Qt::endl;
        }
    }
    const int warnings = ReportForeignWarnings(out);
    return allRan && warnings == 0 ? 0 : 1;
}
