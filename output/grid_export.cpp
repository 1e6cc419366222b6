/*
 * Turns what a grid shows into files for office programs and builds the texts printed around a
 * grid. FromModel takes cell texts out of a model, using display text or a check mark, plus the
 * footer sums when the whole grid is taken. WriteGridFile then renders the titles, rows and footer
 * in the chosen format: CSV, tab-separated text, HTML, an RTF table, or an Excel workbook built
 * with libxlsxwriter in a temporary folder. The bytes are written through QSaveFile. The filter,
 * index, extension and file-name helpers all rely on the ExportFormat numbering matching the order
 * of the dialog's entries.
 */
#include "output/grid_export.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVariant>

#include <xlsxwriter.h>

#include <algorithm>

namespace {

// Room for a text in a column, in the units office programs measure column widths with:
// a character of a wide script takes two.
int TextWidth(const QString &text)
{
    // Counts UTF-16 units: "会员A" gives 2 + 2 + 1 = 5.
    int width = 0;
    for (QChar c : text)
        width += c.unicode() < 0x80 ? 1 : 2;
    return width;
}

// One width per title. Cells of rows or of the footer beyond the title count are ignored, and an
// empty footer changes nothing.
QList<int> ColumnWidths(const GridExportData &data)
{
    QList<int> widths;
    for (const QString &title : data.titles)
        widths << TextWidth(title);
    auto widen = [&widths](const QStringList &row) {
        for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], TextWidth(row[c]));
    };
    for (const QStringList &row : data.rows)
        widen(row);
    widen(data.footer);
    return widths;
}

// Every line of the file: titles, rows, footer.
QList<QStringList> AllLines(const GridExportData &data)
{
    // The titles line is always first, even when it is empty; the footer is added only when it has
    // cells.
    QList<QStringList> lines;
    lines << data.titles;
    lines << data.rows;
    if (!data.footer.isEmpty())
        lines << data.footer;
    return lines;
}

// The UTF-8 byte order mark that starts the CSV and text files, so that their Chinese text is read
// as UTF-8.
const QByteArray Bom("\xEF\xBB\xBF");

// ---- csv / txt ------------------------------------------------------------------------------

QString CsvField(const QString &text)
{
    static const QRegularExpression needsQuotes(QStringLiteral("[,\"\r\n]"));
    // Only a comma, a quote, CR or LF forces quoting; for example a,"b" becomes "a,""b""" with its
    // inner quotes doubled.
    if (!text.contains(needsQuotes))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray CsvBytes(const GridExportData &data)
{
    QString out;
    for (const QStringList &line : AllLines(data)) {
        QStringList fields;
        for (const QString &cell : line)
            fields << CsvField(cell);
        out += fields.join(QLatin1Char(',')) + QLatin1String("\r\n");
    }
    return Bom + out.toUtf8();
}

// A tab-separated line has no way to quote, so tabs and line breaks inside a cell become
// spaces: every row stays one line with one field per column.
QByteArray TxtBytes(const GridExportData &data)
{
    // The alternation tries CRLF first, so "a\r\nb" becomes "a b" with one space, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|[\t\r\n]"));
    QString out;
    for (const QStringList &line : AllLines(data)) {
        QStringList fields;
        for (const QString &cell : line)
            fields << QString(cell).replace(breaks, QStringLiteral(" "));
        out += fields.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    }
    return Bom + out.toUtf8();
}

// ---- htm ------------------------------------------------------------------------------------

QString HtmlCell(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    // CRLF is replaced before the lone CR and LF, so that it gives a single <br> rather than two.
    escaped.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    return escaped;
}

QByteArray HtmBytes(const GridExportData &data)
{
    // No BOM here; the meta charset line declares the encoding instead.
    QString out = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                                 "<title></title>\n</head>\n<body>\n"
                                 "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n");
    auto row = [&out](const QStringList &cells, const char *tag) {
        out += QLatin1String("<tr>");
        for (const QString &cell : cells)
            out += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), HtmlCell(cell));
        out += QLatin1String("</tr>\n");
    };
    // The title row is always written, as <th> cells; the footer uses <td> like the rows.
    row(data.titles, "th");
    for (const QStringList &cells : data.rows)
        row(cells, "td");
    if (!data.footer.isEmpty())
        row(data.footer, "td");
    out += QLatin1String("</table>\n</body>\n</html>\n");
    return out.toUtf8();
}

// ---- rtf ------------------------------------------------------------------------------------

// RTF is 7-bit: other characters go as \uN? (N the signed 16-bit UTF-16 unit, '?' the
// fallback for readers without Unicode), so Chinese text reads the same in any code page.
QString RtfText(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const ushort u = c.unicode();
        // Backslash and braces are RTF syntax and need a backslash in front to appear as text.
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            // A CRLF pair gives one line break; each control word ends in a space so that the text
            // after it is not read as part of the word.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\\line ");
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\line ");
        } else if (c == QLatin1Char('\t')) {
            out += QLatin1String("\\tab ");
        } else if (u < 0x20) {
            // other control characters have no place in a document
        } else if (u < 0x80) {
            out += c;
        } else {
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
        }
    }
    return out;
}

QByteArray RtfBytes(const GridExportData &data)
{
    // Column widths in twips from the widest text, within sensible bounds.
    QList<int> edges;
    int edge = 0;
    for (int width : ColumnWidths(data)) {
        // Each width unit is 110 twips plus 240 of padding, kept within 720..5760. A width of 5
        // gives 790, 0 gives 720 and 60 gives 5760. The edges add up because \cellx takes each
        // cell's right border from the row's left.
        edge += std::clamp(width * 110 + 240, 720, 5760);
        edges << edge;
    }
    QString row;
    // RTF tables carry their row definition before every row, so it is built once and repeated for
    // the titles, each row and the footer.
    row += QLatin1String("\\trowd\\trgaph60\\trleft0");
    for (int e : edges)
        row += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                              "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx%1")
                   .arg(e);
    const QString rowStart = row;

    QString out = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1"
                                 "{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
                                 "\\viewkind4\\pard\\f0\\fs18\n");
    auto line = [&](const QStringList &cells, bool bold) {
        out += rowStart + QLatin1Char('\n');
        for (const QString &cell : cells) {
            out += QLatin1String("\\pard\\intbl ");
            out += bold ? QStringLiteral("{\\b %1}").arg(RtfText(cell)) : RtfText(cell);
            out += QLatin1String("\\cell\n");
        }
        out += QLatin1String("\\row\n");
    };
    line(data.titles, true);
    for (const QStringList &cells : data.rows)
        line(cells, false);
    if (!data.footer.isEmpty())
        line(data.footer, true);
    out += QLatin1String("\\pard\\par\n}\n");
    // Only ASCII reaches the text: the fixed control words are ASCII and RtfText escapes
    // everything else.
    return out.toLatin1();  // all 7-bit by now
}

// ---- xls ------------------------------------------------------------------------------------

// A text that is plainly a number and reads back the same from a number cell: no leading
// zeros (codes such as "001" stay text), at most 15 significant digits (card numbers stay
// text). Gives the number of decimals, or -1.
int NumericDecimals(const QString &text)
{
    // Examples: "12.50" gives 2, "-3" gives 0, "0.5" gives 1. "001", "12.", "1,234" and "1e5" give
    // -1, and so does a 16-digit card number.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]*)(?:\\.([0-9]+))?$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch())
        return -1;
    const qsizetype integerDigits = m.capturedLength(1);
    const qsizetype decimals = m.capturedLength(2);
    if (integerDigits + decimals > 15)
        return -1;
    return int(decimals);
}

Result<QByteArray> XlsBytes(const GridExportData &data)
{
    // Two extra rows cover the title line and a possible footer; only the title count limits the
    // columns.
    if (data.rows.size() + 2 > LXW_ROW_MAX || data.titles.size() > LXW_COL_MAX)
        return Refusal(QStringLiteral("数据超出 Excel 工作表的行数或列数"));
    // The folder and the workbook inside it are removed when the folder object goes out of scope,
    // after the bytes have been read back.
    QTemporaryDir dir;
    if (!dir.isValid())
        return DatabaseFailure(QStringLiteral("无法建立临时文件夹"));
    const QByteArray fileName = QFile::encodeName(dir.filePath(QStringLiteral("grid.xlsx")));
    // Kept alive in a named buffer because the options only point into it, and the workbook uses
    // it until it is closed.
    QByteArray tmpdir = QFile::encodeName(dir.path());

    lxw_workbook_options options{};
    // This mode needs each row written before the next one starts, which the row loop below keeps
    // by going strictly top to bottom.
    options.constant_memory = LXW_TRUE;  // rows go straight to disk; strings are stored inline
    options.tmpdir = tmpdir.data();
    lxw_workbook *book = workbook_new_opt(fileName.constData(), &options);
    if (!book)
        return DatabaseFailure(QStringLiteral("无法建立 Excel 工作簿"));
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    // One number format per count of decimals, so a cell shows what the grid showed.
    QHash<int, lxw_format *> numberFormats;
    // Formats are created once per count of decimals and owned by the workbook: 2 gives "0.00" and
    // 0 gives "0". The map's operator[] inserts a null entry first, which marks a format not yet
    // made.
    auto numberFormat = [&](int decimals) {
        lxw_format *&format = numberFormats[decimals];
        if (!format) {
            format = workbook_add_format(book);
            const QByteArray pattern = decimals == 0
                    ? QByteArray("0") : "0." + QByteArray(decimals, '0');
            format_set_num_format(format, pattern.constData());
        }
        return format;
    };

    lxw_error rc = LXW_NO_ERROR;
    const QList<int> widths = ColumnWidths(data);
    // Widths get 2 units of padding, capped at 60. The first libxlsxwriter error stops this loop
    // and all writing below.
    for (qsizetype c = 0; c < widths.size() && rc == LXW_NO_ERROR; ++c)
        rc = worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                                  std::min(widths[c] + 2, 60), nullptr);

    const QList<QStringList> lines = AllLines(data);
    // The titles and the footer are written as bold text and never as numbers, so a footer sum
    // stays exactly as the grid showed it.
    const qsizetype footerLine = data.footer.isEmpty() ? -1 : lines.size() - 1;
    for (qsizetype r = 0; r < lines.size() && rc == LXW_NO_ERROR; ++r) {
        const bool heading = r == 0 || r == footerLine;
        const QStringList &cells = lines[r];
        for (qsizetype c = 0; c < cells.size() && rc == LXW_NO_ERROR; ++c) {
            const QString &text = cells[c];
            // Empty texts are skipped, leaving the cell blank instead of an empty string cell.
            if (text.isEmpty())
                continue;
            const int decimals = heading ? -1 : NumericDecimals(text);
            // The pattern allows only '.' as the decimal point, so the C locale converts it
            // whatever the desk's locale is.
            if (decimals >= 0)
                rc = worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c),
                                            QLocale::c().toDouble(text), numberFormat(decimals));
            else
                rc = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                                            text.toUtf8().constData(), heading ? bold : nullptr);
        }
    }
    // Closed even after a write error so that the workbook is freed; the first error wins over the
    // close result.
    const lxw_error closed = workbook_close(book);  // also frees the workbook
    if (rc == LXW_NO_ERROR)
        rc = closed;
    if (rc != LXW_NO_ERROR)
        return DatabaseFailure(QStringLiteral("Excel 工作簿未能写出：%1").arg(QString::fromUtf8(lxw_strerror(rc))));
    // Read back into memory so that the workbook goes through the same QSaveFile write as the
    // other formats.
    QFile written(QFile::decodeName(fileName));
    if (!written.open(QIODevice::ReadOnly))
        return DatabaseFailure(written.errorString());
    return written.readAll();
}

} // namespace

QString GridCellText(const QModelIndex &index)
{
    const QVariant display = index.data(Qt::DisplayRole);
    // A null display value falls back to the check state; unchecked, partly checked and no check
    // state all give empty text.
    if (display.isValid() && !display.isNull())
        return GridDisplayText(display);
    const QVariant check = index.data(Qt::CheckStateRole);
    return check.isValid() && check.toInt() == Qt::Checked ? QStringLiteral("√") : QString();
}

QString GridDisplayText(const QVariant &value)
{
    // The default locale, as the delegate uses it. Doubles keep at most six significant digits, as
    // 'g' formatting gives, and an invalid value reaches the default case and gives empty text.
    const QLocale locale;
    switch (value.userType()) {
    case QMetaType::Float: return locale.toString(value.toFloat());
    case QMetaType::Double: return locale.toString(value.toDouble(), 'g', 6);
    case QMetaType::Int:
    case QMetaType::LongLong: return locale.toString(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong: return locale.toString(value.toULongLong());
    case QMetaType::QDate: return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime: return locale.toString(value.toTime(), QLocale::ShortFormat);
    case QMetaType::QDateTime: return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    default: return value.toString();
    }
}

GridExportData GridExportData::FromModel(const QAbstractItemModel &model,
                                         const QList<GridExportColumn> &columns,
                                         const QList<int> &rows)
{
    GridExportData data;
    for (const GridExportColumn &column : columns)
        data.titles << column.title;

    auto addRow = [&](int row) {
        QStringList cells;
        for (const GridExportColumn &column : columns)
            cells << GridCellText(model.index(row, column.modelColumn));
        data.rows << cells;
    };
    // The footer is read only when every model row is exported.
    if (rows.isEmpty()) {
        for (int row = 0; row < model.rowCount(); ++row)
            addRow(row);
        bool anyFooter = false;
        QStringList footer;
        for (const GridExportColumn &column : columns) {
            // A column without a sum still adds an empty cell, so the footer stays aligned with
            // the titles.
            const QVariant sum = model.headerData(column.modelColumn, Qt::Horizontal, GridFooterRole);
            anyFooter = anyFooter || sum.isValid();
            footer << GridDisplayText(sum);
        }
        if (anyFooter)
            data.footer = footer;
    } else {
        // Indexes outside the model are dropped silently; an index listed twice is exported twice.
        for (int row : rows)
            if (row >= 0 && row < model.rowCount())
                addRow(row);
    }
    return data;
}

QStringList ExportFilterEntries()
{
    // The order must follow ExportFormat's numbering, from Xls = 1 to Csv = 7, since the dialog's
    // index is turned straight into a format.
    return {QStringLiteral("MS_EXCEL 电子表格(*.xlsx)"), QStringLiteral("MS_WORD 文档(*.rtf)"),
            QStringLiteral("TEXT 文本文件(*.txt)"), QStringLiteral("dBASE 数据库(*.dbf)"),
            QStringLiteral("PARADOX 数据库(*.db)"), QStringLiteral("HTML 超文本格式(*.htm)"),
            QStringLiteral("CSV 逗号分隔值文件(*.csv)")};
}

QString ExportFilterText() { return ExportFilterEntries().join(QLatin1String(";;")); }

bool ExportFormatFromIndex(int index, ExportFormat *format)
{
    // On false, *format is left untouched.
    if (index < 1 || index > ExportFormatCount)
        return false;
    *format = static_cast<ExportFormat>(index);
    return true;
}

QString ExportExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Xls: return QStringLiteral(".xlsx");
    case ExportFormat::Rtf: return QStringLiteral(".rtf");
    case ExportFormat::Txt: return QStringLiteral(".txt");
    case ExportFormat::Htm: return QStringLiteral(".htm");
    case ExportFormat::Csv: return QStringLiteral(".csv");
    case ExportFormat::Dbf:
    case ExportFormat::Paradox: break;
    }
    return {};
}

QString ExportFileName(const QString &chosen, ExportFormat format)
{
    // The workbook is an Excel 2007 file: under an ".xls" name Excel warns that the content
    // does not match.
    if (format == ExportFormat::Xls && chosen.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return chosen + QLatin1Char('x');
    // "data.v2" stays as it is; "report" with Csv becomes "report.csv". The database types append
    // an empty extension.
    if (chosen.contains(QLatin1Char('.')))
        return chosen;
    return chosen + ExportExtension(format);
}

bool ExportFormatSupported(ExportFormat format)
{
    return format != ExportFormat::Dbf && format != ExportFormat::Paradox;
}

QString UnsupportedExportFormatText()
{
    return QStringLiteral("不支持输出为此格式，请选择其他文件类型。");
}

Result<> WriteGridFile(const GridExportData &data, ExportFormat format, const QString &path)
{
    QByteArray bytes;
    switch (format) {
    case ExportFormat::Xls: {
        auto workbook = XlsBytes(data);
        if (!workbook)
            return Forward(workbook.error());
        bytes = *workbook;
        break;
    }
    case ExportFormat::Rtf: bytes = RtfBytes(data); break;
    case ExportFormat::Txt: bytes = TxtBytes(data); break;
    case ExportFormat::Htm: bytes = HtmBytes(data); break;
    case ExportFormat::Csv: bytes = CsvBytes(data); break;
    case ExportFormat::Dbf:
    case ExportFormat::Paradox:
        return Refusal(UnsupportedExportFormatText());
    }

    // An early return before commit discards the temporary file, so the target is not touched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return DatabaseFailure(file.errorString());
    return {};
}

PrintHeaderFooter GridPrintTexts(const QString &title, const QString &operatorName)
{
    PrintHeaderFooter texts;
    texts.leftFooter = QStringLiteral("制表人：") + operatorName;
    texts.rightFooter = QStringLiteral("第&[Page]页   共&[Pages]页");
    // A blank title leaves the header empty and the font unchanged.
    const QString trimmed = title.trimmed();
    if (!trimmed.isEmpty()) {
        texts.centreTitle = trimmed;
        texts.titleBold16 = true;
    }
    return texts;
}

QString ExpandPageMacros(QString text, int page, int pages)
{
    // For example, the right footer with page 2 of 5 becomes "第2页   共5页".
    text.replace(QLatin1String("&[Pages]"), QString::number(pages));
    text.replace(QLatin1String("&[Page]"), QString::number(page));
    return text;
}
