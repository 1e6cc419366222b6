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
        roomflag = -1, servername = -1,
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
        {&C::roomflag, "roomflag"}, {&C::servername, "servername"}, {&C::scheme, "prjcode"}};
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

QString BillLinesSql(LinesOf of)
{
    // Every column a list or a command uses, once; each costs on every row read.
    static const QString columns =
        QStringLiteral("b.id,b.DPK,b.brandcode,b.number,b.price,b.xfmny,b.zkrate,b.zkmny,b.starttime,b.overtime,"
                       "b.tallytime,b.overflag,b.servercode,b.tallymen,b.xfstatus,b.tdid,a.romhandcode,"
                       "c.brandname,c.kcflag,e.clflag,e.serverflag,e.roomflag,d.servername,")
        + TimeChargeSchemeColumns(QStringLiteral("f"));
    const QString key = of == LinesOf::Tag           ? QStringLiteral("a.romhandcode=?")
                      : of == LinesOf::PayingGroup ? QStringLiteral("a.mromhandcode=?")
                                                   : QStringLiteral("(b.id=? or b.tdid=?)");
    return QStringLiteral("select %1 from csm_tmpmaster a join csm_tmpdetail b on a.MPK=b.DPK "
                          "left join csm_brandinfo c on b.brandcode=c.brandcode "
                          "left join csm_serverinfo d on b.servercode=d.servercode "
                          "left join csm_brandtype e on c.brandtypecode=e.brandtypecode "
                          "left join csm_feeproject f on c.prjcode=f.prjcode "
                          "where coalesce(a.status,0)=0 and coalesce(b.brandcode,'')<>'' and %2 "
                          "order by a.romhandcode,b.id")
        .arg(columns, key);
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
    std::optional<LineColumnsAt> &c = columnsOf[variant];
    if (!c) {
        c = findColumns(rows->record());
        if (!c)
            return DatabaseFailure(QStringLiteral("the bill lines' statement lacks a column the reader takes"));
    }
    const bool valuing = valuedAt.isValid();
    QList<BillLine> lines;
    QList<qsizetype> returns;
    TimesRead time;
    while (rows->next()) {
        BillLine l = lineAt(*rows, *c, time);
        if (valuing && l.timed())
            value(l, *rows, *c, valuedAt);
        if (l.tdid != 0)
            returns << lines.size();
        lines.append(std::move(l));
    }
    addUpReturns(lines, returns);
    return lines;
}

Result<QList<BillLine>> ReadBillGroupLines(const QString &payingTag, const QDateTime &now)
{
    return ReadBillLines(LinesOf::PayingGroup, payingTag, now);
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
    Result<QList<BillLine>> lines = room ? ReadBillLines(LinesOf::PayingGroup, bill.payingTag, now)
                                         : ReadBillLines(LinesOf::Tag, code, now);
    if (!lines)
        return Forward(lines.error());
    bill.lines = std::move(*lines);
    // Lines of huge amounts (or a huge price running for long) must not wrap the shown total.
    const std::optional<Money> sum = CheckedSum(bill.lines, [](const BillLine &l) { return l.valuedAmount(); });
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
