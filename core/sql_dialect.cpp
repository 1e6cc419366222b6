#include "core/sql_dialect.h"

#include "core/system_ini.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

// Each engine's dialect, in its own file.
const SqlDialect &SqliteDialect();
const SqlDialect &PostgresDialect();

QString SqlErrorText(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("数据库错误") : text;
}

QString SqlDialect::describe(const QSqlError &error) const { return SqlErrorText(error); }

QString SqlDialect::execDirect(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) ? QString() : SqlErrorText(q.lastError());
}

const SqlDialect &DialectOf(Engine engine)
{
    if (engine == Engine::PostgreSQL)
        return PostgresDialect();
    return SqliteDialect();
}

Engine EngineNamed(const QString &name)
{
    return name.trimmed().compare(IniNames::EnginePostgresql, Qt::CaseInsensitive) == 0 ? Engine::PostgreSQL
                                                                                          : Engine::SQLite;
}

// A database name goes into CREATE/DROP DATABASE as text (it cannot be bound), so only plain
// names are accepted; they are then quoted, so the name keeps its case. Room is left for the
// suffix of the name a database is built under.
bool IsValidDatabaseName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{1,40}$"));
    return plain.match(name).hasMatch();
}
