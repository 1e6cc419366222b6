#pragma once
// Putting a report document (output/report_template.h) on paper: drawn with QPainter in
// millimetres on one page as long as its content, printed on the default printer without a
// dialog, shown in a print preview, or saved as a PDF file.
#include "output/report_template.h"
#include "core/result.h"

#include <functional>

class QPagedPaintDevice;
class QWidget;

// The page the document prints on: ReportPageOf, except that a paper named in the settings
// ("A4", "A5", or one of the printer's, not "Custom") gives its width.
ReportPage ResolvedReportPage(const ReportDocument &document, const QString &printerName = QString());

// Sets the device's page to the document's and draws the document on it. False when the
// device cannot be painted on (a file that cannot be written, a printer that refuses).
bool RenderReport(QPagedPaintDevice *device, const ReportDocument &document);

// Prints on the default printer (the first printer when none is the default), without a
// dialog. Refused with "未找到打印机，<title>未打印！" when the computer has no printer, and with
// a message naming the printer when it does not take the document.
Result<> PrintReport(const ReportDocument &document);

// Shows the document in a print preview, with the preview's own printing and a button
// "保存为PDF" (object name act_savepdf) that saves it where the user chooses.
void PreviewReport(const ReportDocument &document, QWidget *parent = nullptr);

// Writes the document to a PDF file. Refused with a message naming the file when it cannot be
// written.
Result<> SaveReportPdf(const ReportDocument &document, const QString &path);

// Asks where to save the PDF, starting from `suggested`; empty when cancelled.
using ReportPdfChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
// Replaces the save dialog of the preview (tests save without a file dialog); an empty function
// restores it. Returns the chooser in place before.
ReportPdfChooser SetReportPdfChooser(ReportPdfChooser chooser);
