#pragma once
// The list of a maintenance window: every row of its list statement, one current row, and a
// browse / edit / insert state with an edit buffer that is written to one table on post.
#include "maintenance/row_filter.h"
#include "core/result.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <functional>

// The table a maintenance window writes, and the fields of its list that go into it.
struct RecordTable {
    QString table;
    QStringList keyFields;  // identify the row to update or delete
    QStringList fields;     // written on insert and update (key fields included)
    // A table whose new rows need more than their values (a place computed by the insert)
    // inserts them itself: the columns and their converted values.
    std::function<Result<>(const QStringList &columns, const QVariantList &values)> insertRow = nullptr;
};

// A grid column: a field of the list with its title; "###0.00" / "#,###0.00" format money,
// IntegerFormat a whole number, FlagFormat shows a flag as a check mark.
inline const QString FlagFormat = QStringLiteral("flag");
inline const QString IntegerFormat = QStringLiteral("0");

struct RecordColumn {
    RecordColumn(const QString &field, const QString &title, const QString &format = QString(), bool visible = true)
        : field(field), title(title), format(format), visible(visible) {}
    QString field;
    QString title;
    QString format;
    bool visible = true;
};

// The columns with formats that follow the types of the table's columns: a column given an
// amount format whose field is an integer column of `table` (minutes, counts, units) shows
// whole numbers; amounts and every field the table does not have keep their format.
QList<RecordColumn> FormatsFollowColumnTypes(QList<RecordColumn> columns, const QString &table);

class RecordList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    explicit RecordList(QObject *parent = nullptr);

    // The list statement (fixed text of the window; values are bound, never spliced).
    void setStatement(const QString &sql, const QVariantList &args = {});
    QString statement() const { return sql_; }
    // Loads every row again and drops the filter; the current row keeps its position where it
    // can.
    Result<> refresh();

    void setColumns(const QList<RecordColumn> &columns);
    const QList<RecordColumn> &columns() const { return columns_; }
    QStringList fieldNames() const { return fields_; }
    int fieldIndex(const QString &field) const;
    // Whether a field holds decimal numbers (amounts, quantities): numeric as the statement
    // describes it, or read as a floating value.
    bool isDecimalField(const QString &field) const;

    // Rows shown (after the filter).
    int count() const { return int(visible_.size()); }
    bool isEmpty() const { return visible_.isEmpty(); }
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    QVariant valueAt(int row, const QString &field) const;
    // The current row's value: the edit buffer's while editing or inserting.
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;

    State state() const { return state_; }
    bool editing() const { return state_ != State::Browse; }
    // Puts a value into the edit buffer; false in the browse state.
    bool setValue(const QString &field, const QVariant &value);
    void append();
    void edit();
    void cancel();
    // Codes are typed by hand: the spaces around them are never part of them. Trims the edit
    // buffer's key fields and code fields of the table.
    void trimCodes(const RecordTable &table);
    // Refused, with a message naming the field by its label ("[名称]超出长度…"), when a
    // written value does not fit its column.
    Result<> validate(const RecordTable &table, const std::function<QString(const QString &)> &label) const;
    // Writes the edit buffer into the table on the current connection, inside the caller's
    // transaction. A new row is inserted (a key another desk saved meanwhile is a Conflict).
    // A changed row is updated in the columns the user changed only, and only while those
    // columns still hold what was read: otherwise another desk changed or deleted the row,
    // nothing is written and the answer is a Conflict. A value that does not fit its column
    // is refused before anything is written. The state stays as it was on an error.
    Result<> post(const RecordTable &table, const std::function<QString(const QString &)> &label);
    // After a successful post and commit: back to browse, list reloaded, the saved row current.
    Result<> finishPost(const RecordTable &table);
    // Deletes the current row from the table by its key.
    Result<> deleteCurrent(const RecordTable &table);

    // The search builder's filter over the loaded rows; refused when it cannot be read.
    Result<> setFilterText(const QString &text);
    QString filterText() const { return filterText_; }

    // QAbstractTableModel: the declared columns (all fields when none are declared).
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The field shown in a grid column.
    QString columnField(int column) const;

signals:
    void currentChanged();
    void stateChanged();
    void valueChanged(const QString &field);

private:
    void applyFilter();
    QString displayText(const QVariant &value, const QString &format) const;

    QString sql_;
    QVariantList args_;
    QStringList fields_;
    QList<QMetaType> fieldTypes_;
    QList<QVariantList> rows_;
    QList<int> visible_;  // indexes into rows_
    QList<RecordColumn> columns_;
    int current_ = -1;
    State state_ = State::Browse;
    QVariantList buffer_;
    QVariantList bufferOriginal_;
    RowFilter filter_;
    QString filterText_;
};

// The value in the form its column takes: text within the column's width (GBK bytes), codes
// without surrounding spaces, money and quantities within ±MoneyLimit, whole numbers, flags
// 0/1, times; empty input gives NULL. Refused with what is wrong.
Result<QVariant> ConvertForColumn(const QString &table, const QString &field, const QVariant &input);
// Whether a field holds a code (brandcode, itemcode, …): typed by hand, compared exactly.
bool IsCodeField(const QString &field);
