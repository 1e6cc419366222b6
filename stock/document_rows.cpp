#include "stock/document_rows.h"

#include "core/basic_services.h"
#include "core/lookups.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
// Bound values per statement: far below SQLite's oldest limit (999).
constexpr qsizetype ValuesPerStatement = 900;
} // namespace

Result<> InsertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    if (!IsPlainIdentifier(table) || !std::all_of(columns.cbegin(), columns.cend(), IsPlainIdentifier))
        return Refusal(QStringLiteral("invalid table or column name"));
    const qsizetype width = columns.size();
    if (width == 0)
        return {};
    const QString oneRow = QLatin1Char('(') + QStringList(width, QStringLiteral("?")).join(QLatin1Char(','))
                           + QLatin1Char(')');
    const qsizetype rowsPerStatement = std::max<qsizetype>(1, ValuesPerStatement / width);
    for (qsizetype start = 0; start < rows.size(); start += rowsPerStatement) {
        const qsizetype count = std::min(rowsPerStatement, rows.size() - start);
        QVariantList values;
        values.reserve(count * width);
        for (qsizetype i = start; i < start + count; ++i) {
            if (rows[i].size() != width)
                return Refusal(QStringLiteral("a row of %1 does not match its columns").arg(table));
            values += rows[i];
        }
        if (Result<> done = Exec(QStringLiteral("insert into %1 (%2) values %3")
                                     .arg(table, columns.join(QLatin1Char(',')),
                                          QStringList(count, oneRow).join(QLatin1Char(','))),
                                 values);
            !done)
            return done;
    }
    return {};
}

Result<> InsertDocumentHeader(const DocumentHeader &h)
{
    // The date alone, and the time of day alone on the day every time of day is stored on.
    const QDateTime day(h.serverNow.date(), QTime(0, 0));
    const QDateTime timeOfDay(ZeroDate().date(), h.serverNow.time());
    // Texts left empty are stored as empty texts, as every reader of the documents expects.
    const auto text = [](const QString &t) { return t.isNull() ? QStringLiteral("") : t; };
    return Exec(QStringLiteral("insert into csm_purchaseinfo(purchaseid,supplierid,warehouseid,purchasename,purchasedate,"
                               "purchasetime,operator,sp,ap,sap,aap,status,pstatus,back) "
                               "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {h.number, text(h.supplierId), WarehouseKey(h.warehouse), text(h.handler.trimmed()), SqlDateTime(day),
                 SqlDateTime(timeOfDay), text(h.operatorName), h.sp.toSql(), h.ap.toSql(), h.sap.toSql(),
                 h.aap.toSql(), text(h.status), text(h.pstatus), text(h.memo)});
}

Result<QDateTime> ServerNowNotBefore(const QDateTime &documentDate, const QString &dateLabel)
{
    Result<QDateTime> now = ReadServerNow();
    if (!now)
        return now;
    if (!documentDate.isValid() || documentDate > *now)
        return Refusal(dateLabel + QStringLiteral("过大，请检查！"));
    return now;
}

bool IsDocumentNumber(const QString &prefix, const QString &number)
{
    static const QRegularExpression shape(QStringLiteral("^[0-9]{12,}$"));
    return number.startsWith(prefix) && shape.match(number.mid(prefix.size())).hasMatch();
}

Result<> MarkDocumentNumberUsed(const QString &prefix, const QString &number)
{
    if (!IsDocumentNumber(prefix, number))
        return Refusal(NotADocumentNumberMessage);
    const QString digits = number.mid(prefix.size());
    // A reservation of an earlier day is cleared by the first number handed out on a new day;
    // such a number comes back as used. A number already used changes no row.
    return ExecOne(QStringLiteral("insert into csm_getcode(codetype,codeheader,codenum,status) values(?,?,?,1) "
                                  "on conflict(codetype,codeheader,codenum) do update set status=1 "
                                  "where csm_getcode.status is null or csm_getcode.status=0"),
                   {prefix, digits.left(8), digits.mid(8)}, NumberAlreadyUsedMessage);
}
