/*
 * Reads a member for checkout and guards the use of the card. ReadCheckoutMember loads the member
 * with its grade's name and factor, and refuses unknown or stopped cards. CheckMemberPassword then
 * compares the typed password. When the stored one is legacy plain text, it gets the hash from
 * UpgradedCardPassword and writes it through StoreUpgradedCardPassword, which replaces only the
 * exact value that was read. The remaining functions give the expiry question, the counted uses
 * left per item, and message texts.
 */
#include "members/member_card.h"

#include "core/dmmain.h"
#include "core/passwords.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"

Result<CheckoutMember> ReadCheckoutMember(const QString &code)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select a.membercode,a.membername,b.memtypename,a.cardtypecode,a.jccardtypecode,b.dzbl,a.dqjf,"
                       "a.allowjf,a.cardbalace,a.password,coalesce(a.status,0),a.effedate "
                       "from csm_memberinfo a left join csm_membertype b on a.memtypecode=b.memtypecode "
                       "where a.membercode=?"),
        {code.trimmed()});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next())
        return Refusal(MemberUnknownMessage);
    // Status 1 means stopped. A null status reads as 0 through the coalesce and counts as in use.
    if (IntValue(rows->value(10)) == 1)
        return Refusal(MemberStoppedMessage);
    CheckoutMember m;
    m.code = TextValue(rows->value(0)).trimmed();
    m.name = TextValue(rows->value(1));
    m.memtypename = TextValue(rows->value(2));
    m.cardtypecode = TextValue(rows->value(3)).trimmed();
    m.jccardtypecode = TextValue(rows->value(4)).trimmed();
    // A member without a grade row gets a null factor from the left join.
    m.factor = MoneyValue(rows->value(5));
    m.points = IntValue(rows->value(6));
    m.collectsPoints = FlagValue(rows->value(7)) == 1;
    m.balance = MoneyValue(rows->value(8));
    m.password = TextValue(rows->value(9));
    m.hasPassword = !m.password.isEmpty();
    m.effedate = TextValue(rows->value(11)).trimmed();
    // Any card type code other than "0" or "1" is named 计次卡, including an unexpected value.
    m.cardtypename = m.cardtypecode == QLatin1String(DiscountCard) ? QStringLiteral("折扣卡")
        : m.isStoredValue()                                       ? QStringLiteral("储值卡")
                                                                  : QStringLiteral("计次卡");
    return m;
}

Result<> CheckMemberPassword(const CheckoutMember &member, const QString &typed, const QString &again)
{
    if (typed != again)
        return Refusal(PasswordsDifferMessage);
    // A card with no stored password passes once the two entries agree, even when both are empty.
    if (!member.hasPassword)
        return {};
    if (!CardPasswordMatches(member.password, typed))
        return Refusal(PasswordWrongMessage);
    // After a match nothing is written unless the stored value is legacy plain text. In that case
    // its hash replaces it, and a concurrent change turns this into a refusal.
    return StoreUpgradedCardPassword(member.code, member.password, UpgradedCardPassword(member.password, typed));
}

QString UpgradedCardPassword(const QString &stored, const QString &typed)
{
    // A stored legacy plain password that was typed correctly gives the hash of the typed text. A
    // stored hash or an empty stored value gives an empty string, which StoreUpgradedCardPassword
    // skips.
    return !stored.isEmpty() && IsLegacyPlainPassword(stored) ? HashCardPassword(typed) : QString();
}

Result<> StoreUpgradedCardPassword(const QString &membercode, const QString &stored, const QString &upgraded)
{
    if (upgraded.isEmpty())
        return {};
    // The old value in the where clause makes the update apply only while the row still holds what
    // was read. ExecOne turns any other row count into PasswordWrongMessage.
    return ExecOne(QStringLiteral("update csm_memberinfo set password=? where membercode=? and password=?"),
                   {upgraded, membercode, stored}, PasswordWrongMessage);
}

QString ExpiredCardQuestion(const CheckoutMember &member, const QDate &today)
{
    const QDate last = QDate::fromString(member.effedate, Qt::ISODate);
    // The card is good through its last day.
    if (!last.isValid() || last >= today)
        return QString();
    return QStringLiteral("此会员卡已过有效期（有效日期：%1），是否继续使用？").arg(last.toString(Qt::ISODate));
}

Result<QHash<QString, int>> CountedUsesLeft(const QString &membercode)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select brandcode,times from csm_cardrecord where membercode=? order by brandcode"), {membercode});
    if (!rows)
        return Forward(rows.error());
    QHash<QString, int> uses;
    // A goods code listed twice keeps the times of the later row, because QHash::insert replaces
    // the earlier value.
    while (rows->next())
        uses.insert(TextValue(rows->value(0)).trimmed(), IntValue(rows->value(1)));
    return uses;
}

QString CountedUsesShortMessage(const QString &name)
{
    return QStringLiteral("计次卡的“") + name + QStringLiteral("”剩余次数不足，不能支付此项目！");
}

QString CountedAmountOutOfRangeMessage()
{
    return QStringLiteral("计次卡支付金额超出范围（不能超过%1）！").arg(MoneyLimitText());
}
