// The receipt of a settled bill as data: the template the paper width chooses, and the fields
// the templates read from the bill, its lines and the print settings.
#include "core/money.h"
#include "core/program_folder.h"
#include "frontdesk/receipt.h"
#include "support/result_outcome.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Checks the receipt side of checkout: which template file the print settings' paper width
// selects, and how ReceiptData turns a bill, its lines and the print settings into master fields
// and detail rows that ReportFieldValue finds and FormatReportValue prints. initTestCase points
// the program's home environment variable at a temporary folder before any test runs, so template
// paths and the lost-template message are built under it. M dereferences the parse unchecked, so
// every text passed to it must be a valid amount.
Money M(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

// Sets the amounts on the outer checkout line only; the inner line keeps its default price and
// amount unless a caller copies them over, as the package test does.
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

} // namespace

class TestReceipt : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    void initTestCase()
    {
        // An invalid temporary folder would leave every later template path pointing nowhere, so
        // the run stops here first.
        QVERIFY(home_.isValid());
        qputenv("VELMORA_HOME", home_.path().toUtf8());
    }

    void paperWidthChoosesTheTemplate_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("file");
        QTest::newRow("80") << "80" << "结账单80.rtm";
        QTest::newRow("58") << "58" << "结账单58.rtm";
        // The settings window stores what was typed: the same widths written otherwise.
        QTest::newRow("80 with blanks") << " 80 " << "结账单80.rtm";
        QTest::newRow("58.0") << "58.0" << "结账单58.rtm";
        // Any width other than 80 or 58, after trimming and reading it as a number, falls back to
        // the general template, as do an empty width and one carrying a unit.
        QTest::newRow("other width") << "76" << "结账单.rtm";
        QTest::newRow("none") << "" << "结账单.rtm";
        QTest::newRow("not a number") << "80mm" << "结账单.rtm";
    }
    void paperWidthChoosesTheTemplate()
    {
        QFETCH(QString, width);
        QFETCH(QString, file);
        PrintSetIni printset;
        printset.PaperWidth = width;
        // The expected path joins the home folder with forward slashes; only the lost-template
        // message converts to native separators.
        QCOMPARE(ReceiptTemplatePath(printset), home_.path() + "/report/RTM/" + file);
    }

    void billAndLinesBecomeFields()
    {
        ReceiptBill bill;
        bill.billcode = "20260307001";
        bill.payingTag = "A08";
        bill.deposit = M("100");
        bill.opened = QDateTime(QDate(2026, 3, 7), QTime(18, 0));
        bill.settled = QDateTime(QDate(2026, 3, 7), QTime(21, 30, 5));
        bill.persons = 2;
        bill.cashier = "张三";
        bill.consumption = M("150.5");
        bill.discount = M("15.05");
        bill.receivable = M("135");
        bill.settlement = M("35");
        bill.memo = "老客户";
        bill.payments = {{"现金", M("20")}, {"微信支付", M("15")}};
        bill.received = M("20");
        bill.change = M("0");
        bill.lines = {Line(1, "足浴", "1", "88", "88"), Line(2, "啤酒", "-1", "12.5", "-12.5")};
        PrintSetIni printset;
        printset.paperhead = "Velmora洗浴中心";
        printset.paperend = "谢谢惠顾";
        printset.paperhead1 = "电话 8888";
        printset.paperend1 = "欢迎再来";

        const ReportData data = ReceiptData(bill, printset);
        // Keys are the names templates use, not the bill's members: receivable prints as 实收金额 and
        // settlement as 结帐金额. Money prints with two decimals even with an empty format, so 100
        // becomes 100.00, and payments join name and amount with one space and entries with two.
        const QList<std::pair<QString, QString>> master = {
            {"账单号", "20260307001"}, {"romhandcode", "A08"}, {"押金", "100.00"},
            {"开单时间", "2026-03-07 18:00:00"}, {"结账时间", "2026-03-07 21:30:05"},
            {"消费人数", "2"}, {"结账人", "张三"}, {"消费总额", "150.50"}, {"优惠金额", "15.05"},
            {"实收金额", "135.00"}, {"结帐金额", "35.00"}, {"备注", "老客户"},
            {"付款明细", "现金 20.00  微信支付 15.00"}, {"客人支付", "20.00"}, {"找零", "0.00"},
            {"head", "Velmora洗浴中心"}, {"end", "谢谢惠顾"}, {"titel2", "电话 8888"}, {"end2", "欢迎再来"}};
        for (const auto &[field, printed] : master)
            QCOMPARE(FormatReportValue(ReportFieldValue(data, field, -1), QString()), printed);
        // Equal counts mean ReceiptData adds no master field beyond these nineteen.
        QCOMPARE(data.master.size(), master.size());

        QCOMPARE(data.detail.size(), 2);
        const QStringList expected[] = {{"1", "足浴", "1", "88.00", "88.00"},
                                        {"2", "啤酒", "-1", "12.50", "-12.50"}};
        for (int row = 0; row < 2; ++row) {
            QStringList printed;
            // The format 0.## drops the decimals of whole quantities, so 1 and -1 print bare; reco
            // has no format and prints as a plain integer, and the negative line keeps its minus
            // in the amount.
            for (const QString field : {"reco", "brandname", "number", "price", "xfmny"})
                printed << FormatReportValue(ReportFieldValue(data, field, row),
                                             field == "number" ? "0.##" : field == "reco" ? "" : "###0.00");
            QCOMPARE(printed, expected[row]);
        }
        // Detail names are the line's even where the bill has a field of that name.
        QVERIFY(!ReportFieldValue(data, "BrandName", -1).isValid());

        // a bill the desk took no amount for (credit, free, card only) prints no received or change
        bill.received.reset();
        // Received is reset and the payments emptied while change stays zero, yet all three fields
        // must print empty even under a money format.
        bill.payments.clear();
        const ReportData unpaid = ReceiptData(bill, printset);
        for (const QString field : {"客人支付", "找零", "付款明细"})
            QCOMPARE(FormatReportValue(ReportFieldValue(unpaid, field, -1), "###0.00"), QString());
    }

    // A package's contents print indented under it, without their 0.00; a free line that is
    // not part of it (another bill row, or a return) prints as any line.
    void packageContentsPrintUnderThePackage()
    {
        const QDateTime at(QDate(2026, 3, 7), QTime(19, 0));
        // Copies the outer price and amount onto the inner line and gives every line the same
        // start time, so the rows differ only in amount, package key and type code.
        auto line = [&](int reco, const QString &name, const char *amount, const QString &dpk, const QString &type) {
            CheckoutLine l = Line(reco, name, "1", amount, amount);
            l.line.price = l.price;
            l.line.xfmny = l.xfmny;
            l.line.dpk = dpk;
            l.line.starttime = at;
            l.line.brandtypecode = type;
            return l;
        };
        ReceiptBill bill;
        bill.lines = {line(1, "足疗套餐", "128", "M1", "002"), line(2, "足浴", "0", "M1", "106"),
                      line(3, "果盘", "0", "M1", "105"), line(4, "拖鞋", "0", "M2", "108"),
                      line(5, "可乐", "8", "M1", "104")};
        const ReportData data = ReceiptData(bill, PrintSetIni());
        QStringList printed;
        for (int row = 0; row < data.detail.size(); ++row) {
            QStringList fields;
            for (const QString field : {"reco", "brandname", "price", "xfmny"})
                fields << FormatReportValue(ReportFieldValue(data, field, row), field == "reco" ? "" : "###0.00");
            printed << fields.join('|');
        }
        // Rows 2 and 3 share key M1 with the package and cost nothing, so they print behind two
        // ideographic spaces with reco, price and amount blank; row 4 is free but has key M2, and
        // row 5 shares M1 but costs 8, so both print in full.
        QCOMPARE(printed, QStringList({"1|足疗套餐|128.00|128.00", "|\u3000\u3000足浴||", "|\u3000\u3000果盘||",
                                       "4|拖鞋|0.00|0.00", "5|可乐|8.00|8.00"}));
    }

    void preparingNamesTheLostTemplate()
    {
        PrintSetIni printset;
        printset.PaperWidth = "58";
        const QString path = QDir::toNativeSeparators(home_.path() + "/report/RTM/结账单58.rtm");
        // No template file exists in the temporary home, so preparing fails with the path in
        // native separators followed by the lost-file suffix.
        QCOMPARE(outcome(PrepareReceipt(ReceiptBill(), printset)), path + " 文件可能已丢失!");
    }
};

QTEST_APPLESS_MAIN(TestReceipt)
#include "test_receipt.moc"
