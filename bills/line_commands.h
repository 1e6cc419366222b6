#pragma once
// The commands on a line already written to an open bill: gifting it, returning part or all
// of it, and stopping its time charge. Each is written at once, in a transaction of its own,
// and re-checks the line's state in the write. None changes a bill at a cash desk: a Conflict
// with BillAtCashDeskMessage (frontdesk/checkout_claim.h) while its tag is in checkout.
#include "core/money.h"
#include "core/result.h"
#include "bills/consumption.h"

#include <QDateTime>
#include <QString>

inline const QString AlreadyGiftedMessage = QStringLiteral("此消费项目已赠出！");
inline const QString AlreadyReturnedMessage = QStringLiteral("此消费项目已退单！");
inline const QString GiftRunningChargeMessage = QStringLiteral("此商品为计时消费，请停止计费后再赠单！");
inline const QString ReturnRunningChargeMessage = QStringLiteral("此商品为计时消费，请停止计费后再退单！");
inline const QString LineChangedMessage = QStringLiteral("此消费项目已被其他操作员改变，请重新打开消费窗口！");
inline const QString ChargeAlreadyStoppedMessage = QStringLiteral("此项目已停止计费！");
inline const QString ReturnQuantityMissingMessage = QStringLiteral("请输入消费退单数量！");
inline const QString ReturnQuantityTooLargeMessage = QStringLiteral("超过可退数量！");

// Whether the line may be gifted / returned, as the desk sees it; the refusal otherwise.
Result<> GiftAllowed(const BillLine &line);
Result<> ReturnAllowed(const BillLine &line);
// What may still be returned of the line.
Money ReturnableQuantity(const BillLine &line);

// Gifts the line: its amount moves to the discount column and it is marked gifted. Refused
// for a line that is returned (or has returns), gifted or charged by time and running, as
// the database has it now.
Result<> GiftLine(int lineId);

struct LineReturn {
    int lineId = 0;
    Money quantity;
    QString reason;
};
// Returns `quantity` of the line: a line of its own with the negated quantity and amount,
// marked returned, pointing at the line, with the reason, the operator and the time; the
// stock of stock-managed goods goes back to the warehouse. Never more than what is left of
// the line after earlier returns (refused: ReturnQuantityTooLargeMessage).
Result<> ReturnLine(const LineReturn &request, const QString &warehouse, const QString &operatorName);

// Stops the running time charge of a line at `now`: its quantity, amount and price are fixed
// by its scheme, and a room line frees its room. Once only: a Conflict
// (ChargeAlreadyStoppedMessage) when it was stopped meanwhile.
Result<> StopLineCharge(int lineId, const QDateTime &now);
