#include "members/member_card.h"

#include "core/dmmain.h"
#include "core/passwords.h"
#include "core/sql_values.h"

#include <QHash>

Result<CheckoutMember> ReadCheckoutMember(const QString &code)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select a.membercode,a.membername,b.memtypename,a.cardtypecode,a.jccardtypecode,b.dzbl,a.dqjf,"
                       "a.allowjf,a.cardbalace,a.password,coalesce(a.status,0) "
                       "from csm_memberinfo a left join csm_membertype b on a.memtypecode=b.memtypecode "
                       "where a.membercode=?"),
        {code.trimmed()});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next())
        return Refusal(MemberUnknownMessage);
    if (IntValue(rows->value(10)) == 1)
        return Refusal(MemberStoppedMessage);
    CheckoutMember m;
    m.code = TextValue(rows->value(0)).trimmed();
    m.name = TextValue(rows->value(1));
    m.memtypename = TextValue(rows->value(2));
    m.cardtypecode = TextValue(rows->value(3)).trimmed();
    m.jccardtypecode = TextValue(rows->value(4)).trimmed();
    m.factor = MoneyValue(rows->value(5));
    m.points = IntValue(rows->value(6));
    m.collectsPoints = FlagValue(rows->value(7)) == 1;
    m.balance = MoneyValue(rows->value(8));
    m.password = TextValue(rows->value(9));
    m.hasPassword = !m.password.isEmpty();
    m.cardtypename = m.cardtypecode == QLatin1String(DiscountCard) ? QStringLiteral("折扣卡")
        : m.isStoredValue()                                       ? QStringLiteral("储值卡")
                                                                  : QStringLiteral("计次卡");
    return m;
}

Result<> CheckMemberPassword(const CheckoutMember &member, const QString &typed, const QString &again)
{
    if (typed != again)
        return Refusal(PasswordsDifferMessage);
    if (member.hasPassword && !CardPasswordMatches(member.password, typed))
        return Refusal(PasswordWrongMessage);
    return {};
}

namespace {
// What was returned of line b, by the return lines pointing at it (negative quantities and
// amounts).
const QString ReturnedNumber = QStringLiteral("(select coalesce(sum(r.number),0) from csm_tmpdetail r where r.tdid=b.id)");
const QString ReturnedAmount = QStringLiteral("(select coalesce(sum(r.xfmny),0) from csm_tmpdetail r where r.tdid=b.id)");
} // namespace

Result<QList<CountedCardLine>> CountedCardLines(const QString &membercode, const QString &payingTag)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select b.id,a.romhandcode,b.brandcode,c.brandname,b.price,b.number+%1,b.xfmny+%2,b.zkmny,d.times "
                       "from csm_tmpmaster a join csm_tmpdetail b on a.MPK=b.DPK "
                       "left join csm_brandinfo c on b.brandcode=c.brandcode "
                       "join csm_cardrecord d on b.brandcode=d.brandcode and d.membercode=? "
                       "where coalesce(a.status,0)=0 and a.mromhandcode=? and coalesce(b.xfstatus,0)=0 "
                       "and b.number+%1>0 order by a.romhandcode,b.id")
            .arg(ReturnedNumber, ReturnedAmount),
        {membercode, payingTag});
    if (!rows)
        return Forward(rows.error());
    QList<CountedCardLine> lines;
    while (rows->next())
        lines << CountedCardLine{IntValue(rows->value(0)), TextValue(rows->value(1)).trimmed(),
                                 TextValue(rows->value(2)).trimmed(), TextValue(rows->value(3)),
                                 MoneyValue(rows->value(4)), MoneyValue(rows->value(5)), MoneyValue(rows->value(6)),
                                 MoneyValue(rows->value(7)), IntValue(rows->value(8))};
    return lines;
}

Result<int> LinesToPay(const QString &payingTag)
{
    // A line without returns counts whatever its stored quantity (a running time charge is
    // valued only at the cash desk).
    const Result<QVariant> count = QueryValue(
        QStringLiteral("select count(*) from csm_tmpmaster a join csm_tmpdetail b on a.MPK=b.DPK "
                       "where coalesce(a.status,0)=0 and a.mromhandcode=? and coalesce(b.brandcode,'')<>'' "
                       "and coalesce(b.xfstatus,0)=0 "
                       "and (not exists (select 1 from csm_tmpdetail r where r.tdid=b.id) or b.number+%1>0)")
            .arg(ReturnedNumber),
        {payingTag});
    if (!count)
        return Forward(count.error());
    return IntValue(*count);
}

QString CountedUsesShortMessage(const QString &name)
{
    return QStringLiteral("计次卡的“") + name + QStringLiteral("”剩余次数不足，不能支付此项目！");
}

QString CountedAmountOutOfRangeMessage()
{
    return QStringLiteral("计次卡支付金额超出范围（不能超过%1）！").arg(MoneyLimitText());
}

Result<CountedChoice> ChooseCountedLines(const QList<CountedCardLine> &lines, const QList<bool> &selected,
                                         int linesToPay, const Money &factor)
{
    const Money priceFactor = factor.isZero() ? Money::fromInt(1) : factor;
    CountedChoice choice;
    QHash<QString, qint64> wanted;  // each line within an int, their sum not always
    QStringList items;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i >= selected.size() || !selected[i])
            continue;
        const CountedCardLine &l = lines[i];
        // A card pays whole uses only.
        const int quantity = int(l.number.wholeQuotient(Money::fromInt(1)));
        if (Money::fromInt(quantity) != l.number)
            return Refusal(CountedUsesShortMessage(l.brandname));
        if (!wanted.contains(l.brandcode))
            choice.uses << CountedUse{l.brandcode, 0};
        wanted[l.brandcode] += quantity;
        if (wanted[l.brandcode] > l.times)
            return Refusal(CountedUsesShortMessage(l.brandname));
        items << l.brandcode + QLatin1Char('=') + QString::number(quantity);
        // Lines of huge amounts would wrap a plain sum into a small or negative payment.
        const std::optional<Money> amount = l.xfmny.checkedTimes(priceFactor);
        const std::optional<Money> sum = amount ? choice.amount.checkedPlus(*amount) : std::nullopt;
        if (!sum)
            return Refusal(CountedAmountOutOfRangeMessage());
        choice.amount = *sum;
        ++choice.chosen;
    }
    for (CountedUse &use : choice.uses)
        use.quantity = int(wanted.value(use.brandcode));
    // In whole cents, as the cash desk's amounts; the cents can carry a sum past the limit.
    choice.amount = choice.amount.rounded(2);
    if (!choice.amount.withinLimit())
        return Refusal(CountedAmountOutOfRangeMessage());
    choice.items = items.join(QLatin1Char(','));
    choice.jointNeeded = choice.chosen > 0 && choice.chosen != linesToPay;
    return choice;
}
