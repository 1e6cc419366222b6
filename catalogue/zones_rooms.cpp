#include "catalogue/zones_rooms.h"

#include "catalogue/goods.h"
#include "maintenance/record_list.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/pinyin.h"
#include "core/sql_values.h"
#include "schema/tables.h"

#include <limits>
#include <utility>

namespace {

const QString BuiltInZones[] = {QStringLiteral("001"), QStringLiteral("002")};

// The message naming a value that does not fit its column, or empty.
QString fitRefusal(const QString &table, const QString &field, const QString &what, const QString &value)
{
    QVariant converted;
    const QString why = ConvertForColumn(table, field, value, &converted);
    return why.isEmpty() ? QString() : QLatin1Char('[') + what + QLatin1Char(']') + why;
}

QString insertGoodsRow(const QString &code, const QString &name)
{
    const QString pinyin = GetPinyinCode(name);
    for (const auto &[field, value] : {std::pair{QStringLiteral("brandcode"), code},
                                       std::pair{QStringLiteral("brandname"), name},
                                       std::pair{QStringLiteral("pycode"), pinyin}}) {
        const QString refusal = fitRefusal(QStringLiteral("csm_brandinfo"), field, field, value);
        if (!refusal.isEmpty())
            return refusal;
    }
    return LegacyQueryExec(QStringLiteral("insert into csm_brandinfo (brandcode,brandname,brandtypecode,sysflag,pycode) "
                                    "values (?,?,?,0,?)"),
                     {code, name, QString::fromLatin1(RoomGoodsType), pinyin});
}

QString goodsTakenRefusal(const QString &code)
{
    return QStringLiteral("商品编码[") + code + QStringLiteral("]已被使用，不能作为房间编号！");
}

bool goodsCodeTaken(const QString &code)
{
    return LegacyQueryExists(QStringLiteral("select 1 from csm_brandinfo where brandcode=?"), {code});
}

// A number of the batch range: plain digits within the 32-bit signed range.
bool readRangeNumber(const QString &text, qint64 *number)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 10)
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    *number = t.toLongLong();
    return *number <= std::numeric_limits<qint32>::max();
}

bool readWidth(const QString &text, int *width)
{
    bool ok = false;
    *width = text.trimmed().toInt(&ok);
    return ok && *width >= 1 && *width <= BatchMaxWidth;
}

int codeColumnWidth()
{
    const TableDef *table = FindSchemaTable(QStringLiteral("csm_romhandinfo"));
    const ColumnDef *column = table ? table->column(QStringLiteral("romhandcode")) : nullptr;
    return column ? column->length : BatchMaxWidth;
}

} // namespace

// ---------------------------------------------------------------- zones

QString NewZoneCodeRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select itemcode from csm_iteminfo where itemcode=?"), {code.trimmed()}))
        return QStringLiteral("项目编码[") + code + QStringLiteral("]重复！");
    return {};
}

QString ZoneDeleteRefusal(const QString &code)
{
    for (const QString &builtIn : BuiltInZones)
        if (code.trimmed() == builtIn)
            return QStringLiteral("系统内置项目不允许删除！");
    if (LegacyQueryExists(QStringLiteral("select itemcode from csm_romhandinfo where itemcode=?"), {code}))
        return QStringLiteral("此项目已被引用，不允许删除！");
    return {};
}

QString ZoneDeleteStatement()
{
    return QStringLiteral("delete from csm_iteminfo where itemcode=? and itemcode not in ('001','002') "
                          "and not exists (select 1 from csm_romhandinfo where itemcode=?)");
}

QString ZoneNature(const QString &zoneCode)
{
    return TextValue(LegacyQueryValue(QStringLiteral("select typecode from csm_iteminfo where itemcode=?"), {zoneCode}))
        .trimmed();
}

// ---------------------------------------------------------------- rooms and tags

QString NewRoomCodeRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select romhandcode from csm_romhandinfo where romhandcode=?"), {code}))
        return QStringLiteral("房间/手牌编号[") + code + QStringLiteral("]重复！");
    return {};
}

QString RoomGoodsRefusal(const QString &code, const QString &zoneCode)
{
    if (ZoneNature(zoneCode) == QLatin1String(ZoneNatureRooms) && goodsCodeTaken(code))
        return goodsTakenRefusal(code);
    return {};
}

QString WriteRoomGoodsRow(const QString &code, const QString &name, const QString &zoneCode)
{
    try {
        if (ZoneNature(zoneCode) != QLatin1String(ZoneNatureRooms))
            return {};
    } catch (const DatabaseError &e) {
        return e.message();
    }
    return insertGoodsRow(code, name);
}

QString RoomDeleteRefusal(const QString &code)
{
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_tmpmaster where romhandcode=? limit 1"), {code}))
        return ReferencedRowRefusal;
    // A room is also sold as goods: a line on any bill, stock or a package keeps it.
    if (LegacyQueryExists(QStringLiteral("select 1 from csm_brandinfo where brandcode=? and brandtypecode=?"),
                    {code, QString::fromLatin1(RoomGoodsType)}))
        return GoodsDeleteRefusal(code);
    return {};
}

QString DeleteRoomOrTag(const QString &code, bool *refused)
{
    if (refused)
        *refused = false;
    try {
        LegacyTransactionGuard transaction;
        if (!transaction.ok())
            return transaction.error();
        const bool room = TextValue(LegacyQueryValue(QStringLiteral("select i.typecode from csm_romhandinfo r "
                                                              "join csm_iteminfo i on i.itemcode=r.itemcode "
                                                              "where r.romhandcode=?"),
                                               {code}))
                              .trimmed() == QLatin1String(ZoneNatureRooms);
        // Checked again inside the write: another desk may have used the room meanwhile.
        const QString refusal = RoomDeleteRefusal(code);
        if (!refusal.isEmpty()) {
            if (refused)
                *refused = true;
            return refusal;
        }
        int deleted = 0;
        QString error = LegacyQueryExec(QStringLiteral("delete from csm_romhandinfo where romhandcode=? and not exists "
                                                 "(select 1 from csm_tmpmaster where romhandcode=?)"),
                                  {code, code}, false, &deleted);
        if (!error.isEmpty())
            return error;
        if (deleted == 0) {
            const QString refusal = RoomDeleteRefusal(code);
            if (refused)
                *refused = !refusal.isEmpty();
            return refusal;  // empty: already gone, and its goods row with it
        }
        // Only the room's own goods row: a goods item of another type that happens to share
        // the code is not the room's.
        if (room) {
            error = LegacyQueryExec(QStringLiteral("delete from csm_brandinfo where brandcode=? and brandtypecode=?"),
                              {code, QString::fromLatin1(RoomGoodsType)});
            if (!error.isEmpty())
                return error;
        }
        transaction.commit(&error);
        return error;
    } catch (const DatabaseError &e) {
        return e.message();
    }
}

// ---------------------------------------------------------------- batch creation

QString BatchCode(qint64 number, int width, const QString &marker, bool markerFirst)
{
    const QString padded = QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
    const QString m = marker.trimmed();
    return markerFirst ? m + padded : padded + m;
}

QString BatchExample(const BatchAddRequest &request)
{
    qint64 start = 0, end = 0;
    int width = 0;
    if (!readRangeNumber(request.start, &start) || !readRangeNumber(request.end, &end) || end < start
        || !readWidth(request.width, &width))
        return {};
    return BatchCode(start, width, request.marker, request.markerFirst) + QStringLiteral("--")
        + BatchCode(end, width, request.marker, request.markerFirst);
}

QString BatchInputRefusal(const BatchAddRequest &request)
{
    if (request.zoneCode.trimmed().isEmpty())
        return QStringLiteral("请设置所属项目！");
    if (request.start.trimmed().isEmpty() || request.end.trimmed().isEmpty())
        return QStringLiteral("请设置编号的起始范围！");
    qint64 start = 0, end = 0;
    if (!readRangeNumber(request.start, &start) || !readRangeNumber(request.end, &end))
        return QStringLiteral("编号范围必须是0到%1之间的整数！").arg(std::numeric_limits<qint32>::max());
    if (end < start)
        return QStringLiteral("结束编码不能小于开始编码！");
    int width = 0;
    if (!readWidth(request.width, &width))
        return QStringLiteral("长度必须是1到%1之间的整数！").arg(BatchMaxWidth);
    if (end - start + 1 > BatchMaxCount)
        return QStringLiteral("一次最多生成%1个编号！").arg(BatchMaxCount);
    // The last number is the widest, so its code is the longest.
    const QString longest = BatchCode(end, width, request.marker, request.markerFirst);
    if (GbkByteLength(longest) > codeColumnWidth())
        return QStringLiteral("编号[") + longest
            + QStringLiteral("]超出长度，最多%1个字节（一个汉字占两个字节）！").arg(codeColumnWidth());
    return {};
}

BatchAddResult BatchAddRoomsOrTags(const BatchAddRequest &request)
{
    BatchAddResult result;
    result.message = BatchInputRefusal(request);
    if (!result.message.isEmpty())
        return result;
    const qint64 start = request.start.trimmed().toLongLong(), end = request.end.trimmed().toLongLong();
    const int width = request.width.trimmed().toInt();
    const auto failed = [&result](const QString &why) {
        result.created = 0;
        result.skipped = 0;
        result.message = QStringLiteral("批量添加失败！出错原因：") + why;
        return result;
    };
    try {
        LegacyTransactionGuard transaction;
        if (!transaction.ok())
            return failed(transaction.error());
        QSqlQuery zone = NewQuery();
        QString error = LegacyQueryOpen(zone, QStringLiteral("select itemname,typecode from csm_iteminfo where itemcode=?"),
                                  {request.zoneCode});
        if (!error.isEmpty())
            return failed(error);
        if (!zone.next()) {
            result.message = QStringLiteral("所属项目不存在！");
            return result;
        }
        const QString zoneName = TextValue(zone.value(0));
        const bool rooms = TextValue(zone.value(1)).trimmed() == QLatin1String(ZoneNatureRooms);
        zone.finish();
        const QString tooLong = fitRefusal(QStringLiteral("csm_romhandinfo"), QStringLiteral("romhandname"),
                                           QStringLiteral("项目名称"), zoneName);
        if (!tooLong.isEmpty()) {
            result.message = tooLong;
            return result;
        }
        for (qint64 n = start; n <= end; ++n) {
            const QString code = BatchCode(n, width, request.marker, request.markerFirst);
            // An existing code is left as it is, whatever its zone.
            int inserted = 0;
            error = LegacyQueryExec(QStringLiteral("insert into csm_romhandinfo (romhandcode,romhandname,itemcode,status) "
                                             "select ?,?,?,0 where not exists "
                                             "(select 1 from csm_romhandinfo where romhandcode=?)"),
                              {code, zoneName, request.zoneCode, code}, false, &inserted);
            if (!error.isEmpty())
                return failed(error);
            if (inserted == 0) {
                ++result.skipped;
                continue;
            }
            ++result.created;
            if (rooms) {
                if (goodsCodeTaken(code)) {
                    result.created = result.skipped = 0;
                    result.message = goodsTakenRefusal(code);
                    return result;
                }
                error = insertGoodsRow(code, zoneName);
                if (!error.isEmpty())
                    return failed(error);
            }
        }
        if (!transaction.commit(&error))
            return failed(error);
    } catch (const DatabaseError &e) {
        return failed(e.message());
    }
    result.ok = true;
    result.message = QStringLiteral("批量添加成功！");
    if (result.skipped > 0)
        result.message += QStringLiteral("新增%1个，已存在的%2个编号未改动。").arg(result.created).arg(result.skipped);
    return result;
}
