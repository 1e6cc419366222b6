#pragma once
// Stocktaking: the counted quantities of one warehouse, their differences from the book
// quantities and the save that sets the stock to the count.
#include "core/money.h"
#include "core/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

inline const QString StocktakingKindName = QStringLiteral("盘点");
inline const QString StocktakingPrefix = QStringLiteral("pd");
inline const QString StocktakingDateLabel = QStringLiteral("盘点日期： ");

struct StocktakingLine {
    QString brandcode;
    QString brandname;
    Money price;
    Money book;                     // the stock when the line was picked
    std::optional<Money> counted;   // none while the cell is empty; 0 is a count
};

inline const QString CountedNegativeMessage = QStringLiteral("盘点数量不能小于0,请检查!!");
QString NoCountMessage(const QString &name);

// counted − book: a loss is negative, a gain positive (0 without a count).
Money CountDifference(const StocktakingLine &line);
// The difference's value at the goods' price, to four decimals.
Money CountDifferenceValue(const StocktakingLine &line);
// The net value of all differences.
Money StocktakingTotal(const QList<StocktakingLine> &lines);

// Refuses a line without goods or without a count, a count below 0 and a goods item on two
// lines. No lines is a valid stocktaking (a header only).
Result<> CheckStocktakingLines(const QList<StocktakingLine> &lines);

struct Stocktaking {
    QString number;       // from NewDocumentCode with the prefix "pd"
    QString warehouse;    // the counted warehouse
    QDateTime date;       // the date field: not after the server's clock
    QString handler;      // "经办人"
    QString memo;
    QList<StocktakingLine> lines;
};

// Saves the stocktaking as one write sequence at the server's time by the logged-in operator:
// the header, the counted lines, one movement per line with its difference, the stock set to
// the counts, and the number's used mark. The stock of each goods item is set only while it is
// still the book quantity of its line: when a sale or document changed it since the line was
// picked, nothing is written and the Conflict names the new book quantity
// (BookChangedMessage), so the count can be checked again.
Result<> SaveStocktaking(const Stocktaking &stocktaking, const QString &operatorName);
