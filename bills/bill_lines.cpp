#include "bills/bill_lines.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/turnmny.h"

namespace {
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
        l.overflag = FlagValue(q.value(9));
        l.servercode = TextValue(q.value(10));
        l.roomflag = FlagValue(q.value(11));
        l.serverflag = FlagValue(q.value(12));
        l.xfstatus = IntValue(q.value(23));
        l.brandname = MarkedLineName(l.brandname, l.xfstatus);
        l.id = IntValue(q.value(24));
        l.romhandcode = TextValue(q.value(25)).trimmed();
        l.tallytime = DateTimeValue(q.value(26));
        l.zkmny = MoneyValue(q.value(27));
        const bool timed = FlagValue(q.value(13)) == 1 || l.roomflag == 1;
        l.timed = timed;
        if (timed) {
            // Charged by time: always at the scheme's price; while running, valued up to now.
            const std::optional<TimeChargeScheme> scheme = TimeChargeSchemeAt(q.query(), 14);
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
                          "b.starttime,b.tallymen,b.overflag,b.servercode,e.roomflag,e.serverflag,"
                          "e.clflag,%1,b.xfstatus,b.id,a.romhandcode,b.tallytime,b.zkmny "
                          "from csm_tmpmaster a join csm_tmpdetail b on a.MPK=b.DPK "
                          "left join csm_brandinfo c on b.brandcode=c.brandcode "
                          "left join csm_serverinfo d on b.servercode=d.servercode "
                          "left join csm_brandtype e on c.brandtypecode=e.brandtypecode "
                          "left join csm_feeproject f on c.prjcode=f.prjcode "
                          "where coalesce(a.status,0)=0 and coalesce(b.brandcode,'')<>'' and %2=? order by a.romhandcode,b.id")
        .arg(TimeChargeSchemeColumns(QStringLiteral("f")),
             byPayingTag ? QStringLiteral("a.mromhandcode") : QStringLiteral("a.romhandcode"));
}

QString MarkedLineName(const QString &name, int xfstatus)
{
    switch (xfstatus) {
    case 1: return name + QStringLiteral("(退)");
    case 2: return name + QStringLiteral("(赠)");
    default: return name;
    }
}

Result<QList<BoardLine>> ReadBillGroupLines(const QString &payingTag, const QDateTime &now)
{
    return readLines(true, payingTag, now);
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
    // Lines of huge amounts (or a huge price running for long) must not wrap the shown total.
    const std::optional<Money> sum = CheckedSum(bill.lines, [](const BoardLine &l) { return l.xfmny; });
    bill.outOfRange = !sum;
    bill.receivable = sum.value_or(MoneyLimit);
    return bill;
}

Result<QString> PayingTagOfRoom(const QString &roomCode)
{
    const Result<QVariant> tag = QueryValue(QStringLiteral("select distinct b.mromhandcode from csm_tmpdetail a "
                                                           "left join csm_tmpmaster b on a.DPK=b.MPK "
                                                           "where coalesce(a.overflag,0)=0 and a.brandcode=? order by b.mromhandcode"),
                                            {roomCode});
    if (!tag)
        return Forward(tag.error());
    return TextValue(*tag).trimmed();
}

Result<QString> TagOfOpenLine(int lineId)
{
    const Result<QVariant> tag = QueryValue(QStringLiteral("select b.romhandcode from csm_tmpdetail a "
                                                           "join csm_tmpmaster b on a.DPK=b.MPK "
                                                           "where a.id=? and coalesce(b.status,0)=0"),
                                            {lineId});
    if (!tag)
        return Forward(tag.error());
    return TextValue(*tag).trimmed();
}
