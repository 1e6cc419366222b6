#pragma once
// The list of a maintenance window: every row of its list statement, one current row, and a
// browse / edit / insert state with an edit buffer that is written to one table on post.
#include "maintenance/row_filter.h"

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
};

// A grid column: a field of the list with its title; "###0.00" / "#,###0.00" format money,
// FlagFormat shows a flag as a check mark.
inline const QString FlagFormat = QStringLiteral("flag");

struct RecordColumn {
    RecordColumn(const QString &field, const QString &title, const QString &format = QString(), bool visible = true)
        : field(field), title(title), format(format), visible(visible) {}
    QString field;
    QString title;
    QString format;
    bool visible = true;
};

class RecordList : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class State { Browse, Edit, Insert };

    explicit RecordList(QObject *parent = nullptr);

    // The list statement (fixed text of the window; values are bound, never spliced).
    void setStatement(const QString &sql, const QVariantList &args = {});
    QString statement() const { return sql_; }
    // Loads every row again and drops the filter; the current row keeps its position where it
    // can. Returns the error text, empty on success.
    QString refresh();

    void setColumns(const QList<RecordColumn> &columns);
    const QList<RecordColumn> &columns() const { return columns_; }
    QStringList fieldNames() const { return fields_; }
    int fieldIndex(const QString &field) const;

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
    // Checks that every written value fits its column; the message names the field by its
    // label ("[名称]超出长度…"). Empty when all fit.
    QString validate(const RecordTable &table, const std::function<QString(const QString &)> &label) const;
    // Writes the edit buffer into the table (insert, or update of the row with the old key)
    // on the current connection, inside the caller's transaction. A value that does not fit
    // its column is refused before anything is written, with a message naming the field by
    // its label. Returns the error text; the state stays as it was on an error.
    QString post(const RecordTable &table, const std::function<QString(const QString &)> &label);
    // After a successful post and commit: back to browse, list reloaded, the saved row current.
    QString finishPost(const RecordTable &table);
    // Deletes the current row from the table by its key. Error text.
    QString deleteCurrent(const RecordTable &table);

    // The search builder's filter over the loaded rows. Error text when it cannot be read.
    QString setFilterText(const QString &text);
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

// The value in the form its column takes: text within the column's width (GBK bytes), money,
// whole numbers, flags 0/1, times; empty input gives NULL. The error names what is wrong.
QString ConvertForColumn(const QString &table, const QString &field, const QVariant &input, QVariant *out);
// Width of a text in GBK bytes (a Chinese character takes two).
int GbkByteLength(const QString &text);
