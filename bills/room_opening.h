#pragma once
// Opening a room for a group of hand tags: the room's line (its time charge) on the paying
// tag's bill, the tags joining the room's bill, and, for a room already open, more tags
// joining it.
#include "core/money.h"
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

struct RoomForOpening {
    QString room;
    int roomStatus = 0;        // as read
    int persons = 0;           // 可纳人数
    Money lastconsume;         // 最低消费
    QString payingTag;         // of the running room line; empty for a room without one
    QStringList billTags;      // open tags paying with payingTag, ordered by code
    Money deposit;             // of that bill
    bool alreadyOpen() const { return !billTags.isEmpty(); }
};
Result<RoomForOpening> ReadRoomForOpening(const QString &room);

struct RoomTagChoice {
    QString code;
    int status = 0;
};
// Every hand tag, whatever its state (a guest may join with a tag already open), by code.
Result<QList<RoomTagChoice>> HandTagsForRoom();

struct RoomOpening {
    RoomForOpening room;      // as the desk read it
    QList<RoomTagChoice> newTags;  // tags the desk added, in order
    QString payingTag;
    int remindMinutes = 0;
    QString memo;
};

inline const QString NoRoomTagMessage = QStringLiteral("必须设置一个开房手牌！");
inline const QString NoRoomPayingTagMessage = QStringLiteral("请设置一个付帐手牌！");
QString RoomTakenMessage(const QString &room);
QString RoomChangedMessage(const QString &room);
QString TagNotJoinableMessage(const QString &code);

// Opens the room, or adds tags to a room already open, in one transaction:
// - a new room goes into use only if it is still in the state read (otherwise a Conflict,
//   RoomTakenMessage) and its line goes onto the paying tag's bill; a room read as open must
//   still be open with the same paying tag (otherwise a Conflict, RoomChangedMessage);
// - a tag with an open bill joins with that bill (no second bill row, its own paying tag
//   kept); any other tag must still be free or booked and gets a bill row paying with the
//   room's paying tag (otherwise a Conflict, TagChangedMessage or TagNotJoinableMessage);
// - only the paying tag of a new room carries a deposit; tags joining an open room carry 0.
// Refused without any tag on the room, or without a paying tag for a new room.
Result<> OpenRoom(const RoomOpening &opening, const QString &operatorName, const Money &deposit = Money());
