/*
 * Reads the zones and places for the front-desk board and counts places per state. ReadBoardPlaces
 * runs the statement that BoardPlacesSql builds, and CountBoardTotals sums that result.
 */
#include "frontdesk/board.h"

#include "core/dmmain.h"
#include "core/sql_values.h"

QString BoardPlacesSql(bool filtered)
{
    // When filtered, the where clause follows the join condition, giving "... on
    // a.itemcode=b.itemcode where a.status=? order by ..."; b.itemcode is null when the place's
    // zone has no row.
    return QStringLiteral("select a.romhandcode,a.status,a.itemcode,b.typecode,b.itemcode from csm_romhandinfo a "
                          "left join csm_iteminfo b on a.itemcode=b.itemcode%1 order by a.romhandcode")
        .arg(filtered ? QStringLiteral(" where a.status=?") : QString());
}

Result<QList<BoardZone>> ReadBoardZones()
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select itemcode,itemname,typecode from csm_iteminfo order by itemcode"));
    if (!rows)
        return Forward(rows.error());
    QList<BoardZone> zones;
    while (rows->next())
        zones.append({TextValue(rows->value(0)).trimmed(), TextValue(rows->value(1)), TextValue(rows->value(2)).trimmed()});
    return zones;
}

Result<QList<BoardPlace>> ReadBoardPlaces(int filter)
{
    // Any filter outside 0..AllStates-1, negative ones included, reads every place unfiltered.
    const bool filtered = filter >= 0 && filter < AllStates;
    Result<Rows> rows = QueryOpen(BoardPlacesSql(filtered), filtered ? QVariantList{filter} : QVariantList{});
    if (!rows)
        return Forward(rows.error());
    QList<BoardPlace> places;
    while (rows->next())
        places.append({TextValue(rows->value(0)).trimmed(), IntValue(rows->value(1), -1),
                       TextValue(rows->value(2)).trimmed(), TextValue(rows->value(3)).trimmed(),
                       !rows->isNull(4)});
    return places;
}

BoardTotals CountBoardTotals(const QList<BoardPlace> &places)
{
    BoardTotals t;
    for (const BoardPlace &p : places) {
        // A status outside 0..AllStates-1, such as the -1 fallback given to IntValue, is left out
        // of both the per-state counts and the totals.
        if (p.status < 0 || p.status >= AllStates)
            continue;
        if (IsRoomZoneType(p.typecode)) {
            ++t.rooms[size_t(p.status)];
            ++t.roomTotal;
        } else {
            ++t.tags[size_t(p.status)];
            ++t.tagTotal;
        }
    }
    return t;
}
