/*
 * Parses and evaluates the search builder's filter over loaded rows. A condition reads (field op
 * value) with op one of = <> > < >= <= like. Conditions joined by and form a group and or starts a
 * new group, so a row matches when every condition of any one group holds. parse reads the text
 * through Scanner and compiles like patterns once; test checks one value and matches walks the
 * groups through a callback that supplies a row's value by field name. The free helpers build
 * condition text in the same syntax parse reads back.
 */
#include "maintenance/row_filter.h"

#include "core/money.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {
// Parallel arrays indexed by FilterRelation: a relation's display name and its operator text share
// an index, and FilterRelationFromName relies on that order.
const char *const RelationNames[] = {"等于", "类似于", "不等于", "大于", "小于", "大于等于", "小于等于"};
const char *const RelationOps[] = {"=", " like ", "<>", ">", "<", ">=", "<="};

// Wraps text in single quotes, doubling any inner quote, so it's becomes 'it''s', the form
// literal() reads back.
QString quoted(const QString &text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// A small scanner over the expression text.
struct Scanner {
    // Refers to the caller's text, which must outlive the scanner; pos only moves forward.
    const QString &s;
    int pos = 0;
    void skipSpace()
    {
        while (pos < s.size() && s[pos].isSpace())
            ++pos;
    }
    bool atEnd()
    {
        skipSpace();
        return pos >= s.size();
    }
    bool take(QChar c)
    {
        skipSpace();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    bool takeWord(const QString &word)
    {
        skipSpace();
        if (s.mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const int after = pos + int(word.size());
        // A word must end at a boundary, so "and" is not taken from "andy" nor "or" from "order".
        if (after < s.size() && (s[after].isLetterOrNumber() || s[after] == QLatin1Char('_')))
            return false;
        pos = after;
        return true;
    }
    QString name()
    {
        skipSpace();
        const int start = pos;
        // A field name runs up to the first space or one of = < > ( ) '.
        while (pos < s.size() && !s[pos].isSpace() && !QStringLiteral("=<>()'").contains(s[pos]))
            ++pos;
        return s.mid(start, pos - start);
    }
    QString op()
    {
        skipSpace();
        // Two-character operators are tried first, so "<>" is not read as "<" followed by ">".
        for (const char *o : {"<>", ">=", "<=", "=", ">", "<"}) {
            const QString t = QString::fromLatin1(o);
            if (s.mid(pos, t.size()) == t) {
                pos += int(t.size());
                return t;
            }
        }
        return takeWord(QStringLiteral("like")) ? QStringLiteral("like") : QString();
    }
    std::optional<QString> literal()
    {
        skipSpace();
        if (pos < s.size() && s[pos] == QLatin1Char('\'')) {
            QString out;
            ++pos;
            while (pos < s.size()) {
                // Inside quotes a doubled quote stands for one quote: 'a''b' yields a'b.
                if (s[pos] == QLatin1Char('\'')) {
                    if (pos + 1 < s.size() && s[pos + 1] == QLatin1Char('\'')) {
                        out += QLatin1Char('\'');
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    return out;
                }
                out += s[pos++];
            }
            return std::nullopt;  // unterminated
        }
        const int start = pos;
        // An unquoted value is a run of digits, dots and minus signs, such as -12.5; anything
        // else, or nothing, is no value.
        while (pos < s.size() && (s[pos].isDigit() || s[pos] == QLatin1Char('.') || s[pos] == QLatin1Char('-')))
            ++pos;
        if (pos == start)
            return std::nullopt;
        return s.mid(start, pos - start);
    }
};

bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QRegularExpression likePattern(const QString &pattern)
{
    // Turns a like pattern into an anchored, case-insensitive regular expression: % and * match
    // any run, _ one character, all else literally, so %01% matches A010.
    QString rx;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('%') || c == QLatin1Char('*'))
            rx += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}
} // namespace

QStringList FilterRelationNames()
{
    QStringList names;
    // Names in FilterRelation order, decoded from UTF-8.
    for (const char *n : RelationNames)
        names << QString::fromUtf8(n);
    return names;
}

std::optional<FilterRelation> FilterRelationFromName(const QString &name)
{
    // The trimmed name's position in that list is taken as the enum value.
    const int index = FilterRelationNames().indexOf(name.trimmed());
    if (index < 0)
        return std::nullopt;
    return FilterRelation(index);
}

QString FilterConditionText(const QString &fieldName, FilterRelation relation, const QString &value)
{
    // Like wraps the value in %, so it is found anywhere in the text, as in (name like '%x%').
    const QString v = relation == FilterRelation::Like ? QLatin1Char('%') + value + QLatin1Char('%') : value;
    return QLatin1Char('(') + fieldName + QString::fromLatin1(RelationOps[int(relation)]) + quoted(v) + QLatin1Char(')');
}

QString JoinFilterText(const QString &expression, const QString &condition, bool orJoin)
{
    // A blank expression gives the condition alone; otherwise it is appended without parentheses,
    // so and still binds tighter when parsed.
    if (expression.trimmed().isEmpty())
        return condition;
    return expression + (orJoin ? QStringLiteral(" or ") : QStringLiteral(" and ")) + condition;
}

Result<RowFilter> RowFilter::parse(const QString &text)
{
    RowFilter filter;
    Scanner scan{text};
    // Blank text gives a filter with no groups, which matches every row.
    if (scan.atEnd())
        return filter;
    QList<Condition> group;
    auto fail = [](const QString &why) -> Result<RowFilter> { return Refusal(why); };
    while (true) {
        if (!scan.take(QLatin1Char('(')))
            return fail(QStringLiteral("应为“(”"));
        Condition c;
        c.field = scan.name();
        if (c.field.isEmpty())
            return fail(QStringLiteral("缺少查询字段"));
        c.op = scan.op();
        if (c.op.isEmpty())
            return fail(QStringLiteral("缺少查询关系"));
        const std::optional<QString> value = scan.literal();
        if (!value)
            return fail(QStringLiteral("查询取值不完整"));
        c.value = *value;
        // The like pattern is compiled once here rather than for every row.
        if (c.op == QLatin1String("like"))
            c.pattern = likePattern(c.value);
        if (!scan.take(QLatin1Char(')')))
            return fail(QStringLiteral("应为“)”"));
        group.append(c);
        if (scan.atEnd())
            break;
        // and extends the current group; or closes it. (a=1) and (b=2) or (c=3) yields groups [a,
        // b] and [c].
        if (scan.takeWord(QStringLiteral("and")))
            continue;
        if (scan.takeWord(QStringLiteral("or"))) {
            filter.groups_.append(group);
            group.clear();
            continue;
        }
        return fail(QStringLiteral("应为 and 或 or"));
    }
    filter.groups_.append(group);
    return filter;
}

QStringList RowFilter::fields() const
{
    QStringList names;
    // Each name is collected once, ignoring case, in first-seen order.
    for (const auto &group : groups_)
        for (const Condition &c : group)
            if (!names.contains(c.field, Qt::CaseInsensitive))
                names << c.field;
    return names;
}

bool RowFilter::test(const Condition &c, const QVariant &value)
{
    // A null or missing value fails every condition, <> included.
    if (value.isNull() || !value.isValid())
        return false;
    if (c.op == QLatin1String("like"))
        return c.pattern.match(value.toString()).hasMatch();
    int order = 0;
    // Numbers compare as numbers, text (codes such as "001") as text.
    const std::optional<Money> a = isNumber(value) ? std::optional<Money>(Money::fromVariant(value)) : std::nullopt;
    const std::optional<Money> b = Money::parse(c.value);
    if (a && b) {
        order = *a < *b ? -1 : (*a > *b ? 1 : 0);
    } else {
        // Times compare by their year-first text, which sorts like the times; text compares
        // trimmed and case-insensitive.
        QString left = value.typeId() == QMetaType::QDateTime
            ? value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : value.toString();
        order = QString::compare(left.trimmed(), c.value.trimmed(), Qt::CaseInsensitive);
    }
    if (c.op == QLatin1String("="))
        return order == 0;
    if (c.op == QLatin1String("<>"))
        return order != 0;
    if (c.op == QLatin1String(">"))
        return order > 0;
    if (c.op == QLatin1String("<"))
        return order < 0;
    if (c.op == QLatin1String(">="))
        return order >= 0;
    // The remaining operator is <=.
    return order <= 0;
}

bool RowFilter::matches(const std::function<QVariant(const QString &)> &value) const
{
    // No groups means no filter.
    if (groups_.isEmpty())
        return true;
    // True as soon as one group's conditions all hold; a group stops at its first failing
    // condition.
    for (const auto &group : groups_) {
        bool all = true;
        for (const Condition &c : group) {
            if (!test(c, value(c.field))) {
                all = false;
                break;
            }
        }
        if (all)
            return true;
    }
    return false;
}
