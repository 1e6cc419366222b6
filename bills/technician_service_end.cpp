/*
 * Reads a technician's running lines on open bills, turns them into the board's text and question,
 * and ends them in one transaction. StopTechnicianService reads the server clock, re-reads the
 * lines and compares their sorted ids with the sorted confirmed ids before writing anything. Each
 * line then ends, a timed one through StopLineCharge and any other through endAtItsPrice, which
 * holds the line's bill and marks the line stopped. Only then does the technician's state change,
 * and a second read must find nothing still running.
 */
#include "bills/technician_service_end.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "bills/checkout_claim.h"
#include "bills/line_commands.h"
#include "technicians/rotation_board.h"

#include <QStringList>
#include <algorithm>

// Only lines on open bill rows come back, since the inner join requires a status-0 row; ordering
// by start time then id keeps ties in a fixed order.
Result<QList<RunningService>> ReadRunningServices(const QString &code)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select a.id,m.romhandcode,b.brandname,a.starttime,t.clflag,t.roomflag from csm_tmpdetail a "
                       "join csm_tmpmaster m on a.DPK=m.MPK and coalesce(m.status,0)=0 "
                       "left join csm_brandinfo b on a.brandcode=b.brandcode "
                       "left join csm_brandtype t on b.brandtypecode=t.brandtypecode "
                       "where coalesce(a.overflag,0)=0 and a.servercode=? order by a.starttime,a.id"),
        {code});
    if (!rows)
        return Forward(rows.error());
    QList<RunningService> lines;
    while (rows->next())
        lines << RunningService{IntValue(rows->value(0)), TextValue(rows->value(1)).trimmed(), TextValue(rows->value(2)),
                                DateTimeValue(rows->value(3)),
                                FlagValue(rows->value(4)) == 1 || FlagValue(rows->value(5)) == 1};
    return lines;
}

QString RunningServiceText(const QList<RunningService> &lines)
{
    if (lines.isEmpty())
        return QString();
    QStringList tags, names;
    for (const RunningService &l : lines) {
        // Tags are kept once each in first-seen order while every line's name is kept, so two
        // lines for one tag give one tag and two names.
        if (!tags.contains(l.tag))
            tags << l.tag;
        names << l.brandname;
    }
    return ServiceText(tags.join(QStringLiteral("、")), names);
}

QString StopServiceQuestion(const QString &name, const QString &serviceText)
{
    return QStringLiteral("服务生“") + name + QStringLiteral("”") + serviceText + QStringLiteral(",确认要停止此项消费吗？");
}

namespace {
QList<int> idsOf(const QList<RunningService> &lines)
{
    QList<int> ids;
    for (const RunningService &l : lines)
        ids << l.lineId;
    // Sorted so that comparing with the sorted confirmed list ignores the order the lines were
    // read in.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A line not charged by time ends at the amount it has.
Result<> endAtItsPrice(int lineId, const QDateTime &now)
{
    if (Result<> held = HoldBillOfLine(lineId, ServiceChangedMessage); !held)
        return held;
    // The overflag guard means a line another desk stopped meanwhile matches no row.
    return ExecOne(QStringLiteral("update csm_tmpdetail set overflag=1,overtime=? where id=? and coalesce(overflag,0)=0"),
                   {SqlDateTime(now), lineId}, ServiceChangedMessage);
}
} // namespace

Result<> StopTechnicianService(const ServiceStop &stop)
{
    QList<int> confirmed = stop.confirmed;
    std::sort(confirmed.begin(), confirmed.end());
    return InTransaction([&]() -> Result<> {
        // Read once inside the transaction, so every line ends at the same server time.
        const Result<QDateTime> now = ReadServerNow();
        if (!now)
            return Forward(now.error());
        Result<QList<RunningService>> lines = ReadRunningServices(stop.code);
        if (!lines)
            return Forward(lines.error());
        // The user agreed to end what was running when asked; anything else is another desk's.
        if (idsOf(*lines) != confirmed)
            return ConflictError(ServiceChangedMessage);
        // The lines' bills (and a room a line charges) are held before the technician, as in
        // every write sequence that takes places and technicians.
        for (const RunningService &l : std::as_const(*lines)) {
            Result<> ended = l.timed ? StopLineCharge(l.lineId, *now) : endAtItsPrice(l.lineId, *now);
            if (!ended) {
                // StopLineCharge's own already-stopped conflict is reported with this screen's
                // message; any other error passes through unchanged.
                if (ended.error().is(ErrorKind::Conflict) && ended.error().text == ChargeAlreadyStoppedMessage)
                    return ConflictError(ServiceChangedMessage);
                return ended;
            }
        }
        if (Result<> changed = ChangeTechnicianState(stop.code, stop.shownStatus, stop.newStatus); !changed)
            return changed;
        // With his row held, nobody gives him new work; a line written before that is seen now.
        Result<QList<RunningService>> left = ReadRunningServices(stop.code);
        if (!left)
            return Forward(left.error());
        // A line added between the first read and the state change is caught here, and the whole
        // transaction is refused.
        if (!left->isEmpty())
            return ConflictError(ServiceChangedMessage);
        return Result<>();
    });
}
