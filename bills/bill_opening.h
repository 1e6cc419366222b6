#pragma once
// Opening a guest's bill on one or more hand tags: the tags a desk may open, and the opening
// itself, which puts each tag into use, writes its open bill row with the group's paying tag
// and the base charges of its zone, in one transaction.
#include "core/lookups.h"
#include "core/money.h"
#include "core/result.h"

#include <QList>
#include <QString>
#include <optional>

struct OpeningTag {
    QString code, name, itemcode;
    int status = 0;  // as read: only a free (0) or booked (3) tag can be opened
};

// The free tags of the hand-tag zones, ordered by code, except `except` (the tag the desk
// came with, which is listed on its own).
Result<QList<OpeningTag>> FreeTagsToOpen(const QString &except);
// The tag the desk came with, in whatever state it is; nullopt when no such tag exists.
Result<std::optional<OpeningTag>> TagToOpen(const QString &code);
// The hand-tag zones, ordered by code.
Result<QList<CodeItem>> HandTagZones();

struct TagOpening {
    QList<OpeningTag> tags;  // in the order they were chosen
    QString payingTag;       // one of the tags; it alone carries the deposit
    Money deposit;
    QString memo;
};

inline const QString NoTagToOpenMessage = QStringLiteral("请选择需开单的手牌！");
inline const QString NoPayingTagMessage = QStringLiteral("请右击“开出手牌”列表中设置一个结账手牌！");
QString TagChangedMessage(const QString &code);
QString DepositOutOfRangeMessage();
// A deposit is never negative nor beyond the money range (refused with DepositOutOfRangeMessage).
Result<> CheckDeposit(const Money &deposit);

// Opens the bill. Refused (nothing written) without tags or without a paying tag among them.
// Each tag must still be in the state it was read in: a tag another desk opened, booked or
// freed meanwhile is a Conflict with TagChangedMessage, and nothing of the opening is kept.
// A booked tag's earliest pending booking is used up by the same transaction.
Result<> OpenTags(const TagOpening &opening, const QString &operatorName);

// The opening windows' label of the remark, as refusals name it.
inline const QString OpeningMemoLabel = QStringLiteral("备注");

// Writes the open bill row `mpk` of a tag paying with `payingTag`, inside the caller's
// transaction. A remark wider than its column is refused (nothing written).
Result<> WriteOpenBillRow(const QString &mpk, const QString &tag, const QString &payingTag, const Money &deposit,
                          const QString &operatorName, const QDateTime &now, const QString &memo);

// Writes the base charges (goods with baseflag) onto a newly opened bill row `mpk` of a tag
// in zone `itemcode`: every base charge but "001" and "002", plus the one of the tag's own
// zone when that zone is "001" or "002". Runs inside the caller's transaction.
Result<> WriteBaseCharges(const QString &mpk, const QString &itemcode, const QString &operatorName,
                          const QDateTime &now);
