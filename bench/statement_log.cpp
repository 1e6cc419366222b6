/*
 * Records the text of each statement the connection runs while a StatementLog lives, only on
 * SQLite and only when built with VELMORA_BENCH_SQLITE_TRACE: the constructor installs traced as
 * the connection's trace, traced appends each text, and the destructor removes it.
 */
#include "statement_log.h"

#include "core/dmmain.h"

#include <QSqlDriver>

#ifdef VELMORA_BENCH_SQLITE_TRACE
#include <sqlite3.h>
#endif

StatementLog::StatementLog(Engine engine)
{
#ifdef VELMORA_BENCH_SQLITE_TRACE
    const QVariant handle = DMMain().database().driver()->handle();
    // Another driver's handle fails this type-name check, leaving handle_ null so StatementsOf
    // returns nullopt.
    if (engine == Engine::SQLite && handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData());
        handle_ = db;
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementLog::traced, this);
    }
#else
    Q_UNUSED(engine);
#endif
}

StatementLog::~StatementLog()
{
#ifdef VELMORA_BENCH_SQLITE_TRACE
    if (handle_)
        sqlite3_trace_v2(static_cast<sqlite3 *>(handle_), 0, nullptr, nullptr);
#endif
}

int StatementLog::traced(unsigned, void *self, void *, void *text)
{
    static_cast<StatementLog *>(self)->texts_ << QString::fromUtf8(static_cast<const char *>(text));
    return 0;
}

std::optional<QStringList> StatementsOf(Engine engine, const std::function<void()> &operation)
{
    StatementLog log(engine);
    operation();
    return log.logging() ? std::optional<QStringList>(log.texts()) : std::nullopt;
}
