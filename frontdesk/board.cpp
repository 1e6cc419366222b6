#include "frontdesk/board.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/turnmny.h"

namespace {
QString placeWord(bool room) { return room ? QStringLiteral("此房间“") : QStringLiteral("此手牌“"); }

QString bookingSentence(const QString &code, bool room, const PendingBooking &booking)
{
    return placeWord(room) + code + QStringLiteral("”已被“") + booking.name + QStringLiteral("”预订") + QLatin1Char('\r')
        + QStringLiteral("预计在") + DateTimeText(booking.cometime) + QStringLiteral("到达。") + QLatin1Char('\r');
}

// The lines of the open bill rows of a tag or of a paying group, valued at `now`.
Result<QList<BoardLine>> readLines(bool byPayingTag, const QString &key, const QDateTime &now)
{
    Result<Rows> rows = QueryOpen(BoardLinesSql(byPayingTag), {key});
    if (!rows)
        return Forward(rows.error());
    Rows &q = *rows;
    QList<BoardLine> lines;
    while (q.next()) {
        BoardLine l;
        l.brandcode = TextValue(q.value(0));
        l.brandname = TextValue(q.value(1));
        l.number = MoneyValue(q.value(2));
        l.price = MoneyValue(q.value(3));
        l.xfmny = MoneyValue(q.value(4));
        l.servername = TextValue(q.value(5));
        l.remaintime = IntValue(q.value(6));
        l.starttime = DateTimeValue(q.value(7));
        l.tallymen = TextValue(q.value(8));
        l.overtime = DateTimeValue(q.value(9));
        l.overflag = FlagValue(q.value(10));
        l.servercode = TextValue(q.value(11));
        l.roomflag = FlagValue(q.value(12));
        l.serverflag = FlagValue(q.value(13));
        const bool timed = FlagValue(q.value(14)) == 1 || l.roomflag == 1;
        if (timed) {
            // Charged by time: always at the scheme's price; while running, valued up to now.
            const std::optional<TimeChargeScheme> scheme = TimeChargeSchemeAt(q.query(), 15);
            l.price = scheme ? scheme->prjprice : Money();
            if (l.overflag == 0) {
                l.number = TURNMNY(l.starttime, now, scheme, QLatin1Char('S'));
                l.xfmny = TURNMNY(l.starttime, now, scheme, QLatin1Char('J'));
            }
        }
        lines.append(l);
    }
    return lines;
}
} // namespace

QString BoardPlacesSql(bool filtered)
{
    return QStringLiteral("select a.romhandcode,a.status,a.itemcode,b.typecode,b.itemcode from csm_romhandinfo a "
                          "left join csm_iteminfo b on a.itemcode=b.itemcode%1 order by a.romhandcode")
        .arg(filtered ? QStringLiteral(" where a.status=?") : QString());
}

QString BoardHeadSql(bool room)
{
    const QString persons = QStringLiteral("(select count(d.romhandcode) from csm_tmpmaster d "
                                           "where coalesce(d.status,0)=0 and d.mromhandcode=a.mromhandcode)");
    return room ? QStringLiteral("select b.starttime,%1,a.mromhandcode from csm_tmpdetail b "
                                 "join csm_tmpmaster a on a.MPK=b.DPK where coalesce(b.overflag,0)=0 "
                                 "and coalesce(a.status,0)=0 and b.brandcode=?").arg(persons)
                : QStringLiteral("select a.billdate,%1,a.mromhandcode from csm_tmpmaster a "
                                 "where coalesce(a.status,0)=0 and a.romhandcode=?").arg(persons);
}

QString BoardLinesSql(bool byPayingTag)
{
    return QStringLiteral("select b.brandcode,c.brandname,b.number,b.price,b.xfmny,d.servername,b.remaintime,"
                          "b.starttime,b.tallymen,b.overtime,b.overflag,b.servercode,e.roomflag,e.serverflag,"
                          "e.clflag,%1 "
                          "from csm_tmpmaster a join csm_tmpdetail b on a.MPK=b.DPK "
                          "left join csm_brandinfo c on b.brandcode=c.brandcode "
                          "left join csm_serverinfo d on b.servercode=d.servercode "
                          "left join csm_brandtype e on c.brandtypecode=e.brandtypecode "
                          "left join csm_feeproject f on c.prjcode=f.prjcode "
                          "where coalesce(a.status,0)=0 and coalesce(b.brandcode,'')<>'' and %2=? order by b.id")
        .arg(TimeChargeSchemeColumns(QStringLiteral("f")),
             byPayingTag ? QStringLiteral("a.mromhandcode") : QStringLiteral("a.romhandcode"));
}

QString PlaceStatusCaption(int status)
{
    switch (status) {
    case StatusFree: return QStringLiteral("可供");
    case StatusOccupied: return QStringLiteral("占用");
    case StatusCheckout: return QStringLiteral("结账中");
    case StatusBooked: return QStringLiteral("预订");
    case StatusDisabled: return QStringLiteral("停用");
    }
    return {};
}

bool IsRoomZoneType(const QString &typecode)
{
    return typecode.trimmed() == QLatin1String(RoomZoneType);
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

Result<PlaceBill> ReadPlaceBill(const QString &code, bool room, const QDateTime &now)
{
    PlaceBill bill;
    {
        Result<Rows> head = QueryOpen(BoardHeadSql(room), {code});
        if (!head)
            return Forward(head.error());
        if (head->next()) {
            bill.found = true;
            bill.started = DateTimeValue(head->value(0));
            bill.persons = IntValue(head->value(1));
            if (room)
                bill.payingTag = TextValue(head->value(2)).trimmed();
        }
    }
    if (room && bill.payingTag.isEmpty())
        return bill;
    Result<QList<BoardLine>> lines = room ? readLines(true, bill.payingTag, now) : readLines(false, code, now);
    if (!lines)
        return Forward(lines.error());
    bill.lines = std::move(*lines);
    for (const BoardLine &l : bill.lines)
        bill.receivable += l.xfmny;
    return bill;
}

Result<bool> PlaceInCheckout(const QString &code)
{
    return QueryExists(QStringLiteral("select 1 from csm_romhandinfo where status=2 and romhandcode=?"), {code});
}

Result<QString> PayingTagOfRoom(const QString &roomCode)
{
    const Result<QVariant> tag = QueryValue(QStringLiteral("select distinct b.mromhandcode from csm_tmpdetail a "
                                                           "left join csm_tmpmaster b on a.DPK=b.MPK "
                                                           "where coalesce(a.overflag,0)=0 and a.brandcode=?"),
                                            {roomCode});
    if (!tag)
        return Forward(tag.error());
    return TextValue(*tag).trimmed();
}

Result<std::optional<PendingBooking>> EarliestPendingBooking(const QString &code)
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select ID,name,booktime,cometime from csm_bookinfo "
                                                 "where coalesce(status,0)=0 and handcode=? order by booktime, ID limit 1"),
                                  {code});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next())
        return std::optional<PendingBooking>();
    return std::optional<PendingBooking>(PendingBooking{IntValue(rows->value(0)), TextValue(rows->value(1)),
                                                        DateTimeValue(rows->value(2)), DateTimeValue(rows->value(3))});
}

QString OpenBookedPlaceQuestion(const QString &code, bool room, const PendingBooking &booking)
{
    return bookingSentence(code, room, booking)
        + (room ? QStringLiteral("确认要开出房间吗？") : QStringLiteral("确认要开单吗？"));
}

QString CancelBookingQuestion(const QString &code, bool room, const PendingBooking &booking)
{
    return bookingSentence(code, room, booking)
        + (room ? QStringLiteral("确认要取消预订吗？") : QStringLiteral("确认要取消吗预订？"));
}

Result<> TakeBooking(const PendingBooking &booking)
{
    // Alone it would use the booking up whether or not the opening is kept.
    if (!HasDMMain() || !DMMain().inTransaction())
        return DatabaseFailure(QStringLiteral("a booking is taken only inside the opening's write sequence"));
    const Result<int> taken =
        QueryExec(QStringLiteral("delete from csm_bookinfo where ID=? and coalesce(status,0)=0"), {booking.id});
    if (!taken)
        return Forward(taken.error());
    if (*taken != 1)
        return ConflictError(BookingGoneMessage);
    return {};
}

Result<> DeleteBooking(const PendingBooking &booking)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    if (Result<> taken = TakeBooking(booking); !taken)
        return taken;
    return transaction.commit();
}

Result<> CancelBooking(const QString &code, const PendingBooking &booking)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    const Result<int> cancelled =
        QueryExec(QStringLiteral("update csm_bookinfo set status=1 where ID=? and coalesce(status,0)=0"), {booking.id});
    if (!cancelled)
        return Forward(cancelled.error());
    if (*cancelled != 1)
        return ConflictError(BookingGoneMessage);
    // Only a place still held by the booking is freed: one opened meanwhile keeps its bill.
    if (const Result<int> freed =
            QueryExec(QStringLiteral("update csm_romhandinfo set status=0 where romhandcode=? and status=3"), {code});
        !freed)
        return Forward(freed.error());
    return transaction.commit();
}

Result<std::optional<RunningRoomLine>> FindRunningRoomLine(const QString &roomCode)
{
    Result<Rows> rows = QueryOpen(QStringLiteral("select ID,brandcode,starttime from csm_tmpdetail "
                                                 "where coalesce(overflag,0)=0 and brandcode=? order by ID limit 1"),
                                  {roomCode});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next())
        return std::optional<RunningRoomLine>();
    return std::optional<RunningRoomLine>(
        RunningRoomLine{IntValue(rows->value(0)), TextValue(rows->value(1)), DateTimeValue(rows->value(2))});
}

Result<> StopRoomCharge(const QString &roomCode, const RunningRoomLine &line, const QDateTime &now)
{
    // Without the server's clock the charge cannot be fixed.
    if (!now.isValid() || now.date().year() < 1900)
        return DatabaseFailure(QStringLiteral("the server's clock cannot be read"));
    bool timed = false;
    std::optional<TimeChargeScheme> scheme;
    {
        Result<Rows> rows = QueryOpen(QStringLiteral("select b.roomflag,b.clflag,%1 from csm_brandinfo a "
                                                     "left join csm_brandtype b on a.brandtypecode=b.brandtypecode "
                                                     "left join csm_feeproject f on a.prjcode=f.prjcode where a.brandcode=?")
                                          .arg(TimeChargeSchemeColumns(QStringLiteral("f"))),
                                      {line.brandcode});
        if (!rows)
            return Forward(rows.error());
        if (rows->next()) {
            timed = FlagValue(rows->value(0)) == 1 || FlagValue(rows->value(1)) == 1;
            scheme = TimeChargeSchemeAt(rows->query(), 2);
        }
    }

    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    // Only an occupied room is freed: one another desk has put into checkout stays there.
    const Result<int> freed =
        QueryExec(QStringLiteral("update csm_romhandinfo set status=0 where romhandcode=? and status=1"), {roomCode});
    if (!freed)
        return Forward(freed.error());
    if (*freed != 1)
        return ConflictError(RoomAlreadyStoppedMessage);
    if (timed) {
        const Result<int> stopped =
            QueryExec(QStringLiteral("update csm_tmpdetail set overflag=1,overtime=?,xfmny=?,number=?,price=? "
                                     "where ID=? and coalesce(overflag,0)=0"),
                      {SqlDateTime(now), TURNMNY(line.starttime, now, scheme, QLatin1Char('J')).toSql(),
                       TURNMNY(line.starttime, now, scheme, QLatin1Char('S')).toSql(),
                       (scheme ? scheme->prjprice : Money()).toSql(), line.id});
        if (!stopped)
            return Forward(stopped.error());
        // Another desk stopped it between our look and our write.
        if (*stopped != 1)
            return ConflictError(RoomAlreadyStoppedMessage);
    }
    return transaction.commit();
}

Result<> ExpireBookings(const QDateTime &now)
{
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    const QVariant t = SqlDateTime(now);
    // A place stays booked while another of its bookings is still to come.
    const Result<int> freed = QueryExec(QStringLiteral("update csm_romhandinfo set status=0 where status=3 and exists "
                                                       "(select 1 from csm_bookinfo b where b.handcode=csm_romhandinfo.romhandcode "
                                                       "and coalesce(b.status,0)=0 and b.cometime<?) and not exists "
                                                       "(select 1 from csm_bookinfo b where b.handcode=csm_romhandinfo.romhandcode "
                                                       "and coalesce(b.status,0)=0 and b.cometime>=?)"),
                                        {t, t});
    if (!freed)
        return Forward(freed.error());
    const Result<int> ended =
        QueryExec(QStringLiteral("update csm_bookinfo set status=1 where coalesce(status,0)=0 and cometime<?"), {t});
    if (!ended)
        return Forward(ended.error());
    return transaction.commit();
}
