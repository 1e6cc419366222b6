/*
 * Turns a report template text into a ReportTemplate, and at print time fills its fields with
 * data. LoadReportTemplate checks and reads the file, and DecodeReportTemplate picks UTF-8 or GBK.
 * ParseReportTemplate then walks the lines section by section: [report] settings set the paper and
 * default font, each band takes a height, and element lines are queued until the default font is
 * final. The queued lines are then split by SplitWords and checked by ParseElement.
 * ReportElementText looks a field up with ReportFieldValue and formats it with FormatReportValue,
 * which applies a number pattern read by ReadNumberFormat or a date-time format. ReportPageOf
 * sizes the page.
 */
#include "output/report_template.h"

#include "core/logging.h"
#include "core/money.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// A template is a page of text; anything far larger is not one.
constexpr qint64 MaxTemplateBytes = 1024 * 1024;
// Upper bounds for every millimetre value and font size read here; ReadNumber refuses anything
// above them.
constexpr double MaxMillimetres = 10000;  // ten metres of receipt roll
constexpr double MaxPointSize = 200;

bool SameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Each parse refusal carries the 1-based file line it came from, so the logged reason tells the
// editor where to look.
std::unexpected<Error> LineError(int line, const QString &what)
{
    return Refusal(QStringLiteral("第%1行：%2").arg(line).arg(what));
}

std::optional<double> ReadNumber(const QString &text, double min, double max, bool aboveMin = false)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || value < min || value > max || (aboveMin && value == min))
        return std::nullopt;
    return value;
}

// An empty value counts as yes, which lets a bare flag such as bold switch itself on. Case and
// surrounding blanks are ignored, and any other word is refused.
std::optional<bool> ReadFlag(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty() || t == u"yes" || t == u"true" || t == u"1" || t == u"on")
        return true;
    if (t == u"no" || t == u"false" || t == u"0" || t == u"off")
        return false;
    return std::nullopt;
}

// One line of an element: its kind, then words; a word is either bare (up to the next blank)
// or in double quotes, where \" stands for a quote, \\ for a backslash and \n for a line break.
// A word with '=' outside quotes is an attribute.
struct Word {
    QString key;    // empty for the positional word
    QString value;
    bool hasValue = false;
};

// Example: x=5 font="A B" bold total gives an x attribute of 5, a font attribute holding the
// blank, a bold word with no value and a bare word total. A word that starts with a quote gets an
// empty key with hasValue set.
Result<QList<Word>> SplitWords(const QString &text, int line)
{
    QList<Word> words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Reads one value starting at i and leaves i just past it. Inside quotes a backslash takes the
    // next character as it is, except n, which becomes a line break. A backslash at the very end
    // is kept, and the quote then counts as unterminated.
    auto readValue = [&](QString *out) -> Result<> {
        if (i < n && text[i] == u'"') {
            ++i;
            while (i < n && text[i] != u'"') {
                if (text[i] == u'\\' && i + 1 < n) {
                    const QChar next = text[i + 1];
                    *out += next == u'n' ? QChar(u'\n') : next;
                    i += 2;
                    continue;
                }
                *out += text[i++];
            }
            if (i >= n)
                return LineError(line, QStringLiteral("引号没有结束"));
            ++i;
            // A closing quote must be followed by a blank or the end of the line, so "a"b is
            // refused rather than read as two words.
            if (i < n && !text[i].isSpace())
                return LineError(line, QStringLiteral("引号后面缺少空格"));
            return {};
        }
        // An unquoted value ends at the first blank. A quote inside it is refused, since it could
        // not be told apart from the start of a quoted value.
        while (i < n && !text[i].isSpace()) {
            if (text[i] == u'"')
                return LineError(line, QStringLiteral("“%1”中间有引号，请把整个值放在引号里").arg(*out));
            *out += text[i++];
        }
        return {};
    };
    while (true) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        Word word;
        if (text[i] == u'"') {
            if (const Result<> read = readValue(&word.value); !read)
                return Forward(read.error());
            word.hasValue = true;
            words << word;
            continue;
        }
        QString bare;
        // A bare word also stops at '=' or a quote, so x=5 splits into the key x and its value.
        while (i < n && !text[i].isSpace() && text[i] != u'=' && text[i] != u'"')
            bare += text[i++];
        if (i < n && text[i] == u'=') {
            ++i;
            word.key = bare;
            if (const Result<> read = readValue(&word.value); !read)
                return Forward(read.error());
            word.hasValue = true;
        } else if (i < n && text[i] == u'"') {
            return LineError(line, QStringLiteral("“%1”后面紧跟着引号").arg(bare));
        } else {
            word.key = bare;  // a flag such as "bold", or a bare positional word
        }
        words << word;
    }
    return words;
}

enum class Section { None, Report, Header, Detail, Summary, Footer };

// Matches the name inside the brackets without regard to case. Any other name gives Section::None,
// which the parser refuses.
Section SectionNamed(const QString &name)
{
    static const struct {
        const char16_t *name;
        Section section;
    } names[] = {{u"report", Section::Report},   {u"header", Section::Header},
                 {u"detail", Section::Detail},   {u"summary", Section::Summary},
                 {u"footer", Section::Footer}};
    for (const auto &entry : names)
        if (SameName(name, QString::fromUtf16(entry.name)))
            return entry.section;
    return Section::None;
}

// Every element starts from the template's default font and is changed attribute by attribute.
// Attributes may come in any order, and a repeated key keeps its last value. Text and field
// elements need content and all of x, y, w and h. A line needs x and y, and w and h may each be 0
// but not both.
Result<ReportElement> ParseElement(ReportElement::Kind kind, const QList<Word> &words, int line,
                                   const ReportFont &defaultFont)
{
    ReportElement element;
    element.kind = kind;
    element.font = defaultFont;
    element.lineNumber = line;
    bool hasContent = false, hasX = false, hasY = false, hasW = false, hasH = false;
    const bool isLine = kind == ReportElement::Kind::Line;

    for (const Word &word : words) {
        const QString key = word.key.toLower();
        // The positional word: a quoted text, or a bare word that is neither an attribute nor
        // one of the flags.
        const bool positional = word.key.isEmpty()
            || (!word.hasValue && key != u"bold" && key != u"italic" && key != u"wrap"
                && key != u"dash");
        if (positional) {
            if (isLine)
                return LineError(line, QStringLiteral("线条没有内容，“%1”是多余的").arg(word.key.isEmpty() ? word.value : word.key));
            // Only one positional word is allowed: in text Total Due the word Due is refused, so
            // text with blanks must be quoted.
            if (hasContent)
                return LineError(line, QStringLiteral("“%1”是多余的：%2只能有一个")
                                           .arg(word.key.isEmpty() ? word.value : word.key,
                                                kind == ReportElement::Kind::Text ? QStringLiteral("文字")
                                                                                   : QStringLiteral("字段名")));
            element.content = word.key.isEmpty() ? word.value : word.key;
            hasContent = true;
            continue;
        }
        const QString &value = word.value;
        // positional is passed on as ReadNumber's aboveMin. x and y may be 0, and so may a line's
        // w or h, for a vertical or horizontal line; w and h of text and field may not.
        auto millimetres = [&](double *target, bool *seen, bool positive) -> Result<> {
            const std::optional<double> read = ReadNumber(value, 0, MaxMillimetres, positive);
            if (!read)
                return LineError(line, QStringLiteral("%1=%2 不是有效的毫米数").arg(word.key, value));
            *target = *read;
            *seen = true;
            return {};
        };
        Result<> done;
        if (key == u"x")
            done = millimetres(&element.x, &hasX, false);
        else if (key == u"y")
            done = millimetres(&element.y, &hasY, false);
        else if (key == u"w")
            done = millimetres(&element.width, &hasW, !isLine);
        else if (key == u"h")
            done = millimetres(&element.height, &hasH, !isLine);
        else if (key == u"weight" && isLine) {
            // weight must be above 0, but it is not a required attribute, so its seen value is
            // thrown away.
            bool seen = false;
            done = millimetres(&element.weight, &seen, true);
        } else if (key == u"dash" && isLine) {
            const std::optional<bool> flag = ReadFlag(value);
            if (!flag)
                return LineError(line, QStringLiteral("dash=%1 应为 yes 或 no").arg(value));
            element.dashed = *flag;
        } else if (isLine) {
            return LineError(line, QStringLiteral("线条不认识属性“%1”").arg(word.key));
        } else if (key == u"font") {
            if (value.trimmed().isEmpty())
                return LineError(line, QStringLiteral("font= 没有给出字体名称"));
            element.font.family = value.trimmed();
        } else if (key == u"size") {
            const std::optional<double> size = ReadNumber(value, 0, MaxPointSize, true);
            if (!size)
                return LineError(line, QStringLiteral("size=%1 不是有效的字号").arg(value));
            element.font.pointSize = *size;
        } else if (key == u"bold" || key == u"italic" || key == u"wrap") {
            const std::optional<bool> flag = ReadFlag(value);
            if (!flag)
                return LineError(line, QStringLiteral("%1=%2 应为 yes 或 no").arg(word.key, value));
            (key == u"bold" ? element.font.bold : key == u"italic" ? element.font.italic : element.wrap) = *flag;
        } else if (key == u"align") {
            const QString a = value.trimmed().toLower();
            if (a == u"left")
                element.align = ReportAlign::Left;
            else if (a == u"center" || a == u"centre")
                element.align = ReportAlign::Center;
            else if (a == u"right")
                element.align = ReportAlign::Right;
            else
                return LineError(line, QStringLiteral("align=%1 应为 left、center 或 right").arg(value));
        } else if (key == u"valign") {
            const QString a = value.trimmed().toLower();
            if (a == u"top")
                element.valign = ReportVAlign::Top;
            else if (a == u"middle" || a == u"center" || a == u"centre")
                element.valign = ReportVAlign::Middle;
            else if (a == u"bottom")
                element.valign = ReportVAlign::Bottom;
            else
                return LineError(line, QStringLiteral("valign=%1 应为 top、middle 或 bottom").arg(value));
        } else if (key == u"format" && kind == ReportElement::Kind::Field) {
            element.format = value;
        } else {
            return LineError(line, QStringLiteral("不认识的属性“%1”").arg(word.key));
        }
        // done stays a success in the branches that set their value directly, so only the
        // millimetre readers can fail at this point.
        if (!done)
            return Forward(done.error());
    }

    if (isLine) {
        if (!hasX || !hasY)
            return LineError(line, QStringLiteral("线条需要 x 和 y"));
        // Both lengths stay at their default 0 unless given, so a line with only x and y is
        // refused.
        if (element.width == 0 && element.height == 0)
            return LineError(line, QStringLiteral("线条需要 w 或 h（长度）"));
        return element;
    }
    if (!hasContent)
        return LineError(line, kind == ReportElement::Kind::Text ? QStringLiteral("文字元素没有文字")
                                                                : QStringLiteral("字段元素没有字段名"));
    // A quoted empty string is allowed as text but refused as a field name.
    if (kind == ReportElement::Kind::Field && element.content.trimmed().isEmpty())
        return LineError(line, QStringLiteral("字段名是空的"));
    if (!hasX || !hasY || !hasW || !hasH)
        return LineError(line, QStringLiteral("需要位置和大小：x、y、w、h（毫米）"));
    return element;
}

// ---- number formats ----------------------------------------------------------------------

struct NumberFormat {
    QString prefix, suffix;
    int minInteger = 0, minFraction = 0, maxFraction = 0;
    bool grouped = false;
};

bool IsPatternChar(QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; }

// The first run of '#', '0', ',' and '.' that holds a digit placeholder is the number; what
// stands before and after it is printed as it is.
std::optional<NumberFormat> ReadNumberFormat(const QString &format)
{
    // Example: "¥#,##0.00元" gives prefix "¥", suffix "元", grouping on, minInteger 1, minFraction 2
    // and maxFraction 2. A run with no '#' or '0', such as the '.' in "No. #0", is skipped and the
    // search goes on.
    qsizetype start = -1, end = -1;
    for (qsizetype i = 0; i < format.size();) {
        if (!IsPatternChar(format[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        bool placeholder = false;
        while (j < format.size() && IsPatternChar(format[j])) {
            placeholder = placeholder || format[j] == u'#' || format[j] == u'0';
            ++j;
        }
        if (placeholder) {
            start = i;
            end = j;
            break;
        }
        i = j;
    }
    if (start < 0)
        return std::nullopt;
    NumberFormat read;
    read.prefix = format.left(start);
    read.suffix = format.mid(end);
    const QString pattern = format.mid(start, end - start);
    // Only the first '.' splits integer from fraction. A comma switches grouping on only in the
    // integer part; there only '0' counts, while the fraction counts both '0' and '#'.
    const qsizetype dot = pattern.indexOf(u'.');
    const QString integer = dot < 0 ? pattern : pattern.left(dot);
    const QString fraction = dot < 0 ? QString() : pattern.mid(dot + 1);
    read.grouped = integer.contains(u',');
    read.minInteger = int(integer.count(u'0'));
    read.minFraction = int(fraction.count(u'0'));
    read.maxFraction = read.minFraction + int(fraction.count(u'#'));
    return read;
}

// Works on the raw fixed-point value rather than a double. It rounds to maxFraction places, but no
// more than 4, pads the fraction to maxFraction, then drops trailing zeros down to minFraction.
// With "#,##0.00", 1234.5 gives 1,234.50; with "0.##", 3.10 gives 3.1 and 3.00 gives 3.
QString FormatNumber(const Money &value, const NumberFormat &format)
{
    const int places = std::min(format.maxFraction, 4);
    const Money rounded = value.rounded(places);
    const int64_t raw = rounded.raw();
    // Negating in unsigned arithmetic gives the magnitude even of the most negative raw value,
    // which signed negation would overflow.
    const uint64_t magnitude = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    const uint64_t whole = magnitude / Money::Scale;
    QString fraction = QStringLiteral("%1").arg(magnitude % Money::Scale, 4, 10, QChar(u'0'));
    fraction = fraction.left(places).leftJustified(format.maxFraction, u'0');
    while (fraction.size() > format.minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);

    // With no '0' before the point, a zero whole part prints nothing, so "#.00" turns 0.5 into
    // .50. minInteger pads with leading zeros, so "000" prints 7 as 007.
    QString integer = whole == 0 && format.minInteger == 0 ? QString() : QString::number(whole);
    if (integer.size() < format.minInteger)
        integer = integer.rightJustified(format.minInteger, u'0');
    // Commas go in from the right every three digits: 1234567 becomes 1234,567 and then 1,234,567.
    if (format.grouped)
        for (qsizetype pos = integer.size() - 3; pos > 0; pos -= 3)
            integer.insert(pos, u',');

    QString text;
    // The sign stands before the prefix, so "¥0.00" prints -5 as -¥5.00. The sign is taken from
    // the rounded value, so an amount that rounds to zero prints without it.
    if (raw < 0)
        text += u'-';
    text += format.prefix + integer;
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return text + format.suffix;
}

// Money is taken as it is, built-in integer and floating types go through Money::fromVariant, and
// text goes through Money::parse. Any other type, such as a date, gives no value, and the caller
// falls back to other formatting.
std::optional<Money> NumericValue(const QVariant &value)
{
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<Money>())
        return value.value<Money>();
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return Money::fromVariant(value);
    case QMetaType::QString:
        return Money::parse(value.toString());
    default:
        return std::nullopt;
    }
}

// A date alone becomes midnight of that day. Text is trimmed and its blanks turned into 'T' before
// ISO parsing, so a blank between date and time is read like the ISO 'T'. Text that cannot be read
// gives no value.
std::optional<QDateTime> DateTimeValue(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        QString text = value.toString().trimmed();
        text.replace(u' ', u'T');
        const QDateTime read = QDateTime::fromString(text, Qt::ISODate);
        return read.isValid() ? std::optional<QDateTime>(read) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

const QString DefaultDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

// Absent bands keep height 0 and add nothing. Example: 3 rows of a 5 mm detail band, margins 2 and
// 2, header 20, summary 10 and footer 8 give 15 + 4 + 38 = 57 mm. A negative row count counts as
// 0.
double ReportTemplate::paperHeight(int detailRows) const
{
    return std::max(detailRows, 0) * detail.height + marginTop + marginBottom + header.height
        + summary.height + footer.height;
}

// A custom paper replaces only the width and side margins. Top and bottom margins come from the
// template, and the height from the number of detail rows.
ReportPage ReportPageOf(const ReportDocument &document)
{
    const ReportTemplate &layout = document.layout;
    ReportPage page;
    page.width = layout.paperWidth;
    page.left = layout.marginLeft;
    page.right = layout.marginRight;
    page.top = layout.marginTop;
    page.bottom = layout.marginBottom;
    if (document.paper.custom) {
        page.width = document.paper.widthMm;
        page.left = document.paper.leftMm;
        page.right = document.paper.rightMm;
    }
    page.height = layout.paperHeight(int(document.data.detail.size()));
    return page;
}

// A UTF-8 byte order mark is dropped first. If the UTF-8 decoder reports an invalid sequence, the
// same bytes are decoded as GBK. If no GBK codec is available, the UTF-8 result, errors and all,
// is returned.
QString DecodeReportTemplate(const QByteArray &bytes)
{
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    QStringDecoder gbk("GBK");
    if (!gbk.isValid())
        return text;
    text = gbk.decode(data);
    return text;
}

// Reads every line in one pass, then checks the whole: [report] once and with a width, side
// margins narrower than that width, and a height for each band present. Only then are the queued
// elements parsed, in file order, so the first bad element in the file is the one reported.
Result<ReportTemplate> ParseReportTemplate(const QString &text)
{
    ReportTemplate parsed;
    parsed.font.family = QStringLiteral("WenQuanYi Micro Hei");
    Section section = Section::None;
    bool seenReport = false, seenWidth = false;
    ReportBand *band = nullptr;

    // A NUL character means the content is not text, and it is refused before any line is read.
    if (text.contains(QChar(0)))
        return Refusal(QStringLiteral("这不是文字文件"));
    QString normalized = text;
    // CRLF and lone CR line ends become '\n', so the line numbers in messages count lines as an
    // editor does.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(u'\r', u'\n');
    const QStringList lines = normalized.split(u'\n');

    // Elements are read once the whole [report] section is known, so that the default font
    // applies wherever [report] stands in the file.
    QList<std::tuple<ReportBand *, int, ReportElement::Kind, QString>> pending;

    for (qsizetype index = 0; index < lines.size(); ++index) {
        const int lineNumber = int(index + 1);
        const QString line = lines[index].trimmed();
        // Lines starting with '#' or ';' after trimming are comments.
        if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return LineError(lineNumber, QStringLiteral("节名“%1”缺少“]”").arg(line));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            section = SectionNamed(name);
            switch (section) {
            case Section::None:
                return LineError(lineNumber, QStringLiteral("不认识的节“[%1]”（可用：report、header、detail、summary、footer）").arg(name));
            case Section::Report:
                if (seenReport)
                    return LineError(lineNumber, QStringLiteral("[report] 出现了两次"));
                seenReport = true;
                // A null band means setting lines belong to [report], and element lines there are
                // refused.
                band = nullptr;
                break;
            default:
                band = section == Section::Header ? &parsed.header
                    : section == Section::Detail  ? &parsed.detail
                    : section == Section::Summary ? &parsed.summary
                                                  : &parsed.footer;
                if (band->present)
                    return LineError(lineNumber, QStringLiteral("[%1] 出现了两次").arg(name.toLower()));
                band->present = true;
                // -1 marks a band whose height line has not been read yet. A band still at -1
                // after the loop is refused, while height = 0 is allowed.
                band->height = -1;  // until its height is read
                break;
            }
            continue;
        }
        if (section == Section::None)
            return LineError(lineNumber, QStringLiteral("内容必须写在节里，文件应以 [report] 开始"));

        // An element: its kind, a blank, then its words. Anything else is "key = value".
        const qsizetype blank = std::distance(line.begin(), std::find_if(line.begin(), line.end(),
                                                                         [](QChar c) { return c.isSpace() || c == u'='; }));
        const QString first = line.left(blank).toLower();
        const bool element = (first == u"text" || first == u"field" || first == u"line")
            && blank < line.size() && !line.mid(blank).trimmed().startsWith(u'=');
        if (element) {
            if (!band)
                return LineError(lineNumber, QStringLiteral("[report] 里不能放元素，请放在 [header]、[detail]、[summary] 或 [footer] 里"));
            const ReportElement::Kind kind = first == u"text" ? ReportElement::Kind::Text
                : first == u"field"                          ? ReportElement::Kind::Field
                                                             : ReportElement::Kind::Line;
            // The rest of the line from the blank on is queued with its band and line number;
            // SplitWords skips the leading blank.
            pending.append({band, lineNumber, kind, line.mid(blank)});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // equals is 0 when the line starts with '=' and has no key, and -1 when there is no '=' at
        // all.
        if (equals <= 0)
            return LineError(lineNumber, QStringLiteral("看不懂这一行：“%1”").arg(line));
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        auto millimetres = [&](double *target, bool positive) -> Result<> {
            const std::optional<double> read = ReadNumber(value, 0, MaxMillimetres, positive);
            if (!read)
                return LineError(lineNumber, QStringLiteral("%1 = %2 不是有效的毫米数").arg(key, value));
            *target = *read;
            return {};
        };
        Result<> done;
        // Inside a band section the only setting is height, and it may be 0.
        if (band) {
            if (key != u"height")
                return LineError(lineNumber, QStringLiteral("不认识的设置“%1”（这里只有 height）").arg(key));
            done = millimetres(&band->height, false);
        } else if (key == u"name") {
            parsed.name = value;
        } else if (key == u"width") {
            // The paper width must be above 0; the margins below may be 0.
            done = millimetres(&parsed.paperWidth, true);
            seenWidth = true;
        } else if (key == u"top") {
            done = millimetres(&parsed.marginTop, false);
        } else if (key == u"bottom") {
            done = millimetres(&parsed.marginBottom, false);
        } else if (key == u"left") {
            done = millimetres(&parsed.marginLeft, false);
        } else if (key == u"right") {
            done = millimetres(&parsed.marginRight, false);
        } else if (key == u"font") {
            if (value.isEmpty())
                return LineError(lineNumber, QStringLiteral("font = 没有给出字体名称"));
            parsed.font.family = value;
        } else if (key == u"size") {
            const std::optional<double> size = ReadNumber(value, 0, MaxPointSize, true);
            if (!size)
                return LineError(lineNumber, QStringLiteral("size = %1 不是有效的字号").arg(value));
            parsed.font.pointSize = *size;
        } else {
            return LineError(lineNumber, QStringLiteral("不认识的设置“%1”").arg(key));
        }
        if (!done)
            return Forward(done.error());
    }

    if (!seenReport)
        return Refusal(QStringLiteral("没有 [report] 节，这不是报表模板"));
    if (!seenWidth)
        return Refusal(QStringLiteral("[report] 没有给出纸张宽度 width"));
    if (parsed.marginLeft + parsed.marginRight >= parsed.paperWidth)
        return Refusal(QStringLiteral("左右边距之和不小于纸张宽度"));
    // Only bands present in the file are checked; an absent band keeps its default height 0.
    for (ReportBand *each : {&parsed.header, &parsed.detail, &parsed.summary, &parsed.footer}) {
        if (each->present && each->height < 0)
            return Refusal(QStringLiteral("有一节没有给出高度 height"));
    }
    // Each element takes parsed.font, which by now holds the final [report] font and size,
    // whichever line of the file set them.
    for (const auto &[target, lineNumber, kind, rest] : pending) {
        const Result<QList<Word>> words = SplitWords(rest, lineNumber);
        if (!words)
            return Forward(words.error());
        const Result<ReportElement> element = ParseElement(kind, *words, lineNumber, parsed.font);
        if (!element)
            return Forward(element.error());
        target->elements << *element;
    }
    return parsed;
}

// A missing path gets the lost-file message. Every other failure gets the broken-file message for
// the user: an open error, a file over 1024 × 1024 bytes or a parse refusal. The specific reason,
// with its line number for a parse refusal, goes only to the log.
Result<ReportTemplate> LoadReportTemplate(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return Refusal(shown + QStringLiteral(" 文件可能已丢失!"));
    const auto broken = [&](const QString &why) {
        qCWarning(lcDesk).noquote() << "report template" << shown << "cannot be used:" << why;
        return Refusal(shown + QStringLiteral(" 文件可能已被破坏!"));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return broken(file.errorString());
    // The size is taken from the open file, before its content is read into memory.
    if (file.size() > MaxTemplateBytes)
        return broken(QStringLiteral("the file is far too large to be a template"));
    const Result<ReportTemplate> parsed = ParseReportTemplate(DecodeReportTemplate(file.readAll()));
    if (!parsed)
        return broken(parsed.error().text);
    ReportTemplate loaded = *parsed;
    // path is set only on a successful load; ParseReportTemplate on its own leaves it empty.
    loaded.path = path;
    return loaded;
}

// A name listed in detailFields, matched without regard to case, is read only from detail row row.
// For -1 or a row out of range it is invalid and never falls back to the master record. Within a
// record an exact key wins, then the first key in the map's sorted order that matches without
// regard to case.
QVariant ReportFieldValue(const ReportData &data, const QString &field, int row)
{
    auto lookUp = [&field](const QVariantMap &record) -> QVariant {
        const auto exact = record.constFind(field);
        if (exact != record.constEnd())
            return *exact;
        for (auto it = record.constBegin(); it != record.constEnd(); ++it)
            if (SameName(it.key(), field))
                return *it;
        return {};
    };
    const bool detailField = std::any_of(data.detailFields.cbegin(), data.detailFields.cend(),
                                         [&field](const QString &name) { return SameName(name, field); });
    if (detailField)
        return row >= 0 && row < data.detail.size() ? lookUp(data.detail[row]) : QVariant();
    return lookUp(data.master);
}

// Invalid and null values print as nothing. Without a format, integers print as they are, doubles
// and floats go through Money to decimal text, and dates alone take yyyy-MM-dd.
QString FormatReportValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QMetaType type = value.metaType();
    const bool typedNumber = type == QMetaType::fromType<Money>() || type.id() == QMetaType::Int
        || type.id() == QMetaType::LongLong || type.id() == QMetaType::UInt
        || type.id() == QMetaType::ULongLong || type.id() == QMetaType::Double
        || type.id() == QMetaType::Long || type.id() == QMetaType::ULong
        || type.id() == QMetaType::Short || type.id() == QMetaType::UShort
        || type.id() == QMetaType::Float;
    const bool typedDate = type.id() == QMetaType::QDateTime || type.id() == QMetaType::QDate;

    if (format.isEmpty()) {
        if (type == QMetaType::fromType<Money>())
            return value.value<Money>().toString();
        if (type.id() == QMetaType::QDateTime)
            return value.toDateTime().toString(DefaultDateTimeFormat);
        if (type.id() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        if (typedNumber && type.id() != QMetaType::Double && type.id() != QMetaType::Float)
            return value.toString();
        if (typedNumber)
            return Money::fromVariant(value).toDecimalText();
        return value.toString();
    }

    // A number format is tried on anything but a typed date, numeric text included: "12.5" with
    // "0.00" prints 12.50. A typed number whose format has no digit pattern, such as "yyyy", is
    // printed as if no format were given, not through the date branch.
    if (!typedDate) {
        const std::optional<NumberFormat> number = ReadNumberFormat(format);
        if (number) {
            if (const std::optional<Money> amount = NumericValue(value))
                return FormatNumber(*amount, *number);
        }
        if (typedNumber)
            return FormatReportValue(value, QString());
    }
    // Text that parses as a date-time takes the format too. Text that is neither a number nor a
    // date-time prints as it is, whatever the format.
    if (const std::optional<QDateTime> when = DateTimeValue(value))
        return when->toString(format);
    return value.toString();
}

// Text elements print their content unchanged, fields their formatted value, and lines nothing.
QString ReportElementText(const ReportElement &element, const ReportData &data, int row)
{
    switch (element.kind) {
    case ReportElement::Kind::Text:
        return element.content;
    case ReportElement::Kind::Field:
        return FormatReportValue(ReportFieldValue(data, element.content, row), element.format);
    case ReportElement::Kind::Line:
        break;
    }
    return QString();
}
