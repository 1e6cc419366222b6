#include "places/place_moves.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "places/place_bookings.h"

namespace {

// One place from one state to another: every single-place move is this statement.
const QString MoveSql = QStringLiteral("update csm_romhandinfo set status=? where romhandcode=? and status=?");

Result<> insideWriteSequence(const char *what)
{
    if (!HasDMMain() || !DMMain().inTransaction())
        return DatabaseFailure(QString::fromLatin1(what));
    return {};
}

// A move that must change the place, with the cash desk's own message for a place in checkout.
// The place is looked at again only when the move lost and the caller tells that case apart.
Result<> moveOrTell(const QString &sql, const QVariantList &args, const QString &code, const QString &conflict,
                    const QString &atCashDesk)
{
    if (atCashDesk.isEmpty())
        return ExecOne(sql, args, conflict);
    const Result<int> moved = QueryExec(sql, args);
    if (!moved)
        return Forward(moved.error());
    if (*moved == 1)
        return {};
    const Result<bool> inCheckout = PlaceInCheckout(code);
    if (!inCheckout)
        return Forward(inCheckout.error());
    return ConflictError(*inCheckout ? atCashDesk : conflict);
}

} // namespace

bool PlaceMoveLost(const Error &error, const QString &conflict)
{
    return error.is(ErrorKind::Conflict) && error.text == conflict;
}

Result<> TakePlace(const QString &code, int seen, const QString &conflict)
{
    // Alone it would take the place (and use its booking up) whether or not the opening is kept.
    if (Result<> inside = insideWriteSequence("a place is taken only inside the opening's write sequence"); !inside)
        return inside;
    if (seen != StatusFree && seen != StatusBooked)
        return ConflictError(conflict);
    if (Result<> taken = ExecOne(MoveSql, {int(StatusOccupied), code, seen}, conflict); !taken)
        return taken;
    if (seen != StatusBooked)
        return {};
    // The guest of the booking has come: the booking goes with the opening, or neither.
    const Result<std::optional<PendingBooking>> booking = EarliestPendingBooking(code);
    if (!booking)
        return Forward(booking.error());
    if (*booking)
        return TakeBooking(**booking);
    return {};
}

Result<> HoldPlace(const QString &code, const QString &conflict, const QString &atCashDesk)
{
    if (Result<> inside = insideWriteSequence("a place is held only inside a write sequence"); !inside)
        return inside;
    return moveOrTell(QStringLiteral("update csm_romhandinfo set status=status where romhandcode=? and status=?"),
                      {code, int(StatusOccupied)}, code, conflict, atCashDesk);
}

Result<> HoldPlaces(const PlaceCondition &which)
{
    if (Result<> inside = insideWriteSequence("places are held only inside a write sequence"); !inside)
        return inside;
    const QString lock = DMMain().dialect().lockRowsClause();
    // SQLite has no row locks: the write takes the database's write lock, which serialises the
    // sequences. PostgreSQL locks the rows one by one, in code order, so that two sequences
    // holding overlapping places wait for each other instead of each holding what the other
    // needs (an update would lock them in whatever order it finds them).
    if (lock.isEmpty())
        return Exec(QStringLiteral("update csm_romhandinfo set status=status where ") + which.sql, which.args);
    const Result<Rows> held = QueryOpen(
        QStringLiteral("select romhandcode from csm_romhandinfo where ") + which.sql + QStringLiteral(" order by romhandcode") + lock,
        which.args);
    if (!held)
        return Forward(held.error());
    return {};
}

Result<PlaceClaim> ClaimPlaceForCheckout(const QString &code, const QString &conflict)
{
    const Result<int> claimed = QueryExec(MoveSql, {int(StatusCheckout), code, int(StatusOccupied)});
    if (!claimed)
        return Forward(claimed.error());
    if (*claimed == 1)
        return PlaceClaim::Claimed;
    const Result<bool> inCheckout = PlaceInCheckout(code);
    if (!inCheckout)
        return Forward(inCheckout.error());
    if (!*inCheckout)
        return ConflictError(conflict);
    return PlaceClaim::InCheckout;
}

Result<> RetakePlaceInCheckout(const QString &code, const QString &conflict)
{
    return ExecOne(MoveSql, {int(StatusCheckout), code, int(StatusCheckout)}, conflict);
}

Result<> ReleasePlaceFromCheckout(const QString &code, int back)
{
    return Exec(MoveSql, {back, code, int(StatusCheckout)});
}

Result<> FreePlace(const QString &code, const QString &conflict, const QString &atCashDesk)
{
    return moveOrTell(MoveSql, {int(StatusFree), code, int(StatusOccupied)}, code, conflict, atCashDesk);
}

Result<> FreePlaceIfOccupied(const QString &code)
{
    return Exec(MoveSql, {int(StatusFree), code, int(StatusOccupied)});
}

Result<> FreePlaceInUse(const QString &code, const PlaceCondition &also)
{
    return Exec(QStringLiteral("update csm_romhandinfo set status=? where romhandcode=? and status in (?,?) and ") + also.sql,
                QVariantList{int(StatusFree), code, int(StatusOccupied), int(StatusCheckout)} + also.args);
}

Result<> FreePlacesInUse(const PlaceCondition &which)
{
    return Exec(QStringLiteral("update csm_romhandinfo set status=? where status in (?,?) and ") + which.sql,
                QVariantList{int(StatusFree), int(StatusOccupied), int(StatusCheckout)} + which.args);
}

Result<> BookPlace(const QString &code, const QString &conflict)
{
    return ExecOne(MoveSql, {int(StatusBooked), code, int(StatusFree)}, conflict);
}

Result<> CancelPlaceBooking(const QString &code)
{
    // Another booking of the place still to come keeps it booked.
    return Exec(QStringLiteral("update csm_romhandinfo set status=? where romhandcode=? and status=? and not exists "
                               "(select 1 from csm_bookinfo b where b.handcode=csm_romhandinfo.romhandcode "
                               "and coalesce(b.status,0)=0)"),
                {int(StatusFree), code, int(StatusBooked)});
}

Result<> ExpireBookedPlaces(const QDateTime &now)
{
    const QVariant t = SqlDateTime(now);
    return Exec(QStringLiteral("update csm_romhandinfo set status=? where status=? and exists "
                               "(select 1 from csm_bookinfo b where b.handcode=csm_romhandinfo.romhandcode "
                               "and coalesce(b.status,0)=0 and b.cometime<?) and not exists "
                               "(select 1 from csm_bookinfo b where b.handcode=csm_romhandinfo.romhandcode "
                               "and coalesce(b.status,0)=0 and b.cometime>=?)"),
                {int(StatusFree), int(StatusBooked), t, t});
}
