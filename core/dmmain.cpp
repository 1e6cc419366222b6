#include "core/dmmain.h"

#include "core/program_folder.h"
#include "core/system_ini.h"
#include "core/turnmny.h"
#include "core/sql_values.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>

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

bool prepareAndRun(QSqlQuery &query, const QString &sql, const QVariantList &args, QString *error)
{
    query.setForwardOnly(true);
    bool ok = false;
    if (args.isEmpty()) {
        // Statements without values run directly: PostgreSQL cannot prepare DDL.
        ok = query.exec(sql);
    } else {
        ok = query.prepare(sql);
        if (ok) {
            for (int i = 0; i < args.size(); ++i)
                query.bindValue(i, args.at(i));
            ok = query.exec();
        }
    }
    if (!ok) {
        if (error)
            *error = SqlErrorText(query.lastError());
        // A failed statement spoils the transaction it ran in (PostgreSQL aborts it).
        if (HasDMMain() && DMMain().inTransaction() && query.driver() == DMMain().database().driver())
            DMMain().noteStatementFailure();
    }
    return ok;
}
} // namespace

QString SqlErrorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("数据库错误") : text;
}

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
    target.engine = ini.engine.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0
        ? Engine::PostgreSQL : Engine::SQLite;
    target.host = ini.servername;
    target.user = ini.username;
    target.password = ini.password;
    target.database = ini.s_datebase;
    if (target.engine == Engine::SQLite)
        target.sqliteFile = QDir(DataFolder()).filePath(ini.s_datebase + QStringLiteral(".db"));
    return target;
}

bool TDMMain::open(QString *error)
{
    const QString engine = ParseConnectionString(connectionString_).engine;
    if (!IsKnownEngine(engine)) {
        if (error)
            *error = QStringLiteral("未知的数据库类型：%1").arg(engine);
        close();
        return false;
    }
    return open(targetFromConnectionString(connectionString_), error);
}

bool TDMMain::open(const ConnectionTarget &target, QString *error)
{
    close();
    if (QSqlDatabase::contains(connectionName_))
        QSqlDatabase::removeDatabase(connectionName_);
    engine_ = target.engine;
    QString failure;
    if (target.engine == Engine::SQLite) {
        // Opening a missing file would silently create an empty database.
        if (target.sqliteFile.isEmpty() || !QFileInfo::exists(target.sqliteFile)) {
            if (error)
                *error = QStringLiteral("数据库文件不存在：%1").arg(target.sqliteFile);
            return false;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        db.setDatabaseName(target.sqliteFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open()) {
            failure = SqlErrorText(db.lastError());
        } else {
            // WAL lets other desks read while one writes; writers wait for each other.
            execRaw(db, QStringLiteral("PRAGMA journal_mode=WAL"), nullptr);
            execRaw(db, QStringLiteral("PRAGMA synchronous=NORMAL"), nullptr);
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("select count(*) from sqlite_master")))
                failure = SqlErrorText(probe.lastError());
        }
    } else {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
        QString host = target.host.trimmed();
        int port = 5432;
        const int colon = host.lastIndexOf(QLatin1Char(':'));
        if (colon > 0) {
            bool ok = false;
            const int p = host.mid(colon + 1).toInt(&ok);
            if (ok) {
                port = p;
                host.truncate(colon);
            }
        }
        db.setHostName(host);
        db.setPort(port);
        db.setUserName(target.user);
        db.setPassword(target.password);
        db.setDatabaseName(target.database);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(1, target.connectTimeoutSeconds)));
        if (!db.open())
            failure = SqlErrorText(db.lastError());
        else
            execRaw(db, QStringLiteral("SET client_min_messages TO warning"), nullptr);
    }
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        close();
        return false;
    }
    publicQuery_ = new QSqlQuery(QSqlDatabase::database(connectionName_, false));
    return true;
}

void TDMMain::close()
{
    delete publicQuery_;
    publicQuery_ = nullptr;
    levels_.clear();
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

QSqlQuery &TDMMain::publicQuery()
{
    if (!publicQuery_)
        publicQuery_ = new QSqlQuery(database());
    return *publicQuery_;
}

bool TDMMain::beginTransaction(QString *error)
{
    if (!isOpen()) {
        if (error)
            *error = QStringLiteral("CONNFAIL");
        return false;
    }
    // A sequence begun inside another becomes a savepoint: it can fail and roll back alone,
    // and only the outermost commit makes anything permanent.
    QString sql;
    if (levels_.isEmpty())
        sql = engine_ == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    else
        sql = QStringLiteral("SAVEPOINT velmora_%1").arg(levels_.size());
    if (!execRaw(database(), sql, error))
        return false;
    levels_.append(false);
    return true;
}

void TDMMain::noteStatementFailure()
{
    if (!levels_.isEmpty())
        levels_.last() = true;
}

bool TDMMain::commitTransaction(QString *error)
{
    if (levels_.isEmpty())
        return true;
    // PostgreSQL would turn this commit into a silent rollback; say so on both engines.
    if (levels_.last()) {
        rollbackTransaction();
        if (error)
            *error = QStringLiteral("操作中有语句执行失败，已全部撤销");
        return false;
    }
    const QString sql = levels_.size() == 1 ? QStringLiteral("COMMIT")
                                            : QStringLiteral("RELEASE SAVEPOINT velmora_%1").arg(levels_.size() - 1);
    QString failure;
    if (execRaw(database(), sql, &failure)) {
        levels_.removeLast();
        return true;
    }
    if (error)
        *error = failure;
    rollbackTransaction();
    return false;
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
    if (!currentModule)
        throw DatabaseError(QStringLiteral("CONNFAIL"));
    return *currentModule;
}

bool HasDMMain() { return currentModule != nullptr; }

QSqlQuery NewQuery() { return QSqlQuery(DMMain().database()); }

QString QueryOpen(QSqlQuery &query, const QString &sql, const QVariantList &args, bool ownTransaction)
{
    QString error;
    query.finish();
    if (ownTransaction && !TransBegin(&error))
        return error;
    if (!prepareAndRun(query, sql, args, &error)) {
        if (ownTransaction)
            TransRollback();
        return error;
    }
    if (ownTransaction && !TransCommit(&error))
        return error;
    return {};
}

QString QueryExec(const QString &sql, const QVariantList &args, bool ownTransaction, int *rowsAffected)
{
    if (rowsAffected)
        *rowsAffected = 0;
    if (!DMMain().isOpen())
        return QStringLiteral("CONNFAIL");
    QSqlQuery query = NewQuery();
    const QString error = QueryOpen(query, sql, args, ownTransaction);
    if (error.isEmpty() && rowsAffected)
        *rowsAffected = query.numRowsAffected();
    return error;
}

QSqlQuery QueryOpenOrThrow(const QString &sql, const QVariantList &args)
{
    if (!DMMain().isOpen())
        throw DatabaseError(QStringLiteral("CONNFAIL"));
    QSqlQuery query = NewQuery();
    QString error;
    if (!prepareAndRun(query, sql, args, &error))
        throw DatabaseError(error);
    return query;
}

bool QueryExists(const QString &sql, const QVariantList &args)
{
    return QueryOpenOrThrow(sql, args).next();
}

QVariant QueryValue(const QString &sql, const QVariantList &args)
{
    QSqlQuery query = QueryOpenOrThrow(sql, args);
    return query.next() ? query.value(0) : QVariant();
}

bool TransBegin(QString *error) { return DMMain().beginTransaction(error); }
bool TransCommit(QString *error) { return DMMain().commitTransaction(error); }
void TransRollback()
{
    if (HasDMMain())
        DMMain().rollbackTransaction();
}

TransactionGuard::TransactionGuard() { began_ = TransBegin(&error_); }

TransactionGuard::~TransactionGuard()
{
    if (began_ && !done_)
        TransRollback();
}

bool TransactionGuard::commit(QString *error)
{
    if (!began_ || done_) {
        if (error)
            *error = error_;
        return false;
    }
    done_ = true;
    if (TransCommit(&error_))
        return true;
    if (error)
        *error = error_;
    return false;
}

Money CalcTurnMoney(const QString &schemeCode, QChar mode, const QDateTime &start, const QDateTime &end)
{
    QSqlQuery query = QueryOpenOrThrow(QStringLiteral("select %1 from csm_feeproject f where f.prjcode=?")
                                      .arg(TimeChargeSchemeColumns(QStringLiteral("f"))),
                                  {schemeCode});
    return TURNMNY(start, end, query.next() ? TimeChargeSchemeAt(query, 0) : std::nullopt, mode);
}
