// The goods window over 10,000 goods rows, on SQLite and PostgreSQL:
//   open list   RecordList::refresh of the window's list statement, against the bare read
//   filter      the search builder's "类似于" condition applied to the loaded rows, against
//               asking the database for the same rows
//   window      opening Tfrm_brandinfo (offscreen), jumping to the last row, paging through
//               every row, against painting one page of the grid
// On SQLite the program also counts the statements each step runs (sqlite3_trace_v2 on the
// connection): the list is read once, and neither filtering nor scrolling reads anything.
//
// bench_goods [--warmup N] [--reps N] [--engine sqlite|postgresql]...
// Without --engine: SQLite, and PostgreSQL too when VELMORA_BENCH_PGHOST is set.
#include "bare_statement.h"
#include "bench_database.h"
#include "bench_steps.h"
#include "harness.h"
#include "statement_log.h"

#include "catalogue/Tfrm_brandinfo.h"
#include "maintenance/record_list.h"
#include "core/dmmain.h"
#include "core/money.h"
#include "core/pinyin.h"
#include "schema/row_writer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QTableView>
#include <QTextStream>


namespace {

constexpr int GoodsRows = 10000;

const QString OpenGroup = QStringLiteral("open list");
const QString FilterGroup = QStringLiteral("filter");
const QString WindowGroup = QStringLiteral("window");
const QString BareRead = QStringLiteral("bare read");
const QString BareLikeRead = QStringLiteral("bare read where brandname like ?");
const QString OnePage = QStringLiteral("paint one page");

// The goods window's list statement, read back from the window so that the bare read and
// RecordList read exactly what the window reads.
QString goodsListSql()
{
    Tfrm_brandinfo w;
    return w.ListSQL;
}

// Name stems: "类似于 水" matches the first two, a fifth of the rows.
const char *const Stems[] = {"矿泉水", "柠檬水", "可口可乐", "红茶", "绿茶", "青岛啤酒", "中华香烟", "足疗", "全身按摩", "扬州炒饭"};
const QString FilterText = QStringLiteral("(brandname like '%水%')");
constexpr int FilterMatches = GoodsRows / 5;

bool writeGoods(QString *error)
{
    TransactionGuard transaction;
    if (!transaction.begun()) {
        *error = transaction.begun().error().text;
        return false;
    }
    RowWriter w;
    const QStringList typeColumns{QStringLiteral("brandtypecode"), QStringLiteral("brandtypename"),
                                  QStringLiteral("clflag"), QStringLiteral("serverflag"), QStringLiteral("kcflag")};
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("004"), QStringLiteral("酒水饮料"), 0, 0, 1});
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("006"), QStringLiteral("按摩足疗"), 0, 1, 0});
    w.insert(QStringLiteral("csm_brandtype"), typeColumns, {QStringLiteral("007"), QStringLiteral("休闲计时"), 1, 0, 0});
    w.insert(QStringLiteral("csm_feeproject"),
             {QStringLiteral("prjcode"), QStringLiteral("prjname"), QStringLiteral("prjunit"), QStringLiteral("prjprice")},
             {QStringLiteral("01"), QStringLiteral("棋牌室计时"), 60, Money::fromInt(30).toSql()});
    const QStringList goodsColumns{QStringLiteral("brandcode"), QStringLiteral("brandname"),
                                   QStringLiteral("brandtypecode"), QStringLiteral("pycode"), QStringLiteral("bdprice"),
                                   QStringLiteral("brandUnit"), QStringLiteral("prjcode"), QStringLiteral("kcflag")};
    for (int n = 0; n < GoodsRows && w.result(); ++n) {
        const int stem = n % 10;
        const QString name = QString::fromUtf8(Stems[stem]) + QString::number(n);
        const QString type = stem < 7 ? QStringLiteral("004") : stem < 9 ? QStringLiteral("006") : QStringLiteral("007");
        w.insert(QStringLiteral("csm_brandinfo"), goodsColumns,
                 {QStringLiteral("G%1").arg(n, 5, 10, QLatin1Char('0')), name, type, GetPinyinCode(name),
                  Money::fromRaw(50000 + n * 100).toSql(), QStringLiteral("份"),
                  stem == 9 ? QVariant(QStringLiteral("01")) : QVariant(), stem < 7 ? 1 : 0});
    }
    if (!w.result()) {
        *error = w.result().error().text;
        return false;
    }
    if (auto committed = transaction.commit(); !committed) {
        *error = committed.error().text;
        return false;
    }
    return true;
}

// Runs the statement with a plain query and takes every value of every row.
int bareRead(const QString &sql, const QVariantList &args = {})
{
    QSqlQuery q(DMMain().database());
    FetchAsTheDeskDoes(q);
    if (!q.prepare(sql))
        throw BenchFailure(SqlErrorText(q.lastError()));
    for (const QVariant &a : args)
        q.addBindValue(a);
    if (!q.exec())
        throw BenchFailure(SqlErrorText(q.lastError()));
    const int columns = q.record().count();
    int rows = 0;
    long long kept = 0;
    while (q.next()) {
        ++rows;
        for (int c = 0; c < columns; ++c)
            kept += q.value(c).isNull();
    }
    KeepValue(kept);
    return rows;
}

// Statements run by one call of the operation; "-" when they cannot be counted.
QString statementsOf(Engine engine, const std::function<void()> &operation)
{
    const std::optional<QStringList> run = StatementsOf(engine, operation);
    return run ? QString::number(run->size()) : QStringLiteral("-");
}

struct OpenWindow {
    Tfrm_brandinfo window;
    QTableView *grid = nullptr;
    OpenWindow()
    {
        window.show();
        QCoreApplication::processEvents();
        grid = window.findChild<QTableView *>(QStringLiteral("dbgBase"));
    }
};

void paintGrid(QTableView *grid) { grid->viewport()->repaint(); }

// The last row current, as Ctrl+End in the grid does.
void jumpToEnd(QTableView *grid)
{
    grid->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
    grid->scrollToBottom();
    paintGrid(grid);
    grid->scrollToTop();
}

// Every page of the grid painted in turn, top to bottom; the number of pages.
int pageThrough(QTableView *grid)
{
    QScrollBar *bar = grid->verticalScrollBar();
    int pages = 0;
    for (int v = 0;; v += bar->pageStep()) {
        bar->setValue(v);
        paintGrid(grid);
        ++pages;
        if (v >= bar->maximum())
            break;
    }
    bar->setValue(0);
    return pages;
}

bool runEngine(Engine engine, const BenchSettings &settings, BenchTable &table, QTextStream &info)
{
    const QString name = EngineName(engine);
    QElapsedTimer clock;
    clock.start();
    BenchDatabase db(engine);
    if (!db.ok()) {
        info << name << ": cannot install the database: " << db.error() << Qt::endl;
        return false;
    }
    QString error;
    if (!writeGoods(&error)) {
        info << name << ": cannot write the goods: " << error << Qt::endl;
        return false;
    }
    info << name << ": " << GoodsRows << " goods written in " << clock.elapsed() << " ms" << Qt::endl;

    try {
        const QString sql = goodsListSql();
        RecordList list;
        list.setStatement(sql);
        // The condition goes before the list's order.
        const qsizetype order = sql.lastIndexOf(QStringLiteral(" order by"));
        const QString likeSql = (order < 0 ? sql : sql.left(order)) + QStringLiteral(" where a.brandname like ?")
            + (order < 0 ? QString() : sql.mid(order));
        const QVariantList likeArgs{QStringLiteral("%水%")};

        // What every case reads is what was written.
        const Result<> refreshed = list.refresh();
        const Result<> filtered = list.setFilterText(FilterText);
        const int filteredRows = list.count();
        OpenWindow probe;
        if (!refreshed || !filtered || bareRead(sql) != GoodsRows || filteredRows != FilterMatches
            || bareRead(likeSql, likeArgs) != FilterMatches || probe.window.adobase->count() != GoodsRows) {
            info << name << ": the rows read back are not what was written "
                 << (refreshed ? QString() : refreshed.error().text) << (filtered ? QString() : filtered.error().text) << Qt::endl;
            return false;
        }

        table.measure(name, OpenGroup,
                      {{BareRead, {}, [&] { KeepValue(bareRead(sql)); }},
                       {QStringLiteral("RecordList::refresh"), BareRead, [&] { KeepValue(bool(list.refresh())); }}},
                      settings);
        (void)list.refresh();
        table.measure(name, FilterGroup,
                      {{BareLikeRead, {}, [&] { KeepValue(bareRead(likeSql, likeArgs)); }},
                       {QStringLiteral("setFilterText 类似于"), BareLikeRead,
                        [&] {
                            (void)list.setFilterText(FilterText);
                            KeepValue(list.count());
                        }},
                       {QStringLiteral("setFilterText cleared"), BareLikeRead,
                        [&] {
                            (void)list.setFilterText(QString());
                            KeepValue(list.count());
                        }}},
                      settings);

        // Windows are slow to paint: fewer repetitions, so that a run stays within minutes.
        BenchSettings windowSettings;
        windowSettings.warmup = qMin(settings.warmup, 2);
        windowSettings.repetitions = qMax(5, settings.repetitions / 30);
        QTableView *grid = probe.grid;
        int pages = 0;
        table.measure(name, WindowGroup,
                      {{OnePage, {}, [&] { paintGrid(grid); }},
                       {QStringLiteral("open Tfrm_brandinfo"), OnePage,
                        [] {
                            OpenWindow w;
                            KeepValue(w.window.adobase->count());
                        }},
                       {QStringLiteral("jump to the last row"), OnePage, [&] { jumpToEnd(grid); }},
                       {QStringLiteral("page through every row"), OnePage, [&] { pages = pageThrough(grid); }}},
                      windowSettings);

        info << name << ": statements run — bare read " << statementsOf(engine, [&] { bareRead(sql); })
             << ", RecordList::refresh " << statementsOf(engine, [&] { (void)list.refresh(); }) << ", setFilterText "
             << statementsOf(engine, [&] { (void)list.setFilterText(FilterText); }) << ", open Tfrm_brandinfo "
             << statementsOf(engine, [] { OpenWindow w; }) << ", jump to the last row "
             << statementsOf(engine, [&] { jumpToEnd(grid); }) << ", page through " << pages << " pages "
             << statementsOf(engine, [&] { pageThrough(grid); }) << Qt::endl;
    } catch (const BenchFailure &e) {
        info << name << ": " << e.text() << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CountForeignWarnings();
    const std::optional<BenchArguments> args =
        ParseBenchArguments(app, QStringLiteral("Goods window benchmark"), BenchSettings());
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
        << " timed runs per case (window cases: fewer); ratio = median / median of the case's base row" << Qt::endl
        << Qt::endl;
    table.print(out);
    const int warnings = ReportForeignWarnings(out);
    return allRan && warnings == 0 ? 0 : 1;
}
