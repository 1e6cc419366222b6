#include "core/dmmain.h"

#include "core/logging.h"
#include "core/program_folder.h"
#include "core/system_ini.h"
#include "core/turnmny.h"
#include "core/sql_values.h"

#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

namespace {
thread_local TDMMain *currentModule = nullptr;
QAtomicInt connectionCounter;

bool execRaw(QSqlDatabase db, const QString &sql, QString *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    if (error)
        *error = SqlErrorText(q.lastError());
    return false;
}

// Statements that can be prepared and kept: the others (DDL, PRAGMA, transaction control)
// run directly, since PostgreSQL cannot prepare them.
bool preparable(const QString &sql)
{
    const QString head = sql.trimmed().section(QLatin1Char(' '), 0, 0).toLower();
    return head == QLatin1String("select") || head == QLatin1String("insert") || head == QLatin1String("update")
        || head == QLatin1String("delete") || head == QLatin1String("with") || head == QLatin1String("values");
}

// What kind of failure a database error is (see QueryOpen). Every statement's failure comes
// through here, so a wait for another desk reads the same wherever it happens.
Error classify(const QSqlError &sqlError, const SqlDialect &dialect)
{
    Error error;
    error.text = dialect.describe(sqlError);
    error.code = sqlError.nativeErrorCode();
    error.kind = dialect.classify(sqlError);
    if (dialect.waitedTooLong(sqlError)) {
        // The engine's words ("database is locked", "canceling statement due to lock
        // timeout") mean nothing at the desk.
        error.kind = ErrorKind::Conflict;
        error.text = OtherDeskBusyMessage;
        error.reason = ErrorReason::OtherDeskBusy;
    }
    // An error without the engine's own code may be a connection that went away under us.
    if (error.kind == ErrorKind::DatabaseFailure && error.code.isEmpty() && HasDMMain() && !DMMain().answers())
        error.kind = ErrorKind::ConnectionLost;
    return error;
}

std::unexpected<Error> failed(const QSqlError &sqlError, const QString &sql)
{
    // Without a current module, the unconnected one's (see DMMain()).
    const SqlDialect &dialect = DMMain().dialect();
    const Error error = classify(sqlError, dialect);
    if (error.kind == ErrorKind::ConnectionLost && HasDMMain())
        DMMain().noteConnectionLost();
    // The log keeps the engine's own cause, whatever the user is shown.
    const QString cause = dialect.describe(sqlError);
    if (error.kind == ErrorKind::Conflict)
        qCInfo(lcDatabase).noquote() << "conflict:" << cause << "in" << sql.simplified();
    else
        qCWarning(lcDatabase).noquote() << "failed:" << cause << "in" << sql.simplified();
    return std::unexpected<Error>(error);
}

std::unexpected<Error> notConnected()
{
    return ConnectionLostError(QStringLiteral("the database is not open"));
}

// Runs a statement on the current connection: prepared and kept when it can be.
Result<std::shared_ptr<QSqlQuery>> run(const QString &sql, const QVariantList &args)
{
    if (!HasDMMain() || !DMMain().isOpen())
        return notConnected();
    TDMMain &module = DMMain();
    std::shared_ptr<QSqlQuery> query;
    bool ok = false;
    if (preparable(sql)) {
        auto prepared = module.preparedStatement(sql);
        if (!prepared) {
            // A statement that cannot even be prepared spoils the sequence all the same.
            if (module.inTransaction())
                module.noteStatementFailure();
            return Forward(prepared.error());
        }
        query = *prepared;
        for (int i = 0; i < args.size(); ++i)
            query->bindValue(i, args.at(i));
        ok = query->exec();
    } else {
        query = std::make_shared<QSqlQuery>(module.database());
        query->setForwardOnly(module.dialect().readsRowsAsTheyCome());
        ok = args.isEmpty() ? query->exec(sql) : (query->prepare(sql) && [&] {
            for (int i = 0; i < args.size(); ++i)
                query->bindValue(i, args.at(i));
            return query->exec();
        }());
    }
    if (!ok) {
        const QSqlError error = query->lastError();
        query->finish();
        // A failed statement spoils the transaction it ran in (PostgreSQL aborts it).
        if (module.inTransaction())
            module.noteStatementFailure();
        return failed(error, sql);
    }
    return query;
}
} // namespace

TDMMain::TDMMain()
    : connectionName_(QStringLiteral("velmora_%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
    if (!currentModule)
        currentModule = this;
}

TDMMain::~TDMMain()
{
    close();
    if (QSqlDatabase::contains(connectionName_))
        QSqlDatabase::removeDatabase(connectionName_);
    if (currentModule == this)
        currentModule = nullptr;
}

void TDMMain::makeCurrent() { currentModule = this; }

void TDMMain::setConnectionString(const QString &text) { connectionString_ = text; }

ConnectionTarget TDMMain::targetFromConnectionString(const QString &text)
{
    const DatabaseIni ini = ParseConnectionString(text);
    ConnectionTarget target;
    target.engine = EngineNamed(ini.engine);
    target.host = ini.servername;
    target.user = ini.username;
    target.password = ini.password;
    target.database = ini.s_datebase;
    target.sqliteFile = DialectOf(target.engine).databaseFile(DataFolder(), ini.s_datebase);
    return target;
}

Result<> TDMMain::open()
{
    const QString engine = ParseConnectionString(connectionString_).engine;
    if (!IsKnownEngine(engine)) {
        close();
        return Refusal(QStringLiteral("未知的数据库类型：%1").arg(engine));
    }
    return open(targetFromConnectionString(connectionString_));
}

Result<> TDMMain::open(const ConnectionTarget &target)
{
    close();
    if (QSqlDatabase::contains(connectionName_))
        QSqlDatabase::removeDatabase(connectionName_);
    engine_ = target.engine;
    if (auto opened = dialect().open(connectionName_, target, waitLimits_); !opened) {
        close();
        return opened;
    }
    return {};
}

Result<> TDMMain::setWaitLimits(const WaitLimits &limits)
{
    waitLimits_ = limits;
    if (!isOpen())
        return {};
    if (const QString failure = dialect().applyWaitLimits(database(), limits); !failure.isEmpty())
        return DatabaseFailure(failure);
    return {};
}

void TDMMain::close()
{
    // A connection the server has ended cannot free its prepared statements, and the driver
    // warns for each: let the driver go first, so that they have nothing left to free.
    if (!prepared_.isEmpty() && (lost_ || (isOpen() && !answers())))
        QSqlDatabase::removeDatabase(connectionName_);
    prepared_.clear();
    levels_.clear();
    lost_ = false;
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
}

bool TDMMain::isOpen() const
{
    return QSqlDatabase::contains(connectionName_)
        && QSqlDatabase::database(connectionName_, false).isOpen();
}

QSqlDatabase TDMMain::database() const
{
    return QSqlDatabase::database(connectionName_, false);
}

Result<> TDMMain::beginTransaction()
{
    if (!isOpen())
        return notConnected();
    // A sequence begun inside another becomes a savepoint: it can fail and roll back alone,
    // and only the outermost commit makes anything permanent.
    QString sql;
    if (levels_.isEmpty())
        sql = dialect().beginWrite();
    else
        sql = QStringLiteral("SAVEPOINT velmora_%1").arg(levels_.size());
    QSqlQuery q(database());
    if (!q.exec(sql))
        return failed(q.lastError(), sql);
    levels_.append(false);
    return {};
}

void TDMMain::noteStatementFailure()
{
    if (!levels_.isEmpty())
        levels_.last() = true;
}

Result<> TDMMain::commitTransaction()
{
    if (levels_.isEmpty())
        return {};
    // PostgreSQL would turn this commit into a silent rollback; say so on both engines.
    if (levels_.last()) {
        rollbackTransaction();
        return DatabaseFailure(QStringLiteral("操作中有语句执行失败，已全部撤销"));
    }
    const QString sql = levels_.size() == 1 ? QStringLiteral("COMMIT")
                                            : QStringLiteral("RELEASE SAVEPOINT velmora_%1").arg(levels_.size() - 1);
    QSqlQuery q(database());
    if (q.exec(sql)) {
        levels_.removeLast();
        return {};
    }
    const QSqlError error = q.lastError();
    rollbackTransaction();
    return failed(error, sql);
}

Result<std::shared_ptr<QSqlQuery>> TDMMain::preparedStatement(const QString &sql)
{
    // Texts built from a varying number of values would otherwise pile up prepared
    // statements on the server for as long as the desk runs: past a bound, the idle ones go.
    constexpr int KeptTexts = 512;
    if (prepared_.size() >= KeptTexts && !prepared_.contains(sql)) {
        for (auto it = prepared_.begin(); it != prepared_.end();) {
            std::erase_if(it.value(), [](const std::shared_ptr<QSqlQuery> &q) { return q.use_count() == 1; });
            it = it.value().empty() ? prepared_.erase(it) : std::next(it);
        }
    }
    std::vector<std::shared_ptr<QSqlQuery>> &copies = prepared_[sql];
    for (const auto &query : copies)
        if (query.use_count() == 1)
            return query;
    auto query = std::make_shared<QSqlQuery>(database());
    query->setForwardOnly(dialect().readsRowsAsTheyCome());
    if (!query->prepare(sql))
        return failed(query->lastError(), sql);
    copies.push_back(query);
    return query;
}

bool TDMMain::answers()
{
    if (!isOpen())
        return false;
    QSqlQuery probe(database());
    // A server that answers with an error (an aborted transaction) is still there, unless the
    // error is that it ended this connection.
    if (probe.exec(QStringLiteral("select 1")))
        return true;
    const QSqlError error = probe.lastError();
    return !error.nativeErrorCode().isEmpty() && dialect().classify(error) != ErrorKind::ConnectionLost;
}

void TDMMain::rollbackTransaction()
{
    if (levels_.isEmpty())
        return;
    if (levels_.size() == 1) {
        execRaw(database(), QStringLiteral("ROLLBACK"), nullptr);
    } else {
        const QString name = QStringLiteral("velmora_%1").arg(levels_.size() - 1);
        execRaw(database(), QStringLiteral("ROLLBACK TO SAVEPOINT ") + name, nullptr);
        execRaw(database(), QStringLiteral("RELEASE SAVEPOINT ") + name, nullptr);
    }
    levels_.removeLast();
}

TDMMain &DMMain()
{
    if (currentModule)
        return *currentModule;
    // Without a data module nothing reaches the database: this one is never opened, so every
    // statement reports a lost connection instead of the program failing.
    thread_local std::unique_ptr<TDMMain> unconnected;
    if (!unconnected) {
        unconnected = std::make_unique<TDMMain>();
        currentModule = nullptr;  // its constructor made it current; it must not stay so
    }
    return *unconnected;
}

bool HasDMMain() { return currentModule != nullptr; }

QSqlQuery NewQuery() { return QSqlQuery(DMMain().database()); }

Rows::~Rows()
{
    // The statement stays prepared for its next use; only its cursor is released.
    if (query_)
        query_->finish();
}

QSqlRecord Rows::record() const { return query_->record(); }

Result<Rows> QueryOpen(const QString &sql, const QVariantList &args)
{
    auto query = run(sql, args);
    if (!query)
        return Forward(query.error());
    return Rows(std::move(*query));
}

Result<int> QueryExec(const QString &sql, const QVariantList &args)
{
    auto query = run(sql, args);
    if (!query)
        return Forward(query.error());
    const int changed = (*query)->numRowsAffected();
    (*query)->finish();
    return changed;
}

Result<bool> QueryExists(const QString &sql, const QVariantList &args)
{
    auto rows = QueryOpen(sql, args);
    if (!rows)
        return Forward(rows.error());
    return rows->next();
}

Result<QVariant> QueryValue(const QString &sql, const QVariantList &args)
{
    auto rows = QueryOpen(sql, args);
    if (!rows)
        return Forward(rows.error());
    return rows->next() ? rows->value(0) : QVariant();
}

Result<> TransBegin()
{
    if (!HasDMMain())
        return notConnected();
    return DMMain().beginTransaction();
}

Result<> TransCommit()
{
    if (!HasDMMain())
        return notConnected();
    return DMMain().commitTransaction();
}

void TransRollback()
{
    if (HasDMMain())
        DMMain().rollbackTransaction();
}

TransactionGuard::TransactionGuard() : begun_(TransBegin()) {}

TransactionGuard::~TransactionGuard()
{
    if (begun_ && !done_)
        TransRollback();
}

Result<> TransactionGuard::commit()
{
    if (!begun_)
        return begun_;
    if (done_)
        return DatabaseFailure(QStringLiteral("the write sequence was already ended"));
    done_ = true;
    return TransCommit();
}

Result<Money> CalcTurnMoney(const QString &schemeCode, QChar mode, const QDateTime &start, const QDateTime &end)
{
    auto rows = QueryOpen(QStringLiteral("select %1 from csm_feeproject f where f.prjcode=?")
                              .arg(TimeChargeSchemeColumns(QStringLiteral("f"))),
                          {schemeCode});
    if (!rows)
        return Forward(rows.error());
    return TURNMNY(start, end, rows->next() ? TimeChargeSchemeAt(rows->query(), 0) : std::nullopt, mode);
}
