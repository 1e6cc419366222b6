#pragma once
// Printing and exporting what a grid shows: its visible columns in their order, with their
// titles, widths and, when the model gives them, the sums under the columns.
#include "output/grid_export.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QPageSize;
class QPagedPaintDevice;
class QPrinter;
class QPrinterInfo;
class QTableView;
class QWidget;

// printFlag 0 shows a print preview, 1 prints at once on the default printer. The page header
// carries the title, the footer the operator and the page number.
void PrintGrid(QTableView *grid, const QString &title, int printFlag);

// Draws every row of the grid on as many pages of the device as needed, the texts expanded
// for each page; returns the number of pages (0 when the device cannot be painted on).
int RenderGridPages(QPagedPaintDevice *device, QTableView *grid, const PrintHeaderFooter &texts);

// The grid's visible columns in the order it shows them, titled by the header.
QList<GridExportColumn> VisibleGridColumns(const QTableView &grid);

// Writes the grid (all rows, or the selected rows or area) to a file the user chooses.
void ExportGrid(QTableView *grid);

// The save dialog's answer: the chosen name and the index (1..7) of the chosen file type.
struct ExportFileChoice {
    QString path;
    int formatIndex = 0;
};
// Asks where to save; no value when cancelled.
using ExportFileChooser = std::function<std::optional<ExportFileChoice>(QWidget *parent)>;
// Replaces the save dialog (tests drive the export without a file dialog); an empty function
// restores it. Returns the chooser in place before.
ExportFileChooser SetExportFileChooser(ExportFileChooser chooser);

// Sets the printer's paper from section printset of system.ini: a paper of that name, or the
// custom size and left/right margins. False, after telling the user, when the custom paper's
// values are missing or not numbers; the printer is then left as it was.
bool ApplyReportPaper(QPrinter *printer);

// A paper known by this name ("A4", "A5", …), to Qt or to the printer; invalid when none is.
QPageSize NamedPageSize(const QString &name, const QPrinterInfo &printer);
