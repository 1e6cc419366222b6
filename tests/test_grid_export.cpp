// Grid contents written to files that office programs open, the texts printed around a grid,
// and the report paper read from the settings.
#include "output/grid_export.h"
#include "output/report_paper.h"
#include "core/system_ini.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A plain table model; footer texts, when given, are the sums under the columns.
class TableModel : public QAbstractTableModel {
public:
    // The titles set the column count, and each inner list of cells is one row.
    QStringList titles;
    QList<QStringList> cells;
    // The footer is returned under GridFooterRole only while this list is non-empty.
    QStringList footer;

    // A valid parent returns 0, so the model is a flat table with no child rows.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(cells.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(titles.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // QStringList::value returns an empty default when an index is out of range, so a short
        // row gives an empty cell instead of failing.
        return cells.value(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return titles.value(section);
        // When the footer list is empty, this role returns an invalid QVariant. FromModel then
        // produces no footer at all (see the end of dataTakesTheGivenColumnsAndRows).
        if (orientation == Qt::Horizontal && role == GridFooterRole && !footer.isEmpty())
            return footer.value(section);
        return {};
    }
};

// Returns an empty array when the file cannot be opened, so a missing output fails the byte
// comparison.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The UTF-8 byte order mark, expected at the start of the CSV and TXT outputs.
const QByteArray Bom("\xEF\xBB\xBF");

} // namespace

class TestGridExport : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Cells that need care in one format or another.
    static GridExportData Tricky()
    {
        // The rows include a comma, double quotes, an embedded newline, a tab, markup characters,
        // a code with a leading zero ("001"), a decimal and a negative number.
        GridExportData data;
        data.titles = {"名称", "金额", "备注"};
        data.rows = {{"会员卡", "12.50", "a,b"},
                     {"say \"hi\"", "001", "line1\nline2"},
                     {"<b>&", "-3", "x\ty"}};
        return data;
    }

private slots:
    void filterListsTheTypesInOrder()
    {
        // ExportFormatFromIndex takes 1-based positions in this filter: 6 is the sixth entry, htm.
        // 0 and 8 fall outside the seven entries and return false.
        QCOMPARE(ExportFilterText(),
                 QString("MS_EXCEL 电子表格(*.xlsx);;MS_WORD 文档(*.rtf);;TEXT 文本文件(*.txt);;"
                         "dBASE 数据库(*.dbf);;PARADOX 数据库(*.db);;HTML 超文本格式(*.htm);;"
                         "CSV 逗号分隔值文件(*.csv)"));
        ExportFormat format;
        QVERIFY(ExportFormatFromIndex(6, &format));
        QCOMPARE(format, ExportFormat::Htm);
        QVERIFY(!ExportFormatFromIndex(0, &format));
        QVERIFY(!ExportFormatFromIndex(8, &format));
    }

    // Each row gives the chosen path, the format index and the expected file name.
    void extensionAddedOnlyWithoutAnyDot_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("xls") << "/home/u/清单" << 1 << "/home/u/清单.xlsx";
        // A name ending in ".XLS" in capitals gets an "x" appended with its own case kept, giving
        // ".XLSx"; a name already ending in ".xlsx" is left alone.
        QTest::newRow("xls typed") << "/home/u/清单.XLS" << 1 << "/home/u/清单.XLSx";
        QTest::newRow("xlsx typed") << "/home/u/清单.xlsx" << 1 << "/home/u/清单.xlsx";
        QTest::newRow("rtf") << "/home/u/list" << 2 << "/home/u/list.rtf";
        QTest::newRow("txt") << "/home/u/list" << 3 << "/home/u/list.txt";
        QTest::newRow("htm") << "/home/u/list" << 6 << "/home/u/list.htm";
        QTest::newRow("csv") << "/home/u/list" << 7 << "/home/u/list.csv";
        QTest::newRow("own extension") << "/home/u/list.dat" << 7 << "/home/u/list.dat";
        // A dot anywhere in the path, even in a folder name, stops the extension from being added,
        // although the file name itself has no dot.
        QTest::newRow("dot in a folder") << "/home/u/v2.1/list" << 1 << "/home/u/v2.1/list";
        // The two database formats never get an extension.
        QTest::newRow("dbf") << "/home/u/list" << 4 << "/home/u/list";
        QTest::newRow("paradox") << "/home/u/list" << 5 << "/home/u/list";
    }
    void extensionAddedOnlyWithoutAnyDot()
    {
        QFETCH(QString, chosen);
        QFETCH(int, format);
        QFETCH(QString, expected);
        QCOMPARE(ExportFileName(chosen, static_cast<ExportFormat>(format)), expected);
    }

    void dataTakesTheGivenColumnsAndRows()
    {
        TableModel model;
        model.titles = {"a", "b", "c"};
        model.cells = {{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
        model.footer = {"", "15", ""};
        // Each column pairs a model column with a title: model column 2 becomes "C", then model
        // column 0 becomes "A", and model column 1 is dropped.
        const QList<GridExportColumn> columns{{2, "C"}, {0, "A"}};

        const GridExportData all = GridExportData::FromModel(model, columns);
        QCOMPARE(all.titles, QStringList({"C", "A"}));
        QCOMPARE(all.rows, (QList<QStringList>{{"3", "1"}, {"6", "4"}, {"9", "7"}}));
        // The footer holds one entry per chosen column, taken from the model's footer. Columns 2
        // and 0 have empty sums, which gives {"",""}; choosing column 1 gives {"15"}.
        QCOMPARE(all.footer, QStringList({"", ""}));

        const QList<GridExportColumn> withSum{{1, "B"}};
        QCOMPARE(GridExportData::FromModel(model, withSum).footer, QStringList({"15"}));

        // selected rows in the order given, nothing outside the model, no sums under a part
        const GridExportData some = GridExportData::FromModel(model, columns, {2, 0, 7});
        QCOMPARE(some.rows, (QList<QStringList>{{"9", "7"}, {"3", "1"}}));
        QVERIFY(some.footer.isEmpty());

        model.footer.clear();
        // With no footer texts in the model, the footer is empty rather than a list of blanks.
        QVERIFY(GridExportData::FromModel(model, withSum).footer.isEmpty());
    }

    // The CSV starts with the BOM and separates records with CRLF. A field holding a comma, a
    // quote or a newline is wrapped in quotes, with inner quotes doubled, and the newline inside
    // stays a bare LF. Tabs and '<' are written unquoted.
    void csvQuotesAsRfc4180()
    {
        const QString path = dir_.filePath("out.csv");
        QVERIFY(WriteGridFile(Tricky(), ExportFormat::Csv, path));
        QCOMPARE(ReadAll(path), Bom + QString("名称,金额,备注\r\n"
                                              "会员卡,12.50,\"a,b\"\r\n"
                                              "\"say \"\"hi\"\"\",001,\"line1\nline2\"\r\n"
                                              "<b>&,-3,x\ty\r\n").toUtf8());
    }

    // Each cell's newline or tab becomes a space, so every row stays on one tabbed line. The
    // footer is written last, and its empty third cell leaves a trailing tab before CRLF.
    void txtIsOneTabbedLinePerRow()
    {
        const QString path = dir_.filePath("out.txt");
        GridExportData data = Tricky();
        data.footer = {"合计", "9.50", ""};
        QVERIFY(WriteGridFile(data, ExportFormat::Txt, path));
        QCOMPARE(ReadAll(path), Bom + QString("名称\t金额\t备注\r\n"
                                              "会员卡\t12.50\ta,b\r\n"
                                              "say \"hi\"\t001\tline1 line2\r\n"
                                              "<b>&\t-3\tx y\r\n"
                                              "合计\t9.50\t\r\n").toUtf8());
    }

    // &, <, > and " become entities, and a newline inside a cell becomes <br>. The literal "<b>"
    // from the cell must not appear anywhere in the page.
    void htmEscapesMarkup()
    {
        const QString path = dir_.filePath("out.htm");
        QVERIFY(WriteGridFile(Tricky(), ExportFormat::Htm, path));
        const QString html = QString::fromUtf8(ReadAll(path));
        QVERIFY(html.contains("<meta charset=\"utf-8\">"));
        QVERIFY(html.contains("<tr><th>名称</th><th>金额</th><th>备注</th></tr>"));
        QVERIFY(html.contains("<tr><td>say &quot;hi&quot;</td><td>001</td><td>line1<br>line2</td></tr>"));
        QVERIFY(html.contains("<td>&lt;b&gt;&amp;</td>"));
        QVERIFY(!html.contains("<b>"));
    }

    void rtfEscapesChineseAndBraces()
    {
        const QString path = dir_.filePath("out.rtf");
        GridExportData data = Tricky();
        data.rows << QStringList{"{a\\b}", "", ""};
        QVERIFY(WriteGridFile(data, ExportFormat::Rtf, path));
        const QByteArray rtf = ReadAll(path);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        for (char c : rtf)
            QVERIFY(static_cast<unsigned char>(c) < 0x80);
        QVERIFY(rtf.contains("\\u20250?\\u21592?\\u21345?\\cell"));  // 会员卡
        QVERIFY(rtf.contains("line1\\line line2"));
        QVERIFY(rtf.contains("\\{a\\\\b\\}"));
        // The row count is five: the title row plus four data rows. Five rows of three cells each
        // give 15 cell endings followed by a newline.
        QCOMPARE(rtf.count("\\row"), 5);
        QCOMPARE(rtf.count("\\cell\n"), 15);
        // balanced groups once escaped braces are left out
        int depth = 0;
        for (qsizetype i = 0; i < rtf.size(); ++i) {
            if (rtf[i] == '\\') { ++i; continue; }
            depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
            QVERIFY(depth >= 0);
        }
        QCOMPARE(depth, 0);
    }

    void xlsIsAWorkbook()
    {
        const QString path = dir_.filePath("out.xls");
        const Result<> written = WriteGridFile(Tricky(), ExportFormat::Xls, path);
        QVERIFY2(written, qPrintable(written ? QString() : written.error().text));
        // Xls writes a zip-based workbook, which starts with the zip local-header signature.
        QVERIFY(ReadAll(path).startsWith("PK\x03\x04"));
        // The sheet's contents are only checked where an unzip program exists; otherwise the test
        // is skipped after the signature check.
        if (QStandardPaths::findExecutable("unzip").isEmpty())
            QSKIP("unzip is not installed");
        QProcess unzip;
        // -p prints the named archive member to standard output instead of extracting it to disk.
        unzip.start("unzip", {"-p", path, "xl/worksheets/sheet1.xml"});
        QVERIFY(unzip.waitForFinished());
        QCOMPARE(unzip.exitCode(), 0);
        const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
        QVERIFY(sheet.contains("会员卡"));
        // Inside element text, a quote may be written either literally or as an entity; both forms
        // are accepted.
        QVERIFY(sheet.contains("say \"hi\"") || sheet.contains("say &quot;hi&quot;"));
        QVERIFY(sheet.contains("&lt;b&gt;&amp;"));
        // "12.50" is stored as the number 12.5 and "-3" as -3, while "001" stays a text cell so
        // its leading zeros survive.
        QVERIFY(sheet.contains("<v>12.5</v>"));  // a number, shown with two decimals
        QVERIFY(sheet.contains("<v>-3</v>"));
        QVERIFY(sheet.contains(">001<"));       // a code stays text
    }

    void databaseTypesAreRefusedAndWriteNothing_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("dbf") << 4;
        QTest::newRow("paradox") << 5;
    }
    void databaseTypesAreRefusedAndWriteNothing()
    {
        QFETCH(int, format);
        // Each format gets a path that does not exist yet, so any file found afterwards came from
        // the refused write.
        const QString fresh = dir_.filePath(QString("new%1").arg(format));
        const Result<> written = WriteGridFile(Tricky(), static_cast<ExportFormat>(format), fresh);
        QVERIFY(!written);
        // Both database types fail with ErrorKind::Refused and the same message asking for another
        // file type.
        QCOMPARE(written.error().kind, ErrorKind::Refused);
        QCOMPARE(written.error().text, QString("不支持输出为此格式，请选择其他文件类型。"));
        QVERIFY(!QFile::exists(fresh));
    }

    void failedWriteKeepsTheOldFile()
    {
        const QString path = dir_.filePath("kept.csv");
        QVERIFY(WriteGridFile(Tricky(), ExportFormat::Csv, path));
        const QByteArray before = ReadAll(path);
        // A refused write over an existing file leaves it byte-for-byte as before.
        QVERIFY(!WriteGridFile(Tricky(), ExportFormat::Paradox, path));
        QCOMPARE(ReadAll(path), before);

        // a "folder" that is a file cannot take the export, whoever runs it
        const Result<> notWritten = WriteGridFile(Tricky(), ExportFormat::Csv, path + "/inner.csv");
        QVERIFY(!notWritten);
        QVERIFY(!notWritten.error().text.isEmpty());
        QVERIFY(!WriteGridFile(Tricky(), ExportFormat::Xls, path + "/inner.xls"));
        QCOMPARE(ReadAll(path), before);
    }

    void printTexts()
    {
        // The title is trimmed of surrounding spaces, and the bold flag is set only when something
        // remains. The left footer puts a prefix before the user name.
        const PrintHeaderFooter titled = GridPrintTexts("  客房消费明细 ", "张三");
        QCOMPARE(titled.centreTitle, QString("客房消费明细"));
        QVERIFY(titled.titleBold16);
        QCOMPARE(titled.leftFooter, QString("制表人：张三"));
        QCOMPARE(titled.rightFooter, QString("第&[Page]页   共&[Pages]页"));
        // ExpandPageMacros replaces &[Page] with the page number and &[Pages] with the total: 2
        // and 15 give "第2页   共15页".
        QCOMPARE(ExpandPageMacros(titled.rightFooter, 2, 15), QString("第2页   共15页"));

        // A title of spaces trims to empty, so there is no centre title and no bold flag.
        const PrintHeaderFooter untitled = GridPrintTexts("   ", "张三");
        QVERIFY(untitled.centreTitle.isEmpty());
        QVERIFY(!untitled.titleBold16);
    }

    // Each row gives the paper name, the height, width and margin strings as they are stored in
    // the settings, and whether reading should succeed.
    void reportPaper_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("ok");
        QTest::newRow("custom") << "Custom" << "200" << "80" << "2.5" << "0" << true;
        // For a named paper the size fields are not checked, so even "x" as the width passes.
        QTest::newRow("named paper ignores the size") << "A4" << "" << "x" << "" << "" << true;
        QTest::newRow("no paper") << "" << "" << "" << "" << "" << true;
        QTest::newRow("width missing") << "Custom" << "200" << "" << "2" << "2" << false;
        QTest::newRow("margin not a number") << "Custom" << "200" << "80" << "2mm" << "2" << false;
        // A zero height is refused, while a zero margin (the "custom" row's right margin) is
        // accepted.
        QTest::newRow("height zero") << "Custom" << "0" << "80" << "2" << "2" << false;
        QTest::newRow("negative margin") << "Custom" << "200" << "80" << "-1" << "2" << false;
        // Margins of 30 + 30 = 60 mm exceed the 58 mm width, so this row is refused.
        QTest::newRow("margins wider than paper") << "Custom" << "200" << "58" << "30" << "30" << false;
        // "inf" parses to an infinite value, which is refused like any non-finite size.
        QTest::newRow("not finite") << "Custom" << "inf" << "80" << "2" << "2" << false;
    }
    void reportPaper()
    {
        QFETCH(QString, name);
        QFETCH(QString, height);
        QFETCH(QString, width);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(bool, ok);
        PrintSetIni printset;
        printset.PaperName = name;
        printset.PaperHeight = height;
        printset.PaperWidth = width;
        printset.paperleftside = left;
        printset.paperrightside = right;
        const Result<ReportPaper> read = ReadReportPaper(printset);
        QCOMPARE(bool(read), ok);
        QVERIFY(ok || !read.error().text.isEmpty());  // the user is told what to set
        // A failed read falls back to a default ReportPaper. The numbers are only compared when
        // the read paper is custom.
        const ReportPaper paper = read.value_or(ReportPaper());
        if (ok && paper.custom) {
            QCOMPARE(paper.heightMm, 200.0);
            QCOMPARE(paper.widthMm, 80.0);
            QCOMPARE(paper.leftMm, 2.5);
            QCOMPARE(paper.rightMm, 0.0);
        }
    }
};

QTEST_GUILESS_MAIN(TestGridExport)
#include "test_grid_export.moc"
