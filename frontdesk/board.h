#pragma once
// The front-desk board: every zone, every hand tag and room with its state, and the totals.
// The open bill of a selected place is read by the bill lines (bills/bill_lines.h).
#include "core/result.h"
#include "places/place_states.h"

#include <QList>
#include <QString>
#include <array>

struct BoardZone {
    QString itemcode, itemname, typecode;
};
// Every zone, ordered by code.
Result<QList<BoardZone>> ReadBoardZones();

struct BoardPlace {
    QString code;     // trimmed romhandcode
    int status = 0;
    QString itemcode; // zone of the place (may name no zone)
    QString typecode; // nature of its zone (empty when the zone does not exist)
    bool zoneExists = false; // its zone is a row of csm_iteminfo
};
// The board's statement (bound value: the state for a filter).
QString BoardPlacesSql(bool filtered);

// Every tag and room, ordered by code, in one statement; filter 0..4 keeps one state,
// AllStates keeps all.
Result<QList<BoardPlace>> ReadBoardPlaces(int filter = AllStates);

struct BoardTotals {
    std::array<int, 5> tags{};   // hand tags per state
    std::array<int, 5> rooms{};  // rooms per state
    int tagTotal = 0;            // hand tags in states 0 to 4
    int roomTotal = 0;
};
BoardTotals CountBoardTotals(const QList<BoardPlace> &places);
