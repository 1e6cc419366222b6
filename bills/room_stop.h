#pragma once
// Stopping a room's time charge from the board: the room is freed and its running line
// valued and closed at that moment.
#include "core/result.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The running time charge of a room.
struct RunningRoomLine {
    int id = 0;
    QString brandcode;
    QDateTime starttime;
};
Result<std::optional<RunningRoomLine>> FindRunningRoomLine(const QString &roomCode);
// The text a desk is shown when another desk stopped the room first.
inline const QString RoomAlreadyStoppedMessage = QStringLiteral("此房间已被其他操作员停止计费！");
// Frees the room and, when its goods is charged by time, fixes the line's quantity, amount
// and price at `now`, in one transaction; the room must still be occupied and the line still
// running on an open bill when written, otherwise a Conflict (RoomAlreadyStoppedMessage).
// A bill at a cash desk is not changed: a Conflict (BillAtCashDeskMessage). Without a valid
// server clock: a DatabaseFailure, nothing written.
Result<> StopRoomCharge(const QString &roomCode, const RunningRoomLine &line, const QDateTime &now);

// Inside the caller's transaction: when the line's goods is charged by time, fixes its
// quantity, amount and price at `now` by its scheme and marks it stopped, only if it is still
// running; false when it was stopped meanwhile. Without a valid server clock: a DatabaseFailure.
// An amount beyond the money range (a huge price running for long) is not stored: refused
// with TimeChargeOutOfRangeMessage, nothing written.
QString TimeChargeOutOfRangeMessage();
Result<bool> FixRunningCharge(const RunningRoomLine &line, const QDateTime &now);
