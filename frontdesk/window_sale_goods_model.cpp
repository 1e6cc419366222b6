/*
 * Filters a fixed list of sale goods for a grid by goods type and typed text, ordering the matches
 * by how closely they fit. Each setter stores its input and calls refilter, which rebuilds shown_,
 * the indexes into goods_ in display order, inside one model reset. Search keys are folded once.
 * Earlier results are kept in narrowings_, so text typed on searches only the previous matches.
 */
#include "frontdesk/window_sale_goods_model.h"

#include "core/pinyin.h"
#include "frontdesk/window_consumption_colours.h"

#include <QBrush>
#include <array>
#include <utility>

namespace {
const std::array<QString, SaleGoodsModel::ColumnCount> Captions{
    QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("当前库存"),
    QStringLiteral("单价"), QStringLiteral("类别"), QStringLiteral("简码")};
} // namespace

SaleGoodsModel::SaleGoodsModel(QObject *parent) : QAbstractTableModel(parent) {}

void SaleGoodsModel::setGoods(QList<SaleGoods> goods)
{
    goods_ = std::move(goods);
    // Both caches describe the old list, so both are dropped; prepareSearch rebuilds the keys on
    // the next search.
    keys_.clear();
    narrowings_.clear();
    refilter();
}

void SaleGoodsModel::setType(const QString &type)
{
    if (type == type_)
        return;
    type_ = type;
    // Cached matches were taken among goods of the old type, so they no longer hold.
    narrowings_.clear();
    refilter();
}

void SaleGoodsModel::setSearchText(const QString &text)
{
    const QString search = text.trimmed();
    if (search == search_)
        return;
    search_ = search;
    refilter();
}

const SaleGoods *SaleGoodsModel::goodsAt(int row) const
{
    return row >= 0 && row < shown_.size() ? &goods_[shown_[row]] : nullptr;
}

int SaleGoodsModel::rowOf(int index) const { return int(shown_.indexOf(index)); }

void SaleGoodsModel::prepareSearch()
{
    // keys_ is cleared whenever the goods are replaced, so equal sizes mean the keys belong to the
    // current list.
    if (keys_.size() == goods_.size())
        return;
    keys_.clear();
    keys_.reserve(goods_.size());
    for (const SaleGoods &g : std::as_const(goods_)) {
        // Goods saved without a pinyin code are still found by the initials of their name.
        const QString pinyin = g.pycode.trimmed().isEmpty() ? GetPinyinCode(g.brandname) : g.pycode.trimmed();
        SearchKeys k{g.brandcode.toLower(), pinyin.toLower(), g.brandname.toLower(), QString()};
        // The zero character keeps a match from running across two keys: with code "ab" and pinyin
        // "cd", the text "bc" finds nothing.
        k.all = k.code + QChar(0) + k.pinyin + QChar(0) + k.name;
        keys_.append(std::move(k));
    }
}

QList<int> SaleGoodsModel::matches(const QString &folded)
{
    // A text typed on from an earlier one matches only goods the earlier one matched: typing
    // on searches the last matches, and a character taken back finds its text's matches kept.
    while (!narrowings_.isEmpty() && !folded.startsWith(narrowings_.last().text))
        narrowings_.removeLast();
    // Typing "z" then "zs" keeps a narrowing for each; taking back the "s" drops "zs" and returns
    // the list kept for "z" without searching again.
    if (!narrowings_.isEmpty() && narrowings_.last().text == folded)
        return narrowings_.last().matches;
    QList<int> found;
    const auto test = [&](int i) {
        if (keys_[i].all.contains(folded))
            found << i;
    };
    // Only the first narrowing scans the whole list and applies the type; later ones search within
    // matches already filtered by type.
    if (narrowings_.isEmpty()) {
        for (qsizetype i = 0; i < goods_.size(); ++i)
            if (type_.isEmpty() || goods_[i].brandtypecode == type_)
                test(int(i));
    } else {
        for (int i : std::as_const(narrowings_.last().matches))
            test(i);
    }
    narrowings_.append({folded, found});
    return found;
}

void SaleGoodsModel::refilter()
{
    beginResetModel();
    shown_.clear();
    if (search_.isEmpty()) {
        for (qsizetype i = 0; i < goods_.size(); ++i)
            if (type_.isEmpty() || goods_[i].brandtypecode == type_)
                shown_ << int(i);
    } else {
        prepareSearch();
        const QString folded = search_.toLower();
        // The exact pinyin code, then the exact code come first: what Enter would find is the
        // first row, so adding at once takes the goods the cashier meant.
        std::array<QList<int>, 4> ranks;
        // With search "12", goods coded "12" go to rank 1, "123" to rank 2, and a name holding
        // "12" further in to rank 3; goods whose pinyin is exactly "12" would lead.
        for (int i : matches(folded)) {
            const SearchKeys &k = keys_[i];
            if (k.pinyin == folded)
                ranks[0] << i;
            else if (goods_[i].brandcode == search_)
                ranks[1] << i;
            else if (k.code.startsWith(folded) || k.pinyin.startsWith(folded) || k.name.startsWith(folded))
                ranks[2] << i;
            else
                ranks[3] << i;
        }
        for (const QList<int> &rank : ranks)
            shown_ << rank;
    }
    endResetModel();
}

int SaleGoodsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(shown_.size()); }

int SaleGoodsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant SaleGoodsModel::data(const QModelIndex &index, int role) const
{
    const SaleGoods *g = goodsAt(index.row());
    if (!g || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    if (role == Qt::BackgroundRole) {
        // A room item is coloured as a room item even when it is also a package, because roomflag
        // is tested first.
        if (g->roomflag)
            return QBrush(NewLineColour);
        if (g->isPackage())
            return QBrush(MoneyGreen);
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case CodeColumn: return g->brandcode;
    case NameColumn: return g->brandname;
    case StockColumn: return g->stock.toString();
    case PriceColumn: return g->bdprice.toString();
    case TypeColumn: return g->brandtypename;
    case PinyinColumn: return g->pycode;
    }
    return {};
}

QVariant SaleGoodsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return Captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}
