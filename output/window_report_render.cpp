/*
 * Draws a report document on any paged device and offers three uses: printing on the default or
 * first printer, saving as a PDF, and a print preview with an added save-as-PDF action.
 * RenderReport resolves the page, sets a full-page layout and has ReportPainter lay out the bands
 * one below another on a single page. The order is the header band, then one detail band per data
 * row, then the summary and footer bands. The PDF file chooser can be replaced through a setter,
 * and an empty chooser means the file dialog.
 */
#include "output/window_report_render.h"

#include "core/messages.h"
#include "output/window_grid_output.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QToolBar>

#include <algorithm>

namespace {

// Text that does not fit its box is printed smaller, down to this share of its size, before it
// is cut short with "…": an amount is better small than missing digits.
constexpr double SmallestFit = 0.6;

QString TitleOf(const ReportDocument &document)
{
    return document.title.isEmpty() ? QStringLiteral("报表") : document.title;
}

QPrinterInfo TargetPrinter()
{
    // Uses the default printer, else the first available one, else a null printer info.
    QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) {
        const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
        if (!printers.isEmpty())
            target = printers.constFirst();
    }
    return target;
}

// The whole paper is the painter's: the margins are the template's business, so a printer's
// own minimum margins do not shift what it prints.
QPageLayout LayoutOf(const ReportPage &page)
{
    // A page wider than it is high is given as a portrait size turned to landscape, e.g. 297×210
    // becomes a 210×297 size in landscape, while 80×200 stays portrait.
    const bool wide = page.width > page.height;
    const QSizeF portrait = wide ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
    QPageLayout layout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(page.left, page.top, page.right, page.bottom), QPageLayout::Millimeter);
    // In full-page mode the painter's origin is the paper's corner; ReportPainter::at adds the
    // left and top margins itself.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QFont FontOf(const ReportFont &font)
{
    QFont qfont(font.family);
    qfont.setPointSizeF(font.pointSize);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return qfont;
}

int AlignmentOf(const ReportElement &element)
{
    // Anything other than centre or right is left, and anything other than top or bottom is
    // centred vertically.
    int flags = element.align == ReportAlign::Center ? Qt::AlignHCenter
        : element.align == ReportAlign::Right        ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    flags |= element.valign == ReportVAlign::Top ? Qt::AlignTop
        : element.valign == ReportVAlign::Bottom ? Qt::AlignBottom
                                                 : Qt::AlignVCenter;
    if (element.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

class ReportPainter {
public:
    // sx_ and sy_ are device units per millimetre, e.g. about 23.6 at the PDF writer's 600 dpi.
    ReportPainter(QPainter &painter, QPagedPaintDevice *device, const ReportPage &page)
        : p_(painter), device_(device), page_(page),
          sx_(device->logicalDpiX() / 25.4), sy_(device->logicalDpiY() / 25.4)
    {
    }

    // row is the detail index, or -1 for the other bands; after drawing, the next band starts
    // below this band's height.
    void band(const ReportBand &band, const ReportData &data, int row)
    {
        for (const ReportElement &element : band.elements)
            draw(element, data, row);
        top_ += band.height;
    }

private:
    // Element coordinates are millimetres from the left margin and from the current band's top.
    QPointF at(double x, double y) const { return QPointF((page_.left + x) * sx_, (top_ + y) * sy_); }

    void draw(const ReportElement &element, const ReportData &data, int row)
    {
        if (element.kind == ReportElement::Kind::Line) {
            QPen pen(Qt::black);
            // The weight in millimetres is converted to device units and never drawn thinner than
            // one unit.
            pen.setWidthF(std::max(element.weight * sx_, 1.0));
            pen.setStyle(element.dashed ? Qt::DashLine : Qt::SolidLine);
            p_.setPen(pen);
            // The line runs from the box's top-left corner to its opposite corner, so a zero
            // height gives a horizontal line.
            p_.drawLine(at(element.x, element.y),
                        at(element.x + element.width, element.y + element.height));
            return;
        }
        const QString text = ReportElementText(element, data, row);
        if (text.isEmpty())
            return;
        const QRectF box(at(element.x, element.y), QSizeF(element.width * sx_, element.height * sy_));
        QFont font = FontOf(element.font);
        QString shown = text;
        // Shrinking applies only to single-line text that does not wrap.
        if (!element.wrap && !text.contains(u'\n')) {
            QFontMetricsF metrics(font, device_);
            const double advance = metrics.horizontalAdvance(text);
            if (advance > box.width() && advance > 0) {
                const double size = element.font.pointSize;
                // Scales the text to fit with 2% to spare, but not below 60% of its size. E.g. 10
                // pt text 125 wide in a 100-wide box becomes 7.84 pt; at 200 wide the fit would be
                // 4.9 pt, so 6 pt is used and the rest is elided.
                font.setPointSizeF(std::max(size * SmallestFit, size * box.width() / advance * 0.98));
                metrics = QFontMetricsF(font, device_);
                if (metrics.horizontalAdvance(text) > box.width())
                    shown = metrics.elidedText(text, Qt::ElideRight, box.width());
            }
        }
        p_.setPen(Qt::black);
        p_.setFont(font);
        p_.drawText(box, AlignmentOf(element), shown);
    }

    QPainter &p_;
    QPagedPaintDevice *device_;
    ReportPage page_;
    double sx_, sy_;
    // Starts at the top margin; it is initialized from page_, which is declared before it.
    double top_ = page_.top;
};

ReportPdfChooser &CurrentPdfChooser()
{
    static ReportPdfChooser chooser;
    return chooser;
}

QString ChoosePdfFile(QWidget *parent, const QString &suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("保存为PDF"), suggested,
                                        QStringLiteral("PDF 文件 (*.pdf)"));
}

} // namespace

// Only a non-custom paper with a name changes the page: the width comes from the named size,
// looked up with the printer when a name is given, and the height stays as ReportPageOf gave it.
// An unknown name leaves the page unchanged.
ReportPage ResolvedReportPage(const ReportDocument &document, const QString &printerName)
{
    ReportPage page = ReportPageOf(document);
    if (!document.paper.custom && !document.paper.name.isEmpty()) {
        const QPrinterInfo printer = printerName.isEmpty() ? QPrinterInfo()
                                                           : QPrinterInfo::printerInfo(printerName);
        const QPageSize size = NamedPageSize(document.paper.name, printer);
        if (size.isValid())
            page.width = size.size(QPageSize::Millimeter).width();
    }
    return page;
}

bool RenderReport(QPagedPaintDevice *device, const ReportDocument &document)
{
    if (!device)
        return false;
    QString printerName;
    // Only a printer has a name for looking up its own paper sizes; other devices use Qt's list
    // alone.
    if (auto *printer = dynamic_cast<QPrinter *>(device))
        printerName = printer->printerName();
    const ReportPage page = ResolvedReportPage(document, printerName);
    // A layout the device rejects ends rendering before anything is painted.
    if (!device->setPageLayout(LayoutOf(page)))
        return false;
    QPainter painter;
    if (!painter.begin(device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    ReportPainter report(painter, device, page);
    const ReportTemplate &layout = document.layout;
    report.band(layout.header, document.data, -1);
    for (int row = 0; row < document.data.detail.size(); ++row)
        report.band(layout.detail, document.data, row);
    report.band(layout.summary, document.data, -1);
    report.band(layout.footer, document.data, -1);
    // The result of ending the painter is the result of rendering.
    return painter.end();
}

Result<> PrintReport(const ReportDocument &document)
{
    const QString title = TitleOf(document);
    const QPrinterInfo target = TargetPrinter();
    if (target.isNull())
        return Refusal(QStringLiteral("未找到打印机，%1未打印！").arg(title));
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(title);
    // A printer left in the error state after painting counts as a failure, and the refusal names
    // that printer.
    if (!RenderReport(&printer, document) || printer.printerState() == QPrinter::Error)
        return Refusal(QStringLiteral("打印机“%1”不能打印，%2未打印！").arg(target.printerName(), title));
    return {};
}

Result<> SaveReportPdf(const ReportDocument &document, const QString &path)
{
    const QString title = TitleOf(document);
    // Opened here, so that a path that cannot be written is refused before painting starts
    // (the painter would only warn and give up).
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Refusal(QStringLiteral("不能写入文件 %1，%2没有保存！").arg(QDir::toNativeSeparators(path), title));
    // The writer paints into the file opened above; the file is declared first, so it outlives the
    // writer.
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Velmora"));
    // This resolution fixes the device units per millimetre used for every element.
    writer.setResolution(600);
    if (!RenderReport(&writer, document))
        return Refusal(QStringLiteral("不能写入文件 %1，%2没有保存！").arg(QDir::toNativeSeparators(path), title));
    return {};
}

void PreviewReport(const ReportDocument &document, QWidget *parent)
{
    const QString title = TitleOf(document);
    const QPrinterInfo target = TargetPrinter();
    // Without any printer the preview still shows the document (and can save it).
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(title);
    // The layout is set before the dialog opens so the preview starts on the report's page;
    // RenderReport sets it again on each repaint.
    printer.setPageLayout(LayoutOf(ResolvedReportPage(document, target.printerName())));

    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(title + QStringLiteral("预览"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter *target) { RenderReport(target, document); });
    // The save action is added only when the dialog has a toolbar to hold it.
    if (auto *toolBar = dialog.findChild<QToolBar *>()) {
        QAction *save = toolBar->addAction(QStringLiteral("保存为PDF"));
        save->setObjectName(QStringLiteral("act_savepdf"));
        QObject::connect(save, &QAction::triggered, &dialog, [&dialog, &document, title] {
            const ReportPdfChooser chooser = CurrentPdfChooser() ? CurrentPdfChooser() : ChoosePdfFile;
            const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            // The suggested name is the title with .pdf in the user's documents folder; an empty
            // answer means cancelled.
            QString path = chooser(&dialog, QDir(folder).filePath(title + QStringLiteral(".pdf")));
            if (path.isEmpty())
                return;
            // A name without a suffix gets .pdf, while a name with any other suffix is kept as
            // typed.
            if (QFileInfo(path).suffix().isEmpty())
                path += QStringLiteral(".pdf");
            if (const Result<> saved = SaveReportPdf(document, path); !saved)
                ShowError(saved.error().text);
            else
                ShowInfo(QStringLiteral("%1已保存至%2").arg(title, QDir::toNativeSeparators(path)));
        });
    }
    dialog.exec();
}

ReportPdfChooser SetReportPdfChooser(ReportPdfChooser chooser)
{
    // The previous chooser is returned so that a caller can put it back.
    ReportPdfChooser previous = CurrentPdfChooser();
    CurrentPdfChooser() = std::move(chooser);
    return previous;
}
