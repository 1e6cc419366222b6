/*
 * Reads the technician rotation board from the database, keeps it in memory, and provides its
 * filtering, search, reordering and state changes. ReadRotationBoard folds the query's rows, one
 * per running line or one for a technician without any, into one RotationRow per technician.
 * RotationBoard keeps those rows in all_ and the filtered positions in shown_, and every position
 * its methods take or return refers to shown_. exchange writes through ExchangeRotationPlaces and
 * then mirrors the result in memory without reading again. State changes write only while the
 * technician is still in the state the caller gives.
 */
#include "technicians/rotation_board.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "technicians/technician_register.h"

#include <algorithm>

QString ServiceText(const QString &tag, const QStringList &services)
{
    // Example: tag T with services A and B gives the prefix, then T, the joining word, "A、B" and
    // the suffix, with no spaces.
    return QStringLiteral("正在为：") + tag + QStringLiteral("做") + services.join(QStringLiteral("、")) + QStringLiteral("服务");
}

QString StatusText(int status)
{
    // Codes other than the three states give an empty label.
    switch (status) {
    case TechnicianIdle: return QStringLiteral("空闲");
    case TechnicianBusy: return QStringLiteral("繁忙");
    case TechnicianOff: return QStringLiteral("停工");
    }
    return QString();
}

Result<QList<RotationRow>> ReadRotationBoard()
{
    // A running line is one whose charge has not ended on a bill still open. Places without a
    // number come last on both engines (they sort NULL differently), then by code, so that the
    // order never depends on the engine; a technician's lines follow each other, earliest first.
    Result<Rows> rows = QueryOpen(
        QStringLiteral(
            "select a.servercode,a.servername,a.sex,a.phone,a.status,a.sortid,a.classcode,d.classname,d.begintime,"
            "d.overttime,g.typename,e.itemname,f.columnname,a.serverobj,c.brandname,b.starttime,b.id "
            "from csm_serverinfo a "
            "left join csm_tmpdetail b on coalesce(b.overflag,0)=0 and b.servercode=a.servercode "
            "and b.DPK in (select MPK from csm_tmpmaster where coalesce(status,0)=0) "
            "left join csm_brandinfo c on b.brandcode=c.brandcode "
            "left join csm_classinfo d on a.classcode=d.classcode "
            "left join csm_iteminfo e on a.serveritem=e.itemcode "
            "left join pub_columnvalues f on e.typecode=f.columncode and f.columnclass=? "
            "left join csm_servertype g on a.typecode=g.typecode "
            "order by a.status,case when a.sortid is null then 1 else 0 end,a.sortid,a.servercode,b.starttime,b.id"),
        {QStringLiteral("项目性质")});
    if (!rows)
        return Forward(rows.error());
    QList<RotationRow> board;
    // One technician's rows arrive together because the sort keys before the line's start all
    // belong to him. A new code starts a new RotationRow; a repeated code adds to the last one.
    while (rows->next()) {
        const QString code = TextValue(rows->value(0)).trimmed();
        if (board.isEmpty() || board.last().servercode != code) {
            RotationRow r;
            r.servercode = code;
            r.servername = TextValue(rows->value(1));
            const QString sex = TextValue(rows->value(2)).trimmed();
            // A stored sex of 0 or 1 gets one of the two labels; any other value, or none, shows
            // as empty.
            r.sexvalue = sex == QLatin1String("0") ? QStringLiteral("男") : sex == QLatin1String("1") ? QStringLiteral("女") : QString();
            r.phone = TextValue(rows->value(3));
            r.status = IntValue(rows->value(4));
            r.statusvalue = StatusText(r.status);
            // A NULL sortid stays a null QVariant, which holdPlace later matches with is null.
            r.place = rows->isNull(5) ? QVariant() : QVariant(IntValue(rows->value(5)));
            r.classcode = TextValue(rows->value(6)).trimmed();
            r.classname = TextValue(rows->value(7));
            r.begintime = ShiftTimeOfDay(rows->value(8));
            r.overttime = ShiftTimeOfDay(rows->value(9));
            r.typename_ = TextValue(rows->value(10));
            r.itemname = TextValue(rows->value(11));
            r.columnname = TextValue(rows->value(12));
            r.serverobj = TextValue(rows->value(13)).trimmed();
            board << r;
        }
        RotationRow &r = board.last();
        // Column 16, the line id, is NULL when the left join found no running line, so such a
        // technician gets no services. The start comes from the first line with a valid time,
        // which is the earliest by the query order.
        if (!rows->isNull(16)) {
            r.services << TextValue(rows->value(14));
            if (!r.starttime.isValid())
                r.starttime = DateTimeValue(rows->value(15));
        }
    }
    // The service text needs both a served tag and a running line; otherwise serverinfo stays
    // empty.
    for (RotationRow &r : board)
        if (!r.serverobj.isEmpty() && !r.services.isEmpty())
            r.serverinfo = ServiceText(r.serverobj, r.services);
    return board;
}

RotationFilter RotationFilter::ByShift(const QString &code)
{
    // The ALL code gives the default filter, which passes every row.
    if (code == QLatin1String("ALL"))
        return {};
    return {Shift, TechnicianIdle, code};
}

bool RotationFilter::passes(const RotationRow &row) const
{
    switch (kind) {
    case All: return true;
    case Status: return row.status == status;
    case Shift: return row.classcode == shift;
    }
    return true;
}

namespace {
// Holds the technician's row for the exchange, while he is still at the place shown.
Result<> holdPlace(const RotationPlace &p)
{
    // The update changes nothing but locks the row for the transaction, and it matches only while
    // the place is unchanged. A NULL place needs is null, because = never matches NULL.
    if (p.place.isNull())
        return ExecOne(QStringLiteral("update csm_serverinfo set sortid=sortid where servercode=? and sortid is null"),
                       {p.code}, RotationChangedMessage);
    return ExecOne(QStringLiteral("update csm_serverinfo set sortid=sortid where servercode=? and sortid=?"),
                   {p.code, IntValue(p.place)}, RotationChangedMessage);
}
} // namespace

Result<> ExchangeRotationPlaces(const RotationPlace &a, const RotationPlace &b)
{
    return InTransaction([&]() -> Result<> {
        // Both rows are held in code order, so that two desks exchanging the same two never
        // wait for each other.
        const bool aFirst = a.code < b.code;
        if (Result<> held = holdPlace(aFirst ? a : b); !held)
            return held;
        if (Result<> held = holdPlace(aFirst ? b : a); !held)
            return held;
        Result<> swapped = SwapTechnicianPlaces(a.code, b.code);
        // A place taken meanwhile by a technician outside the two is another desk's change too.
        if (!swapped && swapped.error().is(ErrorKind::Conflict) && !IsOtherDeskBusy(swapped.error()))
            return ConflictError(RotationChangedMessage);
        // Success, and failures not rewritten above, are returned as they came.
        return swapped;
    });
}

Result<> RotationBoard::reload()
{
    Result<QList<RotationRow>> read = ReadRotationBoard();
    if (!read) {
        // A failed read empties both lists, so count() becomes 0 and no stale row can be reached
        // by position.
        all_.clear();
        shown_.clear();
        return Forward(read.error());
    }
    all_ = *read;
    applyFilter();
    return {};
}

void RotationBoard::setFilter(const RotationFilter &filter)
{
    filter_ = filter;
    applyFilter();
}

void RotationBoard::applyFilter()
{
    // shown_ holds indices into all_ in read order, so the query's order is kept under every
    // filter.
    shown_.clear();
    for (int i = 0; i < all_.size(); ++i)
        if (filter_.passes(all_[i]))
            shown_ << i;
}

int RotationBoard::find(const QString &key) const
{
    const QString wanted = key.trimmed();
    if (wanted.isEmpty())
        return -1;
    // Only shown positions are searched, and the first match wins. Codes were trimmed when read,
    // and names are trimmed here.
    for (int i = 0; i < count(); ++i)
        if (row(i).servercode == wanted || row(i).servername.trimmed() == wanted)
            return i;
    return -1;
}

Result<> RotationBoard::exchange(int a, int b)
{
    // Equal or out-of-range positions succeed with nothing written.
    if (a == b || a < 0 || b < 0 || a >= count() || b >= count())
        return {};
    // References into all_ are taken so that the swaps below change the stored rows.
    RotationRow &ra = all_[shown_[a]];
    RotationRow &rb = all_[shown_[b]];
    if (Result<> exchanged = ExchangeRotationPlaces({ra.servercode, ra.place}, {rb.servercode, rb.place}); !exchanged)
        return exchanged;
    // The board keeps the places as stored, and the two technicians change rows.
    std::swap(ra.place, rb.place);
    // Example: A at position 2 with place 5, B at position 4 with place 7. Afterwards position 2
    // shows B with place 5, and position 4 shows A with place 7.
    std::swap(ra, rb);
    return {};
}

Result<int> RotationBoard::reorder(Reorder which, int selected)
{
    // An invalid selection is returned unchanged, with nothing done.
    if (selected < 0 || selected >= count())
        return selected;
    const int last = count() - 1;
    int other = selected;
    switch (which) {
    case Reorder::ToTop: other = 0; break;
    // Up and Down are clamped at the edges, so Up on row 0 exchanges the row with itself, which
    // exchange treats as nothing to do.
    case Reorder::Up: other = std::max(selected - 1, 0); break;
    case Reorder::Down: other = std::min(selected + 1, last); break;
    case Reorder::ToBottom: other = last; break;
    }
    if (Result<> exchanged = exchange(selected, other); !exchanged)
        return Forward(exchanged.error());
    return other;
}

// ---------------------------------------------------------------- state changes

QString TechnicianStateChangedMessage(const QString &code)
{
    return QStringLiteral("技师【") + code + QStringLiteral("】的状态已被其他操作员改变，请刷新后重试！");
}

Result<> ChangeTechnicianState(const QString &code, int from, int to)
{
    // The old status in the where clause makes the update miss when another desk changed the state
    // first. serverobj is cleared on every change.
    return ExecOne(QStringLiteral("update csm_serverinfo set status=?,serverobj=null where servercode=? and status=?"),
                   {to, code, from}, TechnicianStateChangedMessage(code));
}

Result<> SetTechnicianBusy(const QString &code, int shown)
{
    // The check uses the state the board showed and comes before any write.
    if (shown != TechnicianIdle && shown != TechnicianOff)
        return Refusal(TechnicianServingMessage);
    return InTransaction([&] { return ChangeTechnicianState(code, shown, TechnicianBusy); });
}
