#pragma once
// Zones, rooms and hand tags: the rules behind their maintenance windows. A zone's nature says
// what its members are ("001" hand tags, "002" rooms); every room is also sold, so it has a
// goods row of the rooms goods type with the room's code, written and deleted together with
// the room.
#include "core/result.h"

#include <QString>

inline constexpr const char *ZoneNatureTags = "001";
inline constexpr const char *ZoneNatureRooms = "002";
inline constexpr const char *RoomGoodsType = "003";

// ---------------------------------------------------------------- zones

// Every check below succeeds when the step may go on, is refused with the message to show,
// or failed when the database could not be read.

// Refused: a new zone whose code (trimmed) exists already.
Result<> NewZoneCodeRefusal(const QString &code);
// Refused: deleting a zone that is built in, or holds rooms or tags.
Result<> ZoneDeleteRefusal(const QString &code);
// Deletes a zone, re-checking the refusals in the write itself so that a room added meanwhile
// by another desk keeps its zone.
Result<> DeleteZone(const QString &code);

// The nature of a zone ("001", "002", …); empty when the zone does not exist.
Result<QString> ZoneNature(const QString &zoneCode);

// ---------------------------------------------------------------- rooms and tags

// Refused: a new room or tag whose code exists already.
Result<> NewRoomCodeRefusal(const QString &code);
// Refused: a new member of a room zone whose code is taken by a goods row (the room's own
// goods row could not be written).
Result<> RoomGoodsRefusal(const QString &code, const QString &zoneCode);
// Writes the goods row of a new room (nothing for a tag), inside the caller's transaction,
// after the room row.
Result<> WriteRoomGoodsRow(const QString &code, const QString &name, const QString &zoneCode);

// Refused: deleting a room or tag that appears on a bill.
Result<> RoomDeleteRefusal(const QString &code);
// Deletes a room with its goods row, or a tag, in one transaction. The bill check is
// repeated by the delete itself; refused then, nothing is deleted.
Result<> DeleteRoomOrTag(const QString &code);

// ---------------------------------------------------------------- batch creation

struct BatchAddRequest {
    QString zoneCode;
    QString start;      // first number, as typed
    QString end;        // last number, as typed (inclusive)
    QString width;      // the padded width of the number, as typed
    QString marker;     // trimmed before use
    bool markerFirst = true;
};

struct BatchAddCounts {
    int created = 0;
    int skipped = 0;    // codes that existed already (also those another desk added meanwhile)
};
// What the user is told after a batch: success, with the counts when some codes existed.
QString BatchAddMessage(const BatchAddCounts &counts);

// Widest code a batch may produce, and the most rows one batch may create.
inline constexpr int BatchMaxWidth = 20;
inline constexpr int BatchMaxCount = 10000;

// The code of number n: the number padded with leading zeros to `width`, the marker before or
// after it.
QString BatchCode(qint64 number, int width, const QString &marker, bool markerFirst);
// The first and last code of a batch, "SP001--SP100"; empty while the input is incomplete or
// invalid (no database needed: the live example of the dialog).
QString BatchExample(const BatchAddRequest &request);
// Refused: a batch's input that is not sound, before the database is touched.
Result<> BatchInputRefusal(const BatchAddRequest &request);
// Creates the rows of a batch in one transaction: every missing code of the range becomes a
// free member of the zone named after it, a room also gets its goods row. Codes that exist
// already, or that another desk adds at the same moment, are skipped and counted. On any
// refusal or failure nothing is written.
Result<BatchAddCounts> BatchAddRoomsOrTags(const BatchAddRequest &request);
