#pragma once
// A busy evening at a large centre, for the board benchmarks: zones of hand tags and rooms,
// open bills (alone and in groups paying with one tag), each with goods, services, running
// time charges and rooms, all written with bound inserts in one transaction.
#include <QDateTime>
#include <QString>

struct BoardDataShape {
    int tagZones = 18;      // the built-in zone 001 and 003, 004, …
    int roomZones = 2;      // the built-in zone 002 and the codes after the tag zones
    int tags = 1800;
    int rooms = 200;        // each also a goods row of type "003" charged by a time scheme
    int openBills = 500;    // on tags spread over all tag zones, in groups of 1 to 4 tags
    int runningRooms = 150; // one per group, on the paying tag's bill, still charged (overflag 0)
    int stoppedRooms = 30;  // on the following groups' bills, already stopped and free again
};

// What the benchmark selects, and what it must find there.
struct BoardSample {
    int places = 0;       // tags and rooms
    int occupied = 0;     // places in state 1
    QString tag;          // a paying tag of a group of four, with a running room on its bill
    int tagLines = 0;     // lines of that tag's own bill
    QString room;         // that running room
    int roomLines = 0;    // lines of every bill of the room's paying group
};

// Writes the rows on the current data module (built-in rows already there), bills opened
// during the hours before `now`. False with the error text when a write failed (nothing kept).
bool WriteBoardData(const BoardDataShape &shape, const QDateTime &now, BoardSample *sample, QString *error);
