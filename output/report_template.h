#pragma once
// Report templates: the layout of a printed document (the receipt, later the stock documents
// and the handover sheet) as a plain text file below report/RTM/ that a centre can edit. The
// format is described with an example in report/RTM/README.md. This is the logic half: reading
// a template, looking up and formatting the values of its fields, and the size of the paper.
// Drawing it is output/window_report_render.h.
#include "output/report_paper.h"
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

struct ReportFont {
    QString family;
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
};

enum class ReportAlign { Left, Center, Right };
enum class ReportVAlign { Top, Middle, Bottom };

struct ReportElement {
    enum class Kind { Text, Field, Line };
    Kind kind = Kind::Text;
    QString content;   // Text: the text printed; Field: the field's name
    QString format;    // Field: a number or date-time format, empty for the value as it is
    // Millimetres from the top-left corner of the band's printable area. A line runs from
    // (x, y) to (x + width, y + height).
    double x = 0, y = 0, width = 0, height = 0;
    ReportFont font;
    ReportAlign align = ReportAlign::Left;
    ReportVAlign valign = ReportVAlign::Middle;
    bool wrap = false;        // break long text into lines within the box
    double weight = 0.2;      // Line: thickness in millimetres
    bool dashed = false;      // Line
    int lineNumber = 0;       // in the template file, for messages about it
};

struct ReportBand {
    bool present = false;     // the section is in the file
    double height = 0;        // millimetres
    QList<ReportElement> elements;
};

struct ReportTemplate {
    QString path;
    QString name;
    double paperWidth = 0;    // millimetres
    double marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;
    ReportFont font;          // the default of every element
    // In print order: the header once, the detail once per detail row, then summary and footer.
    ReportBand header, detail, summary, footer;

    // The paper's length for `detailRows` rows: each band at its height, the detail band once a
    // row, and the top and bottom margins. One page, as long as the content (a receipt roll).
    double paperHeight(int detailRows) const;
};

// The data a template is filled with: one master record and the rows of the detail band.
struct ReportData {
    QVariantMap master;
    QList<QVariantMap> detail;
    // The field names taken from the current detail row (compared without regard to case);
    // every other field is taken from the master record.
    QStringList detailFields;
};

// A template with its data and the paper it is printed on, ready to render.
struct ReportDocument {
    ReportTemplate layout;
    ReportData data;
    ReportPaper paper;   // section printset: a custom paper's width and side margins apply
    QString title;       // what is printed ("结账单"): in messages and as the print job's name
};

// The page of a document in millimetres: the template's paper width and margins, or a custom
// paper's width and side margins from the settings, and the length of the content.
struct ReportPage {
    double width = 0, height = 0;
    double left = 0, right = 0, top = 0, bottom = 0;
};
ReportPage ReportPageOf(const ReportDocument &document);

// Reads a template file. A file that is not there: path + " 文件可能已丢失!"; one that is not a
// template in this format: path + " 文件可能已被破坏!" (what is wrong and on which line is logged,
// for whoever edits the file).
Result<ReportTemplate> LoadReportTemplate(const QString &path);
// Reads the text of a template; refused with the line number and what is wrong with it.
Result<ReportTemplate> ParseReportTemplate(const QString &text);
// The text of a template file: UTF-8, or GBK as editors on older desks save it.
QString DecodeReportTemplate(const QByteArray &bytes);

// The value of a field: from detail row `row` (-1 outside the detail band, where detail fields
// are empty) for the detail fields, otherwise from the master record, by its exact name or,
// failing that, without regard to case. Invalid when the data has no such field.
QVariant ReportFieldValue(const ReportData &data, const QString &field, int row);

// A value as printed under `format`:
// - amounts (Money), whole numbers and numeric text with a number format such as "###0.00",
//   "#,##0.00", "0" or "0.##" (text before and after the digits, "¥" or "元", is kept);
// - dates and times with a date-time format such as "yyyy-MM-dd hh:mm";
// - without a format: amounts "###0.00", date-times "yyyy-MM-dd hh:mm:ss", anything else as
//   it is. Numbers are rounded half up from their exact value, never through a double.
QString FormatReportValue(const QVariant &value, const QString &format);

// The text an element prints for detail row `row` (-1 outside the detail band).
QString ReportElementText(const ReportElement &element, const ReportData &data, int row);
