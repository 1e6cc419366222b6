#include "members/card_moves.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"

QString CountedUsesGoneMessage(const QString &brandcode)
{
    return QStringLiteral("计次卡项目【") + brandcode + QStringLiteral("】的剩余次数已不足，请重新结账！");
}

QString StoredValueOutOfRangeMessage()
{
    return QStringLiteral("储值卡余额超出范围（不能超过%1）！").arg(MoneyLimitText());
}

namespace {
// A move is asked for a quantity to move; a negative one would turn it into its opposite.
Result<> positive(const Money &amount, const char *what)
{
    if (amount.isNegative() || !amount.withinLimit())
        return DatabaseFailure(QStringLiteral("%1 of %2: not an amount to move").arg(QLatin1String(what), amount.toDecimalText()));
    return {};
}
Result<> positive(int uses, const char *what)
{
    if (uses < 0)
        return DatabaseFailure(QStringLiteral("%1 of %2 uses: not a number to move").arg(QLatin1String(what)).arg(uses));
    return {};
}
} // namespace


Result<> CreditStoredValue(const QString &membercode, const Money &amount)
{
    if (Result<> valid = positive(amount, "a credit"); !valid)
        return valid;
    if (amount.isZero())
        return {};
    // The balance may grow up to the money range: at most the range less the credit before it.
    const Result<int> credited = QueryExec(
        QStringLiteral("update csm_memberinfo set cardbalace=coalesce(cardbalace,0)+? "
                       "where membercode=? and coalesce(cardbalace,0)<=cast(? as numeric)"),
        {amount.toSql(), membercode, (MoneyLimit - amount).toSql()});
    if (!credited)
        return Forward(credited.error());
    if (*credited == 1)
        return {};
    const Result<bool> known =
        QueryExists(QStringLiteral("select 1 from csm_memberinfo where membercode=?"), {membercode});
    if (!known)
        return Forward(known.error());
    return *known ? Refusal(StoredValueOutOfRangeMessage()) : ConflictError(MemberUnknownMessage);
}

namespace {
// Why a conditional write on a stored-value card changed no row, read after it (inside the
// same sequence): the card is gone (or is `except`), of another kind, stopped (when the write
// asked for a card in use), or else `otherwise` (the range of the balance when empty).
Result<> cardRefusal(const QString &membercode, const QString &except, bool inUse, const QString &otherwise)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select cardtypecode,coalesce(status,0) from csm_memberinfo where membercode=?"), {membercode});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next() || (!except.isEmpty() && membercode == except))
        return ConflictError(MemberUnknownMessage);
    if (TextValue(rows->value(0)).trimmed() != QLatin1String(StoredValueCard))
        return ConflictError(NotStoredValueCardMessage);
    if (inUse && IntValue(rows->value(1)) == 1)
        return ConflictError(MemberStoppedMessage);
    return otherwise.isEmpty() ? Refusal(StoredValueOutOfRangeMessage()) : ConflictError(otherwise);
}
} // namespace

Result<> CreditStoredValueCard(const QString &membercode, const Money &amount, const QString &except)
{
    if (Result<> valid = positive(amount, "a credit"); !valid)
        return valid;
    if (amount.isZero())
        return {};
    QString sql = QStringLiteral("update csm_memberinfo set cardbalace=coalesce(cardbalace,0)+? "
                                 "where membercode=? and cardtypecode=? and coalesce(status,0)<>1 "
                                 "and coalesce(cardbalace,0)<=cast(? as numeric)");
    QVariantList args{amount.toSql(), membercode, QString::fromLatin1(StoredValueCard), (MoneyLimit - amount).toSql()};
    if (!except.isEmpty()) {
        sql += QStringLiteral(" and membercode<>?");
        args.append(except);
    }
    const Result<int> credited = QueryExec(sql, args);
    if (!credited)
        return Forward(credited.error());
    if (*credited == 1)
        return {};
    return cardRefusal(membercode, except, true, QString());
}

Result<> ChargeStoredValueCard(const QString &membercode, const Money &amount, const QString &shortMessage)
{
    if (Result<> valid = positive(amount, "a charge"); !valid)
        return valid;
    if (amount.isZero())
        return {};
    const Result<int> charged = QueryExec(
        QStringLiteral("update csm_memberinfo set cardbalace=coalesce(cardbalace,0)-? "
                       "where membercode=? and cardtypecode=? and coalesce(cardbalace,0)>=cast(? as numeric)"),
        {amount.toSql(), membercode, QString::fromLatin1(StoredValueCard), amount.toSql()});
    if (!charged)
        return Forward(charged.error());
    if (*charged == 1)
        return {};
    // Only the kind and the balance decide: a stopped card still gives back what it holds.
    return cardRefusal(membercode, QString(), false, shortMessage);
}

Result<> ChargeStoredValue(const QString &membercode, const Money &amount)
{
    return ChargeStoredValueCard(membercode, amount, StoredValueShortMessage);
}

Result<> UseCountedUses(const QString &membercode, const QList<CountedUse> &uses)
{
    for (const CountedUse &use : uses) {
        if (Result<> valid = positive(use.quantity, "a use"); !valid)
            return valid;
        if (Result<> used = ExecOne(QStringLiteral("update csm_cardrecord set times=times-? "
                                                   "where membercode=? and brandcode=? and times>=?"),
                                    {use.quantity, membercode, use.brandcode, use.quantity},
                                    CountedUsesGoneMessage(use.brandcode));
            !used)
            return used;
    }
    return {};
}

Result<> AddCountedUses(const QString &membercode, const QList<CountedUse> &uses)
{
    for (const CountedUse &use : uses) {
        if (Result<> valid = positive(use.quantity, "an addition"); !valid)
            return valid;
        // One statement, so that two desks adding to an item the card has no uses of yet cannot
        // both add its row; written only while the member is there.
        if (Result<> added = ExecOne(
                QStringLiteral("insert into csm_cardrecord(membercode,brandcode,times) "
                               "select ?,?,cast(? as integer) where exists "
                               "(select 1 from csm_memberinfo where membercode=?) "
                               "on conflict (membercode,brandcode) do update "
                               "set times=coalesce(csm_cardrecord.times,0)+excluded.times"),
                {membercode, use.brandcode, use.quantity, membercode}, MemberUnknownMessage);
            !added)
            return added;
    }
    return {};
}

Result<> AddPoints(const QString &membercode, qint64 points)
{
    if (points <= 0)
        return {};
    return Exec(QStringLiteral("update csm_memberinfo set dqjf=coalesce(dqjf,0)+? where membercode=? and allowjf=1"),
                {qlonglong(points), membercode});
}
