#pragma once
// What the goods picker of the stock documents lists and hands back: stock-managed goods with
// their stock in one warehouse, narrowed by short code and goods type, and the chosen rows as
// new document lines. Every chosen row is checked; nothing chosen adds nothing.
#include "core/money.h"
#include "core/result.h"

#include <QList>
#include <QString>

// Who asks: a purchase lists every stock-managed goods item, a return or a transfer the
// warehouse's goods with stock, a stocktaking the goods the warehouse has a stock row for.
enum class PickerKind { Purchase, ReturnOrTransfer, Stocktaking };
// The kind as the document windows name it: empty, "0" or "损益".
PickerKind PickerKindOf(const QString &text);

// A listed goods item: its price, its stock in the warehouse (0 without a stock row) and
// their product. `managed` is false for a stock row whose goods item is not stock-managed
// (or gone): it is listed where the stock is, but cannot become a line.
struct PickerGoods {
    QString brandcode, brandname, unit;
    Money price, quantity, amount;
    bool managed = true;
};

struct PickerFilter {
    QString pycode;     // a prefix of the short code, trimmed; empty for none
    QString brandtype;  // a goods type's code; empty for none
};
// The list in goods-code order. Without a filter a return or transfer lists only the
// warehouse's goods with stock; once a filter is set it lists every matching stock-managed
// goods item, those without stock with 0. A stocktaking never lists goods without a stock row.
Result<QList<PickerGoods>> PickerGoodsList(PickerKind kind, const QString &warehouse, const PickerFilter &filter);

// The goods types of the type list, in code order: code and name.
struct PickerType {
    QString code, name;
};
Result<QList<PickerType>> PickerTypes();

// The rows chosen for new lines, each checked: none chosen gives no lines; a row that is not
// a stock-managed goods item refuses the whole choice with its message.
Result<QList<PickerGoods>> PickedLines(const QList<PickerGoods> &chosen);
