#pragma once
// Valuation of time-charged consumption (rooms, timed items) under a charge scheme.
// Pure: the caller reads the scheme row and the times, so running charges can be valued
// against the database clock on either engine.
#include "core/money.h"

#include <QChar>
#include <QDateTime>
#include <optional>

// One csm_feeproject row.
struct TimeChargeScheme {
    int prjunit = 0;     // minutes per charging unit
    Money prjprice;      // price per unit
    int minminute = 0;   // step in minutes for a part unit (notype 0)
    Money maxconsume;    // cap on the amount, when above 0
    int notype = 0;      // part unit: 0 by minminute steps, 1 as a whole unit
    int lateminute = 0;  // free minutes after the start
    int minunit = 0;     // least units once charging has started, when above 0
    Money minmny;        // least amount once charging has started, when above 0
};

// What a valuation beyond ±MoneyLimit gives (with its sign): the first value past the limit,
// which every range check refuses; a valuation never wraps.
inline constexpr Money BeyondMoneyLimit = Money::fromRaw(MoneyLimit.raw() + 1);

// Mode 'S': charged units (four decimals). Mode 'J': amount. Case-insensitive; any other
// mode, a missing scheme or one without a positive unit gives 0. A result beyond ±MoneyLimit
// (a huge price running for a long time) is BeyondMoneyLimit, unless the scheme's cap
// (maxconsume) brings the amount back within.
Money TURNMNY(const QDateTime &start, const QDateTime &end,
              const std::optional<TimeChargeScheme> &scheme, QChar mode);

class QSqlQuery;
// The scheme columns of csm_feeproject as a select list for a table alias ("f"):
// prjcode first, then the eight valuation columns.
QString TimeChargeSchemeColumns(const QString &alias);
// The scheme read back from a query row at column `first`; nullopt when the row had no scheme
// (prjcode NULL, e.g. from a left join).
std::optional<TimeChargeScheme> TimeChargeSchemeAt(const QSqlQuery &query, int first);
