#pragma once
// Rearranging open bills without settling them: a quantity of a line to another tag's bill,
// whole bills into one, some tags of a bill into a bill of their own, a guest from one hand
// tag to another, a running room charge from one room to another.
//
// Each move is one transaction that first holds every tag of the bills it touches (and the
// rooms it changes), in the order every write sequence takes places: rooms before tags, each
// kind in code order. So nothing moves while any of those tags is at a cash desk (a Conflict
// with BillAtCashDeskMessage): merging, splitting and a tag change all change the paying tag
// that the checkout's hold is keyed on. Every write then re-checks what it changes and counts
// the rows; a move that lost to another desk writes nothing and says why.
#include "core/money.h"
#include "core/result.h"
#include "bills/bill_lines.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Another desk changed one of the bills since this desk read them (merged, split, settled it,
// changed a tag).
inline const QString BillMovedMessage = QStringLiteral("账单已被其他操作员改变，请重新选择！");

// --- Transferring consumption to another tag ---------------------------------------------

inline const QString TransferTargetMissingMessage = QStringLiteral("请输入目标手牌！");
inline const QString TransferQuantityMissingMessage = QStringLiteral("转单数量不能为空！");
inline const QString TransferQuantityInvalidMessage = QStringLiteral("转单数量必须是大于0的数字！");
inline const QString TransferQuantityTooLargeMessage = QStringLiteral("超过可转单数量！");
inline const QString TransferTargetNotOpenMessage = QStringLiteral("目标手牌当前状态尚未开出或不可用！");
inline const QString TransferTargetNoBillMessage = QStringLiteral("无法进行消费转单操作！");
inline const QString TransferSameTagMessage = QStringLiteral("目标手牌与当前手牌相同！");
// A gift keeps no price to divide, and a share of a running charge would be charged twice.
inline const QString TransferOnlyWholeMessage = QStringLiteral("赠送或正在计费的消费项目只能整项转单！");
inline const QString TransferDoneMessage = QStringLiteral("转单操作成功！");

// Whether the line may be moved at all, as the desk sees it: never a return line, nor a line
// returned in full.
Result<> TransferAllowed(const BillLine &line);
// What may be moved of the line: its quantity less what has been returned of it.
Money TransferableQuantity(const BillLine &line);
// Whether `quantity` of the line may be moved: positive, not above what may be moved, and the
// whole of a gifted line or a running time charge.
Result<> CheckTransferQuantity(const BillLine &line, const Money &quantity);

struct LineTransfer {
    int lineId = 0;
    Money quantity;
    QString source;  // the hand tag whose bill the desk saw the line on
    QString target;  // the hand tag whose open bill row receives it
};
// Moves the quantity of the line to the target tag's open bill row; a line no longer on the
// source tag's open bill is a Conflict (LineChangedMessage). The whole of what may be
// moved moves the line itself (same key) with its returns; less than that leaves the rest on
// the line, with its returns, and puts what moves on a new line of the target at the line's
// price, start, technician and terms. A technician serving the source tag for a line that moves whole
// serves the target tag from then on, unless he still has running work on the source tag.
Result<> TransferLine(const LineTransfer &transfer);

// --- Merging and splitting bills -----------------------------------------------------------

// An open bill row as the merge and split lists show it.
struct OpenBillRow {
    QString romhandcode;
    QDateTime billdate;
    QString billbody;
};

inline const QString MergeMainMissingMessage = QStringLiteral("请设置一个主单手牌号！");
inline const QString MergeTooFewMessage = QStringLiteral("请选择要合并的帐单！");
inline const QString MergeDoneMessage = QStringLiteral("账单合并成功！");
inline const QString MergeFailedMessage = QStringLiteral("账单合并失败！");

struct MergeChoice {
    QString startingMain;            // the paying tag of the starting tag's bill; empty: none
    QList<OpenBillRow> starting;     // that bill's master row
    QList<OpenBillRow> others;       // every other open bill's master row, by code
};
// The bills that may be merged with the bill of `startingTag`.
Result<MergeChoice> ReadMergeChoice(const QString &startingTag);
// Makes every bill whose paying tag `bills` names pay with `mainTag`, which must be one of
// them; at least two bills. Each must still be an open bill of its own (a Conflict,
// BillMovedMessage, when another desk merged, split or settled it meanwhile).
Result<> MergeBills(const QStringList &bills, const QString &mainTag);

inline const QString SplitMainMissingMessage = QStringLiteral("请为拆分后的账单设置主手牌号！");
inline const QString SplitNothingMessage = QStringLiteral("请选择要拆分的手牌！");
inline const QString SplitMasterStaysMessage = QStringLiteral("主手牌不能拆分出去！");
inline const QString SplitDoneMessage = QStringLiteral("账单拆分成功！");
inline const QString SplitFailedMessage = QStringLiteral("账单拆分失败！");

struct SplitChoice {
    QString payingTag;               // the bill's paying tag; empty: no open bill
    QList<OpenBillRow> tags;         // the bill's tags, by code
};
Result<SplitChoice> ReadSplitChoice(const QString &startingTag);
// The tags (never the paying tag itself) leave the bill of `payingTag` and pay together with
// `mainTag`, one of them. Each must still be on that bill (a Conflict, BillMovedMessage).
Result<> SplitBill(const QString &payingTag, const QStringList &tags, const QString &mainTag);

// --- Changing a hand tag or a room ---------------------------------------------------------

inline const QString TagTargetMissingMessage = QStringLiteral("请输入目标手牌号！");
inline const QString TagTargetUnknownMessage = QStringLiteral("目标手牌不存在！");
inline const QString TagTargetTakenMessage = QStringLiteral("目标手牌已占用，请重新输入！");
inline const QString TagTargetNotTagMessage = QStringLiteral("目标号码不是手牌，请重新输入！");
inline const QString TagNoBillMessage = QStringLiteral("原手牌没有未结帐单，不能更换！");
inline const QString TagChangeDoneMessage = QStringLiteral("手牌更换成功！");
inline const QString TagChangeFailedMessage = QStringLiteral("手牌更换失败！");
QString AskTagChangeMessage(const QString &from, const QString &to);

// Whether `to` may receive a guest as the desk sees it now (the change checks again): a hand
// tag that exists and is free.
Result<> CheckTagChangeTarget(const QString &to);
// Moves the guest of hand tag `from` to the free tag `to`: the old tag is free, the new one in
// use, the bill row (deposit, lines, key) goes with the guest. When `from` paid for the bill,
// the bill's other tags pay with `to` and the technicians serving `from` serve `to`, so that
// the freed tag never shares a paying tag with the next guest's bill.
Result<> ChangeHandTag(const QString &from, const QString &to);

inline const QString RoomTargetMissingMessage = QStringLiteral("请输入目标房间号！");
inline const QString RoomTargetUnknownMessage = QStringLiteral("目标房间号不存在，请重新输入！");
inline const QString RoomTargetTakenMessage = QStringLiteral("目标房间已占用，请重新输入！");
inline const QString RoomTargetNotRoomMessage = QStringLiteral("目标号码不是房间，请重新输入！");
inline const QString RoomTargetNoSchemeMessage = QStringLiteral("目标房间没有设置计费方案，不能更换！");
inline const QString RoomNotRunningMessage = QStringLiteral("原房间没有正在计费的项目，不能更换！");
inline const QString RoomChangeDoneMessage = QStringLiteral("房间更换成功！");
inline const QString RoomChangeFailedMessage = QStringLiteral("房间更换失败！");
QString AskRoomChangeMessage(const QString &from, const QString &to);

// Whether `to` may take over a running room charge as the desk sees it now (the change checks
// again): a room that exists, is free, and has its goods with a time-charge scheme.
Result<> CheckRoomChangeTarget(const QString &to);
// Moves the running charge of room `from` to the free room `to`: the old room is free, the new
// one in use, the running line charges the new room (valued from its unchanged start with the
// new room's scheme, which it must have).
Result<> ChangeRoom(const QString &from, const QString &to);
