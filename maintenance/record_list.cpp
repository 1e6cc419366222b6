#include "maintenance/record_list.h"

#include "core/dmmain.h"
#include "core/money.h"
#include "core/sql_values.h"
#include "schema/tables.h"

#include <QSqlRecord>
#include <QStringEncoder>

RecordList::RecordList(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void RecordList::setStatement(const QString &sql, const QVariantList &args)
{
    sql_ = sql;
    args_ = args;
}

QString RecordList::refresh()
{
    QSqlQuery q = NewQuery();
    const QString error = LegacyQueryOpen(q, sql_, args_);
    if (!error.isEmpty())
        return error;
    beginResetModel();
    fields_.clear();
    const QSqlRecord shape = q.record();
    for (int i = 0; i < shape.count(); ++i)
        fields_ << shape.fieldName(i);
    rows_.clear();
    while (q.next()) {
        QVariantList row;
        row.reserve(shape.count());
        for (int i = 0; i < shape.count(); ++i)
            row << q.value(i);
        rows_.append(row);
    }
    filter_ = RowFilter();
    filterText_.clear();
    visible_.clear();
    for (int i = 0; i < rows_.size(); ++i)
        visible_ << i;
    if (rows_.isEmpty())
        current_ = -1;
    else
        current_ = qBound(0, current_, int(visible_.size()) - 1);
    endResetModel();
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
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RecordList::setCurrentRow(int row)
{
    if (editing())
        return; // the list cannot move while a row is being edited
    const int bounded = visible_.isEmpty() ? -1 : qBound(0, row, int(visible_.size()) - 1);
    if (bounded == current_)
        return;
    current_ = bounded;
    emit currentChanged();
}

QVariant RecordList::valueAt(int row, const QString &field) const
{
    const int f = fieldIndex(field);
    if (f < 0 || row < 0 || row >= visible_.size())
        return {};
    return rows_[visible_[row]].value(f);
}

QVariant RecordList::value(const QString &field) const
{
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
    state_ = State::Browse;
    buffer_.clear();
    emit stateChanged();
    emit currentChanged();
}

QString RecordList::validate(const RecordTable &table, const std::function<QString(const QString &)> &label) const
{
    for (const QString &field : table.fields) {
        QVariant converted;
        const QString why = ConvertForColumn(table.table, field, value(field), &converted);
        if (!why.isEmpty())
            return QLatin1Char('[') + label(field) + QLatin1Char(']') + why;
    }
    return {};
}

QString RecordList::post(const RecordTable &table, const std::function<QString(const QString &)> &label)
{
    if (!editing())
        return {};
    const QString invalid = validate(table, label);
    if (!invalid.isEmpty())
        return invalid;
    QVariantList values;
    for (const QString &field : table.fields) {
        QVariant converted;
        ConvertForColumn(table.table, field, value(field), &converted);
        values << converted;
    }
    QStringList assignments, keys;
    for (const QString &field : table.fields)
        assignments << field + QStringLiteral("=?");
    QVariantList keyValues;
    for (const QString &key : table.keyFields) {
        keys << key + QStringLiteral("=?");
        const int f = fieldIndex(key);
        keyValues << (f < 0 ? QVariant() : bufferOriginal_.value(f));
    }
    if (state_ == State::Insert) {
        // A value left empty takes the column's default (a new tag is free, status 0).
        const TableDef *def = FindSchemaTable(table.table);
        QStringList columns;
        QVariantList inserted;
        for (int i = 0; i < table.fields.size(); ++i) {
            const ColumnDef *column = def ? def->column(table.fields[i]) : nullptr;
            if (values[i].isNull() && column && !column->defaultValue.isEmpty())
                continue;
            columns << table.fields[i];
            inserted << values[i];
        }
        return LegacyQueryExec(InsertStatement(table.table, columns), inserted);
    }
    int changed = 0;
    const QString error = LegacyQueryExec(QStringLiteral("update %1 set %2 where %3")
                                        .arg(table.table, assignments.join(QLatin1Char(',')), keys.join(QStringLiteral(" and "))),
                                    values + keyValues, false, &changed);
    if (!error.isEmpty())
        return error;
    // Another desk deleted the row meanwhile: nothing was written.
    return changed == 1 ? QString() : QStringLiteral("记录已被其他操作员删除或修改");
}

QString RecordList::finishPost(const RecordTable &table)
{
    QVariantList keyValues;
    for (const QString &key : table.keyFields)
        keyValues << value(key);
    state_ = State::Browse;
    buffer_.clear();
    const int position = current_;
    const QString error = refresh();
    // The saved row is current again at its place in the reloaded list.
    current_ = visible_.isEmpty() ? -1 : qBound(0, position, int(visible_.size()) - 1);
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
    return error;
}

QString RecordList::deleteCurrent(const RecordTable &table)
{
    if (current_ < 0)
        return QStringLiteral("没有可删除的记录");
    QStringList keys;
    QVariantList keyValues;
    for (const QString &key : table.keyFields) {
        keys << key + QStringLiteral("=?");
        keyValues << valueAt(current_, key);
    }
    return LegacyQueryExec(QStringLiteral("delete from %1 where %2").arg(table.table, keys.join(QStringLiteral(" and "))),
                     keyValues);
}

QString RecordList::setFilterText(const QString &text)
{
    if (editing())
        return QStringLiteral("编辑状态不能查询");
    QString error;
    const std::optional<RowFilter> parsed = RowFilter::parse(text, &error);
    if (!parsed)
        return error;
    for (const QString &field : parsed->fields())
        if (fieldIndex(field) < 0)
            return QStringLiteral("没有字段 ") + field;
    filter_ = *parsed;
    filterText_ = text;
    applyFilter();
    return {};
}

void RecordList::applyFilter()
{
    beginResetModel();
    visible_.clear();
    for (int i = 0; i < rows_.size(); ++i) {
        const QVariantList &row = rows_[i];
        if (filter_.matches([&](const QString &field) { return row.value(fieldIndex(field)); }))
            visible_ << i;
    }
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
    if (value.isNull())
        return {};
    if (format == QLatin1String("###0.00"))
        return Money::fromVariant(value).toString();
    if (format == QLatin1String("#,###0.00"))
        return Money::fromVariant(value).toGroupedString();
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
    if (format == FlagFormat) {
        if (role == Qt::CheckStateRole)
            return FlagValue(valueAt(index.row(), field)) == 1 ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole)
        return displayText(valueAt(index.row(), field), format);
    if (role == Qt::TextAlignmentRole && format.contains(QLatin1String("0.00")))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RecordList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (columns_.isEmpty())
        return fields_.value(section);
    return section >= 0 && section < columns_.size() ? columns_[section].title : QVariant();
}

int GbkByteLength(const QString &text)
{
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode(text);
    return int(bytes.size());
}

QString ConvertForColumn(const QString &table, const QString &field, const QVariant &input, QVariant *out)
{
    const TableDef *def = FindSchemaTable(table);
    const ColumnDef *column = def ? def->column(field) : nullptr;
    const QString text = input.isNull() ? QString() : TextValue(input);
    if (!column) {
        *out = input;
        return {};
    }
    if (text.trimmed().isEmpty() && column->kind != ColumnKind::Str && column->kind != ColumnKind::Text) {
        *out = column->kind == ColumnKind::Flag ? QVariant(0) : QVariant();
        return {};
    }
    switch (column->kind) {
    case ColumnKind::Str:
        if (column->length > 0 && GbkByteLength(text) > column->length)
            return QStringLiteral("超出长度，最多%1个字节（一个汉字占两个字节）！").arg(column->length);
        *out = text;
        return {};
    case ColumnKind::Text:
        *out = text;
        return {};
    case ColumnKind::Money: {
        const std::optional<Money> m = Money::parse(text);
        if (!m)
            return QStringLiteral("必须是数字！");
        *out = m->toSql();
        return {};
    }
    case ColumnKind::Int:
    case ColumnKind::SmallInt:
    case ColumnKind::Identity: {
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return QStringLiteral("必须是整数！");
        *out = int(n);
        return {};
    }
    case ColumnKind::Flag: {
        const QString t = text.trimmed().toLower();
        *out = (t == QLatin1String("1") || t == QLatin1String("true")) ? 1 : 0;
        return {};
    }
    case ColumnKind::DateTime: {
        const QDateTime t = DateTimeValue(input);
        if (!t.isValid())
            return QStringLiteral("不是正确的日期时间！");
        *out = SqlDateTime(t);
        return {};
    }
    }
    *out = input;
    return {};
}
