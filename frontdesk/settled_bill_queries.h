#pragma once
// What the three look-back windows of the front desk read: returned and free bills, returned
// and gifted lines, every consumption line of a range, and the bills on member credit. They
// only read. Each answer comes with its totals, in a full order, and a read that fails says so
// (an empty list means nothing matched, never that the database refused).
#include "core/money.h"
#include "core/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

// The status filter's entry for "every status" ("--(全部)--").
inline const QString AllStatuses = QStringLiteral("ALL");

// A range of times: from `from`, up to `to`, which belongs to it when `toIncluded`.
struct TimeRange {
    QDateTime from, to;
    bool toIncluded = true;
};
// The business days from the first to the last date picked. A day that ends at or before the
// time it starts (10:00 to 02:00) ends on the next calendar day; one that ends at the very time
// it starts is a full day that stops short of the next one's start. Unset times count as
// midnight.
TimeRange BusinessDays(const QDate &from, const QDate &to, const QTime &dayStart, const QTime &dayEnd);
// The calendar days from the first to the last date, both whole.
TimeRange WholeDays(const QDate &from, const QDate &to);

// A settled bill row (csm_billmaster) with its status in words.
struct QueriedBill {
    QString billcode, membercode;
    int billstatus = 0;
    QString statusvalue;  // 退单 / 免单 / 挂账 / 已结账
    int feebodys = 0;
    Money deposit, feemny, primny, actmny;
    // What a member still owes on a credit bill: the consumption less the discount and the
    // deposit the centre kept, never below nothing.
    Money owed;
    QString acctbody;
    QDateTime acctdate;
    QString bmemo;
};
struct QueriedBills {
    QList<QueriedBill> rows;
    int feebodys = 0;
    Money deposit, feemny, primny, actmny, owed;
};

// A consumption line with its bill and goods.
struct QueriedLine {
    int id = 0;
    QString billcode;     // empty while the bill is open
    QString romhandcode;
    QString brandcode;
    QString brandname;    // as the lists show it: returns and gifts marked
    int xfstatus = 0;
    QString statusvalue;  // 退单 / 赠单 for those
    Money price, number, zkrate, zkmny, xfmny;
    QString servername;
    QDateTime tallytime;
    QString tallymen;
    QString tdreason;     // a return's reason
};
struct QueriedLines {
    QList<QueriedLine> rows;
    Money zkmny, xfmny;
};

// Returned (2) and free (3) bills settled in the business days of the range; `billcode` when
// not blank names the one bill; `status` "2", "3" or AllStatuses.
struct FreeAndReturnedFilter {
    QDate from, to;
    QString billcode;
    QString status = AllStatuses;
};
Result<QueriedBills> FreeAndReturnedBills(const FreeAndReturnedFilter &filter, const QTime &dayStart,
                                          const QTime &dayEnd);

// Returned (1) and gifted (2) lines booked in the business days of the range, of open bills
// too; `brandcode` when not blank names the goods; `status` "1", "2" or AllStatuses.
struct ReturnedAndGiftedFilter {
    QDate from, to;
    QString brandcode;
    QString status = AllStatuses;
};
Result<QueriedLines> ReturnedAndGiftedLines(const ReturnedAndGiftedFilter &filter, const QTime &dayStart,
                                            const QTime &dayEnd);

// Every line booked on the days of the range, open and settled bills alike. With a column
// chosen, only lines whose tag (or goods name) is exactly the keyword; an empty keyword then
// matches nothing.
enum class ConsumptionColumn { None, Tag, GoodsName };
struct ConsumptionFilter {
    QDate from, to;
    ConsumptionColumn column = ConsumptionColumn::None;
    QString keyword;
};
Result<QueriedLines> ConsumptionLines(const ConsumptionFilter &filter);

// Bills still on member credit (4) settled on the days of the range; `code` when not blank is
// the member's code or the bill's number.
struct CreditBillsFilter {
    QDate from, to;
    QString code;
};
Result<QueriedBills> CreditBills(const CreditBillsFilter &filter);
