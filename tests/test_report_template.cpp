// Report templates as a centre edits them: what a template file says, the messages for a lost
// or a damaged one and for a mistake on a given line, how field values print, and how long the
// paper gets.
#include "core/money.h"
#include "output/report_template.h"
#include "support/result_outcome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// Checks the plain-text report template format end to end. ParseReportTemplate reads a [report]
// section of paper and font settings and bands holding text, field and line elements measured in
// millimetres, refusing each mistake with a message that names its line in the text.
// LoadReportTemplate reads a file in UTF-8, with or without a BOM, or in GBK, and reduces any
// failure to a lost or damaged message. FormatReportValue prints money, numbers, text and
// date-times, ReportFieldValue looks names up in the current detail row or the bill, and
// paperHeight and ReportPageOf size the page from the content. The metatype declarations let the
// two enums serve as data-driven test columns.
Q_DECLARE_METATYPE(ReportElement::Kind)
Q_DECLARE_METATYPE(ReportAlign)

namespace {

// Line numbers matter: the tests below name them.
const QString Sample = QStringLiteral(
    "# a comment\n"
    "; another comment\n"
    "[report]\n"
    "name   = 测试单\n"
    "width  = 80\n"
    "left   = 3\n"
    "right  = 2.5\n"
    "top    = 4\n"
    "bottom = 6\n"
    "font   = WenQuanYi Micro Hei\n"
    "size   = 9\n"
    "\n"
    "[header]\n"
    "height = 20\n"
    "text  \"账单号：\" x=0 y=1 w=15 h=4.5\n"
    "field 账单号 x=15 y=1 w=59.5 h=4.5 size=12 bold align=center\n"
    "line x=0 y=6 w=74.5 dash weight=0.3\n"
    "text \"第一行\\n第二行 \\\"引\\\"\" x=0 y=7 w=74.5 h=9 wrap valign=top align=right italic font=\"Noto Sans\"\n"
    "\n"
    "[detail]\n"
    "height = 4.5\n"
    "field brandname x=0 y=0 w=32 h=4.5\n"
    "field XFMNY x=57 y=0 w=17.5 h=4.5 align=right format=\"###0.00\"\n"
    "\n"
    "[summary]\n"
    "height = 10\n"
    "\n"
    "[footer]\n"
    "height = 7.5\n"
    "field end x=0 y=0 w=74.5 h=7 align=centre bold=no\n");

// A failed open records the failure and returns from this helper only, so the calling test still
// runs on.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Dereferences the parse result unchecked, so every text given here must be a valid amount.
Money M(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

} // namespace

class TestReportTemplate : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    void readsTheReportAndItsBands()
    {
        const Result<ReportTemplate> read = ParseReportTemplate(Sample);
        QVERIFY2(read, qPrintable(outcome(read)));
        QCOMPARE(read->name, QString("测试单"));
        QCOMPARE(read->paperWidth, 80.0);
        QCOMPARE(read->marginLeft, 3.0);
        QCOMPARE(read->marginRight, 2.5);
        QCOMPARE(read->marginTop, 4.0);
        QCOMPARE(read->marginBottom, 6.0);
        // The font value runs to the end of its line, spaces included, and size 9 becomes the
        // point size every element starts from.
        QCOMPARE(read->font.family, QString("WenQuanYi Micro Hei"));
        QCOMPARE(read->font.pointSize, 9.0);
        QCOMPARE(read->header.height, 20.0);
        QCOMPARE(read->detail.height, 4.5);
        QCOMPARE(read->summary.height, 10.0);
        // A band that only sets its height still counts as present, with no elements.
        QVERIFY(read->summary.present);
        QVERIFY(read->summary.elements.isEmpty());
        QCOMPARE(read->footer.height, 7.5);
        // Elements keep the order written: in the header, 0 is the label, 1 the bill number field,
        // 2 the rule and 3 the wrapped text.
        QCOMPARE(read->header.elements.size(), 4);
        QCOMPARE(read->detail.elements.size(), 2);
        QCOMPARE(read->footer.elements.size(), 1);
    }

    void readsEachElement_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<int>("index");
        QTest::addColumn<ReportElement::Kind>("kind");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QList<double>>("box");  // x, y, w, h
        QTest::addColumn<QString>("font");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<ReportAlign>("align");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("line");

        using K = ReportElement::Kind;
        const QString wqy = QStringLiteral("WenQuanYi Micro Hei");
        // An element with no font settings inherits the report's family and 9 points; the last
        // column is the element's line in Sample, counted from one with comment and blank lines
        // included.
        QTest::newRow("literal text takes the report's font")
            << "header" << 0 << K::Text << "账单号：" << QList<double>{0, 1, 15, 4.5} << wqy << 9.0
            << false << ReportAlign::Left << "" << 15;
        QTest::newRow("field with its own size, bold, centred")
            << "header" << 1 << K::Field << "账单号" << QList<double>{15, 1, 59.5, 4.5} << wqy
            << 12.0 << true << ReportAlign::Center << "" << 16;
        // A line given only w stores a height of 0.
        QTest::newRow("line") << "header" << 2 << K::Line << "" << QList<double>{0, 6, 74.5, 0}
                              << wqy << 9.0 << false << ReportAlign::Left << "" << 17;
        // Inside quotes a backslash-n becomes a newline and a backslash-quote a quote; a quoted
        // font value replaces only the family, so the size stays 9.
        QTest::newRow("quoted text with escapes and a font of its own")
            << "header" << 3 << K::Text << "第一行\n第二行 \"引\"" << QList<double>{0, 7, 74.5, 9}
            << "Noto Sans" << 9.0 << false << ReportAlign::Right << "" << 18;
        QTest::newRow("detail field with a number format")
            << "detail" << 1 << K::Field << "XFMNY" << QList<double>{57, 0, 17.5, 4.5} << wqy << 9.0
            << false << ReportAlign::Right << "###0.00" << 23;
        // bold=no gives false, and centre is taken as center.
        QTest::newRow("bold=no and the British spelling of centre")
            << "footer" << 0 << K::Field << "end" << QList<double>{0, 0, 74.5, 7} << wqy << 9.0
            << false << ReportAlign::Center << "" << 30;
    }
    void readsEachElement()
    {
        QFETCH(QString, band);
        QFETCH(int, index);
        const Result<ReportTemplate> read = ParseReportTemplate(Sample);
        QVERIFY2(read, qPrintable(outcome(read)));
        // Any band name other than header or detail selects the footer.
        const ReportBand &b = band == "header" ? read->header : band == "detail" ? read->detail : read->footer;
        // Checked first so a wrong index fails the row instead of reading past the list.
        QVERIFY(index < b.elements.size());
        const ReportElement &e = b.elements[index];
        QTEST(e.kind, "kind");
        QTEST(e.content, "content");
        QTEST(QList<double>({e.x, e.y, e.width, e.height}), "box");
        QTEST(e.font.family, "font");
        QTEST(e.font.pointSize, "size");
        QTEST(e.font.bold, "bold");
        QTEST(e.align, "align");
        QTEST(e.format, "format");
        QTEST(e.lineNumber, "line");
    }

    void elementFlags()
    {
        const Result<ReportTemplate> read = ParseReportTemplate(Sample);
        QVERIFY(read);
        // Element 2 is the rule: the bare word dash sets dashed, and weight keeps its fraction.
        const ReportElement &line = read->header.elements[2];
        QVERIFY(line.dashed);
        QCOMPARE(line.weight, 0.3);
        const ReportElement &text = read->header.elements[3];
        QVERIFY(text.wrap);
        QVERIFY(text.font.italic);
        QCOMPARE(text.valign, ReportVAlign::Top);
        // Element 0 sets neither flag, so text defaults to no wrapping and middle vertical
        // alignment.
        QVERIFY(!read->header.elements[0].wrap);
        QCOMPARE(read->header.elements[0].valign, ReportVAlign::Middle);
    }

    // A centre edits the file by hand: each mistake is refused with its line and what is wrong,
    // which is logged for whoever fixes the file.
    void mistakesNameTheirLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Four valid lines come first, so each faulty element below sits on the fifth line of its
        // text.
        const QString head = QStringLiteral("[report]\nwidth = 80\n[header]\nheight = 10\n");
        QTest::newRow("misspelt attribute") << head + "text \"a\" x=0 y=0 w=1 h=1 sise=9\n"
                                            << "第5行：不认识的属性“sise”";
        QTest::newRow("size not a number") << head + "field a x=0 y=0 w=1 h=1 size=big\n"
                                           << "第5行：size=big 不是有效的字号";
        // Only a dot separates decimals; with a comma the value is no millimetre count at all.
        QTest::newRow("decimal comma") << head + "field a x=0,5 y=0 w=1 h=1\n"
                                       << "第5行：x=0,5 不是有效的毫米数";
        QTest::newRow("negative position") << head + "field a x=-1 y=0 w=1 h=1\n"
                                           << "第5行：x=-1 不是有效的毫米数";
        // Positions may be zero but not negative, while a width must be above zero.
        QTest::newRow("zero width") << head + "field a x=0 y=0 w=0 h=1\n"
                                    << "第5行：w=0 不是有效的毫米数";
        // A field needs all four of x, y, w and h; two alone give the missing-box message rather
        // than a per-value one.
        QTest::newRow("no size") << head + "field a x=0 y=0\n"
                                 << "第5行：需要位置和大小：x、y、w、h（毫米）";
        QTest::newRow("field without a name") << head + "field x=0 y=0 w=1 h=1\n"
                                              << "第5行：字段元素没有字段名";
        QTest::newRow("two texts") << head + "text \"a\" \"b\" x=0 y=0 w=1 h=1\n"
                                   << "第5行：“b”是多余的：文字只能有一个";
        QTest::newRow("open quote") << head + "text \"a x=0 y=0 w=1 h=1\n" << "第5行：引号没有结束";
        // An unquoted single word is accepted as the text; only the alignment value is refused.
        QTest::newRow("unknown alignment") << head + "text a x=0 y=0 w=1 h=1 align=middle\n"
                                           << "第5行：align=middle 应为 left、center 或 right";
        QTest::newRow("line without length") << head + "line x=0 y=1\n"
                                             << "第5行：线条需要 w 或 h（长度）";
        QTest::newRow("unknown section") << head + "[title]\nheight = 3\n"
                                         << "第5行：不认识的节“[title]”（可用：report、header、detail、summary、footer）";
        // Section names ignore case, so [HEADER] repeats [header].
        QTest::newRow("band twice") << head + "[HEADER]\n" << "第5行：[header] 出现了两次";
        QTest::newRow("element in [report]") << "[report]\nwidth = 80\ntext a x=0 y=0 w=1 h=1\n"
                                             << "第3行：[report] 里不能放元素，请放在 [header]、[detail]、[summary] 或 [footer] 里";
        QTest::newRow("unknown key in a band") << head + "hight = 4\n"
                                               << "第5行：不认识的设置“hight”（这里只有 height）";
        QTest::newRow("text before any section") << "width = 80\n[report]\n"
                                                 << "第1行：内容必须写在节里，文件应以 [report] 开始";
        // Checks on the whole file carry no line prefix.
        QTest::newRow("no report section") << "[header]\nheight = 3\n"
                                           << "没有 [report] 节，这不是报表模板";
        QTest::newRow("no width") << "[report]\nname = x\n" << "[report] 没有给出纸张宽度 width";
        // 30 + 28 is 58, equal to the width, and equality is refused too: the printable width must
        // stay above zero.
        QTest::newRow("margins wider than the paper") << "[report]\nwidth = 58\nleft = 30\nright = 28\n"
                                                      << "左右边距之和不小于纸张宽度";
        // Every band needs its height; this message does not say which band lacks it.
        QTest::newRow("band without height") << "[report]\nwidth = 58\n[detail]\nfield a x=0 y=0 w=1 h=1\n"
                                             << "有一节没有给出高度 height";
    }
    void mistakesNameTheirLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(outcome(ParseReportTemplate(text)), message);
    }

    void lostAndDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
        QTest::addColumn<QString>("suffix");
        QTest::newRow("missing") << QByteArray() << " 文件可能已丢失!";
        // A file holding only a newline exists, so it counts as damaged, not lost.
        QTest::newRow("empty") << QByteArray("\n") << " 文件可能已被破坏!";
        // A binary template of another program, copied over ours.
        QTest::newRow("binary") << QByteArray("TPF0\x0bTppReport\x00\x01\x02\xff\xfe", 16)
                                << " 文件可能已被破坏!";
        // A mistake on one line loses its detail here: loading reports it with the same damaged
        // suffix as foreign bytes.
        QTest::newRow("a mistake inside") << QByteArray("[report]\nwidth = 80\n[header]\nheight=5\nfield a x=0\n")
                                          << " 文件可能已被破坏!";
    }
    void lostAndDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, suffix);
        // Each row gets its own subfolder named by its data tag, so the missing row finds no file
        // that another row wrote.
        const QString path = dir_.filePath(QStringLiteral("%1/结账单.rtm").arg(QTest::currentDataTag()));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The empty row writes nothing, leaving the path absent.
        if (!bytes.isEmpty())
            WriteFile(path, bytes);
        // The message shows the path with native separators followed by the row's suffix.
        QCOMPARE(outcome(LoadReportTemplate(path)), QDir::toNativeSeparators(path) + suffix);
    }

    // Editors on older desks save in GBK; a BOM from others is no mistake either.
    void readsGbkAndUtf8WithBom()
    {
        const QString text = QStringLiteral("[report]\nwidth = 58\n[header]\nheight = 5\ntext \"结账单\" x=0 y=0 w=10 h=5\n");
        QStringEncoder gbk("GBK");
        // GBK is looked up by name and a Qt build may lack it, so an invalid encoder stops the
        // test here.
        QVERIFY(gbk.isValid());
        const QString gbkPath = dir_.filePath("gbk.rtm");
        WriteFile(gbkPath, gbk.encode(text));
        const QString bomPath = dir_.filePath("bom.rtm");
        // The three UTF-8 BOM bytes go in front of otherwise plain UTF-8 text.
        WriteFile(bomPath, "\xEF\xBB\xBF" + text.toUtf8());
        for (const QString &path : {gbkPath, bomPath}) {
            const Result<ReportTemplate> read = LoadReportTemplate(path);
            QVERIFY2(read, qPrintable(outcome(read)));
            // The loaded template keeps the path it was read from.
            QCOMPARE(read->path, path);
            // value(0) yields an empty element when the header has none, so a failed read shows as
            // a mismatch, not a crash.
            QCOMPARE(read->header.elements.value(0).content, QString("结账单"));
        }
    }

    void formatsValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("printed");
        const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 30));
        auto money = [](const char *text) { return QVariant::fromValue(M(text)); };
        QTest::newRow("amount") << money("12.5") << "###0.00" << "12.50";
        // Money prints with two decimals even without a format.
        QTest::newRow("amount without a format") << money("12.5") << "" << "12.50";
        // Half up from the exact value: as a double 1.005 is 1.00499…, which would print 1.00.
        QTest::newRow("half up, exact") << money("1.005") << "###0.00" << "1.01";
        QTest::newRow("half up, negative") << money("-12.345") << "###0.00" << "-12.35";
        QTest::newRow("numeric text, exact") << QVariant("1.005") << "0.00" << "1.01";
        // -0.004 rounds to 0.00 and the minus is dropped rather than printing -0.00.
        QTest::newRow("rounds to zero without a sign") << money("-0.004") << "0.00" << "0.00";
        QTest::newRow("grouped") << money("1234567.891") << "#,##0.00" << "1,234,567.89";
        // Rounding the last kept place can carry into a new digit: 999999999999.9999 becomes
        // 1000000000000.00.
        QTest::newRow("large amount") << money("999999999999.9999") << "###0.00" << "1000000000000.00";
        QTest::newRow("optional decimals, whole") << money("2") << "0.##" << "2";
        QTest::newRow("optional decimals, half") << money("1.5") << "0.##" << "1.5";
        // With # before the point no integer digit is forced, so 0.5 prints .50.
        QTest::newRow("no integer digit asked") << money("0.5") << "#.00" << ".50";
        QTest::newRow("padded integer") << QVariant(7) << "000" << "007";
        // Places beyond those the value holds are padded with zeros.
        QTest::newRow("more decimals than kept") << money("1.2345") << "0.000000" << "1.234500";
        // The minus goes before the text that leads the pattern, not next to the digits.
        QTest::newRow("text around the number") << money("-12") << "¥#,##0.00元" << "-¥12.00元";
        QTest::newRow("whole number") << QVariant(3) << "0" << "3";
        QTest::newRow("whole number without a format") << QVariant(3) << "" << "3";
        // Text that is not a number prints unchanged whatever the format.
        QTest::newRow("text stays text") << QVariant("A012") << "###0.00" << "A012";
        // An invalid value prints as empty text, even under a numeric format.
        QTest::newRow("missing field") << QVariant() << "###0.00" << "";
        QTest::newRow("date-time") << QVariant(when) << "yyyy-MM-dd hh:mm" << "2026-03-07 09:05";
        QTest::newRow("date-time without a format") << QVariant(when) << "" << "2026-03-07 09:05:30";
        // Text that reads as a date-time is parsed before the pattern is applied.
        QTest::newRow("date-time as text") << QVariant("2026-03-07 09:05:30") << "MM月dd日 hh:mm"
                                           << "03月07日 09:05";
    }
    void formatsValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QTEST(FormatReportValue(value, format), "printed");
    }

    // Five names are read from the current line, whatever their case; all others from the bill.
    void fieldsComeFromTheLineOrTheBill()
    {
        ReportData data;
        // Only names listed in detailFields are looked up in a row; the master also holds
        // brandname, which must never be returned for it.
        data.detailFields = {"brandname", "xfmny"};
        data.master = {{"账单号", "B001"}, {"Head", "欢迎"}, {"brandname", "not a line"}};
        data.detail = {{{"brandname", "啤酒"}, {"xfmny", QVariant::fromValue(M("-12.5"))}},
                       {{"BRANDNAME", "毛巾"}}};
        QCOMPARE(ReportFieldValue(data, "账单号", 0).toString(), QString("B001"));
        // Master lookup ignores case: head finds the Head entry.
        QCOMPARE(ReportFieldValue(data, "head", -1).toString(), QString("欢迎"));
        QCOMPARE(ReportFieldValue(data, "BrandName", 0).toString(), QString("啤酒"));
        // Row keys ignore case too: BRANDNAME in row 1 answers brandname.
        QCOMPARE(ReportFieldValue(data, "brandname", 1).toString(), QString("毛巾"));
        QVERIFY(!ReportFieldValue(data, "brandname", -1).isValid());  // outside the detail band
        // A detail name missing from its row gives an invalid value and does not fall back to the
        // master.
        QVERIFY(!ReportFieldValue(data, "xfmny", 1).isValid());
        QVERIFY(!ReportFieldValue(data, "nosuchfield", 0).isValid());

        ReportElement amount;
        amount.kind = ReportElement::Kind::Field;
        amount.content = "XFMNY";
        amount.format = "###0.00";
        // A field element looks up its content, here XFMNY for the xfmny key, and prints it with
        // the element's format, so -12.5 becomes -12.50.
        QCOMPARE(ReportElementText(amount, data, 0), QString("-12.50"));
        ReportElement literal;
        literal.content = "合计";
        // A default element prints its content as written, with no lookup.
        QCOMPARE(ReportElementText(literal, data, 0), QString("合计"));
    }

    // The example of the format's description is a template that reads, as long as it says.
    void documentedExampleReads()
    {
        // QFINDTESTDATA finds the file relative to the test's source folder.
        QFile readme(QFINDTESTDATA("../report/RTM/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        // The example is the first fenced block whose first line is a # comment.
        const qsizetype start = text.indexOf(QStringLiteral("```\n# "));
        QVERIFY(start >= 0);
        const qsizetype end = text.indexOf(QStringLiteral("```"), start + 3);
        // Skipping the four characters of the opening fence and its newline starts the text at
        // that comment; the length stops before the closing fence.
        const Result<ReportTemplate> read = ParseReportTemplate(text.mid(start + 4, end - start - 4));
        QVERIFY2(read, qPrintable(outcome(read)));
        // With three detail lines the example must come to 49 mm.
        QCOMPARE(read->paperHeight(3), 49.0);
        QCOMPARE(read->detail.elements.size(), 2);
    }

    void paperIsAsLongAsTheContent()
    {
        const Result<ReportTemplate> read = ParseReportTemplate(Sample);
        QVERIFY(read);
        // header 20 + summary 10 + footer 7.5 + margins 4 and 6, and 4.5 a line
        QCOMPARE(read->paperHeight(0), 47.5);
        QCOMPARE(read->paperHeight(3), 61.0);

        ReportDocument document{*read, {}, {}, "结账单"};
        // Three empty rows count as three lines; only the row count reaches the height.
        document.data.detail = {{}, {}, {}};
        ReportPage page = ReportPageOf(document);
        // Without a paper, the width and all four margins come from the template.
        QCOMPARE(QList<double>({page.width, page.height, page.left, page.right, page.top, page.bottom}),
                 QList<double>({80, 61, 3, 2.5, 4, 6}));

        // A custom paper of the settings sets width and side margins; the length stays the
        // content's.
        document.paper = ReportPaper{"Custom", true, 76, 200, 1, 1.5};
        page = ReportPageOf(document);
        // Top and bottom stay the template's 4 and 6, and the paper's 200 does not replace the
        // computed 61.
        QCOMPARE(QList<double>({page.width, page.height, page.left, page.right, page.top, page.bottom}),
                 QList<double>({76, 61, 1, 1.5, 4, 6}));
    }
};

QTEST_APPLESS_MAIN(TestReportTemplate)
#include "test_report_template.moc"
