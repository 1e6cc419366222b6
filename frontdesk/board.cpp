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
QList<BoardLine> readLines(bool byPayingTag, const QString &key, const QDateTime &now)
{
    QSqlQuery q = LegacyQueryOpenOrThrow(BoardLinesSql(byPayingTag), {key});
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
            const std::optional<TimeChargeScheme> scheme = TimeChargeSchemeAt(q, 15);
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
    return QStringLiteral("select a.romhandcode,a.status,a.itemcode,b.typecode from csm_romhandinfo a "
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

QList<BoardZone> ReadBoardZones()
{
    QSqlQuery q = LegacyQueryOpenOrThrow(QStringLiteral("select itemcode,itemname,typecode from csm_iteminfo order by itemcode"));
    QList<BoardZone> zones;
    while (q.next())
        zones.append({TextValue(q.value(0)).trimmed(), TextValue(q.value(1)), TextValue(q.value(2)).trimmed()});
    return zones;
}

QList<BoardPlace> ReadBoardPlaces(int filter)
{
    const bool filtered = filter >= 0 && filter < AllStates;
    QSqlQuery q = LegacyQueryOpenOrThrow(BoardPlacesSql(filtered), filtered ? QVariantList{filter} : QVariantList{});
    QList<BoardPlace> places;
    while (q.next())
        places.append({TextValue(q.value(0)).trimmed(), IntValue(q.value(1), -1), TextValue(q.value(2)).trimmed(),
                       TextValue(q.value(3)).trimmed()});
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

PlaceBill ReadPlaceBill(const QString &code, bool room, const QDateTime &now)
{
    PlaceBill bill;
    QSqlQuery head = LegacyQueryOpenOrThrow(BoardHeadSql(room), {code});
    if (head.next()) {
        bill.found = true;
        bill.started = DateTimeValue(head.value(0));
        bill.persons = IntValue(head.value(1));
        if (room)
            bill.payingTag = TextValue(head.value(2)).trimmed();
    }
    head.finish();
    if (room && bill.payingTag.isEmpty())
        return bill;
    bill.lines = room ? readLines(true, bill.payingTag, now) : readLines(false, code, now);
    for (const BoardLine &l : bill.lines)
        bill.receivable += l.xfmny;
    return bill;
}

bool PlaceInCheckout(const QString &code)
{
    return LegacyQueryExists(QStringLiteral("select 1 from csm_romhandinfo where status=2 and romhandcode=?"), {code});
}

QString PayingTagOfRoom(const QString &roomCode)
{
    return TextValue(LegacyQueryValue(QStringLiteral("select distinct b.mromhandcode from csm_tmpdetail a "
                                               "left join csm_tmpmaster b on a.DPK=b.MPK "
                                               "where coalesce(a.overflag,0)=0 and a.brandcode=?"),
                                {roomCode})).trimmed();
}

std::optional<PendingBooking> EarliestPendingBooking(const QString &code)
{
    QSqlQuery q = LegacyQueryOpenOrThrow(QStringLiteral("select ID,name,booktime,cometime from csm_bookinfo "
                                             "where coalesce(status,0)=0 and handcode=? order by booktime, ID limit 1"),
                              {code});
    if (!q.next())
        return std::nullopt;
    return PendingBooking{IntValue(q.value(0)), TextValue(q.value(1)), DateTimeValue(q.value(2)),
                          DateTimeValue(q.value(3))};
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

QString DeleteBooking(const PendingBooking &booking)
{
    return LegacyQueryExec(QStringLiteral("delete from csm_bookinfo where ID=? and coalesce(status,0)=0"), {booking.id});
}

bool CancelBooking(const QString &code, const PendingBooking &booking)
{
    LegacyTransactionGuard transaction;
    if (!transaction.ok())
        return false;
    int cancelled = 0;
    if (!LegacyQueryExec(QStringLiteral("update csm_bookinfo set status=1 where ID=? and coalesce(status,0)=0"),
                   {booking.id}, false, &cancelled).isEmpty()
        || cancelled != 1)
        return false;
    // Only a place still held by the booking is freed: one opened meanwhile keeps its bill.
    if (!LegacyQueryExec(QStringLiteral("update csm_romhandinfo set status=0 where romhandcode=? and status=3"), {code})
             .isEmpty())
        return false;
    return transaction.commit();
}

std::optional<RunningRoomLine> FindRunningRoomLine(const QString &roomCode)
{
    QSqlQuery q = LegacyQueryOpenOrThrow(QStringLiteral("select ID,brandcode,starttime from csm_tmpdetail "
                                             "where coalesce(overflag,0)=0 and brandcode=? order by ID limit 1"),
                              {roomCode});
    if (!q.next())
        return std::nullopt;
    return RunningRoomLine{IntValue(q.value(0)), TextValue(q.value(1)), DateTimeValue(q.value(2))};
}

StopRoomResult StopRoomCharge(const QString &roomCode, const RunningRoomLine &line, const QDateTime &now)
{
    // Without the server's clock the charge cannot be fixed.
    if (!now.isValid() || now.date().year() < 1900)
        return StopRoomResult::Failed;
    try {
        QSqlQuery q = LegacyQueryOpenOrThrow(QStringLiteral("select b.roomflag,b.clflag,%1 from csm_brandinfo a "
                                                 "left join csm_brandtype b on a.brandtypecode=b.brandtypecode "
                                                 "left join csm_feeproject f on a.prjcode=f.prjcode where a.brandcode=?")
                                      .arg(TimeChargeSchemeColumns(QStringLiteral("f"))),
                                  {line.brandcode});
        bool timed = false;
        std::optional<TimeChargeScheme> scheme;
        if (q.next()) {
            timed = FlagValue(q.value(0)) == 1 || FlagValue(q.value(1)) == 1;
            scheme = TimeChargeSchemeAt(q, 2);
        }
        q.finish();

        LegacyTransactionGuard transaction;
        if (!transaction.ok())
            return StopRoomResult::Failed;
        // Only an occupied room is freed: one another desk has put into checkout stays there.
        int freed = 0;
        if (!LegacyQueryExec(QStringLiteral("update csm_romhandinfo set status=0 where romhandcode=? and status=1"), {roomCode},
                       false, &freed)
                 .isEmpty())
            return StopRoomResult::Failed;
        if (freed != 1)
            return StopRoomResult::AlreadyStopped;
        if (timed) {
            int stopped = 0;
            const QString error = LegacyQueryExec(
                QStringLiteral("update csm_tmpdetail set overflag=1,overtime=?,xfmny=?,number=?,price=? "
                               "where ID=? and coalesce(overflag,0)=0"),
                {SqlDateTime(now), TURNMNY(line.starttime, now, scheme, QLatin1Char('J')).toSql(),
                 TURNMNY(line.starttime, now, scheme, QLatin1Char('S')).toSql(),
                 (scheme ? scheme->prjprice : Money()).toSql(), line.id},
                false, &stopped);
            if (!error.isEmpty())
                return StopRoomResult::Failed;
            // Another desk stopped it between our look and our write.
            if (stopped != 1)
                return StopRoomResult::AlreadyStopped;
        }
        return transaction.commit() ? StopRoomResult::Stopped : StopRoomResult::Failed;
    } catch (const DatabaseError &) {
        return StopRoomResult::Failed;
    }
}

QString ExpireBookings(const QDateTime &now)
{
    LegacyTransactionGuard transaction;
    if (!transaction.ok())
        return transaction.error();
    const QVariant t = SqlDateTime(now);
    // A place stays booked while another of its bookings is still to come.
    QString error = LegacyQueryExec(QStringLiteral("update csm_romhandinfo set status=0 where status=3 and exists "
                                             "(select 1 from csm_bookinfo b where b.handcode=csm_romhandinfo.romhandcode "
                                             "and coalesce(b.status,0)=0 and b.cometime<?) and not exists "
                                             "(select 1 from csm_bookinfo b where b.handcode=csm_romhandinfo.romhandcode "
                                             "and coalesce(b.status,0)=0 and b.cometime>=?)"),
                              {t, t});
    if (error.isEmpty())
        error = LegacyQueryExec(QStringLiteral("update csm_bookinfo set status=1 where coalesce(status,0)=0 and cometime<?"), {t});
    if (error.isEmpty())
        transaction.commit(&error);
    return error;
}
