#pragma once
// What a grid shows, taken out of its model, and written to a file the user can open in an
// office program; also the texts printed around a grid.
#include "core/result.h"
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <Qt>

class QAbstractItemModel;
class QVariant;

// A model whose grid shows sums under its columns answers
// headerData(column, Qt::Horizontal, GridFooterRole) with the sum text of that column; a model
// that gives no valid value for any column has no footer row.
inline constexpr int GridFooterRole = Qt::UserRole + 0x4600;

// The text a grid cell shows for a display value: numbers and times in the current locale,
// as the standard item delegate draws them.
QString GridDisplayText(const QVariant &value);
// A cell as printed or exported: its text, or "√" for a checked check mark.
QString GridCellText(const QModelIndex &index);

struct GridExportColumn {
    int modelColumn = 0;
    QString title;
};

struct GridExportData {
    QStringList titles;
    QList<QStringList> rows;
    QStringList footer;  // empty when the grid has no footer row

    // The given columns (in this order) of the given model rows (in this order; rows outside
    // the model are skipped), or of all rows when `rows` is empty. Only a grid exported whole
    // carries its footer: the sums of all rows do not belong under a selection.
    static GridExportData FromModel(const QAbstractItemModel &model,
                                    const QList<GridExportColumn> &columns,
                                    const QList<int> &rows = {});
};

// The file types of the save dialog, numbered as the dialog lists them (from 1).
enum class ExportFormat { Xls = 1, Rtf = 2, Txt = 3, Dbf = 4, Paradox = 5, Htm = 6, Csv = 7 };
inline constexpr int ExportFormatCount = 7;

// The save dialog's filter, entries in the order of ExportFormat, separated by ";;".
QString ExportFilterText();
QStringList ExportFilterEntries();
// The dialog's list index (1..7) as a format; false for an index outside the list.
bool ExportFormatFromIndex(int index, ExportFormat *format);
// ".xlsx", ".rtf", ".txt", ".htm", ".csv"; empty for the two database types.
QString ExportExtension(ExportFormat format);
// The chosen name with the format's extension appended when it contains no "." anywhere
// (a dot in a folder name counts too); the database types get none. A workbook typed as
// ".xls" becomes ".xlsx", the kind of file it is.
QString ExportFileName(const QString &chosen, ExportFormat format);

// The database types are offered in the dialog but not written.
bool ExportFormatSupported(ExportFormat format);
QString UnsupportedExportFormatText();  // "不支持输出为此格式，请选择其他文件类型。"

// Writes titles, rows and footer to `path`, replacing the file only once it is complete (a
// failure leaves any earlier file as it was and no partial one). Fails with the reason when
// the file was not written; refused for the database types.
//   xls  an Excel workbook (OOXML); cells whose text is a plain decimal number become numbers
//   rtf  a table (non-ASCII characters as \uN escapes)
//   txt  tab-separated lines, UTF-8 with BOM, CRLF
//   htm  an HTML table, UTF-8
//   csv  comma-separated values quoted as RFC 4180, UTF-8 with BOM, CRLF
Result<> WriteGridFile(const GridExportData &data, ExportFormat format, const QString &path);

// Texts printed around a grid. The footer texts carry the page macros "&[Page]" and
// "&[Pages]".
struct PrintHeaderFooter {
    QString centreTitle;       // page header, centred; empty when printed without a title
    bool titleBold16 = false;  // the header font becomes 16 pt bold for a title
    QString leftFooter;
    QString rightFooter;
};
PrintHeaderFooter GridPrintTexts(const QString &title, const QString &operatorName);
QString ExpandPageMacros(QString text, int page, int pages);
