#pragma once
// The goods grid of the consumption window: the goods read when the window opened, shown
// through a goods-type choice and the text the cashier types. Narrowing only recomputes which
// goods are shown (one model reset), so a keystroke costs one repaint whatever the list size.
#include "bills/consumption.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class SaleGoodsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columns as the grid shows them; the pinyin code is there (hidden) for the grid's output.
    enum Column { CodeColumn, NameColumn, StockColumn, PriceColumn, TypeColumn, PinyinColumn, ColumnCount };

    explicit SaleGoodsModel(QObject *parent = nullptr);

    void setGoods(QList<SaleGoods> goods);
    const QList<SaleGoods> &goods() const { return goods_; }
    // A goods-type code, or empty for every type.
    void setType(const QString &type);
    // What the cashier typed: the goods whose code, pinyin code or name holds it, the exact
    // pinyin code first, then the exact code, then those that begin with it, then the rest,
    // each group in list order. Empty text shows every goods item of the type.
    void setSearchText(const QString &text);

    // The goods shown in a row, nullptr outside the list.
    const SaleGoods *goodsAt(int row) const;
    // The row showing goods_[index], -1 when it is not shown.
    int rowOf(int index) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // Code, pinyin code and name folded to lower case; `all` holds the three apart by a
    // character nobody types, so that one search tells whether any of them holds the text.
    struct SearchKeys {
        QString code, pinyin, name, all;
    };
    // A text typed and the goods of the type that match it, in list order.
    struct Narrowing {
        QString text;
        QList<int> matches;
    };
    void prepareSearch();
    // The goods of the type whose keys hold the folded text.
    QList<int> matches(const QString &folded);
    void refilter();

    QList<SaleGoods> goods_;
    QList<SearchKeys> keys_;  // made on the first search, not on every opening
    QList<int> shown_;        // indexes into goods_, in the order shown
    QList<Narrowing> narrowings_;  // each text typed on from the one before it
    QString type_;
    QString search_;
};
