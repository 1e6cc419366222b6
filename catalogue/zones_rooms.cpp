/*
 * Holds the rules and database writes behind zone, room and tag maintenance and batch creation.
 * Checks return a refusal with the text to show, or forward a database error, and the writing
 * functions repeat the checks or rely on database-side guards inside the write itself. A member of
 * a room zone also gets a goods row under its code, so adding and deleting work on csm_romhandinfo
 * and csm_brandinfo together, inside one transaction where the function opens one. Batch creation
 * first validates the typed input without the database, then inserts each code of the range and
 * skips codes that exist.
 */
#include "catalogue/zones_rooms.h"

#include "maintenance/refusal_checks.h"
#include "maintenance/record_list.h"
#include "core/dmmain.h"
#include "core/pinyin.h"
#include "core/sql_values.h"
#include "schema/references.h"
#include "schema/tables.h"

#include <limits>
#include <utility>

namespace {

// Zone codes that may never be deleted; compared against the trimmed code in builtInZoneRefusal.
const QString BuiltInZones[] = {QStringLiteral("001"), QStringLiteral("002")};

// Refused with a message naming a value that does not fit its column.
Result<> fitRefusal(const QString &table, const QString &field, const QString &what, const QString &value)
{
    // Converting the value for its column is the fit test: the conversion's own error text follows
    // the bracketed label, so a name that does not fit reads as "[what]" followed by that text.
    const Result<QVariant> converted = ConvertForColumn(table, field, value);
    if (!converted)
        return Refusal(QLatin1Char('[') + what + QLatin1Char(']') + converted.error().text);
    return {};
}

// Drops the affected-row count of a statement and keeps only success or the forwarded error.
Result<> done(const Result<int> &statement)
{
    if (!statement)
        return Forward(statement.error());
    return {};
}

Result<> insertGoodsRow(const QString &code, const QString &name)
{
    // The pinyin code is derived from the name and is checked for fit like the code and the name,
    // so all three fields are checked before the insert runs.
    const QString pinyin = GetPinyinCode(name);
    for (const auto &[field, value] : {std::pair{QStringLiteral("brandcode"), code},
                                       std::pair{QStringLiteral("brandname"), name},
                                       std::pair{QStringLiteral("pycode"), pinyin}})
        if (Result<> fits = fitRefusal(QStringLiteral("csm_brandinfo"), field, field, value); !fits)
            return fits;
    // Reached only when every field fits; the row always gets the rooms goods type and sysflag 0.
    return done(QueryExec(QStringLiteral("insert into csm_brandinfo (brandcode,brandname,brandtypecode,sysflag,pycode) "
                                         "values (?,?,?,0,?)"),
                          {code, name, QString::fromLatin1(RoomGoodsType), pinyin}));
}

QString goodsTakenRefusal(const QString &code)
{
    return QStringLiteral("商品编码[") + code + QStringLiteral("]已被使用，不能作为房间编号！");
}

Result<> refuseTakenGoodsCode(const QString &code)
{
    // Shared by the single-room check and by batch creation, so both refuse with the same message
    // when any goods row already has the code.
    return RefuseIfExists(QStringLiteral("select 1 from csm_brandinfo where brandcode=?"), {code}, goodsTakenRefusal(code));
}

// A number of the batch range: plain digits within the 32-bit signed range.
bool readRangeNumber(const QString &text, qint64 *number)
{
    const QString t = text.trimmed();
    // Ten digits at most keeps toLongLong within qint64, so the comparison below cannot meet an
    // overflow; signs, inner spaces and empty text are refused here or by the digit loop.
    if (t.isEmpty() || t.size() > 10)
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    *number = t.toLongLong();
    // Narrows to the qint32 range: "2147483647" passes, while "2147483648" is stored in *number
    // but returns false.
    return *number <= std::numeric_limits<qint32>::max();
}

bool readWidth(const QString &text, int *width)
{
    bool ok = false;
    *width = text.trimmed().toInt(&ok);
    // Text toInt cannot read fails; a width of 0 or 21 is refused, and 1 to BatchMaxWidth passes.
    return ok && *width >= 1 && *width <= BatchMaxWidth;
}

int codeColumnWidth()
{
    // Takes the declared length of romhandcode from the schema; with no such table or column,
    // BatchMaxWidth is used as the limit.
    const TableDef *table = FindSchemaTable(QStringLiteral("csm_romhandinfo"));
    const ColumnDef *column = table ? table->column(QStringLiteral("romhandcode")) : nullptr;
    return column ? column->length : BatchMaxWidth;
}

} // namespace

// ---------------------------------------------------------------- zones

Result<> NewZoneCodeRefusal(const QString &code)
{
    // The query looks up the trimmed code, but the message shows the code as it was passed.
    return RefuseIfExists(QStringLiteral("select itemcode from csm_iteminfo where itemcode=?"), {code.trimmed()},
                          QStringLiteral("项目编码[") + code + QStringLiteral("]重复！"));
}

namespace {

Result<> builtInZoneRefusal(const QString &code)
{
    // Built-in codes are refused before any query, so this check reads nothing from the database.
    for (const QString &builtIn : BuiltInZones)
        if (code.trimmed() == builtIn)
            return Refusal(QStringLiteral("系统内置项目不允许删除！"));
    return {};
}

} // namespace

Result<> ZoneDeleteRefusal(const QString &code)
{
    // The built-in check runs first, so a built-in zone is refused with that message even when
    // rooms refer to it.
    if (Result<> builtIn = builtInZoneRefusal(code); !builtIn)
        return builtIn;
    return RefuseIfReferenced(QStringLiteral("csm_iteminfo"), {code});
}

Result<> DeleteZone(const QString &code)
{
    // Repeated here because the delete below is given only the table and the code, not
    // BuiltInZones.
    if (Result<> builtIn = builtInZoneRefusal(code); !builtIn)
        return builtIn;
    // A room added meanwhile by another desk keeps its zone.
    return DeleteUnreferenced(QStringLiteral("csm_iteminfo"), {code});
}

Result<QString> ZoneNature(const QString &zoneCode)
{
    const Result<QVariant> nature = QueryValue(QStringLiteral("select typecode from csm_iteminfo where itemcode=?"), {zoneCode});
    if (!nature)
        return Forward(nature.error());
    // The nature is trimmed so that padding in the stored column does not change the comparison
    // with ZoneNatureRooms.
    return TextValue(*nature).trimmed();
}

// ---------------------------------------------------------------- rooms and tags

Result<> NewRoomCodeRefusal(const QString &code)
{
    // Unlike NewZoneCodeRefusal, the code is looked up as given, without trimming.
    return RefuseIfExists(QStringLiteral("select romhandcode from csm_romhandinfo where romhandcode=?"), {code},
                          QStringLiteral("房间/手牌编号[") + code + QStringLiteral("]重复！"));
}

Result<> RoomGoodsRefusal(const QString &code, const QString &zoneCode)
{
    const Result<QString> nature = ZoneNature(zoneCode);
    if (!nature)
        return Forward(nature.error());
    // Only a room zone needs a goods row, so tags and zones of any other nature pass without
    // reading csm_brandinfo.
    if (*nature != QLatin1String(ZoneNatureRooms))
        return {};
    return refuseTakenGoodsCode(code);
}

Result<> WriteRoomGoodsRow(const QString &code, const QString &name, const QString &zoneCode)
{
    const Result<QString> nature = ZoneNature(zoneCode);
    if (!nature)
        return Forward(nature.error());
    // The same nature test as RoomGoodsRefusal, so the goods row is written for the same zones
    // whose codes that check looks at.
    if (*nature != QLatin1String(ZoneNatureRooms))
        return {};
    return insertGoodsRow(code, name);
}

Result<> RoomDeleteRefusal(const QString &code)
{
    // References to the room row itself are checked first; a refusal or error there ends the
    // check.
    if (Result<> free = RefuseIfReferenced(QStringLiteral("csm_romhandinfo"), {code}); !free)
        return free;
    // A room is also sold as goods: a line on any bill, stock or a package keeps it.
    const Result<bool> sold = QueryExists(QStringLiteral("select 1 from csm_brandinfo where brandcode=? and brandtypecode=?"),
                                          {code, QString::fromLatin1(RoomGoodsType)});
    if (!sold)
        return Forward(sold.error());
    // Only a goods row of the rooms goods type counts as the room's; a goods row of another type
    // with the same code does not block deleting the room.
    return *sold ? RefuseIfReferenced(QStringLiteral("csm_brandinfo"), {code}) : Result<>();
}

Result<> DeleteRoomOrTag(const QString &code)
{
    // Both deletes run under this one transaction and are committed together at the end; a failed
    // begin is returned as it is.
    TransactionGuard transaction;
    if (!transaction.begun())
        return transaction.begun();
    // Only the room's own goods row goes along: a goods item of another type that happens to
    // share the code is not the room's.
    const Result<bool> sold = QueryExists(QStringLiteral("select 1 from csm_romhandinfo r "
                                                         "join csm_iteminfo i on i.itemcode=r.itemcode "
                                                         "join csm_brandinfo b on b.brandcode=r.romhandcode "
                                                         "where r.romhandcode=? and i.typecode=? and b.brandtypecode=?"),
                                          {code, QString::fromLatin1(ZoneNatureRooms), QString::fromLatin1(RoomGoodsType)});
    // The check joins through the room row, so it has to run before that row is deleted;
    // afterwards it would find nothing.
    if (!sold)
        return Forward(sold.error());
    // Both deletes keep what another desk used meanwhile: a bill of the room, or its goods
    // row on any bill, in stock or in a package.
    if (Result<> room = DeleteUnreferenced(QStringLiteral("csm_romhandinfo"), {code}); !room)
        return room;
    // The goods row is deleted only when the join found one of the rooms type under a room zone,
    // so a tag leaves any goods item with the same code alone.
    if (*sold)
        if (Result<> goods = DeleteUnreferenced(QStringLiteral("csm_brandinfo"), {code}); !goods)
            return goods;
    // Reached only after both deletes succeeded; every earlier return skips the commit.
    return transaction.commit();
}

// ---------------------------------------------------------------- batch creation

QString BatchCode(qint64 number, int width, const QString &marker, bool markerFirst)
{
    // QString::arg pads to at least the width but never cuts: 7 with width 3 gives "007", and 1234
    // with width 3 gives "1234"; marker " SP " placed first turns 7 into "SP007".
    const QString padded = QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
    const QString m = marker.trimmed();
    return markerFirst ? m + padded : padded + m;
}

QString BatchExample(const BatchAddRequest &request)
{
    qint64 start = 0, end = 0;
    int width = 0;
    // An unreadable number, a reversed range or a bad width gives an empty example; start "1", end
    // "100", width "3" and marker "SP" give "SP001--SP100".
    if (!readRangeNumber(request.start, &start) || !readRangeNumber(request.end, &end) || end < start
        || !readWidth(request.width, &width))
        return {};
    return BatchCode(start, width, request.marker, request.markerFirst) + QStringLiteral("--")
        + BatchCode(end, width, request.marker, request.markerFirst);
}

Result<> BatchInputRefusal(const BatchAddRequest &request)
{
    // Checks stop at the first refusal, in this order: zone, range present, range digits, range
    // order, width, count, then code length.
    if (request.zoneCode.trimmed().isEmpty())
        return Refusal(QStringLiteral("请设置所属项目！"));
    if (request.start.trimmed().isEmpty() || request.end.trimmed().isEmpty())
        return Refusal(QStringLiteral("请设置编号的起始范围！"));
    qint64 start = 0, end = 0;
    if (!readRangeNumber(request.start, &start) || !readRangeNumber(request.end, &end))
        return Refusal(QStringLiteral("编号范围必须是0到%1之间的整数！").arg(std::numeric_limits<qint32>::max()));
    if (end < start)
        return Refusal(QStringLiteral("结束编码不能小于开始编码！"));
    int width = 0;
    if (!readWidth(request.width, &width))
        return Refusal(QStringLiteral("长度必须是1到%1之间的整数！").arg(BatchMaxWidth));
    // Both ends are at most the qint32 maximum, so the count cannot overflow: 1 to 10000 is 10000
    // and passes, while 0 to 10000 is 10001 and is refused.
    if (end - start + 1 > BatchMaxCount)
        return Refusal(QStringLiteral("一次最多生成%1个编号！").arg(BatchMaxCount));
    // The last number is the widest, so its code is the longest.
    const QString longest = BatchCode(end, width, request.marker, request.markerFirst);
    // The limit is in GBK bytes, not characters, so a marker of two Chinese characters adds four
    // bytes to every code.
    if (GbkByteLength(longest) > codeColumnWidth())
        return Refusal(QStringLiteral("编号[") + longest
                       + QStringLiteral("]超出长度，最多%1个字节（一个汉字占两个字节）！").arg(codeColumnWidth()));
    return {};
}

QString BatchAddMessage(const BatchAddCounts &counts)
{
    QString message = QStringLiteral("批量添加成功！");
    // The counts are added only when something was skipped; a batch that created every code shows
    // only the success text.
    if (counts.skipped > 0)
        message += QStringLiteral("新增%1个，已存在的%2个编号未改动。").arg(counts.created).arg(counts.skipped);
    return message;
}

Result<BatchAddCounts> BatchAddRoomsOrTags(const BatchAddRequest &request)
{
    // Validation runs again here, so a caller cannot skip it, and once it passes the plain
    // toLongLong and toInt below only meet text that was already checked.
    if (Result<> sound = BatchInputRefusal(request); !sound)
        return Forward(sound.error());
    const qint64 start = request.start.trimmed().toLongLong(), end = request.end.trimmed().toLongLong();
    const int width = request.width.trimmed().toInt();
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    QString zoneName;
    bool rooms = false;
    {
        // Read inside the transaction; the zone's name becomes every new row's romhandname and the
        // goods name of each room.
        auto zone = QueryOpen(QStringLiteral("select itemname,typecode from csm_iteminfo where itemcode=?"), {request.zoneCode});
        if (!zone)
            return Forward(zone.error());
        // A zone code that matches no row is refused before any insert.
        if (!zone->next())
            return Refusal(QStringLiteral("所属项目不存在！"));
        zoneName = TextValue(zone->value(0));
        rooms = TextValue(zone->value(1)).trimmed() == QLatin1String(ZoneNatureRooms);
    }
    // Checked once, since every row of the batch gets this same name.
    if (Result<> fits = fitRefusal(QStringLiteral("csm_romhandinfo"), QStringLiteral("romhandname"),
                                   QStringLiteral("项目名称"), zoneName);
        !fits)
        return Forward(fits.error());
    BatchAddCounts counts;
    for (qint64 n = start; n <= end; ++n) {
        const QString code = BatchCode(n, width, request.marker, request.markerFirst);
        // An existing code is left as it is, whatever its zone. One that another desk adds
        // at this moment is skipped by the insert itself rather than failing the batch.
        const Result<int> inserted = QueryExec(QStringLiteral("insert into csm_romhandinfo (romhandcode,romhandname,itemcode,status) "
                                                              "values (?,?,?,0) on conflict do nothing"),
                                               {code, zoneName, request.zoneCode});
        if (!inserted)
            return Forward(inserted.error());
        // Zero affected rows means the code already existed, in whatever zone, and was kept
        // unchanged; it is counted as skipped and gets no goods row.
        if (*inserted == 0) {
            ++counts.skipped;
            continue;
        }
        ++counts.created;
        // The goods check runs after the room insert; a code already taken by a goods row refuses
        // the whole batch by returning before the commit.
        if (rooms) {
            if (Result<> free = refuseTakenGoodsCode(code); !free)
                return Forward(free.error());
            if (Result<> goods = insertGoodsRow(code, zoneName); !goods)
                return Forward(goods.error());
        }
    }
    if (Result<> committed = transaction.commit(); !committed)
        return Forward(committed.error());
    return counts;
}
