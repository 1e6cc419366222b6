// The stock query over 10,000 goods in 5 warehouses (50,000 stock rows), on SQLite and
// PostgreSQL:
//   open stock query   StockLevelList with no filter, against the bare read of its statement
//   one warehouse      StockLevelList of one warehouse, against the bare read of that statement
//   window             opening TFrm_ckselect (offscreen, every row into the grid), against the
//                      bare read; shown for what the user waits, not held to the goal
// On SQLite the program checks, by the statements the connection runs, that the bare reads
// run the statements StockLevelList runs.
//
// bench_stock_query [--warmup N] [--reps N] [--engine sqlite|postgresql]...
// Without --engine: SQLite, and PostgreSQL too when VELMORA_BENCH_PGHOST is set.
#include "bare_statement.h"
#include "bench_database.h"
#include "bench_steps.h"
#include "harness.h"
#include "statement_log.h"

#include "core/dmmain.h"
#include "core/money.h"
#include "stock/TFrm_ckselect.h"
#include "stock/stock_queries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTableView>
#include <QTextStream>

namespace {

constexpr int GoodsRows = 10000;
constexpr int Warehouses = 5;
constexpr int FirstWarehouse = 1000;
const QString OneWarehouse = QStringLiteral("1003");

const QString OpenGroup = QStringLiteral("open stock query");
const QString WarehouseGroup = QStringLiteral("one warehouse");
const QString WindowGroup = QStringLiteral("window");
const QString BareRead = QStringLiteral("bare read");
const QString LogicCase = QStringLiteral("StockLevelList");

// The statement of StockLevelList (stock/stock_queries.cpp), copied: it must stay the same
// text. On SQLite the program checks that it is the statement StockLevelList runs.
const QString StockSql = QStringLiteral(
    "select c.warehouseId,d.warehouseName,b.brandcode,b.brandname,b.brandUnit,c.brandnum,b.bdprice,a.brandtypecode "
    "from csm_ck c join csm_brandinfo b on b.brandcode=c.brandcode "
    "join csm_warehouse d on d.warehouseId=c.warehouseId "
    "left join csm_brandtype a on a.brandtypecode=b.brandtypecode "
    "where coalesce(c.brandnum,0)<>0");
const QString Order = QStringLiteral(" order by c.warehouseId,b.brandcode");
const QString AllSql = StockSql + Order;
const QString WarehouseSql = StockSql + QStringLiteral(" and c.warehouseId=?") + Order;
constexpr int StockColumns = 8;

// Rows written by multi-row inserts of this many rows each.
constexpr int RowsPerInsert = 100;

void insertRows(const QString &head, const QString &row, int columns, const QList<QVariantList> &rows)
{
    for (int start = 0; start < rows.size(); start += RowsPerInsert) {
        const int count = qMin(RowsPerInsert, int(rows.size()) - start);
        QStringList values;
        QVariantList args;
        for (int i = 0; i < count; ++i) {
            values << row;
            args << rows[start + i];
        }
        Q_ASSERT(args.size() == count * columns);
        valueOf(QueryExec(head + values.join(QLatin1Char(',')), args));
    }
}

// 10,000 goods (every 20th without a type), 5 warehouses, a stock row of every goods item in
// every warehouse (one in 50 empty, one in 50 below zero); how many rows the query lists.
int writeStock()
{
    TransactionGuard transaction;
    succeeded(transaction.begun());
    valueOf(QueryExec(QStringLiteral("insert into csm_brandtype(brandtypecode,brandtypename,kcflag) values('004','酒水饮料',1)")));
    QList<QVariantList> warehouses;
    for (int w = 1; w < Warehouses; ++w)
        warehouses << QVariantList{FirstWarehouse + w, u("仓库") + QString::number(w)};
    insertRows(QStringLiteral("insert into csm_warehouse(warehouseId,warehouseName) values "), QStringLiteral("(?,?)"), 2,
               warehouses);
    QList<QVariantList> goods, stock;
    int listed = 0;
    for (int n = 0; n < GoodsRows; ++n) {
        const QString brandcode = code("G", n, 5);
        goods << QVariantList{brandcode, u("商品") + QString::number(n), n % 20 == 0 ? QVariant() : QVariant(u("004")),
                              QStringLiteral("SP%1").arg(n), Money::fromRaw(50000 + n * 100).toSql(), u("瓶"), 1};
        for (int w = 0; w < Warehouses; ++w) {
            const int quantity = (n + w) % 50 == 0 ? 0 : (n + w) % 50 == 1 ? -3 : (n + w) % 50;
            stock << QVariantList{brandcode, FirstWarehouse + w, quantity};
            listed += quantity != 0;
        }
    }
    insertRows(QStringLiteral("insert into csm_brandinfo(brandcode,brandname,brandtypecode,pycode,bdprice,brandUnit,kcflag) values "),
               QStringLiteral("(?,?,?,?,?,?,?)"), 7, goods);
    insertRows(QStringLiteral("insert into csm_ck(brandcode,warehouseId,brandnum) values "), QStringLiteral("(?,?,?)"), 3,
               stock);
    succeeded(transaction.commit());
    return listed;
}

// A bare read: the statement prepared once, every value of every row taken.
class BareStockRead {
public:
    explicit BareStockRead(const QString &sql, QVariantList args = {}) : query_(prepareOnce(sql)), args_(std::move(args)) {}
    int run()
    {
        QSqlQuery &q = *query_;
        for (int i = 0; i < args_.size(); ++i)
            q.bindValue(i, args_[i]);
        execute(q);
        if (q.record().count() != StockColumns)
            throw BenchFailure(QStringLiteral("the bare read takes %1 columns of a statement of %2")
                                   .arg(StockColumns)
                                   .arg(q.record().count()));
        int rows = 0;
        long long kept = 0;
        while (q.next()) {
            ++rows;
            for (int c = 0; c < StockColumns; ++c)
                kept += q.value(c).isNull();
        }
        q.finish();
        KeepValue(kept);
        return rows;
    }

private:
    std::unique_ptr<QSqlQuery> query_;
    QVariantList args_;
};

int openWindow()
{
    TFrm_ckselect w;
    w.show();
    QCoreApplication::processEvents();
    const int rows = w.dbg_ck->model()->rowCount();
    w.close();
    return rows;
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
    try {
        const int listed = writeStock();
        info << name << ": " << GoodsRows << " goods in " << Warehouses << " warehouses written in " << clock.elapsed()
             << " ms" << Qt::endl;
        BareStockRead bareAll(AllSql);
        BareStockRead bareOne(WarehouseSql, {OneWarehouse.toInt()});

        // What every case reads is what was written.
        const int logicAll = int(valueOf(StockLevelList({})).rows.size());
        const int logicOne = int(valueOf(StockLevelList({OneWarehouse, AllStockCodes, QString()})).rows.size());
        if (logicAll != listed || bareAll.run() != listed || bareOne.run() != logicOne || logicOne == 0
            || openWindow() != listed)
            throw BenchFailure(QStringLiteral("the rows read back are not the %1 written").arg(listed));
        const std::optional<QStringList> logicStatements = StatementsOf(engine, [] { (void)StockLevelList({}); });
        const std::optional<QStringList> bareStatements = StatementsOf(engine, [&] { bareAll.run(); });
        const std::optional<QStringList> oneStatements = StatementsOf(engine, [] { (void)StockLevelList({OneWarehouse, AllStockCodes, QString()}); });
        const std::optional<QStringList> bareOneStatements = StatementsOf(engine, [&] { bareOne.run(); });
        if ((logicStatements && *logicStatements != *bareStatements) || (oneStatements && *oneStatements != *bareOneStatements))
            throw BenchFailure(QStringLiteral("StockLevelList runs\n  %1\nthe bare read\n  %2")
                                   .arg(logicStatements->join(QStringLiteral("\n  ")),
                                        bareStatements->join(QStringLiteral("\n  "))));
        info << name << ": checked — " << listed << " rows listed"
             << (logicStatements ? ", the bare reads run the statements StockLevelList runs" : "") << Qt::endl;

        table.measure(name, OpenGroup,
                      {{BareRead, {}, [&] { KeepValue(bareAll.run()); }},
                       {LogicCase, BareRead, [] { KeepValue(valueOf(StockLevelList({})).rows.size()); }}},
                      settings);
        table.measure(name, WarehouseGroup,
                      {{BareRead, {}, [&] { KeepValue(bareOne.run()); }},
                       {LogicCase, BareRead, [] { KeepValue(valueOf(StockLevelList({OneWarehouse, AllStockCodes, QString()})).rows.size()); }}},
                      settings);
        // Every row into the grid is slow: fewer repetitions, so that a run stays within minutes.
        BenchSettings windowSettings;
        windowSettings.warmup = qMin(settings.warmup, 1);
        windowSettings.repetitions = qMax(3, settings.repetitions / 60);
        table.measure(name, WindowGroup,
                      {{BareRead, {}, [&] { KeepValue(bareAll.run()); }},
                       {QStringLiteral("open TFrm_ckselect"), BareRead, [] { KeepValue(openWindow()); }}},
                      windowSettings);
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
    BenchSettings defaults;
    defaults.warmup = 5;
    defaults.repetitions = 60;
    const std::optional<BenchArguments> args = ParseBenchArguments(app, QStringLiteral("Stock query benchmark"), defaults);
    if (!args)
        return 2;
    QTextStream out(stdout);
    BenchTable table;
    bool allRan = true;
    QStringList engines;
    for (Engine e : args->engines) {
        allRan = runEngine(e, args->settings, table, out) && allRan;
        engines << EngineName(e);
    }
    out << Qt::endl << "warm-up " << args->settings.warmup << ", " << args->settings.repetitions
        << " timed runs per case (window: fewer); ratio = median / median of the case's base row" << Qt::endl
        << Qt::endl;
    table.print(out);
    PrintGoals(out, table, engines, {{OpenGroup, LogicCase}, {WarehouseGroup, LogicCase}}, 1.5, "the bare read");
    const int warnings = ReportForeignWarnings(out);
    return allRan && warnings == 0 ? 0 : 1;
}
