#include "bills/bill_lines.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/turnmny.h"

#include <QHash>
#include <QSqlRecord>

#include <array>

namespace {

// Where each column of the reader's statement is, found by name in its result once.
struct LineColumnsAt {
    int id = -1, dpk = -1, brandcode = -1, number = -1, price = -1, xfmny = -1, zkrate = -1, zkmny = -1,
        starttime = -1, overtime = -1, tallytime = -1, overflag = -1, servercode = -1, tallymen = -1,
        xfstatus = -1, tdid = -1, romhandcode = -1, brandname = -1, kcflag = -1, clflag = -1, serverflag = -1,
        roomflag = -1, servername = -1, brandtypecode = -1,
        scheme = -1;  // the first of the scheme's columns (TimeChargeSchemeColumns)
};

std::optional<LineColumnsAt> findColumns(const QSqlRecord &record)
{
    using C = LineColumnsAt;
    static const std::pair<int C::*, const char *> names[] = {
        {&C::id, "id"},           {&C::dpk, "DPK"},           {&C::brandcode, "brandcode"},
        {&C::number, "number"},   {&C::price, "price"},       {&C::xfmny, "xfmny"},
        {&C::zkrate, "zkrate"},   {&C::zkmny, "zkmny"},       {&C::starttime, "starttime"},
        {&C::overtime, "overtime"}, {&C::tallytime, "tallytime"}, {&C::overflag, "overflag"},
        {&C::servercode, "servercode"}, {&C::tallymen, "tallymen"}, {&C::xfstatus, "xfstatus"},
        {&C::tdid, "tdid"},       {&C::romhandcode, "romhandcode"}, {&C::brandname, "brandname"},
        {&C::kcflag, "kcflag"},   {&C::clflag, "clflag"},     {&C::serverflag, "serverflag"},
        {&C::roomflag, "roomflag"}, {&C::servername, "servername"}, {&C::brandtypecode, "brandtypecode"},
        {&C::scheme, "prjcode"}};
    LineColumnsAt at;
    for (const auto &[column, name] : names) {
        at.*column = record.indexOf(QLatin1String(name));
        if (at.*column < 0)
            return std::nullopt;
    }
    return at;
}

// A flag column that is set (NULL reads as not set).
bool isSet(const QVariant &value) { return FlagValue(value) == 1; }

// The times of a read. Lines written together share their moments (a line's start and entry
// are one), so the last time read as text is kept with its value and each distinct text is
// converted once.
class TimesRead {
public:
    QDateTime operator()(const QVariant &value)
    {
        if (value.typeId() != QMetaType::QString)
            return DateTimeValue(value);
        const QString text = value.toString();
        if (text != lastText_) {
            lastText_ = text;
            last_ = DateTimeValue(value);
        }
        return last_;
    }
private:
    QString lastText_;
    QDateTime last_;
};

BillLine lineAt(const Rows &q, const LineColumnsAt &c, TimesRead &time)
{
    BillLine l;
    l.id = IntValue(q.value(c.id));
    l.dpk = TextValue(q.value(c.dpk));
    l.brandcode = TextValue(q.value(c.brandcode)).trimmed();
    l.number = MoneyValue(q.value(c.number));
    l.price = MoneyValue(q.value(c.price));
    l.xfmny = MoneyValue(q.value(c.xfmny));
    const QVariant zkrate = q.value(c.zkrate);
    l.zkrate = zkrate.isNull() ? Money::fromInt(1) : MoneyValue(zkrate);
    l.zkmny = MoneyValue(q.value(c.zkmny));
    l.starttime = time(q.value(c.starttime));
    l.overtime = time(q.value(c.overtime));
    l.tallytime = time(q.value(c.tallytime));
    // A charge runs while overflag is 0, as the statements that stop charges test it.
    l.overflag = FlagValue(q.value(c.overflag)) != 0;
    l.servercode = TextValue(q.value(c.servercode)).trimmed();
    l.tallymen = TextValue(q.value(c.tallymen));
    l.xfstatus = IntValue(q.value(c.xfstatus));
    l.tdid = IntValue(q.value(c.tdid));
    l.romhandcode = TextValue(q.value(c.romhandcode)).trimmed();
    l.brandname = TextValue(q.value(c.brandname));
    l.kcflag = isSet(q.value(c.kcflag));
    l.clflag = isSet(q.value(c.clflag));
    l.serverflag = isSet(q.value(c.serverflag));
    l.roomflag = isSet(q.value(c.roomflag));
    l.servername = TextValue(q.value(c.servername));
    l.brandtypecode = TextValue(q.value(c.brandtypecode)).trimmed();
    return l;
}

// A time charge is listed at its scheme's price; while it runs it is valued up to `at`.
void value(BillLine &l, const Rows &q, const LineColumnsAt &c, const QDateTime &at)
{
    const std::optional<TimeChargeScheme> scheme = TimeChargeSchemeAt(q.query(), c.scheme);
    BillLine::Valued v{l.number, scheme ? scheme->prjprice : Money(), l.xfmny};
    if (!l.overflag) {
        v.number = TURNMNY(l.starttime, at, scheme, QLatin1Char('S'));
        v.amount = TURNMNY(l.starttime, at, scheme, QLatin1Char('J'));
    }
    l.valued = v;
}

// A return is written on its line's bill row, so every read that lists a line lists its
// returns too: what was returned of each line is added up here, without a statement of its own.
void addUpReturns(QList<BillLine> &lines, const QList<qsizetype> &returns)
{
    if (returns.isEmpty())
        return;
    QHash<int, qsizetype> byId;
    byId.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        byId.insert(lines[i].id, i);
    for (const qsizetype r : returns) {
        const auto original = byId.constFind(lines[r].tdid);
        if (original == byId.cend())
            continue;
        lines[*original].returned -= lines[r].number;
        lines[*original].returnedAmount -= lines[r].xfmny;
    }
}

} // namespace

QString MarkedLineName(const QString &name, int xfstatus)
{
    switch (xfstatus) {
    case LineReturned: return name + QStringLiteral("(退)");
    case LineGifted: return name + QStringLiteral("(赠)");
    default: return name;
    }
}

namespace {

// Every column a list or a command uses, once; each costs on every row read.
const QStringList &lineColumns()
{
    static const QStringList columns =
        QStringLiteral("b.id,b.DPK,b.brandcode,b.number,b.price,b.xfmny,b.zkrate,b.zkmny,b.starttime,b.overtime,"
                       "b.tallytime,b.overflag,b.servercode,b.tallymen,b.xfstatus,b.tdid,a.romhandcode,"
                       "c.brandname,c.kcflag,e.clflag,e.serverflag,e.roomflag,d.servername,c.brandtypecode")
            .split(QLatin1Char(','))
        + TimeChargeSchemeColumns(QStringLiteral("f")).split(QLatin1Char(','));
    return columns;
}

// The lines' rows, from their bill rows with goods, type, technician and scheme, filtered by
// `key` (a condition on the bill row `a` or the line `b`).
QString linesFromWhere(const QString &key)
{
    return QStringLiteral("from csm_tmpmaster a join csm_tmpdetail b on a.MPK=b.DPK "
                          "left join csm_brandinfo c on b.brandcode=c.brandcode "
                          "left join csm_serverinfo d on b.servercode=d.servercode "
                          "left join csm_brandtype e on c.brandtypecode=e.brandtypecode "
                          "left join csm_feeproject f on c.prjcode=f.prjcode "
                          "where coalesce(a.status,0)=0 and coalesce(b.brandcode,'')<>'' and %1")
        .arg(key);
}

const QString LinesOrder = QStringLiteral("romhandcode,id");

// "null,null,…": the columns a branch of a union leaves empty.
QString nullColumns(qsizetype count)
{
    QStringList nulls;
    for (qsizetype i = 0; i < count; ++i)
        nulls << QStringLiteral("null");
    return nulls.join(QLatin1Char(','));
}

// Reads the lines' rows of a result into BillLines: columns found by name once per statement,
// returns added up on the lines they return from.
class LinesReader {
public:
    LinesReader(const LineColumnsAt &columns, const QDateTime &valuedAt) : c_(columns), valuedAt_(valuedAt) {}
    void add(const Rows &rows)
    {
        BillLine l = lineAt(rows, c_, time_);
        if (valuedAt_.isValid() && l.timed())
            value(l, rows, c_, valuedAt_);
        if (l.tdid != 0)
            returns_ << lines_.size();
        lines_.append(std::move(l));
    }
    QList<BillLine> take()
    {
        addUpReturns(lines_, returns_);
        returns_.clear();
        return std::move(lines_);
    }
private:
    const LineColumnsAt &c_;
    QDateTime valuedAt_;
    TimesRead time_;
    QList<BillLine> lines_;
    QList<qsizetype> returns_;
};

// The columns of a statement's result, found once and kept for the statement's later runs.
Result<const LineColumnsAt *> columnsOnce(std::optional<LineColumnsAt> &kept, const Rows &rows)
{
    if (!kept) {
        kept = findColumns(rows.record());
        if (!kept)
            return DatabaseFailure(QStringLiteral("the bill lines' statement lacks a column the reader takes"));
    }
    return &*kept;
}

} // namespace

QString BillLinesSql(LinesOf of)
{
    const QString key = of == LinesOf::Tag           ? QStringLiteral("a.romhandcode=?")
                      : of == LinesOf::PayingGroup ? QStringLiteral("a.mromhandcode=?")
                                                   : QStringLiteral("(b.id=? or b.tdid=?)");
    return QStringLiteral("select %1 %2 order by a.romhandcode,b.id").arg(lineColumns().join(QLatin1Char(',')), linesFromWhere(key));
}

Result<QList<BillLine>> ReadBillLines(LinesOf of, const QVariant &key, const QDateTime &valuedAt)
{
    static const std::array<QString, 3> statements{BillLinesSql(LinesOf::Tag), BillLinesSql(LinesOf::PayingGroup),
                                                   BillLinesSql(LinesOf::Line)};
    static std::array<std::optional<LineColumnsAt>, 3> columnsOf;
    const size_t variant = size_t(of);
    Result<Rows> rows = QueryOpen(statements[variant], of == LinesOf::Line ? QVariantList{key, key} : QVariantList{key});
    if (!rows)
        return Forward(rows.error());
    const Result<const LineColumnsAt *> c = columnsOnce(columnsOf[variant], *rows);
    if (!c)
        return Forward(c.error());
    LinesReader reader(**c, valuedAt);
    while (rows->next())
        reader.add(*rows);
    return reader.take();
}

Result<QList<BillLine>> ReadBillGroupLines(const QString &payingTag, const QDateTime &now)
{
    return ReadBillLines(LinesOf::PayingGroup, payingTag, now);
}

QString PlaceBillSql(bool room)
{
    // A selection is one round trip: the head (part 0: start, persons, paying tag) and the
    // lines (part 1) come as the rows of one statement, the head first.
    const QString persons = QStringLiteral("(select count(p.romhandcode) from csm_tmpmaster p "
                                           "where coalesce(p.status,0)=0 and p.mromhandcode=h.mromhandcode)");
    // The head: the tag's open bill row, or for a room the open bill row that runs its charge
    // (should two do so, the first by paying tag), found once for the head and the lines. A
    // room's running lines are looked up by the room's code first (kept apart, so the server
    // cannot start from the open bill rows: it guesses few and would scan them all, and they
    // grow with the day).
    const QString head =
        room ? QStringLiteral("with r as materialized (select b.starttime,b.id,b.DPK from csm_tmpdetail b "
                              "where b.brandcode=? and coalesce(b.overflag,0)=0), "
                              "h as (select r.starttime as started,a.mromhandcode from r join csm_tmpmaster a "
                              "on a.MPK=r.DPK where coalesce(a.status,0)=0 order by a.mromhandcode,r.id limit 1) ")
             : QStringLiteral("with h as (select a.billdate as started,a.mromhandcode from csm_tmpmaster a "
                              "where coalesce(a.status,0)=0 and a.romhandcode=?) ");
    // A tag's lines come with its paying group's: the panel shows what the whole group owes.
    const QString key = room ? QStringLiteral("a.mromhandcode=(select mromhandcode from h)")
                             : QStringLiteral("a.mromhandcode in (select mromhandcode from h)");
    return QStringLiteral("%1select 1 as part,null as headstart,null as headpersons,null as headpayer,%2 %3 "
                          "union all select 0,h.started,%4,h.mromhandcode,%5 from h order by part,%6")
        .arg(head, lineColumns().join(QLatin1Char(',')), linesFromWhere(key), persons, nullColumns(lineColumns().size()),
             LinesOrder);
}

Result<PlaceBill> ReadPlaceBill(const QString &code, bool room, const QDateTime &now)
{
    static const std::array<QString, 2> statements{PlaceBillSql(false), PlaceBillSql(true)};
    static std::array<std::optional<LineColumnsAt>, 2> columnsOf;
    Result<Rows> rows = QueryOpen(statements[room], {code});
    if (!rows)
        return Forward(rows.error());
    const Result<const LineColumnsAt *> c = columnsOnce(columnsOf[room], *rows);
    if (!c)
        return Forward(c.error());
    PlaceBill bill;
    LinesReader reader(**c, now);
    bool headRead = false;
    while (rows->next()) {
        if (IntValue(rows->value(0)) != 0) {
            reader.add(*rows);
        } else if (!headRead) {
            headRead = true;
            bill.found = true;
            bill.started = DateTimeValue(rows->value(1));
            bill.persons = IntValue(rows->value(2));
            if (room)
                bill.payingTag = TextValue(rows->value(3)).trimmed();
        }
    }
    if (room && bill.payingTag.isEmpty())
        return bill;
    QList<BillLine> group = reader.take();
    // Lines of huge amounts (or a huge price running for long) must not wrap the shown total.
    const auto valued = [](const BillLine &l) { return l.valuedAmount(); };
    const std::optional<Money> groupSum = CheckedSum(group, valued);
    bill.groupOutOfRange = !groupSum;
    bill.groupReceivable = groupSum.value_or(MoneyLimit);
    if (room) {
        bill.lines = std::move(group);
    } else {
        const QString tag = code.trimmed();
        for (BillLine &l : group)
            if (l.romhandcode == tag)
                bill.lines.append(std::move(l));
    }
    const std::optional<Money> sum = CheckedSum(bill.lines, valued);
    bill.outOfRange = !sum;
    bill.receivable = sum.value_or(MoneyLimit);
    return bill;
}

namespace {

// Adds an amount to a glance; beyond the money range the glance shows the limit and says so.
void addTo(BillGlance &glance, const Money &amount, bool amountOutOfRange = false)
{
    if (glance.outOfRange)
        return;
    const std::optional<Money> sum =
        !amountOutOfRange && amount.withinLimit() ? glance.amount.checkedPlus(amount) : std::nullopt;
    glance.outOfRange = !sum;
    glance.amount = sum.value_or(MoneyLimit);
}

// The columns of the glances' statement.
enum GlanceColumn { GlancePart, GlanceTag, GlancePayer, GlanceStarted, GlanceRoom, GlanceStored, GlanceLine, GlanceScheme };

const QString RunningCharge = QStringLiteral("coalesce(b.overflag,0)=0 and (coalesce(e.clflag,0)=1 or coalesce(e.roomflag,0)=1)");

} // namespace

QString BillGlancesSql()
{
    const QString scheme = TimeChargeSchemeColumns(QStringLiteral("f"));
    const QString goods = QStringLiteral("left join csm_brandinfo c on b.brandcode=c.brandcode "
                                         "left join csm_brandtype e on c.brandtypecode=e.brandtypecode ");
    // The database sums what is stored, over the lines alone; only the few running charges
    // come row by row, with their stored amount to put their value in its place. A bill row
    // without lines still has its glance (nothing spent yet).
    return QStringLiteral("select 0 as part,a.romhandcode,a.mromhandcode,a.billdate as started,null as room,"
                          "sum(b.xfmny) as stored,null as id,%2 "
                          "from csm_tmpmaster a left join csm_tmpdetail b on a.MPK=b.DPK and coalesce(b.brandcode,'')<>'' "
                          "where coalesce(a.status,0)=0 group by a.MPK,a.romhandcode,a.mromhandcode,a.billdate "
                          "union all select 1,a.romhandcode,a.mromhandcode,b.starttime,b.brandcode,b.xfmny,b.id,%4 "
                          "from csm_tmpmaster a join csm_tmpdetail b on a.MPK=b.DPK %3"
                          "left join csm_feeproject f on c.prjcode=f.prjcode "
                          "where coalesce(a.status,0)=0 and coalesce(b.brandcode,'')<>'' and %1 "
                          "order by part,mromhandcode,id")
        .arg(RunningCharge, nullColumns(scheme.count(QLatin1Char(',')) + 1), goods, scheme);
}

Result<BillGlances> ReadBillGlances(const QDateTime &now)
{
    static const QString statement = BillGlancesSql();
    Result<Rows> rows = QueryOpen(statement);
    if (!rows)
        return Forward(rows.error());
    BillGlances glances;
    QHash<QString, QString> payerOf;  // tag → its paying tag
    struct RunningRoom {
        QString room, payer;
        QDateTime started;
    };
    QList<RunningRoom> runningRooms;
    while (rows->next()) {
        const QString tag = TextValue(rows->value(GlanceTag)).trimmed();
        const QString payer = TextValue(rows->value(GlancePayer)).trimmed();
        const QDateTime started = DateTimeValue(rows->value(GlanceStarted));
        BillGlance &glance = glances.tags[tag];
        if (IntValue(rows->value(GlancePart)) == 0) {
            glance.started = started;
            addTo(glance, MoneyValue(rows->value(GlanceStored)));
            payerOf.insert(tag, payer);
            continue;
        }
        const std::optional<TimeChargeScheme> scheme = TimeChargeSchemeAt(rows->query(), GlanceScheme);
        addTo(glance, TURNMNY(started, now, scheme, QLatin1Char('J')));
        addTo(glance, Money() - MoneyValue(rows->value(GlanceStored)));
        runningRooms.append({TextValue(rows->value(GlanceRoom)).trimmed(), payer, started});
    }
    // A room shows its paying group's amount, as when it is selected.
    QHash<QString, BillGlance> groups;
    for (auto tag = glances.tags.cbegin(); tag != glances.tags.cend(); ++tag)
        addTo(groups[payerOf.value(tag.key())], tag->amount, tag->outOfRange);
    // Should two running charges name one room, the first by paying tag counts, as on selection.
    for (const RunningRoom &r : std::as_const(runningRooms))
        if (!glances.rooms.contains(r.room))
            glances.rooms.insert(r.room, {r.started, groups.value(r.payer).amount, groups.value(r.payer).outOfRange});
    return glances;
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
