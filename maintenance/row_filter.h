#pragma once
// The search builder's filter: conditions "(field op 'value')" joined by "and"/"or", built as
// text for the user to read and applied to the grid's rows in memory, never sent to the
// database.
#include "core/result.h"

#include <QString>
#include <QStringList>
#include <QRegularExpression>
#include <QVariant>
#include <functional>
#include <optional>

enum class FilterRelation { Equal, Like, NotEqual, Greater, Less, GreaterEqual, LessEqual };

// "等于", "类似于", "不等于", "大于", "小于", "大于等于", "小于等于", in this order.
QStringList FilterRelationNames();
std::optional<FilterRelation> FilterRelationFromName(const QString &name);
// "(name op 'value')"; "类似于" wraps the value in "%…%"; quotes in the value are doubled.
QString FilterConditionText(const QString &fieldName, FilterRelation relation, const QString &value);
// Appends a condition to an expression with " and " or " or " (the condition alone when the
// expression is blank).
QString JoinFilterText(const QString &expression, const QString &condition, bool orJoin);

class RowFilter {
public:
    // Parses an expression; blank text gives a filter that keeps every row. Refused with the
    // reason when the text is not made of such conditions.
    static Result<RowFilter> parse(const QString &text);
    bool isEmpty() const { return groups_.isEmpty(); }
    // Whether a row matches; `value` gives the row's value of a field by name.
    bool matches(const std::function<QVariant(const QString &)> &value) const;
    QStringList fields() const;

private:
    struct Condition {
        QString field;
        QString op;  // "=", "<>", ">", "<", ">=", "<=", "like"
        QString value;
        QRegularExpression pattern;  // "like": built once, used for every row
    };
    // "and" binds tighter than "or": a row matches when every condition of some group does.
    QList<QList<Condition>> groups_;
    static bool test(const Condition &c, const QVariant &value);
};
