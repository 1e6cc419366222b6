#pragma once
// The warehouse register (csm_warehouse), the warning level of a goods item in a warehouse
// (csm_ck.kcdnum) and the list of goods at or below their warning level.
#include "core/money.h"
#include "core/result.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// The default warehouse: every database has it and it is never deleted.
inline constexpr int DefaultWarehouseId = 1000;

inline const QString WarehouseInUseChangeMessage = QStringLiteral("当前数据已被引用，不允许修改！");
inline const QString WarehouseInUseDeleteMessage = QStringLiteral("当前数据已被引用，不允许删除！");
inline const QString DefaultWarehouseDeleteMessage = QStringLiteral("当前数据为默认数据，不允许删除！");
inline const QString WarehouseIdDigitsMessage = QStringLiteral("仓库编码只能是数字！");
inline const QString WarningLevelNegativeMessage = QStringLiteral("报警数量不能小于0！");
inline const QString StockRowGoneMessage = QStringLiteral("库存记录已被其他操作员删除或修改");

// The code of the "全部" entry of the filter lists: no restriction.
inline const QString AllChoicesCode = QStringLiteral("0000");

// A statement with its bound values, for a list a window shows.
struct StockListStatement {
    QString sql;
    QVariantList args;
};

// An entry of a filter list: the code it stands for and the name it shows.
struct CodeChoice {
    QString code;
    QString name;
};

// A new warehouse: its id is digits only and not taken.
Result<> NewWarehouseRefusal(const QString &id);
// Changing a warehouse's name: refused while a stock row or a document names it (its id is
// fixed once saved in any case).
Result<> WarehouseChangeRefusal(const QString &id);
// Deleting a warehouse: refused while a stock row or a document (purchase, return,
// transfer) names it, and for the default warehouse.
Result<> WarehouseDeleteRefusal(const QString &id);
// Deletes the warehouse, re-checking the refusals in the delete itself, so that a document
// another desk saved meanwhile keeps its warehouse. Conflict when the row is gone.
Result<> DeleteWarehouse(const QString &id);

// Sets the warning level of a goods item in a warehouse; none reads as 0. A Conflict when the
// stock row is gone.
Result<> SetWarningLevel(int warehouseId, const QString &brandcode, std::optional<Money> level);

// The list of the warning-level window: every stock row with its goods and warehouse names,
// ordered by warehouse and goods.
StockListStatement WarningLevelListStatement();

struct AlarmFilter {
    QString warehouse = AllChoicesCode;  // a warehouse id, or AllChoicesCode
    QString goods = AllChoicesCode;      // a goods code, or AllChoicesCode
    QString shortCode;                   // a prefix of the goods' pinyin initials, as typed
};
// Goods whose stock is at or below their warning level (an empty quantity or level reads as
// 0), ordered by warehouse and goods. Columns: warehouseId, brandcode, brandname,
// warehousename, brandnum, kcdnum.
StockListStatement AlarmListStatement(const AlarmFilter &filter);
// The warehouses, by id.
Result<QList<CodeChoice>> WarehouseChoices();
// The stock-managed goods with a stock row (in that warehouse, or in any for
// AllChoicesCode), by code.
Result<QList<CodeChoice>> AlarmGoodsChoices(const QString &warehouse);

// A text typed as the start of a value, as the bound pattern of "like ? escape '!'".
QString LikePrefixPattern(const QString &text);
