/*
 * Prints and exports the contents of a table view. PrintGrid picks the default or first printer
 * and either previews or prints at once; both paths go through RenderGridPages. RenderGridPages
 * fetches every row, scales the on-screen column widths to the page and splits the rows plus an
 * optional sum line into pages, repeating the column titles on each page and expanding the header
 * and footer texts per page. ExportGrid checks there is data, asks for a file through a
 * replaceable chooser, resolves the format, confirms any overwrite, narrows the output to the
 * selection and writes it. ApplyReportPaper puts the paper from the print settings on a printer,
 * with NamedPageSize resolving paper names.
 */
#include "output/window_grid_output.h"

#include "core/ini_file.h"
#include "core/logging.h"
#include "core/messages.h"
#include "core/program_folder.h"
#include "core/records.h"
#include "output/report_paper.h"
#include "core/system_ini.h"
#include "core/window_file_dialogs.h"

#include <QAbstractItemModel>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

const QString NoticeCaption = QStringLiteral("提示");

// Every notice here uses the same caption, which the overwrite question reuses.
void Notice(MessageKind icon, const QString &text) { ShowMessage(icon, NoticeCaption, text); }

// Models that read lazily (SQL query models) hold only their first rows; printing and
// exporting are about all of them.
void FetchAllRows(QAbstractItemModel *model)
{
    // A null model is accepted and does nothing; otherwise this fetches until the model has
    // nothing more, so rowCount afterwards is the full count.
    while (model && model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
}

// ---- printing ------------------------------------------------------------------------------

struct PrintColumn {
    // The model's column index, not the visual position in the header.
    int modelColumn = 0;
    QString title;
    // Starts as the on-screen pixel width and is rescaled before anything is drawn.
    double width = 0;  // device units
    Qt::Alignment alignment;  // of the sum under the column
};

QString OneLine(QString text)
{
    // The pair is replaced first so a CR LF break becomes one space rather than two; titles and
    // cells must stay on one printed line.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

Qt::Alignment CellAlignment(const QVariant &value)
{
    // With no alignment given the result is left. Otherwise only the horizontal part is kept and
    // the vertical part is always centred, e.g. AlignRight|AlignTop becomes
    // AlignRight|AlignVCenter.
    if (!value.isValid())
        return Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment alignment = Qt::Alignment(value.toInt());
    return (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
}

// Converts millimetres to device units and draws single-line bordered cells; it keeps a reference
// to the painter, which must outlive it.
class GridPagePainter {
public:
    GridPagePainter(QPainter &painter, QPagedPaintDevice *device) : p(painter), device(device) {}

    // Uses the horizontal logical DPI for every size, e.g. 1 mm at 1200 dpi is about 47.2 units.
    double mm(double millimetres) const { return millimetres * device->logicalDpiX() / 25.4; }

    void cell(const QRectF &rect, const QString &text, Qt::Alignment alignment)
    {
        // The border uses whatever pen the caller set, the thin grid pen when drawing the table.
        p.drawRect(rect);
        // The text is inset 1 mm on each side, and an ellipsis cuts it at the right when it is
        // wider than what remains.
        const QRectF inner = rect.adjusted(mm(1), 0, -mm(1), 0);
        const QString shown = p.fontMetrics().elidedText(OneLine(text), Qt::ElideRight,
                                                         int(inner.width()));
        p.drawText(inner, int(alignment), shown);
    }

    QPainter &p;
    QPagedPaintDevice *device;
};

} // namespace

// Walks the header in visual order and maps each position to its logical column, so moved columns
// keep their on-screen order; hidden columns are skipped, and a missing model or header gives an
// empty list.
QList<GridExportColumn> VisibleGridColumns(const QTableView &grid)
{
    QList<GridExportColumn> columns;
    const QAbstractItemModel *model = grid.model();
    const QHeaderView *header = grid.horizontalHeader();
    if (!model || !header)
        return columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || grid.isColumnHidden(logical))
            continue;
        columns << GridExportColumn{logical,
                                    OneLine(model->headerData(logical, Qt::Horizontal).toString())};
    }
    return columns;
}

int RenderGridPages(QPagedPaintDevice *device, QTableView *grid, const PrintHeaderFooter &texts)
{
    // Returns 0 without painting when there is nothing to paint or the painter cannot start on the
    // device.
    if (!device || !grid || !grid->model())
        return 0;
    QAbstractItemModel *model = grid->model();
    // Rows are fetched before counting; otherwise a lazy model would print only its first batch.
    FetchAllRows(model);

    QPainter painter;
    if (!painter.begin(device))
        return 0;
    GridPagePainter page(painter, device);

    QFont headerFont(QStringLiteral("宋体"), 9);
    // Only the page title grows with this flag; the column titles and the body keep the small
    // size.
    if (texts.titleBold16) {
        headerFont.setPointSize(16);
        headerFont.setBold(true);
    }
    const QFont bodyFont(QStringLiteral("宋体"), 9);
    QFont titleFont = bodyFont;
    titleFont.setBold(true);
    const QFont footerFont(QStringLiteral("MS Sans Serif"), 8);

    const double pageWidth = device->width();
    const double pageHeight = device->height();
    // The band heights follow the fonts as measured on the device, plus fixed gaps in millimetres.
    const double headerHeight = QFontMetricsF(headerFont, device).height() + page.mm(3);
    const double footerHeight = QFontMetricsF(footerFont, device).height() + page.mm(2);
    const double rowHeight = QFontMetricsF(bodyFont, device).height() + page.mm(1.6);

    // The widths the grid shows on screen, on paper; narrowed all alike when they would not
    // fit across the page.
    QList<PrintColumn> columns;
    double screenWidth = 0;
    for (const GridExportColumn &c : VisibleGridColumns(*grid)) {
        PrintColumn column{c.modelColumn, c.title, double(grid->columnWidth(c.modelColumn)), {}};
        // Sums line up with the amounts above them.
        QVariant alignment = model->headerData(c.modelColumn, Qt::Horizontal, Qt::TextAlignmentRole);
        // Without a header alignment, the first row's alignment stands for the column; an empty
        // model gives an invalid value and so left alignment.
        if (!alignment.isValid())
            alignment = model->index(0, c.modelColumn).data(Qt::TextAlignmentRole);
        column.alignment = CellAlignment(alignment);
        screenWidth += column.width;
        columns << column;
    }
    // Screen pixels become device units by the ratio of the two DPIs. When the total is too wide,
    // one smaller factor narrows every column alike. E.g. 800 px at 96 dpi on a 1200 dpi page is
    // 10000 units; on a 9000-unit page the scale drops from 12.5 to 11.25.
    const double screenDpi = grid->logicalDpiX() > 0 ? grid->logicalDpiX() : 96;
    double scale = device->logicalDpiX() / screenDpi;
    if (screenWidth * scale > pageWidth && screenWidth > 0)
        scale = pageWidth / screenWidth;
    for (PrintColumn &column : columns)
        column.width *= scale;

    QStringList sums;
    // A sum line is printed only when at least one column has a footer value; columns without one
    // get an empty text.
    bool hasSums = false;
    for (const PrintColumn &column : columns) {
        const QVariant sum = model->headerData(column.modelColumn, Qt::Horizontal, GridFooterRole);
        hasSums = hasSums || sum.isValid();
        sums << GridDisplayText(sum);
    }

    const int rowCount = model->rowCount();
    // The sum line counts as one more line, so it is paginated like a row and falls on the last
    // page.
    const int lines = rowCount + (hasSums ? 1 : 0);
    const double gridTop = headerHeight;
    const double gridBottom = pageHeight - footerHeight;
    // One row height is reserved for the column titles repeated on each page. E.g. 1000 units
    // between header and footer with rows of 100 give 9 lines per page, and 20 lines make (20+8)/9
    // = 3 pages. There is at least one line per page and one page, even for an empty model.
    const int linesPerPage = std::max(1, int((gridBottom - gridTop - rowHeight) / rowHeight));
    const int pages = std::max(1, (lines + linesPerPage - 1) / linesPerPage);

    QPen gridPen(Qt::black);
    gridPen.setWidthF(page.mm(0.15));

    for (int pageNumber = 1; pageNumber <= pages; ++pageNumber) {
        // Stops drawing further pages if the device refuses a new one.
        if (pageNumber > 1 && !device->newPage())
            break;
        painter.setPen(Qt::black);

        painter.setFont(headerFont);
        painter.drawText(QRectF(0, 0, pageWidth, headerHeight - page.mm(1)),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         ExpandPageMacros(texts.centreTitle, pageNumber, pages));

        painter.setPen(gridPen);
        double y = gridTop;
        // Draws one line of cells left to right and then moves y down one row; y is captured by
        // reference, so successive calls stack. Missing texts print empty and missing alignments
        // fall back to left.
        auto drawLine = [&](const QStringList &cells, const QList<Qt::Alignment> &alignments) {
            double x = 0;
            for (qsizetype c = 0; c < columns.size(); ++c) {
                page.cell(QRectF(x, y, columns[c].width, rowHeight), cells.value(c),
                          alignments.value(c, Qt::AlignLeft | Qt::AlignVCenter));
                x += columns[c].width;
            }
            y += rowHeight;
        };

        painter.setFont(titleFont);
        QStringList titles;
        QList<Qt::Alignment> centred;
        for (const PrintColumn &column : columns) {
            titles << column.title;
            centred << (Qt::AlignHCenter | Qt::AlignVCenter);
        }
        drawLine(titles, centred);

        painter.setFont(bodyFont);
        const int first = (pageNumber - 1) * linesPerPage;
        const int last = std::min(lines, first + linesPerPage);
        for (int line = first; line < last; ++line) {
            QStringList cells;
            QList<Qt::Alignment> alignments;
            // Indexes past the model's rows are the sum line.
            const bool sumLine = line >= rowCount;
            for (const PrintColumn &column : columns) {
                if (sumLine) {
                    alignments << column.alignment;
                    continue;
                }
                const QModelIndex index = model->index(line, column.modelColumn);
                cells << GridCellText(index);
                alignments << CellAlignment(index.data(Qt::TextAlignmentRole));
            }
            if (sumLine) {
                // The sum line uses the bold title font; it is always the last line drawn.
                painter.setFont(titleFont);
                cells = sums;
            }
            drawLine(cells, alignments);
        }

        painter.setPen(Qt::black);
        painter.setFont(footerFont);
        // The footer band starts 2 mm below the grid's bottom; both footer texts share it, one
        // aligned left and one aligned right.
        const QRectF footer(0, pageHeight - footerHeight + page.mm(2), pageWidth,
                            footerHeight - page.mm(2));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                         ExpandPageMacros(texts.leftFooter, pageNumber, pages));
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                         ExpandPageMacros(texts.rightFooter, pageNumber, pages));
    }
    painter.end();
    return pages;
}

// Warns and stops when no printer is installed or the grid has no model. printFlag 0 opens a
// preview that repaints through RenderGridPages whenever asked; any other value prints directly.
void PrintGrid(QTableView *grid, const QString &title, int printFlag)
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty()) {
        Notice(MessageKind::Warning, QStringLiteral("请先安装打印机！"));
        return;
    }
    if (!grid || !grid->model()) {
        Notice(MessageKind::Warning, QStringLiteral("当前内容不支持输出功能！"));
        return;
    }
    // Built once, before the preview, because the preview's lambda refers to it for as long as
    // exec runs.
    const PrintHeaderFooter texts = GridPrintTexts(title, SystemInfomation.OperatorName);
    // Without a default, the first printer: a printer without a name would write a PDF file.
    QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull())
        target = printers.constFirst();
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(texts.centreTitle);
    if (printFlag == 0) {
        QPrintPreviewDialog preview(&printer, grid->window());
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                         [grid, &texts](QPrinter *target) { RenderGridPages(target, grid, texts); });
        preview.exec();
    } else {
        RenderGridPages(&printer, grid, texts);
    }
}

// ---- export --------------------------------------------------------------------------------

namespace {

// Returns the 1-based position of the chosen filter within ExportFilterEntries; a filter not found
// there gives 0.
std::optional<ExportFileChoice> ChooseExportFile(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("数据输出至..."));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(ExportFilterEntries());
    UseChineseFileDialog(dialog);
    // Overwriting is asked once the extension is known.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Cancelling, or accepting with no file, gives no value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ExportFileChoice{dialog.selectedFiles().constFirst(),
                            int(ExportFilterEntries().indexOf(dialog.selectedNameFilter())) + 1};
}

ExportFileChooser &CurrentChooser()
{
    // Empty until SetExportFileChooser installs one; while it is empty, the file dialog is used.
    static ExportFileChooser chooser;
    return chooser;
}

// The rows and columns the user selected, in model order. A single selected row or cell is
// where the grid's cursor stands, not a choice of what to export: that exports everything.
struct GridSelection {
    QList<int> rows;
    QSet<int> columns;
};

// Returns an empty selection, meaning export everything, for grids that allow no selection or only
// single selection, such as those made by NewQueryGrid.
GridSelection SelectionOf(const QTableView &grid)
{
    GridSelection selection;
    const QItemSelectionModel *selected = grid.selectionModel();
    if (!selected || grid.selectionMode() == QAbstractItemView::NoSelection
            || grid.selectionMode() == QAbstractItemView::SingleSelection)
        return selection;
    QSet<int> rows;
    int cells = 0;
    for (const QModelIndex &index : selected->selectedIndexes()) {
        // Cells in hidden columns neither count nor add their row or column.
        if (grid.isColumnHidden(index.column()))
            continue;
        rows.insert(index.row());
        selection.columns.insert(index.column());
        ++cells;
    }
    const bool wholeRows = grid.selectionBehavior() == QAbstractItemView::SelectRows;
    // With row selection a single row is only the cursor; with cell selection a single cell is.
    // E.g. two cells in one row are kept as an area, while one whole row of five cells is dropped.
    if (rows.size() < 2 && (wholeRows || cells < 2))
        return {};
    // Set order is arbitrary, so the rows are sorted into model order.
    selection.rows = QList<int>(rows.begin(), rows.end());
    std::sort(selection.rows.begin(), selection.rows.end());
    return selection;
}

} // namespace

ExportFileChooser SetExportFileChooser(ExportFileChooser chooser)
{
    // The previous chooser is returned so that a caller can put it back.
    ExportFileChooser previous = CurrentChooser();
    CurrentChooser() = std::move(chooser);
    return previous;
}

void ExportGrid(QTableView *grid)
{
    if (!grid) {
        Notice(MessageKind::Warning, QStringLiteral("当前内容不支持输出功能！"));
        return;
    }
    QAbstractItemModel *model = grid->model();
    FetchAllRows(model);
    const QList<GridExportColumn> visible = model ? VisibleGridColumns(*grid) : QList<GridExportColumn>();
    // Warns when there is no model, no row after fetching, or no visible column.
    if (!model || model->rowCount() == 0 || visible.isEmpty()) {
        Notice(MessageKind::Warning, QStringLiteral("当前没有数据导出！"));
        return;
    }

    // An installed chooser takes the place of the save dialog.
    const ExportFileChooser chooser = CurrentChooser() ? CurrentChooser() : ChooseExportFile;
    const std::optional<ExportFileChoice> choice = chooser(grid->window());
    if (!choice || choice->path.isEmpty())
        return;
    ExportFormat format;
    // An index that maps to no format ends with the failure message.
    if (!ExportFormatFromIndex(choice->formatIndex, &format)) {
        Notice(MessageKind::Error, QStringLiteral("数据输出失败！"));
        return;
    }
    // Nothing would be written, so there is nothing to overwrite either.
    if (!ExportFormatSupported(format)) {
        Notice(MessageKind::Warning, UnsupportedExportFormatText());
        return;
    }
    // The final name depends on the format, so the overwrite check runs on the path that will
    // actually be written.
    const QString path = ExportFileName(choice->path, format);
    if (QFileInfo::exists(path)
            && ShowMessage(MessageKind::Confirm, NoticeCaption,
                           QStringLiteral("该文件已存在，要覆盖吗？")) != MsgOk)
        return;

    const GridSelection selection = SelectionOf(*grid);
    QList<GridExportColumn> columns;
    // With a selection, only the visible columns holding selected cells are kept, still in visual
    // order; with none, every visible column is kept.
    for (const GridExportColumn &column : visible)
        if (selection.rows.isEmpty() || selection.columns.contains(column.modelColumn))
            columns << column;
    // Passes an empty row list when nothing is selected.
    const GridExportData data = GridExportData::FromModel(*model, columns, selection.rows);

    if (const Result<> written = WriteGridFile(data, format, path); !written) {
        // The error text only goes to the log; the user sees the general failure message.
        qCWarning(lcDesk).noquote() << "export to" << path << "failed:" << written.error().text;
        Notice(MessageKind::Error, QStringLiteral("数据输出失败！"));
        return;
    }
    Notice(MessageKind::Info, QStringLiteral("数据已输出至") + QDir::toNativeSeparators(path));
}

// ---- report paper --------------------------------------------------------------------------

QPageSize NamedPageSize(const QString &name, const QPrinterInfo &printer)
{
    // Qt's own sizes are tried first, matching by key or by name and ignoring case; only then the
    // printer's list.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pageId = QPageSize::PageSizeId(id);
        if (QPageSize::key(pageId).compare(name, Qt::CaseInsensitive) == 0
                || QPageSize::name(pageId).compare(name, Qt::CaseInsensitive) == 0)
            return QPageSize(pageId);
    }
    for (const QPageSize &size : printer.supportedPageSizes())
        if (size.name().compare(name, Qt::CaseInsensitive) == 0
                || size.key().compare(name, Qt::CaseInsensitive) == 0)
            return size;
    // A default QPageSize is invalid, which the callers test.
    return {};
}

bool ApplyReportPaper(QPrinter *printer)
{
    if (!printer)
        return false;
    // The settings are read anew from the system ini on each call.
    const IniFile ini(SystemIniPath());
    const Result<ReportPaper> read = ReadReportPaper(ReadPrintSetIni(ini));
    if (!read) {
        Notice(MessageKind::Warning, read.error().text);
        return false;
    }
    const ReportPaper &paper = *read;
    // A custom paper gets an exact millimetre size; only the left and right margins are replaced,
    // and top and bottom keep the printer's current values.
    if (paper.custom) {
        printer->setPageSize(QPageSize(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter,
                                       IniNames::CustomPaper, QPageSize::ExactMatch));
        QMarginsF margins = printer->pageLayout().margins(QPageLayout::Millimeter);
        margins.setLeft(paper.leftMm);
        margins.setRight(paper.rightMm);
        printer->setPageMargins(margins, QPageLayout::Millimeter);
    } else if (!paper.name.isEmpty()) {
        const QPageSize size = NamedPageSize(paper.name, QPrinterInfo(*printer));
        // An unknown name leaves the printer's paper as it was, and the function still returns
        // true.
        if (size.isValid())
            printer->setPageSize(size);
    }
    return true;
}
