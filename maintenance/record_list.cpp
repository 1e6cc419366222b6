/*
 * Holds the rows of one list statement in memory and serves them to a grid, with a filtered view,
 * one current row and an edit buffer. refresh loads rows_ with the field names and types. visible_
 * maps shown positions to rows_ and is rebuilt by applyFilter, and current_ indexes visible_, not
 * rows_. append or edit fills buffer_, and edit also keeps bufferOriginal_ as read. post writes
 * the buffer, converted by ConvertForColumn, and finishPost follows a successful post to leave the
 * edit state and reload. Outside Browse the current row cannot move and value() reads the buffer.
 */
#include "maintenance/record_list.h"

#include "core/dmmain.h"
#include "core/money.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "schema/tables.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

RecordList::RecordList(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Only stores the statement and its bound values; nothing is read until refresh runs.
void RecordList::setStatement(const QString &sql, const QVariantList &args)
{
    sql_ = sql;
    args_ = args;
}

Result<> RecordList::refresh()
{
    // A failed open returns before beginResetModel, so the loaded rows, the filter and the current
    // row stay as they were.
    auto rows = QueryOpen(sql_, args_);
    if (!rows)
        return Forward(rows.error());
    beginResetModel();
    fields_.clear();
    fieldTypes_.clear();
    // Names and declared types come from the result's record, so fields_ follows the statement's
    // select list in order.
    const QSqlRecord shape = rows->record();
    for (int i = 0; i < shape.count(); ++i) {
        fields_ << shape.fieldName(i);
        fieldTypes_ << shape.field(i).metaType();
    }
    rows_.clear();
    while (rows->next()) {
        QVariantList row;
        row.reserve(shape.count());
        for (int i = 0; i < shape.count(); ++i)
            row << rows->value(i);
        rows_.append(row);
    }
    // The filter is dropped on every reload, so every loaded row is shown again and visible_ maps
    // each position to itself.
    filter_ = RowFilter();
    filterText_.clear();
    visible_.clear();
    for (int i = 0; i < rows_.size(); ++i)
        visible_ << i;
    // The old position is kept where it still exists: with current_ 7 and 5 rows loaded it becomes
    // 4; an empty result gives -1.
    if (rows_.isEmpty())
        current_ = -1;
    else
        current_ = qBound(0, current_, int(visible_.size()) - 1);
    endResetModel();
    // Emitted even when the position is unchanged, because the row under it may hold different
    // values after the reload.
    emit currentChanged();
    return {};
}

void RecordList::setColumns(const QList<RecordColumn> &columns)
{
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

int RecordList::fieldIndex(const QString &field) const
{
    // Linear, case-insensitive lookup; the first match wins and -1 means the statement has no such
    // field.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool RecordList::isDecimalField(const QString &field) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        return false;
    // The declared type is tried first; otherwise a single Double value in any loaded row is
    // enough.
    if (fieldTypes_.value(f).id() == QMetaType::Double)
        return true;
    for (const QVariantList &row : rows_)
        if (row.value(f).typeId() == QMetaType::Double)
            return true;
    return false;
}

void RecordList::setCurrentRow(int row)
{
    if (editing())
        return; // the list cannot move while a row is being edited
    // Requests are clamped: asking for row 10 of 4 shown rows selects 3, and any request on an
    // empty view gives -1; an unchanged position emits nothing.
    const int bounded = visible_.isEmpty() ? -1 : qBound(0, row, int(visible_.size()) - 1);
    if (bounded == current_)
        return;
    current_ = bounded;
    emit currentChanged();
}

QVariant RecordList::valueAt(int row, const QString &field) const
{
    const int f = fieldIndex(field);
    // row is a position in the filtered view, translated through visible_ to the loaded row; an
    // unknown field or position gives an invalid QVariant.
    if (f < 0 || row < 0 || row >= visible_.size())
        return {};
    return rows_[visible_[row]].value(f);
}

QVariant RecordList::value(const QString &field) const
{
    // An insert's buffer has no loaded row behind it, so the buffer is read even when current_ is
    // -1.
    if (editing()) {
        const int f = fieldIndex(field);
        return f < 0 ? QVariant() : buffer_.value(f);
    }
    return valueAt(current_, field);
}

QString RecordList::text(const QString &field) const
{
    return TextValue(value(field));
}

bool RecordList::setValue(const QString &field, const QVariant &value)
{
    const int f = fieldIndex(field);
    if (!editing() || f < 0)
        return false;
    // An equal value returns true without emitting valueChanged, so listeners hear only of real
    // changes.
    if (buffer_[f] == value)
        return true;
    buffer_[f] = value;
    emit valueChanged(field);
    return true;
}

void RecordList::append()
{
    if (editing())
        return;
    // A new row starts with one null per field of the statement, in fields_ order; current_ is
    // left where it was.
    buffer_ = QVariantList(fields_.size());
    bufferOriginal_ = buffer_;
    state_ = State::Insert;
    emit stateChanged();
    emit currentChanged();
}

void RecordList::edit()
{
    if (editing() || current_ < 0)
        return;
    // The buffer copies the loaded row shown at current_, and bufferOriginal_ keeps that copy so
    // post can tell what changed and what was read.
    buffer_ = rows_[visible_[current_]];
    bufferOriginal_ = buffer_;
    state_ = State::Edit;
    emit stateChanged();
    emit currentChanged();
}

void RecordList::cancel()
{
    if (!editing())
        return;
    // The loaded row was never touched, so dropping the buffer is enough; currentChanged lets
    // views show the row's own values again.
    state_ = State::Browse;
    buffer_.clear();
    emit stateChanged();
    emit currentChanged();
}

void RecordList::trimCodes(const RecordTable &table)
{
    if (!editing())
        return;
    for (const QString &field : table.fields) {
        const QVariant v = value(field);
        // Only non-null values of code or key fields are touched: " A001 " in a code field becomes
        // "A001" through setValue, which emits valueChanged.
        if (v.isNull() || (!IsCodeField(field) && !table.keyFields.contains(field, Qt::CaseInsensitive)))
            continue;
        if (v.typeId() == QMetaType::QString && v.toString() != v.toString().trimmed())
            setValue(field, v.toString().trimmed());
    }
}

Result<> RecordList::validate(const RecordTable &table, const std::function<QString(const QString &)> &label) const
{
    for (const QString &field : table.fields) {
        // Each written field is converted exactly as post will convert it; the first refusal ends
        // the loop, prefixed with the field's bracketed label.
        const Result<QVariant> converted = ConvertForColumn(table.table, field, value(field));
        if (!converted)
            return Refusal(QLatin1Char('[') + label(field) + QLatin1Char(']') + converted.error().text);
    }
    return {};
}

namespace {
// Two values of a column are the same when they convert to the same stored form ("12.50" typed
// is the 12.5 that was read).
bool sameStored(const QString &table, const QString &field, const QVariant &a, const QVariant &b)
{
    const Result<QVariant> x = ConvertForColumn(table, field, a), y = ConvertForColumn(table, field, b);
    // A value that cannot be converted counts as different from anything, so it is never skipped
    // as unchanged.
    if (!x || !y)
        return false;
    // A null and a non-null value differ; two nulls match.
    if (x->isNull() || y->isNull())
        return x->isNull() == y->isNull();
    return TextValue(*x) == TextValue(*y);
}

// The value read from a column, bound to compare the column with it: texts exactly as read,
// other values in the form they are written (money as exact decimal text, times as text), so
// that both engines compare them alike.
QVariant readForComparison(const QString &table, const QString &field, const QVariant &read)
{
    const TableDef *def = FindSchemaTable(table);
    const ColumnDef *column = def ? def->column(field) : nullptr;
    // Unknown and text columns keep the read value; other kinds take their converted form, or the
    // read value when conversion refuses it.
    if (!column || column->kind == ColumnKind::Str || column->kind == ColumnKind::Text)
        return read;
    const Result<QVariant> converted = ConvertForColumn(table, field, read);
    return converted ? *converted : read;
}
} // namespace

Result<> RecordList::post(const RecordTable &table, const std::function<QString(const QString &)> &label)
{
    // In browse state there is nothing to write and the call succeeds.
    if (!editing())
        return {};
    if (auto valid = validate(table, label); !valid)
        return valid;
    QVariantList values;
    // validate has just accepted every field through the same conversion of the same values, so
    // each Result here holds a value.
    for (const QString &field : table.fields)
        values << *ConvertForColumn(table.table, field, value(field));
    if (state_ == State::Insert) {
        // A value left empty takes the column's default (a new tag is free, status 0).
        const TableDef *def = FindSchemaTable(table.table);
        QStringList columns;
        QVariantList inserted;
        for (int i = 0; i < table.fields.size(); ++i) {
            const ColumnDef *column = def ? def->column(table.fields[i]) : nullptr;
            // A null is left out only when the schema gives the column a default, so the database
            // fills it; without a default NULL is written.
            if (values[i].isNull() && column && !column->defaultValue.isEmpty())
                continue;
            columns << table.fields[i];
            inserted << values[i];
        }
        // A table with its own insertRow gets the reduced columns and values and its result is
        // returned as is; the generic insert is skipped.
        if (table.insertRow)
            return table.insertRow(columns, inserted);
        const Result<int> done = QueryExec(InsertStatement(table.table, columns), inserted);
        // A conflict that IsOtherDeskBusy does not recognise is reported as a taken code; every
        // other failure is forwarded unchanged.
        if (!done && done.error().is(ErrorKind::Conflict) && !IsOtherDeskBusy(done.error()))
            return ConflictError(QStringLiteral("编号重复：其他操作员已保存了相同编号的记录！"));
        if (!done)
            return Forward(done.error());
        return {};
    }
    // Only what the user changed is written, and only over what was read: a column another
    // desk saved meanwhile is never overwritten, and a change of another column is kept.
    QStringList assignments, conditions;
    QVariantList args, conditionArgs;
    for (int i = 0; i < table.fields.size(); ++i) {
        const QString &field = table.fields[i];
        const int f = fieldIndex(field);
        // The value as read; a table field the statement did not select reads as null.
        const QVariant read = f < 0 ? QVariant() : bufferOriginal_.value(f);
        if (sameStored(table.table, field, read, value(field)))
            continue;
        assignments << field + QStringLiteral("=?");
        args << values[i];
        // A changed key is assigned its new value but not compared here; the key loop below finds
        // the row by its key as read.
        if (table.keyFields.contains(field, Qt::CaseInsensitive))
            continue;  // compared below with the other key fields
        // A null read needs is null, because =? with a NULL argument never matches a row.
        if (read.isNull()) {
            conditions << field + QStringLiteral(" is null");
        } else {
            conditions << field + QStringLiteral("=?");
            conditionArgs << readForComparison(table.table, field, read);
        }
    }
    // No field differs from what was read, so no statement runs and the post succeeds.
    if (assignments.isEmpty())
        return {};
    QStringList keys;
    QVariantList keyValues;
    // Keys come from bufferOriginal_, so a row whose key the user changed is still found by its
    // old key.
    for (const QString &key : table.keyFields) {
        const int f = fieldIndex(key);
        keys << key + QStringLiteral("=?");
        keyValues << (f < 0 ? QVariant() : bufferOriginal_.value(f));
    }
    // Arguments follow placeholder order: set values, keys, then other conditions. Changing name
    // from "A" to "B" in the row with code "001" gives update t set name=? where code=? and name=?
    // with B, 001, A.
    return ExecOne(QStringLiteral("update %1 set %2 where %3")
                       .arg(table.table, assignments.join(QLatin1Char(',')),
                            (keys + conditions).join(QStringLiteral(" and "))),
                   args + keyValues + conditionArgs, QStringLiteral("记录已被其他操作员删除或修改"));
}

Result<> RecordList::finishPost(const RecordTable &table)
{
    // Key values are read before the state returns to browse, because value() reads the buffer
    // only while editing.
    QVariantList keyValues;
    for (const QString &key : table.keyFields)
        keyValues << value(key);
    state_ = State::Browse;
    buffer_.clear();
    const int position = current_;
    // refresh clamps current_ and drops the filter; its result is returned only after the state
    // and current row are settled, so a failed reload still leaves browse state.
    const Result<> loaded = refresh();
    // The saved row is current again at its place in the reloaded list.
    current_ = visible_.isEmpty() ? -1 : qBound(0, position, int(visible_.size()) - 1);
    // The first shown row whose key fields match as trimmed text becomes current, since codes may
    // have been trimmed when written; with no key fields or no match the clamped old position
    // stays.
    for (int r = 0; r < visible_.size() && !table.keyFields.isEmpty(); ++r) {
        bool same = true;
        for (int k = 0; k < table.keyFields.size() && same; ++k)
            same = TextValue(valueAt(r, table.keyFields[k])).trimmed() == TextValue(keyValues[k]).trimmed();
        if (same) {
            current_ = r;
            break;
        }
    }
    emit stateChanged();
    emit currentChanged();
    return loaded;
}

Result<> RecordList::deleteCurrent(const RecordTable &table)
{
    // The key comes from the shown current row, not the edit buffer.
    if (current_ < 0)
        return Refusal(QStringLiteral("没有可删除的记录"));
    QStringList keys;
    QVariantList keyValues;
    for (const QString &key : table.keyFields) {
        keys << key + QStringLiteral("=?");
        keyValues << valueAt(current_, key);
    }
    // rows_ and visible_ are left as they are; the deleted row stays shown until refresh runs.
    const Result<int> done =
        QueryExec(QStringLiteral("delete from %1 where %2").arg(table.table, keys.join(QStringLiteral(" and "))), keyValues);
    if (!done)
        return Forward(done.error());
    return {};
}

Result<> RecordList::setFilterText(const QString &text)
{
    if (editing())
        return Refusal(QStringLiteral("编辑状态不能查询"));
    const Result<RowFilter> parsed = RowFilter::parse(text);
    if (!parsed)
        return Forward(parsed.error());
    // Every field the filter names must exist in the statement, so applyFilter never looks up an
    // index of -1.
    for (const QString &field : parsed->fields())
        if (fieldIndex(field) < 0)
            return Refusal(QStringLiteral("没有字段 ") + field);
    // The filter and its text change only after parsing and field checks pass; a refusal keeps the
    // previous filter.
    filter_ = *parsed;
    filterText_ = text;
    applyFilter();
    return {};
}

void RecordList::applyFilter()
{
    beginResetModel();
    visible_.clear();
    // Rows are tested in load order, so visible_ stays ascending; each condition reads the row's
    // value by field name.
    for (int i = 0; i < rows_.size(); ++i) {
        const QVariantList &row = rows_[i];
        if (filter_.matches([&](const QString &field) { return row.value(fieldIndex(field)); }))
            visible_ << i;
    }
    // Filtering moves the current row to the first match, or to -1 when nothing matches.
    current_ = visible_.isEmpty() ? -1 : 0;
    endResetModel();
    emit currentChanged();
}

int RecordList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(visible_.size());
}

int RecordList::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // Declared columns win; with none, every field of the statement is a column in select order.
    return columns_.isEmpty() ? int(fields_.size()) : int(columns_.size());
}

QString RecordList::columnField(int column) const
{
    if (columns_.isEmpty())
        return fields_.value(column);
    return column >= 0 && column < columns_.size() ? columns_[column].field : QString();
}

QString RecordList::displayText(const QVariant &value, const QString &format) const
{
    // Null shows blank whatever the format.
    if (value.isNull())
        return {};
    if (format == QLatin1String("###0.00"))
        return Money::fromVariant(value).toString();
    if (format == QLatin1String("#,###0.00"))
        return Money::fromVariant(value).toGroupedString();
    if (format == IntegerFormat) {
        bool whole = false;
        // IntegerFormat shows a whole number when the value converts to one, such as 15 as "15";
        // otherwise the value's ordinary text.
        const qlonglong number = value.toLongLong(&whole);
        return whole ? QString::number(number) : TextValue(value);
    }
    if (value.typeId() == QMetaType::QDateTime)
        return DateTimeText(value.toDateTime());
    return TextValue(value);
}

QVariant RecordList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= visible_.size())
        return {};
    const QString field = columnField(index.column());
    const QString format = columns_.isEmpty() ? QString() : columns_[index.column()].format;
    // A flag column answers only the check-state role, checked when FlagValue gives 1, so its cell
    // shows no text.
    if (format == FlagFormat) {
        if (role == Qt::CheckStateRole)
            return FlagValue(valueAt(index.row(), field)) == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole)
        return displayText(valueAt(index.row(), field), format);
    // Amount formats (containing "0.00") and IntegerFormat right-align.
    if (role == Qt::TextAlignmentRole && (format.contains(QLatin1String("0.00")) || format == IntegerFormat))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RecordList::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles go to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (columns_.isEmpty())
        return fields_.value(section);
    return section >= 0 && section < columns_.size() ? columns_[section].title : QVariant();
}

QList<RecordColumn> FormatsFollowColumnTypes(QList<RecordColumn> columns, const QString &table)
{
    const TableDef *def = FindSchemaTable(table);
    // Without a schema table the formats are returned unchanged.
    if (!def)
        return columns;
    for (RecordColumn &c : columns) {
        // Only amount formats are candidates: "###0.00" over an Int, SmallInt or Identity column
        // becomes IntegerFormat, while a Money column keeps it.
        if (!c.format.contains(QLatin1String("0.00")))
            continue;
        const ColumnDef *column = def->column(c.field);
        if (column && (column->kind == ColumnKind::Int || column->kind == ColumnKind::SmallInt
                       || column->kind == ColumnKind::Identity))
            c.format = IntegerFormat;
    }
    return columns;
}

bool IsCodeField(const QString &field)
{
    // Case-insensitive suffix test, so "ItemCode" and "brandcode" both count.
    return field.endsWith(QLatin1String("code"), Qt::CaseInsensitive);
}

Result<QVariant> ConvertForColumn(const QString &table, const QString &field, const QVariant &input)
{
    const TableDef *def = FindSchemaTable(table);
    const ColumnDef *column = def ? def->column(field) : nullptr;
    QString text = input.isNull() ? QString() : TextValue(input);
    // A column the schema does not describe passes through unconverted.
    if (!column)
        return input;
    // Blank input to a non-text column stores NULL, except a flag, which stores 0; string and text
    // columns keep blanks.
    if (text.trimmed().isEmpty() && column->kind != ColumnKind::Str && column->kind != ColumnKind::Text)
        return column->kind == ColumnKind::Flag ? QVariant(0) : QVariant();
    switch (column->kind) {
    case ColumnKind::Str:
        // "A001 " beside "A001" would be a second code that looks the same.
        if (IsCodeField(field) && !input.isNull())
            text = text.trimmed();
        // The limit counts GBK bytes, not characters, so a character that encodes to two bytes,
        // such as a Chinese one, uses two of the column's length.
        if (column->length > 0 && GbkByteLength(text) > column->length)
            return Refusal(TextTooLongMessage(column->length));
        return QVariant(text);
    case ColumnKind::Text:
        return QVariant(text);
    case ColumnKind::Money: {
        static const QRegularExpression number(QStringLiteral("^\\s*[-+]?[0-9,]*\\.?[0-9]*\\s*$"));
        const std::optional<Money> m = Money::parse(text);
        const QString outOfRange =
            QStringLiteral("超出范围，不能超过±%1！").arg(MoneyLimit.toDecimalText());
        // When parsing fails, text shaped like a number with at least one digit gets the
        // out-of-range message; anything else gets the not-a-number message.
        if (!m)
            return Refusal(number.match(text).hasMatch() && text.contains(QRegularExpression(QStringLiteral("[0-9]")))
                               ? outOfRange : QStringLiteral("必须是数字！"));
        // A parsed amount beyond ±MoneyLimit is refused with the same out-of-range message.
        if (*m > MoneyLimit || *m < -MoneyLimit)
            return Refusal(outOfRange);
        return m->toSql();
    }
    case ColumnKind::Int:
    case ColumnKind::SmallInt:
    case ColumnKind::Identity: {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        // Parsed as 64-bit and then checked against int, so "3000000000" is refused like
        // non-numeric text.
        if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return Refusal(QStringLiteral("必须是整数！"));
        return QVariant(int(n));
    }
    case ColumnKind::Flag: {
        const QString t = text.trimmed().toLower();
        // Only "1" and "true", in any case, give 1; any other text gives 0 rather than a refusal.
        return QVariant((t == QLatin1String("1") || t == QLatin1String("true")) ? 1 : 0);
    }
    case ColumnKind::DateTime: {
        // The original input is read here, not its text form.
        const QDateTime t = DateTimeValue(input);
        if (!t.isValid())
            return Refusal(QStringLiteral("不是正确的日期时间！"));
        return SqlDateTime(t);
    }
    }
    return input;
}
