/*
 * Works out count differences and their values for stocktaking lines, checks the lines, and saves
 * a stocktaking in one transaction. SaveStocktaking first validates the lines, the number and the
 * warehouse. It then runs writeStocktaking inside InTransaction. writeStocktaking sets the counted
 * stock first, then writes the header, the csm_syinfo lines, the csm_ckchange movements and the
 * number's used mark. It returns at the first failure. The lines must pass CheckStocktakingLines
 * before writing, because the writer dereferences every count.
 */
#include "stock/stocktaking.h"

#include "core/lookups.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "stock/document_rows.h"
#include "stock/stock_documents.h"
#include "stock/stock_moves.h"

#include <QSet>

QString NoCountMessage(const QString &name)
{
    return QStringLiteral("商品: ") + name + QStringLiteral(" 没有输入盘点数量,请检查!!");
}

Money CountDifference(const StocktakingLine &line)
{
    // For example, a count of 8 against a book quantity of 10 gives −2.
    return line.counted ? *line.counted - line.book : Money();
}

Money CountDifferenceValue(const StocktakingLine &line)
{
    // A product that checkedTimes cannot give counts as 0 here. CheckStocktakingLines refuses such
    // lines before a save.
    return CountDifference(line).checkedTimes(line.price).value_or(Money());
}

Money StocktakingTotal(const QList<StocktakingLine> &lines)
{
    Money total;
    for (const StocktakingLine &line : lines)
        total += CountDifferenceValue(line);
    return total;
}

Result<> CheckStocktakingLines(const QList<StocktakingLine> &lines)
{
    // The checks run in order: goods, count, sign, duplicate, limits. The first failing line
    // decides the message. Duplicates are keyed on the untrimmed code.
    QSet<QString> seen;
    for (const StocktakingLine &line : lines) {
        if (line.brandcode.trimmed().isEmpty())
            return Refusal(NoGoodsMessage);
        if (!line.counted)
            return Refusal(NoCountMessage(line.brandname));
        if (line.counted->isNegative())
            return Refusal(CountedNegativeMessage);
        if (seen.contains(line.brandcode))
            return Refusal(CountedTwiceMessage(line.brandname));
        seen.insert(line.brandcode);
        if (!line.counted->withinLimit() || !line.book.withinLimit() || !line.price.withinLimit()
            || !CountDifference(line).checkedTimes(line.price))
            return Refusal(AmountTooLargeMessage);
    }
    // Each line's value may fit while their sum does not, so the total is checked separately.
    if (!CheckedSum(lines, CountDifferenceValue))
        return Refusal(AmountTooLargeMessage);
    return {};
}

namespace {

Result<> writeStocktaking(const Stocktaking &s, const QString &operatorName)
{
    const Result<QDateTime> now = ServerNowNotBefore(s.date, StocktakingDateLabel);
    if (!now)
        return Forward(now.error());
    QList<CountedStock> counts;
    for (const StocktakingLine &line : s.lines)
        counts << CountedStock{line.brandcode, line.brandname, line.book, *line.counted};
    // This runs first, so a changed book quantity stops the save before the header or the lines
    // are written.
    if (Result<> set = SetCountedStock(s.warehouse, counts); !set)
        return set;

    const DocumentHeader header{s.number, QString(), s.warehouse, s.handler, operatorName, *now,
                                StocktakingTotal(s.lines), {}, {}, {}, StocktakingKindName, QString(), s.memo};
    if (Result<> written = InsertDocumentHeader(header); !written)
        return written;

    QList<QVariantList> lineRows, movementRows;
    for (const StocktakingLine &line : s.lines) {
        // The difference is computed once and shared by the line row and the movement row.
        const QVariant difference = CountDifference(line).toSql();
        lineRows << QVariantList{s.number, line.brandcode, line.counted->toSql(), line.book.toSql(), difference,
                                 line.price.toSql()};
        // The movement goes out of warehouse 0 and into the counted warehouse. The movement list
        // therefore changes that warehouse by the signed difference: a gain adds and a loss
        // subtracts.
        movementRows << QVariantList{line.brandcode, s.number, difference, s.handler.trimmed(), SqlDateTime(*now),
                                     operatorName, 1, 0, WarehouseKey(s.warehouse)};
    }
    if (Result<> lines = InsertRows(QStringLiteral("csm_syinfo"),
                                    {"purchaseid", "brandcode", "pdnum", "truenum", "synum", "brandprice"}, lineRows);
        !lines)
        return lines;
    if (Result<> movements = InsertRows(QStringLiteral("csm_ckchange"),
                                        {"brandcode", "purchaseid", "plnum", "plname", "pldatetime", "operator", "plflag",
                                         "warehouseid_out", "warehouseid_in"},
                                        movementRows);
        !movements)
        return movements;
    // The number is marked used last, within the same transaction.
    return MarkDocumentNumberUsed(StocktakingPrefix, s.number);
}

} // namespace

Result<> SaveStocktaking(const Stocktaking &stocktaking, const QString &operatorName)
{
    if (Result<> lines = CheckStocktakingLines(stocktaking.lines); !lines)
        return lines;
    // The number must carry the "pd" prefix.
    if (!IsDocumentNumber(StocktakingPrefix, stocktaking.number))
        return Refusal(NotADocumentNumberMessage);
    if (WarehouseKey(stocktaking.warehouse).isNull())
        return Refusal(NoWarehouseMessage);
    // Every write shares one transaction, so a failure at any step leaves nothing written.
    return InTransaction([&] { return writeStocktaking(stocktaking, operatorName); });
}
