/*
 * Builds the SQL and bound values behind the member window's grids, reads a single member, and
 * finds one by text. Grid statements are returned as BoundStatement pairs for the caller to run.
 * MemberRecordsStatement assembles its statement piece by piece. dayRange and memberMatch each
 * append both their condition and its values to the same list, so the order of appending must
 * follow the order of the placeholders. FindMember and ReadMemberForm query the database directly
 * and return the result.
 */
#include "members/member_queries.h"

#include "core/dmmain.h"
#include "core/sql_dialect.h"
#include "core/sql_values.h"
#include "members/member_card.h"

namespace {
// A LIKE pattern that finds the text anywhere, its own '%' and '_' taken literally.
QString containsPattern(const QString &text)
{
    // For example, "5%_!" becomes "%5!%!_!!%", so a typed % or _ matches only itself. '!' is
    // doubled first; otherwise the '!' put before '%' and '_' would be doubled as well.
    QString escaped = text;
    escaped.replace(QLatin1Char('!'), QLatin1String("!!"))
        .replace(QLatin1Char('%'), QLatin1String("!%"))
        .replace(QLatin1Char('_'), QLatin1String("!_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// Whole days, both included: from the first day's midnight up to, not including, the
// midnight after the last day. The column is compared as a time on both engines.
QString dayRange(const QString &column, const MemberRecordFilter &filter, QVariantList &args)
{
    // With from and to both on day D, the range runs from D 00:00 up to D+1 00:00, so every time
    // on day D counts. Both values are appended before the condition is returned, in placeholder
    // order.
    args << SqlDateTime(filter.from.startOfDay()) << SqlDateTime(filter.to.addDays(1).startOfDay());
    return QStringLiteral("%1>=? and %1<?").arg(column);
}

// The member named by the filter: its exact code, or its exact name.
QString memberMatch(const QString &codeColumn, const MemberRecordFilter &filter, QVariantList &args)
{
    const QString member = filter.member.trimmed();
    // An empty filter adds no condition and no value, so the statement covers every member.
    if (member.isEmpty())
        return {};
    args << member << member;
    // Both values are the same text, one compared with the code and one with b.membername. Every
    // caller must therefore join csm_memberinfo as b, and the leading " and " needs a condition
    // before it.
    return QStringLiteral(" and (%1=? or b.membername=?)").arg(codeColumn);
}
} // namespace

BoundStatement MemberListStatement()
{
    // The left joins keep members whose card kind, grade or counted type has no matching row. A
    // sex or status other than 0 or 1 gives a null word.
    return {QStringLiteral(
                "select a.membercode,a.membername,a.cardtypecode,a.memtypecode,a.jccardtypecode,a.sex,a.dqjf,a.allowjf,"
                "a.csny,a.lxdf,a.status,a.carddate,a.effedate,a.cardbalace,a.bmemo,b.columnname,c.memtypename,"
                "e.jccardtypename,case a.sex when 0 then '男' when 1 then '女' end as sexvalue,"
                "case a.status when 0 then '可用' when 1 then '停用' end as statuvalue "
                "from csm_memberinfo a "
                "left join pub_columnvalues b on b.columnclass='卡类型' and a.cardtypecode=b.columncode "
                "left join csm_membertype c on a.memtypecode=c.memtypecode "
                "left join csm_jccardtype e on a.jccardtypecode=e.jccardtypecode "
                "order by a.membercode"),
            {}};
}

// The inner join on the member's counted type gives no rows when the member has no type. The card
// kind bound as the second value limits the result to counted cards.
BoundStatement CountedItemsStatement(const QString &membercode)
{
    // The type is the member's own, so the items always belong to the member shown.
    return {QStringLiteral("select a.brandcode,c.brandname,m.membercode,coalesce(b.times,0) as times "
                           "from csm_memberinfo m "
                           "join csm_jccardinfo a on a.jccardtypecode=m.jccardtypecode "
                           "left join csm_cardrecord b on b.membercode=m.membercode and b.brandcode=a.brandcode "
                           "left join csm_brandinfo c on c.brandcode=a.brandcode "
                           "where m.membercode=? and m.cardtypecode=? order by a.brandcode"),
            {membercode, QString::fromLatin1(CountedCard)}};
}

Result<QString> FindMember(const QString &rawText, const QString &after)
{
    const QString text = rawText.trimmed();
    // Blank text searches nothing and returns the empty code that means no match.
    if (text.isEmpty())
        return QString();
    const QString pattern = containsPattern(text);
    // The code must match exactly, while name and phone match anywhere. The same pattern is bound
    // for both.
    const QString match = QStringLiteral("(membercode=? or membername like ? escape '!' or lxdf like ? escape '!')");
    // With matches A01, A05 and A09, `after` A05 gives A09. With `after` A09 nothing follows, so
    // the second query starts over at A01. The default empty `after` sorts below every non-empty
    // code.
    const Result<QVariant> next = QueryValue(
        QStringLiteral("select membercode from csm_memberinfo where ") + match +
            QStringLiteral(" and membercode>? order by membercode limit 1"),
        {text, pattern, pattern, after});
    if (!next)
        return Forward(next.error());
    // An invalid value means no matching row followed `after`.
    if (next->isValid())
        return TextValue(*next);
    // Past the last match: from the first again.
    const Result<QVariant> first = QueryValue(
        QStringLiteral("select membercode from csm_memberinfo where ") + match +
            QStringLiteral(" order by membercode limit 1"),
        {text, pattern, pattern});
    if (!first)
        return Forward(first.error());
    return TextValue(*first);
}

Result<MemberForm> ReadMemberForm(const QString &membercode)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select membercode,membername,cardtypecode,memtypecode,jccardtypecode,sex,status,dqjf,allowjf,"
                       "csny,lxdf,effedate,bmemo from csm_memberinfo where membercode=?"),
        {membercode});
    if (!rows)
        return Forward(rows.error());
    // A missing member is a Conflict here, while the checkout reader refuses the same case.
    if (!rows->next())
        return ConflictError(MemberUnknownMessage);
    MemberForm form;
    form.code = TextValue(rows->value(0));
    form.name = TextValue(rows->value(1));
    form.cardtypecode = TextValue(rows->value(2));
    form.memtypecode = TextValue(rows->value(3));
    form.jccardtypecode = TextValue(rows->value(4));
    form.sex = IntValue(rows->value(5));
    form.status = IntValue(rows->value(6));
    form.points = IntValue(rows->value(7));
    // Any nonzero flag counts as collecting points, whereas the checkout reader requires exactly
    // 1.
    form.allowjf = FlagValue(rows->value(8)) != 0;
    form.csny = TextValue(rows->value(9));
    form.lxdf = TextValue(rows->value(10));
    form.effedate = TextValue(rows->value(11));
    form.bmemo = TextValue(rows->value(12));
    return form;
}

BoundStatement MemberRecordsStatement(MemberRecords records, const MemberRecordFilter &filter)
{
    BoundStatement s;
    switch (records) {
    case MemberRecords::Consumption:
        // The card payments are summed per bill, so a bill paid in two card rows is listed once.
        s.sql = QStringLiteral(
            "select a.membercode,b.membername,a.billcode,a.feemny,a.primny,a.actmny,a.acctdate,"
            "(select sum(cc.banmny) from csm_collect cc where cc.bancode=a.billcode and cc.type=? and cc.paycode=?) "
            "as storedvalue,"
            "(select sum(dd.banmny) from csm_collect dd where dd.bancode=a.billcode and dd.type=? and dd.paycode=?) "
            "as counted,"
            "case a.billstatus when 1 then '已结账' when 2 then '退单' when 3 then '免单' when 4 then '挂账' end "
            "as billstatusname "
            "from csm_billmaster a left join csm_memberinfo b on a.membercode=b.membercode "
            "where coalesce(a.membercode,'')<>'' and ");
        // These are the values for the storedvalue subquery (type, paycode), then for the counted
        // one, in placeholder order. Paycode 3 is read as stored value and 4 as counted, the same
        // codes the top-up branch uses.
        s.args << QStringLiteral("0") << QStringLiteral("3") << QStringLiteral("0") << QStringLiteral("4");
        // The base SQL ends in "and ", so the day range must come next, before the optional member
        // condition, which starts with its own " and ".
        s.sql += dayRange(QStringLiteral("a.acctdate"), filter, s.args);
        s.sql += memberMatch(QStringLiteral("a.membercode"), filter, s.args);
        s.sql += QStringLiteral(" order by a.acctdate,a.billcode");
        break;
    case MemberRecords::StoredValueTopUps:
    case MemberRecords::CountedTopUps:
        // A counted top-up keeps the number of uses bought in zdmny: a whole number.
        s.sql = QStringLiteral("select a.bancode,b.membername,a.bandate,a.banmny,") +
                (records == MemberRecords::CountedTopUps ? QStringLiteral("cast(a.zdmny as integer) as zdmny")
                                                         : QStringLiteral("a.zdmny")) +
                QStringLiteral(",a.banbody from csm_collect a left join csm_memberinfo b on a.bancode=b.membercode "
                               "where a.paycode=? and a.type=? and ");
        // Paycode (4 for counted, 3 for stored value) and type 1 are bound in the order of their
        // two placeholders. Here bancode holds the member code.
        s.args << QString::fromLatin1(records == MemberRecords::CountedTopUps ? "4" : "3") << QStringLiteral("1");
        s.sql += dayRange(QStringLiteral("a.bandate"), filter, s.args);
        s.sql += memberMatch(QStringLiteral("a.bancode"), filter, s.args);
        // a.id breaks ties between top-ups at the same time, so the order is complete.
        s.sql += QStringLiteral(" order by a.bandate,a.id");
        break;
    case MemberRecords::Transfers:
        // The date is shown as day text from the dialect, while the day filter and the order use
        // the raw acctdate. This SQL has no placeholders before the day range.
        s.sql = QStringLiteral("select a.membercode,b.membername,a.type,a.acctmny,") +
                DMMain().dialect().dateText(QStringLiteral("a.acctdate"), DatePart::Day) +
                QStringLiteral(" as acctdate,a.acctbody "
                               "from csm_accountout a left join csm_memberinfo b on a.membercode=b.membercode where ");
        s.sql += dayRange(QStringLiteral("a.acctdate"), filter, s.args);
        s.sql += memberMatch(QStringLiteral("a.membercode"), filter, s.args);
        // The rows of one transfer share their time: out before in, then by amount and hand.
        s.sql += QStringLiteral(" order by a.membercode,a.acctdate,a.type,a.acctmny,a.acctbody");
        break;
    }
    // An enum value that no case handles returns an empty statement.
    return s;
}
