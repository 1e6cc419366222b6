// The receipt on paper: each shipped template filled with a small bill and written as a real
// PDF whose text and page size are read back, the print preview with its PDF button, the
// message when the computer has no printer, and a real print queue (CUPS with a PDF printer,
// started by test.sh through tests/cups_queue.sh) whose printed file is read back. Only this
// test prints there: it points CUPS at the queue before Qt first asks for printers.
#include "core/ini_file.h"
#include "core/money.h"
#include "core/program_folder.h"
#include "core/system_ini.h"
#include "output/window_report_render.h"
#include "frontdesk/receipt.h"
#include "support/message_recorder.h"
#include "support/result_outcome.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QString BillNumber = QStringLiteral("20260307-0042");
const QStringList TemplateFiles = {QStringLiteral("结账单80.rtm"), QStringLiteral("结账单58.rtm"),
                                   QStringLiteral("结账单.rtm")};

Money M(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

CheckoutLine Line(int reco, const QString &name, const char *number, const char *price, const char *amount)
{
    CheckoutLine line;
    line.reco = reco;
    line.line.brandname = name;
    line.line.number = M(number);
    line.price = M(price);
    line.xfmny = M(amount);
    return line;
}

// Three lines, one of them a towel handed back (a negative amount), paid with a deposit, then
// in cash (100 handed over) and by WeChat.
ReceiptBill SmallBill()
{
    ReceiptBill bill;
    bill.billcode = BillNumber;
    bill.payingTag = QStringLiteral("A08");
    bill.deposit = M("50");
    bill.opened = QDateTime(QDate(2026, 3, 7), QTime(18, 2, 11));
    bill.settled = QDateTime(QDate(2026, 3, 7), QTime(21, 30, 5));
    bill.persons = 2;
    bill.cashier = QStringLiteral("张三");
    bill.consumption = M("118");
    bill.discount = M("10");
    bill.receivable = M("108");
    bill.settlement = M("58");
    bill.memo = QStringLiteral("生日优惠");
    bill.payments = {{QStringLiteral("现金"), M("40")}, {QStringLiteral("微信支付"), M("18")}};
    bill.received = M("100");
    bill.change = M("60");
    bill.lines = {Line(1, QStringLiteral("足浴按摩"), "1", "88", "88"),
                  Line(2, QStringLiteral("青岛啤酒"), "2", "12.5", "25"),
                  Line(3, QStringLiteral("退毛巾"), "-1", "5", "-5")};
    return bill;
}

QString Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a reader of the PDF finds in it, line by line as laid out.
QString PdfText(const QString &path)
{
    return Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                             QStringLiteral("UTF-8"), path, QStringLiteral("-")});
}

// The first page's size in millimetres.
QSizeF PdfPageSize(const QString &path)
{
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = size.match(Run(QStringLiteral("pdfinfo"), {path}));
    if (!match.hasMatch())
        return {};
    return QSizeF(match.captured(1).toDouble() * 25.4 / 72, match.captured(2).toDouble() * 25.4 / 72);
}

// Everything the receipt must say: the bill's head, its lines in order with their amounts, then
// the totals, the means paid, what was handed over and the change, and the end line; where the bill's own details stand is the template's choice.
void VerifyReceiptText(const QString &text)
{
    QVERIFY2(!text.isEmpty(), "no text in the PDF");
    const QString why = QStringLiteral("“%1” is missing or out of order in:\n%2");
    for (const QString &expected : {BillNumber, QStringLiteral("A08"), QStringLiteral("2026-03-07 21:30:05"),
                                    QStringLiteral("张三"), QStringLiteral("生日优惠")})
        QVERIFY2(text.contains(expected), qPrintable(why.arg(expected, text)));
    const QStringList inOrder = {QStringLiteral("Velmora洗浴中心"), QStringLiteral("足浴按摩"),
                                 QStringLiteral("88.00"), QStringLiteral("青岛啤酒"),
                                 QStringLiteral("25.00"), QStringLiteral("退毛巾"),
                                 QStringLiteral("-5.00"), QStringLiteral("118.00"),
                                 QStringLiteral("108.00"), QStringLiteral("58.00"),
                                 QStringLiteral("现金 40.00"), QStringLiteral("微信支付 18.00"),
                                 QStringLiteral("100.00"), QStringLiteral("60.00"),
                                 QStringLiteral("谢谢惠顾，欢迎再次光临")};
    qsizetype from = 0;
    for (const QString &expected : inOrder) {
        const qsizetype at = text.indexOf(expected, from);
        QVERIFY2(at >= 0, qPrintable(why.arg(expected, text)));
        from = at + expected.size();
    }
}

} // namespace

class ReceiptTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

    void setPaperWidth(const QString &width)
    {
        IniFile ini(SystemIniPath());
        QVERIFY(ini.setValue(IniNames::PrintSet, IniNames::PaperWidth, width));
        QVERIFY(ini.flush());
    }

    ReportDocument receipt()
    {
        const Result<ReportDocument> prepared = PrepareReceipt(SmallBill());
        if (!prepared)
            qWarning().noquote() << outcome(prepared);
        return prepared ? *prepared : ReportDocument();
    }

private slots:
    void initTestCase()
    {
        const QByteArray queueServer = qgetenv("VELMORA_TEST_CUPS_SERVER");
        if (!queueServer.isEmpty() && qEnvironmentVariableIsEmpty("VELMORA_TEST_NO_PRINTER"))
            qputenv("CUPS_SERVER", queueServer);
        QVERIFY(home_.isValid());
        qputenv("VELMORA_HOME", home_.path().toUtf8());
        QVERIFY(QDir(home_.path()).mkpath(QStringLiteral("report/RTM")));
        for (const QString &file : TemplateFiles) {
            const QString shipped = QFINDTESTDATA(QStringLiteral("../report/RTM/") + file);
            QVERIFY2(!shipped.isEmpty(), qPrintable(file));
            QVERIFY(QFile::copy(shipped, home_.filePath(QStringLiteral("report/RTM/") + file)));
        }
        IniFile ini(SystemIniPath());
        QVERIFY(ini.setValue(IniNames::PrintSet, IniNames::PaperHead, QStringLiteral("Velmora洗浴中心")));
        QVERIFY(ini.setValue(IniNames::PrintSet, IniNames::PaperHead1, QStringLiteral("营业时间 10:00-02:00")));
        QVERIFY(ini.setValue(IniNames::PrintSet, IniNames::PaperEnd, QStringLiteral("谢谢惠顾，欢迎再次光临")));
        QVERIFY(ini.setValue(IniNames::PrintSet, IniNames::PaperEnd1, QStringLiteral("服务电话 0571-8888")));
        QVERIFY(ini.flush());
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext (Debian poppler-utils) is needed to read the receipts back");
    }

    void eachTemplatePrintsTheBill_data()
    {
        QTest::addColumn<QString>("paperWidth");
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");  // margins, header, summary, footer, three lines
        QTest::newRow("80 mm roll") << "80" << "结账单80.rtm" << 80.0 << 3 + 8 + 45 + 57 + 14 + 3 * 4.5;
        QTest::newRow("58 mm roll") << "58" << "结账单58.rtm" << 58.0 << 3 + 8 + 45 + 52 + 13 + 3 * 8.0;
        QTest::newRow("wide") << "" << "结账单.rtm" << 148.0 << 10 + 10 + 50 + 46 + 16 + 3 * 6.0;
    }
    void eachTemplatePrintsTheBill()
    {
        QFETCH(QString, paperWidth);
        QFETCH(QString, file);
        QFETCH(double, width);
        QFETCH(double, height);
        setPaperWidth(paperWidth);
        QCOMPARE(ReceiptTemplatePath(), home_.filePath(QStringLiteral("report/RTM/") + file));
        const ReportDocument document = receipt();
        QCOMPARE(document.layout.path, ReceiptTemplatePath());

        const QString pdf = home_.filePath(file + QStringLiteral(".pdf"));
        const Result<> saved = SaveReportPdf(document, pdf);
        QVERIFY2(saved, qPrintable(outcome(saved)));
        VerifyReceiptText(PdfText(pdf));
        const QSizeF page = PdfPageSize(pdf);
        QVERIFY2(qAbs(page.width() - width) < 0.2 && qAbs(page.height() - height) < 0.2,
                 qPrintable(QStringLiteral("page %1 x %2 mm").arg(page.width()).arg(page.height())));
        // The Chinese text is drawn with the font the templates name, embedded in the file.
        QVERIFY(Run(QStringLiteral("pdffonts"), {pdf}).contains(QStringLiteral("WenQuanYi")));
    }

    void unwritablePdfIsRefused()
    {
        setPaperWidth(QStringLiteral("80"));
        const QString path = home_.filePath(QStringLiteral("no/such/folder/结账单.pdf"));
        QCOMPARE(outcome(SaveReportPdf(receipt(), path)),
                 QStringLiteral("不能写入文件 %1，结账单没有保存！").arg(QDir::toNativeSeparators(path)));
    }

    void previewShowsTheReceiptAndSavesItAsPdf()
    {
        setPaperWidth(QStringLiteral("58"));
        const QString pdf = home_.filePath(QStringLiteral("preview"));
        const ReportPdfChooser previous = SetReportPdfChooser([&pdf](QWidget *, const QString &) { return pdf; });
        MessageRecorder messages;
        QString title;
        int pages = -1;
        bool saved = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            if (auto *view = dialog->findChild<QPrintPreviewWidget *>())
                pages = view->pageCount();
            if (auto *save = dialog->findChild<QAction *>(QStringLiteral("act_savepdf"))) {
                save->trigger();
                saved = true;
            }
            dialog->reject();
        });
        PreviewReport(receipt());
        SetReportPdfChooser(previous);
        QCOMPARE(title, QStringLiteral("结账单预览"));
        QCOMPARE(pages, 1);
        QVERIFY(saved);
        // The name chosen without an extension gets ".pdf".
        QCOMPARE(messages.texts(), QStringList(QStringLiteral("结账单已保存至%1.pdf").arg(QDir::toNativeSeparators(pdf))));
        VerifyReceiptText(PdfText(pdf + QStringLiteral(".pdf")));
    }

    // Runs itself again in a process that reaches no print server at all.
    void withoutAPrinterNothingIsPrinted()
    {
        if (qEnvironmentVariableIsEmpty("VELMORA_TEST_NO_PRINTER")) {
            QProcess child;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("VELMORA_TEST_NO_PRINTER"), QStringLiteral("1"));
            environment.insert(QStringLiteral("CUPS_SERVER"), home_.filePath(QStringLiteral("no-cups.sock")));
            environment.remove(QStringLiteral("PRINTER"));
            environment.remove(QStringLiteral("LPDEST"));
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::MergedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("withoutAPrinterNothingIsPrinted")});
            QVERIFY(child.waitForFinished(60000));
            QVERIFY2(child.exitCode() == 0, child.readAll().constData());
            return;
        }
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is configured outside CUPS");
        setPaperWidth(QStringLiteral("80"));
        QCOMPARE(outcome(PrintReport(receipt())), QStringLiteral("未找到打印机，结账单未打印！"));
    }

    // The default printer is the PDF printer of the test print queue: what it prints is a file.
    void printsStraightToTheDefaultPrinter()
    {
        if (!qEnvironmentVariableIsEmpty("VELMORA_TEST_NO_PRINTER"))
            QSKIP("runs in the main test process only");
        const QString queue = qEnvironmentVariable("VELMORA_TEST_PRINTER");
        const QString out = qEnvironmentVariable("VELMORA_TEST_PRINT_OUT");
        if (queue.isEmpty() || out.isEmpty() || qEnvironmentVariableIsEmpty("VELMORA_TEST_CUPS_SERVER"))
            QSKIP("no test print queue: test.sh starts one (as root), or "
                  "eval \"$(tests/cups_queue.sh start)\" before running this test");
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), queue);

        setPaperWidth(QStringLiteral("80"));
        const QDir folder(out);
        const QStringList before = folder.entryList({QStringLiteral("*.pdf")}, QDir::Files);
        const Result<> printed = PrintReport(receipt());
        QVERIFY2(printed, qPrintable(outcome(printed)));

        // The queue converts and writes the file in its own time; the text is there once the
        // file is complete.
        QString file;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const QString &name : folder.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
                    if (!before.contains(name) && PdfText(folder.filePath(name)).contains(BillNumber)) {
                        file = folder.filePath(name);
                        return true;
                    }
                }
                return false;
            }(),
            60000);
        // The distribution's PDF printer takes PostScript and rebuilds the PDF with
        // Ghostscript: the page looks as drawn, but its text layer keeps only part of the
        // Chinese (the full text is checked in the PDF written directly). What it keeps shows
        // that the receipt printed is this bill's, on the receipt's paper.
        const QString text = PdfText(file);
        qsizetype from = 0;
        for (const QString &expected : {BillNumber, QStringLiteral("A08"), QStringLiteral("足浴按摩"),
                                        QStringLiteral("青岛啤酒"), QStringLiteral("退毛巾"),
                                        QStringLiteral("118.00")}) {
            const qsizetype at = text.indexOf(expected, from);
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("“%1” not read back from %2:\n%3").arg(expected, file, text)));
            from = at + expected.size();
        }
        const QSizeF page = PdfPageSize(file);
        QVERIFY2(qAbs(page.width() - 80) < 0.5 && qAbs(page.height() - 140.5) < 0.5,
                 qPrintable(QStringLiteral("page %1 x %2 mm").arg(page.width()).arg(page.height())));
    }
};

QTEST_MAIN(ReceiptTest)
#include "uitest_receipt.moc"
