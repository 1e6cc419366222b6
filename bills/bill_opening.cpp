/*
 * Lists the tags a desk may open and opens them as one paying group. OpenTags checks the tags, the
 * paying tag and the deposit before writing anything. Then, in one transaction, it takes each tag
 * from the state it was read in, writes its open bill row under a new key that carries the shared
 * paying tag, and copies the base charges onto that row. WriteOpenBillRow and WriteBaseCharges
 * only write inside the caller's transaction, so an early return before the commit keeps none of
 * the opening.
 */
#include "bills/bill_opening.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/sql_values.h"
#include "places/place_moves.h"
#include "schema/tables.h"

namespace {
// The columns must come in the order code, name, itemcode, status. Only the code is trimmed, so
// OpenTags can compare it with the trimmed paying tag.
OpeningTag tagAt(const Rows &rows)
{
    return {TextValue(rows.value(0)).trimmed(), TextValue(rows.value(1)), TextValue(rows.value(2)),
            IntValue(rows.value(3))};
}

// A failed query passes its error on. No rows gives an empty list, not an error.
Result<QList<OpeningTag>> readTags(const QString &sql, const QVariantList &args)
{
    Result<Rows> rows = QueryOpen(sql, args);
    if (!rows)
        return Forward(rows.error());
    QList<OpeningTag> tags;
    while (rows->next())
        tags << tagAt(*rows);
    return tags;
}
} // namespace

QString TagChangedMessage(const QString &code)
{
    return QStringLiteral("手牌【") + code + QStringLiteral("】已被他用户改变，请重设！");
}

Result<QList<OpeningTag>> FreeTagsToOpen(const QString &except)
{
    return readTags(QStringLiteral("select a.romhandcode,a.romhandname,a.itemcode,a.status from csm_romhandinfo a "
                                   "join csm_iteminfo b on a.itemcode=b.itemcode "
                                   "where a.status=0 and b.typecode=? and a.romhandcode<>? order by a.romhandcode"),
                    // Without a tag to leave out, an empty text: a NULL would match no tag at all.
                    {QString::fromLatin1(TagZoneType), except.trimmed().isEmpty() ? QStringLiteral("") : except.trimmed()});
}

Result<std::optional<OpeningTag>> TagToOpen(const QString &code)
{
    Result<QList<OpeningTag>> tags =
        readTags(QStringLiteral("select romhandcode,romhandname,itemcode,status from csm_romhandinfo where romhandcode=?"),
                 {code.trimmed()});
    if (!tags)
        return Forward(tags.error());
    // An unknown code is not an error: it is an empty optional.
    if (tags->isEmpty())
        return std::optional<OpeningTag>();
    return std::optional<OpeningTag>(tags->first());
}

Result<QList<CodeItem>> HandTagZones()
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select itemname,itemcode from csm_iteminfo where typecode=? order by itemcode"),
        {QString::fromLatin1(TagZoneType)});
    if (!rows)
        return Forward(rows.error());
    QList<CodeItem> zones;
    while (rows->next())
        zones << CodeItem{TextValue(rows->value(0)), TextValue(rows->value(1))};
    return zones;
}

Result<> WriteOpenBillRow(const QString &mpk, const QString &tag, const QString &payingTag, const Money &deposit,
                          const QString &operatorName, const QDateTime &now, const QString &memo)
{
    // The remark width is checked before the insert, so a refusal writes no row. The status of 0
    // marks the row open.
    if (Result<> fits = CheckColumnWidth(QStringLiteral("csm_tmpmaster"), QStringLiteral("bmemo"), memo,
                                         OpeningMemoLabel);
        !fits)
        return fits;
    const Result<int> opened = QueryExec(
        QStringLiteral("insert into csm_tmpmaster (MPK,romhandcode,mromhandcode,deposit,billbody,billdate,bmemo,status) "
                       "values (?,?,?,?,?,?,?,0)"),
        {mpk, tag, payingTag, deposit.toSql(), operatorName, SqlDateTime(now), memo});
    if (!opened)
        return Forward(opened.error());
    return {};
}

Result<> WriteBaseCharges(const QString &mpk, const QString &itemcode, const QString &operatorName,
                          const QDateTime &now)
{
    // The base charges "001" and "002" belong to the zones of the same codes only.
    const bool zoneCharge = itemcode == QLatin1String("001") || itemcode == QLatin1String("002");
    // When the zone is neither "001" nor "002", the parameter is NULL and brandcode=? never holds,
    // so only the other base charges are copied. For zone "001", those charges plus "001" are
    // copied. Each charge is one unit at its base price, with a factor of 1.
    const Result<int> written = QueryExec(
        QStringLiteral("insert into csm_tmpdetail(DPK,brandcode,number,price,xfmny,zkrate,tallymen,tallytime,starttime,"
                       "stopflag,overflag,xfstatus) "
                       "select ?,brandcode,1,bdprice,bdprice,1,?,?,?,0,0,0 from csm_brandinfo "
                       "where baseflag=1 and ((brandcode<>'001' and brandcode<>'002') or brandcode=?) order by brandcode"),
        {mpk, operatorName, SqlDateTime(now), SqlDateTime(now), zoneCharge ? QVariant(itemcode) : QVariant()});
    if (!written)
        return Forward(written.error());
    return {};
}

Result<> OpenTags(const TagOpening &opening, const QString &operatorName)
{
    if (opening.tags.isEmpty())
        return Refusal(NoTagToOpenMessage);
    // tagAt trims each code, so a paying tag of " A1 " with tags A1 and A2 finds A1.
    const QString payingTag = opening.payingTag.trimmed();
    bool payingTagChosen = false;
    for (const OpeningTag &tag : opening.tags)
        payingTagChosen = payingTagChosen || tag.code == payingTag;
    if (payingTag.isEmpty() || !payingTagChosen)
        return Refusal(NoPayingTagMessage);
    // Every refusal above comes before the transaction, so nothing has been written.
    if (Result<> deposit = CheckDeposit(opening.deposit); !deposit)
        return deposit;

    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    // One server time for the whole group, so every row and charge shares the same opening time.
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    for (const OpeningTag &tag : opening.tags) {
        // Fails when the tag is no longer in the status read. The early return leaves the
        // transaction uncommitted.
        if (Result<> taken = TakePlace(tag.code, tag.status, TagChangedMessage(tag.code)); !taken)
            return taken;
        const QString mpk = NewGuid();
        // Only the paying tag's row carries the deposit. The other rows get an empty Money.
        if (Result<> opened = WriteOpenBillRow(mpk, tag.code, payingTag, tag.code == payingTag ? opening.deposit : Money(),
                                               operatorName, *now, opening.memo);
            !opened)
            return opened;
        if (Result<> charged = WriteBaseCharges(mpk, tag.itemcode, operatorName, *now); !charged)
            return charged;
    }
    return transaction.commit();
}

Result<> CheckDeposit(const Money &deposit)
{
    // Both ends are allowed: zero and exactly MoneyLimit pass.
    if (deposit.isNegative() || deposit > MoneyLimit)
        return Refusal(DepositOutOfRangeMessage());
    return {};
}

QString DepositOutOfRangeMessage()
{
    return QStringLiteral("押金必须在0到%1之间！").arg(MoneyLimitText());
}
