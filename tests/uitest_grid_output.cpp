// Exporting and printing a real grid: the messages the user sees, what lands in the file, the
// pages a long list prints on, and the report paper taken from the settings.
#include "core/window_application.h"
#include "output/window_grid_output.h"
#include "support/message_recorder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QHeaderView>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A missing or unreadable file yields an empty array, so comparisons fail instead of aborting, and
// a check can also show that a file kept its old bytes.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates any missing parent folders first. When the file cannot be opened, QVERIFY fails and
// returns from this helper only, and the calling test goes on.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Pages of a PDF file as written by Qt: one "/Type /Page" object per page.
int PdfPageCount(const QString &path)
{
    // The \b and the lookahead keep '/Type /Pages', the page-tree object, from being counted.
    // Latin-1 maps each byte to one character, so the binary streams in the file decode without
    // loss.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
    return int(QString::fromLatin1(ReadAll(path)).count(page));
}

// A model whose grid shows the sum of the amounts under the column.
class SummedModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    // GridFooterRole on the horizontal header supplies footer text. Only column 1, the amounts,
    // has one, a fixed 999.00, so each render has a sum line to lay out whatever the rows are.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == GridFooterRole && orientation == Qt::Horizontal)
            return section == 1 ? QVariant(QStringLiteral("999.00")) : QVariant();
        return QStandardItemModel::headerData(section, orientation, role);
    }
};

} // namespace

// init builds a fresh grid for each test and cleanup deletes it. The file chooser is replaced for
// the whole run by a lambda that returns choice_, so no save dialog appears unless a test puts the
// real one back.
class GridOutputTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Parented to grid_, so deleting grid_ in cleanup also frees it.
    QStandardItemModel *model_ = nullptr;
    QTableView *grid_ = nullptr;
    // Empty means the user cancelled the save dialog. choose fills it.
    std::optional<ExportFileChoice> choice_;
    // Counts how often ExportGrid asked for a file, proving that early refusals never reached the
    // chooser.
    int chooserCalls_ = 0;

    // Codes are zero-padded to three digits (row 0 gives A001, row 3 gives A004) and amounts rise
    // by ten per row (0.00, 10.00, …). Only the first row has a remark, one containing a comma, to
    // exercise CSV quoting.
    void fill(QStandardItemModel *model, int rows)
    {
        model->clear();
        model->setHorizontalHeaderLabels({"手牌号", "金额", "备注"});
        for (int r = 0; r < rows; ++r)
            model->appendRow({new QStandardItem(QString("A%1").arg(r + 1, 3, 10, QChar('0'))),
                              new QStandardItem(QString("%1.00").arg(r * 10)),
                              new QStandardItem(r == 0 ? "含,逗号" : "")});
    }

    // formatIndex picks the file type by its position in the save dialog's filters. The tests
    // below show 7 adding .csv and 6 adding .htm to a bare name, while 4 and 5 are refused
    // database types.
    void choose(const QString &name, int formatIndex)
    {
        choice_ = ExportFileChoice{dir_.filePath(name), formatIndex};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Qt's own dialog texts come from these translations, and saveDialogSpeaksChinese depends
        // on them.
        QVERIFY2(LoadQtTranslations(), "qtbase_zh_CN.qm not found: is qt6-translations-l10n installed?");
        // Installed once for the whole run. Each call is counted before choice_ is returned.
        SetExportFileChooser([this](QWidget *) { ++chooserCalls_; return choice_; });
    }
    // Passing an empty chooser puts the real dialog back.
    void cleanupTestCase() { SetExportFileChooser({}); }

    void init()
    {
        grid_ = new QTableView;
        model_ = new QStandardItemModel(grid_);
        fill(model_, 4);
        grid_->setModel(model_);
        // Whole-row, extended selection lets exportsWhatTheGridShows select separate rows.
        grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        grid_->resize(500, 300);
        grid_->show();
        // Reset for each test, so ExportGrid sees a cancel unless the test calls choose.
        choice_.reset();
        chooserCalls_ = 0;
    }
    void cleanup() { delete grid_; }

    void nothingToExport()
    {
        MessageRecorder messages;
        // There are three cases: no grid, a grid with no rows and a grid with no model. The first
        // gets the unsupported-content warning, the other two the no-data warning.
        ExportGrid(nullptr);
        model_->removeRows(0, model_->rowCount());
        ExportGrid(grid_);
        grid_->setModel(nullptr);
        ExportGrid(grid_);
        QCOMPARE(messages.texts(), QStringList({"当前内容不支持输出功能！", "当前没有数据导出！",
                                                "当前没有数据导出！"}));
        for (const MessageRecorder::Shown &shown : messages.shown) {
            QCOMPARE(shown.kind, MessageKind::Warning);
            QCOMPARE(shown.caption, QString("提示"));
        }
        // All three are refused before the file chooser is asked.
        QCOMPARE(chooserCalls_, 0);
    }

    void cancelledDialogDoesNothing()
    {
        MessageRecorder messages;
        // choice_ is empty, which the chooser returns as a cancel: one call, then nothing is shown
        // or written.
        ExportGrid(grid_);
        QCOMPARE(chooserCalls_, 1);
        QVERIFY(messages.shown.isEmpty());
    }

    void saveDialogOffersTheFileTypes()
    {
        // Keeps the scripted chooser and uses the real QFileDialog. The scripted one is restored
        // after ExportGrid so later tests stay scripted.
        const ExportFileChooser scripted = SetExportFileChooser({});
        QString title;
        QStringList filters;
        // The save dialog is modal, so this zero-delay timer runs inside its loop, reads the
        // dialog and rejects it as a cancel.
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                title = dialog->windowTitle();
                filters = dialog->nameFilters();
                dialog->reject();
            }
        });
        MessageRecorder messages;
        ExportGrid(grid_);
        SetExportFileChooser(scripted);
        QCOMPARE(title, QString("数据输出至..."));
        // The filters offered must match ExportFilterEntries in the same order.
        QCOMPARE(filters, ExportFilterEntries());
        QVERIFY(messages.shown.isEmpty());
    }

    // What the save dialog shows the user is Chinese: buttons, labels, tool tips and column
    // titles from Qt's translation, the file types named by us.
    void saveDialogSpeaksChinese()
    {
        // A mnemonic "(&S)" is the only Latin letter a translated text may carry.
        static const QRegularExpression mnemonic(QStringLiteral("\\(&[A-Za-z]\\)|&"));
        static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));
        // A .csv and a .bak file give the icon provider a known and an unfamiliar suffix to name,
        // and "." gives it a folder.
        WriteFile(dir_.filePath("old.csv"), "a");
        WriteFile(dir_.filePath("day.bak"), "a");
        const ExportFileChooser scripted = SetExportFileChooser({});
        QStringList shown, filters, types;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (auto *button : dialog->findChildren<QPushButton *>())
                if (button->isVisible())
                    shown << button->text();
            for (auto *label : dialog->findChildren<QLabel *>())
                if (label->isVisible() && !label->text().isEmpty())
                    shown << label->text();
            for (auto *button : dialog->findChildren<QToolButton *>())
                if (button->isVisible())
                    shown << button->toolTip();
            // Column headers are read only if the dialog has a child named treeView.
            if (auto *files = dialog->findChild<QTreeView *>("treeView"))
                for (int c = 0; c < files->model()->columnCount(); ++c)
                    shown << files->model()->headerData(c, Qt::Horizontal).toString();
            filters = dialog->nameFilters();
            if (auto *icons = dialog->iconProvider())
                for (const QString &name : {"old.csv", "day.bak", "."})
                    types << icons->type(QFileInfo(dir_.filePath(name)));
            dialog->reject();
        });
        ExportGrid(grid_);
        SetExportFileChooser(scripted);
        QVERIFY(shown.size() >= 8); // save, cancel, name, type, look in, the tools, the columns
        for (QString text : std::as_const(shown))
            QVERIFY2(!text.remove(mnemonic).contains(latin), qPrintable(text));
        for (const QString &filter : std::as_const(filters))
            QVERIFY2(filter.contains(han), qPrintable(filter));
        QCOMPARE(types, QStringList({"CSV 逗号分隔值文件", "BAK 文件", "文件夹"}));
    }

    void exportsWhatTheGridShows()
    {
        MessageRecorder messages;
        // Format 7 adds .csv to the bare name.
        choose("清单", 7);
        ExportGrid(grid_);
        const QString path = dir_.filePath("清单.csv");
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].kind, MessageKind::Info);
        QCOMPARE(messages.shown[0].caption, QString("提示"));
        // The path in the message uses native separators.
        QCOMPARE(messages.shown[0].text, "数据已输出至" + QDir::toNativeSeparators(path));
        // The file starts with a UTF-8 byte order mark and its lines end in CRLF. The remark
        // containing a comma is quoted, and empty remarks stay empty.
        QCOMPARE(ReadAll(path), QByteArray("\xEF\xBB\xBF") + QString(
                     "手牌号,金额,备注\r\nA001,0.00,\"含,逗号\"\r\nA002,10.00,\r\n"
                     "A003,20.00,\r\nA004,30.00,\r\n").toUtf8());

        // hidden column skipped, moved column in its place, only the selected rows
        grid_->setColumnHidden(2, true);
        // Moving section 1 to visual position 0 puts the amount first, and the export follows the
        // visual order.
        grid_->horizontalHeader()->moveSection(1, 0);
        // Rows 3 and 1 are selected in that order but written in row order, A002 before A004.
        grid_->selectionModel()->select(model_->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        grid_->selectionModel()->select(model_->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        choose("selected.txt", 3);
        ExportGrid(grid_);
        QCOMPARE(ReadAll(dir_.filePath("selected.txt")),
                 QByteArray("\xEF\xBB\xBF") + QString("金额\t手牌号\r\n10.00\tA002\r\n30.00\tA004\r\n").toUtf8());

        // one selected row is only the cursor: the whole list goes out
        grid_->selectionModel()->clearSelection();
        grid_->selectRow(2);
        choose("cursor.txt", 3);
        ExportGrid(grid_);
        // Five line ends: the header plus all four rows.
        QCOMPARE(ReadAll(dir_.filePath("cursor.txt")).count("\r\n"), 5);
    }

    void overwriteAsksFirst()
    {
        // The name is given without a suffix. Format 6 adds .htm, which lands on the existing
        // file.
        const QString path = dir_.filePath("exists.htm");
        WriteFile(path, "old");
        choose("exists", 6);

        MessageRecorder messages;
        ExportGrid(grid_);  // no answer scripted: Cancel
        QCOMPARE(messages.texts(), QStringList({"该文件已存在，要覆盖吗？"}));
        QCOMPARE(messages.shown[0].kind, MessageKind::Confirm);
        QCOMPARE(messages.shown[0].caption, QString("提示"));
        // The Cancel answer leaves the old contents untouched.
        QCOMPARE(ReadAll(path), QByteArray("old"));

        messages.clear();
        messages.answers = {MsgOk};
        ExportGrid(grid_);
        QCOMPARE(messages.last(), "数据已输出至" + QDir::toNativeSeparators(path));
        // After OK the file is rewritten as HTML, one cell per value.
        QVERIFY(ReadAll(path).contains("<td>A004</td>"));
    }

    void failuresAreReported()
    {
        MessageRecorder messages;
        // a "folder" that is a file: no user, not even root, can write below it
        WriteFile(dir_.filePath("plainfile"), "x");
        // Writing below a plain file fails, and the failure is reported as an Error rather than a
        // Warning.
        choose("plainfile/out", 1);
        ExportGrid(grid_);
        QCOMPARE(messages.texts(), QStringList({"数据输出失败！"}));
        QCOMPARE(messages.shown[0].kind, MessageKind::Error);
        QCOMPARE(messages.shown[0].caption, QString("提示"));

        // the database types are offered but refused before anything is asked or written
        messages.clear();
        WriteFile(dir_.filePath("old.dbf"), "old");
        // Format 4 is refused even though the chosen file exists: no overwrite question is asked,
        // and the file keeps its content.
        choose("old.dbf", 4);
        ExportGrid(grid_);
        QCOMPARE(messages.texts(), QStringList({"不支持输出为此格式，请选择其他文件类型。"}));
        QCOMPARE(ReadAll(dir_.filePath("old.dbf")), QByteArray("old"));
        // Format 5 is refused too and creates no file.
        choose("new", 5);
        ExportGrid(grid_);
        QVERIFY(!QFile::exists(dir_.filePath("new")));
    }

    void printingNeedsAPrinter()
    {
        // Only meaningful with no printer installed, since only then must PrintGrid refuse.
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer installed");
        MessageRecorder messages;
        PrintGrid(grid_, "客房消费明细", 1);
        QCOMPARE(messages.texts(), QStringList({"请先安装打印机！"}));
        QCOMPARE(messages.shown[0].kind, MessageKind::Warning);
        QCOMPARE(messages.shown[0].caption, QString("提示"));
    }

    void longListPrintsOnSeveralPages()
    {
        // Parented to grid_, so cleanup frees it with the grid.
        auto *summed = new SummedModel(grid_);
        fill(summed, 200);
        grid_->setModel(summed);
        const PrintHeaderFooter texts = GridPrintTexts("客房消费明细", "张三");

        // Each render writes a fresh high-resolution A4 PDF. RenderGridPages returns the number of
        // pages it produced, which is then checked against the pages actually in the file.
        auto render = [&](const QString &name) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir_.filePath(name));
            printer.setPageSize(QPageSize(QPageSize::A4));
            return RenderGridPages(&printer, grid_, texts);
        };
        const int pages = render("long.pdf");
        QCOMPARE(PdfPageCount(dir_.filePath("long.pdf")), pages);
        // A4 holds some dozens of rows at 9 pt: more than one page, far fewer than rows
        QVERIFY2(pages >= 3 && pages <= 12, qPrintable(QString::number(pages)));

        // fill clears the model first, leaving exactly one row.
        fill(summed, 1);
        QCOMPARE(render("short.pdf"), 1);
        QCOMPARE(PdfPageCount(dir_.filePath("short.pdf")), 1);
        // With no rows at all, a page is still printed.
        summed->removeRows(0, 1);
        QCOMPARE(render("empty.pdf"), 1);  // titles (and sums) only
    }

    void reportPaperFromSettings()
    {
        // A temporary home folder keeps the real settings untouched. VELMORA_HOME points the
        // settings at it, with system.ini under files/.
        QTemporaryDir home;
        qputenv("VELMORA_HOME", home.path().toUtf8());
        const QString ini = home.filePath("files/system.ini");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        MessageRecorder messages;

        // A custom paper gives width and height in millimetres, 80 by 200 here, and side margins
        // of 3 and 4.5.
        WriteFile(ini, "[printset]\nPaperName=Custom\nPaperHeight=200\nPaperWidth=80\n"
                       "paperleftside=3\npaperrightside=4.5\n");
        QVERIFY(ApplyReportPaper(&printer));
        QCOMPARE(printer.pageLayout().pageSize().size(QPageSize::Millimeter), QSizeF(80, 200));
        const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
        QCOMPARE(margins.left(), 3.0);
        QCOMPARE(margins.right(), 4.5);

        // A named paper is applied as its standard page size.
        WriteFile(ini, "[printset]\nPaperName=A5\n");
        QVERIFY(ApplyReportPaper(&printer));
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A5);

        // a broken custom paper is reported and the printer keeps its paper
        WriteFile(ini, "[printset]\nPaperName=Custom\nPaperHeight=200\nPaperWidth=eighty\n");
        // A width that is not a number makes ApplyReportPaper return false, leave A5 in place and
        // show one warning that quotes the bad value.
        QVERIFY(!ApplyReportPaper(&printer));
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A5);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].kind, MessageKind::Warning);
        QVERIFY(messages.last().contains("eighty"));
        // Unset so later tests do not read this temporary folder, which is removed when home goes
        // out of scope.
        qunsetenv("VELMORA_HOME");
    }
};

// Creates the QApplication and runs every private slot in declaration order.
QTEST_MAIN(GridOutputTest)
#include "uitest_grid_output.moc"
