/*
 * Turns cash into top-ups of member cards. For a stored-value card, ReadTopUpAmount and
 * ReadTopUpRatio check the input, StoredValueCredit converts it, and TopUpStoredValue checks again
 * and then, in one transaction, credits the card and writes the ledger row. For a counted card,
 * TopUpCountedCard holds the member row, re-reads the type with ReadCountedTopUpType, plans whole
 * uses with PlanCountedTopUp, adds them to each item and writes the ledger, all in one
 * transaction. Bad input or settings come back as refusals; a card that changed under the write
 * comes back as a conflict, forwarded unchanged.
 */
#include "members/card_topup.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/number_input.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "members/card_moves.h"
#include "members/member_card.h"

#include <limits>

QString TopUpAmountInvalidMessage()
{
    return QStringLiteral("充值金额无效，请输入不超过%1、最多两位小数的金额！").arg(MoneyLimitText());
}

QString TopUpTooManyUsesMessage()
{
    // The limit is the int maximum because a plan keeps its uses as an int.
    return QStringLiteral("充值折对次数过多（不能超过%1次）！").arg(std::numeric_limits<int>::max());
}

// On trimmed text: empty, unreadable or beyond range, and zero each get their own refusal message.
Result<Money> ReadTopUpAmount(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return Refusal(TopUpAmountEmptyMessage);
    const std::optional<Money> amount = ReadNumberInput(typed.trimmed(), MoneyInput);
    if (!amount)
        return Refusal(TopUpAmountInvalidMessage());
    if (amount->isZero())
        return Refusal(TopUpAmountZeroMessage);
    return *amount;
}

Result<Money> ReadTopUpRatio()
{
    // Only the first settings row by id counts.
    const Result<QVariant> value = QueryValue(QStringLiteral("select CardDiscount from csm_setcollect order by id"));
    if (!value)
        return Forward(value.error());
    // Kept at the stored precision, so a ratio of 0.875 converts as 0.875.
    const Money ratio = MoneyValue(*value);
    // A ratio of 0 would take the cash and credit nothing.
    if (ratio.isZero() || ratio.isNegative())
        return Refusal(TopUpRatioMissingMessage);
    return ratio;
}

Result<Money> StoredValueCredit(const Money &paid, const Money &ratio)
{
    // One rounding, straight to the cent, so that no half-up at the fourth decimal tips it.
    const std::optional<Money> credited = paid.checkedTimes(ratio, 2);
    if (!credited)
        return Refusal(StoredValueOutOfRangeMessage());
    return *credited;
}

namespace {
// The server's clock, so ledger rows from different desks share one time source.
Result<QString> ledgerTime()
{
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    return DateTimeText(*now);
}

Result<> writeTopUpLedger(const QString &membercode, const char *paycode, const Money &paid, const Money &credited,
                          const QString &operatorName)
{
    const Result<QString> at = ledgerTime();
    if (!at)
        return Forward(at.error());
    // paycode comes from the caller ("3" stored value, "4" counted); banmny holds the cash and
    // zdmny what was credited.
    return Exec(QStringLiteral("insert into csm_collect (bancode,type,paycode,banmny,zdmny,banbody,bandate) "
                               "values (?,'1',?,?,?,?,?)"),
                {membercode, QString::fromLatin1(paycode), paid.toSql(), credited.toSql(), operatorName, *at});
}

// Why the member cannot take a counted top-up, read after the write that checks it found none.
Result<> countedCardRefusal(const QString &membercode)
{
    // Read inside the same transaction after the holding update matched no row. A missing member,
    // a discount card and any other non-counted kind each get their own message; otherwise the
    // only condition left unmet is a stopped card.
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select cardtypecode,coalesce(status,0) from csm_memberinfo where membercode=?"), {membercode});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next())
        return ConflictError(MemberUnknownMessage);
    const QString kind = TextValue(rows->value(0)).trimmed();
    if (kind == QLatin1String(DiscountCard))
        return ConflictError(DiscountCardTopUpMessage);
    if (kind != QLatin1String(CountedCard))
        return ConflictError(NotCountedCardMessage);
    return ConflictError(MemberStoppedMessage);
}
} // namespace

Result<Money> TopUpStoredValue(const QString &membercode, const Money &paid, const Money &ratio,
                               const QString &operatorName)
{
    // Repeats the checks of ReadTopUpAmount and ReadTopUpRatio, since a caller may pass any
    // amount.
    if (paid.isZero() || paid.isNegative() || !paid.withinLimit())
        return Refusal(paid.isZero() ? TopUpAmountZeroMessage : TopUpAmountInvalidMessage());
    if (ratio.isZero() || ratio.isNegative())
        return Refusal(TopUpRatioMissingMessage);
    const Result<Money> credited = StoredValueCredit(paid, ratio);
    if (!credited)
        return credited;
    // A credit that rounds to nothing is refused: 0.01 at a ratio of 0.4 gives 0.004, credited as
    // 0.00.
    if (credited->isZero())
        return Refusal(TopUpAmountZeroMessage);
    // Any error returned inside rolls back everything written in the lambda.
    return InTransaction([&]() -> Result<Money> {
        // The card first: no cash goes to the ledger for a card that was not credited.
        if (Result<> done = CreditStoredValueCard(membercode, *credited); !done)
            return Forward(done.error());
        if (Result<> ledger = writeTopUpLedger(membercode, "3", paid, *credited, operatorName); !ledger)
            return Forward(ledger.error());
        return *credited;
    });
}

Result<CountedCardType> ReadCountedTopUpType(const QString &membercode)
{
    // The inner join gives no row, hence CountedTypeMissingMessage, for a member without a type or
    // with a code missing from csm_jccardtype.
    Result<Rows> type = QueryOpen(
        QStringLiteral("select b.jccardtypecode,b.jccardtypename,b.cardmny from csm_memberinfo a "
                       "join csm_jccardtype b on a.jccardtypecode=b.jccardtypecode where a.membercode=?"),
        {membercode});
    if (!type)
        return Forward(type.error());
    if (!type->next())
        return Refusal(CountedTypeMissingMessage);
    CountedCardType t;
    t.code = TextValue(type->value(0)).trimmed();
    t.name = TextValue(type->value(1));
    t.price = MoneyValue(type->value(2));
    // Left joins: an item without a cardrecord row counts 0 uses, one without a brand row gets an
    // empty name.
    Result<Rows> items = QueryOpen(
        QStringLiteral("select a.brandcode,c.brandname,coalesce(b.times,0) from csm_jccardinfo a "
                       "left join csm_cardrecord b on b.membercode=? and a.brandcode=b.brandcode "
                       "left join csm_brandinfo c on a.brandcode=c.brandcode "
                       "where a.jccardtypecode=? order by a.brandcode"),
        {membercode, t.code});
    if (!items)
        return Forward(items.error());
    while (items->next())
        t.items.append({TextValue(items->value(0)).trimmed(), TextValue(items->value(1)), IntValue(items->value(2))});
    return t;
}

Result<CountedTopUpPlan> PlanCountedTopUp(const Money &paid, const Money &price)
{
    // No division by a price of 0, and no negative uses from a negative one.
    if (price.isZero() || price.isNegative())
        return Refusal(CountedPriceZeroMessage);
    if (paid.isZero() || paid.isNegative() || !paid.withinLimit())
        return Refusal(paid.isZero() ? TopUpAmountZeroMessage : TopUpAmountInvalidMessage());
    // Whole uses only: 100.00 at 30.00 gives 3 uses, 90.00 taken and 10.00 change; 20.00 at 30.00
    // gives 0 and is refused.
    const int64_t uses = paid.wholeQuotient(price);
    if (uses <= 0)
        return Refusal(TopUpUsesZeroMessage);
    if (uses > std::numeric_limits<int>::max())
        return Refusal(TopUpTooManyUsesMessage());
    CountedTopUpPlan plan;
    plan.uses = int(uses);
    plan.taken = price * uses;
    plan.change = paid - plan.taken;
    return plan;
}

Result<CountedTopUpPlan> TopUpCountedCard(const QString &membercode, const Money &paid, const QString &operatorName)
{
    return InTransaction([&]() -> Result<CountedTopUpPlan> {
        // Holds the member row for the sequence: the card stays a counted card in use, and a
        // deletion waits for the top-up.
        const Result<int> held = QueryExec(
            QStringLiteral("update csm_memberinfo set jccardtypecode=jccardtypecode "
                           "where membercode=? and cardtypecode=? and coalesce(status,0)<>1"),
            {membercode, QString::fromLatin1(CountedCard)});
        if (!held)
            return Forward(held.error());
        // No row matched, so the reason is read and returned as the error.
        if (*held != 1)
            return Forward(countedCardRefusal(membercode).error());
        // The type as it is now, not as the window read it.
        const Result<CountedCardType> type = ReadCountedTopUpType(membercode);
        if (!type)
            return Forward(type.error());
        const Result<CountedTopUpPlan> plan = PlanCountedTopUp(paid, type->price);
        if (!plan)
            return plan;
        // Refused before any uses are written.
        if (type->items.isEmpty())
            return Refusal(CountedTypeWithoutItemsMessage);
        QList<CountedUse> uses;
        for (const CountedCardItem &item : type->items)
            uses.append({item.brandcode, plan->uses});
        if (Result<> added = AddCountedUses(membercode, uses); !added)
            return Forward(added.error());
        // The ledger receives the cash taken, not the cash paid, and the number of uses as an
        // amount: 3 uses are written as 3.
        if (Result<> ledger = writeTopUpLedger(membercode, "4", plan->taken, Money::fromInt(plan->uses), operatorName);
            !ledger)
            return Forward(ledger.error());
        return plan;
    });
}
