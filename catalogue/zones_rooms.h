#pragma once
// Zones, rooms and hand tags: the rules behind their maintenance windows. A zone's nature says
// what its members are ("001" hand tags, "002" rooms); every room is also sold, so it has a
// goods row of the rooms goods type with the room's code, written and deleted together with
// the room.
#include <QString>

inline constexpr const char *ZoneNatureTags = "001";
inline constexpr const char *ZoneNatureRooms = "002";
inline constexpr const char *RoomGoodsType = "003";

// ---------------------------------------------------------------- zones

// The refusal of a new zone whose code (trimmed) exists already; empty when it is free.
// Throws DatabaseError.
QString NewZoneCodeRefusal(const QString &code);
// The refusal of deleting a zone: built in, or holding rooms or tags; empty when it may go.
// Throws DatabaseError.
QString ZoneDeleteRefusal(const QString &code);
// Deletes a zone by its code (bound twice), re-checking the refusals in the write itself so
// that a room added meanwhile by another desk keeps its zone.
QString ZoneDeleteStatement();

// The nature of a zone ("001", "002", …); empty when the zone does not exist.
// Throws DatabaseError.
QString ZoneNature(const QString &zoneCode);

// ---------------------------------------------------------------- rooms and tags

// The refusal of a new room or tag whose code exists already; empty when it is free.
// Throws DatabaseError.
QString NewRoomCodeRefusal(const QString &code);
// For a new member of a room zone: the refusal when its code is taken by a goods row (the
// room's own goods row could not be written). Empty otherwise. Throws DatabaseError.
QString RoomGoodsRefusal(const QString &code, const QString &zoneCode);
// Writes the goods row of a new room (nothing for a tag), inside the caller's transaction,
// after the room row. Error text, empty on success.
QString WriteRoomGoodsRow(const QString &code, const QString &name, const QString &zoneCode);

// The refusal of deleting a room or tag that appears on a bill; empty when it may go.
// Throws DatabaseError.
QString RoomDeleteRefusal(const QString &code);
// Deletes a room with its goods row, or a tag, in one transaction. The bill check is
// repeated by the delete itself; refused then, nothing is deleted, *refused is set and the
// refusal is the answer. Otherwise the error text, empty on success.
QString DeleteRoomOrTag(const QString &code, bool *refused = nullptr);

// ---------------------------------------------------------------- batch creation

struct BatchAddRequest {
    QString zoneCode;
    QString start;      // first number, as typed
    QString end;        // last number, as typed (inclusive)
    QString width;      // the padded width of the number, as typed
    QString marker;     // trimmed before use
    bool markerFirst = true;
};

struct BatchAddResult {
    bool ok = false;
    QString message;    // what to tell the user: success with counts, or why nothing was written
    int created = 0;
    int skipped = 0;    // codes that existed already and were left untouched
};

// Widest code a batch may produce, and the most rows one batch may create.
inline constexpr int BatchMaxWidth = 20;
inline constexpr int BatchMaxCount = 10000;

// The code of number n: the number padded with leading zeros to `width`, the marker before or
// after it.
QString BatchCode(qint64 number, int width, const QString &marker, bool markerFirst);
// The first and last code of a batch, "SP001--SP100"; empty while the input is incomplete or
// invalid (no database needed: the live example of the dialog).
QString BatchExample(const BatchAddRequest &request);
// The refusal of a batch's input before the database is touched; empty when it is sound.
QString BatchInputRefusal(const BatchAddRequest &request);
// Creates the rows of a batch in one transaction: every missing code of the range becomes a
// free member of the zone named after it, a room also gets its goods row. Codes that exist
// already are skipped and counted. On any refusal or error nothing is written.
BatchAddResult BatchAddRoomsOrTags(const BatchAddRequest &request);
