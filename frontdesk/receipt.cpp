/*
 * Builds a settled bill's receipt. It picks a template file by the configured paper width, fills
 * ReportData with master fields from the bill and print settings plus one detail row per bill
 * line, and bundles them with the paper into a ReportDocument. PrepareReceipt loads the template,
 * then reads the paper, stopping at the first failure and forwarding its error. Package contents
 * are found by comparing each line with the one before it, so line order matters. The overloads
 * without settings reread the system ini file on each call.
 */
#include "frontdesk/receipt.h"

#include "core/ini_file.h"
#include "core/program_folder.h"
#include "bills/consumption.h"

#include <QLocale>

namespace {

// Passed as the document's title in PrepareReceipt.
const QString ReceiptTitle = QStringLiteral("结账单");

// The width as a number, so that "80", " 80 " and "80.0" all mean the 80 mm roll.
bool WidthIs(const QString &text, int millimetres)
{
    bool ok = false;
    // The C locale parses a dot decimal whatever the user's locale, so "80.0" reads as 80.
    const double width = QLocale::c().toDouble(text.trimmed(), &ok);
    // An exact match is required: "80.5", empty or unparsable text matches no width.
    return ok && width == millimetres;
}

// Amounts keep their Money type inside the QVariant instead of being formatted here.
QVariant Amount(const Money &money) { return QVariant::fromValue(money); }

// A package's contents are written with it, on its bill row, at its start, free: they print
// under it, indented, without amounts of their own.
bool IsPackageContent(const CheckoutLine &line, const CheckoutLine &before, bool beforeIsPackageOrContent)
{
    // Each test must hold against the line before: that line is a package or its content, both
    // share dpk and starttime, and this line has zero price and amount and status LineNormal. A
    // package followed by two zero-priced lines of the same dpk and starttime gives two contents,
    // and a priced third line ends the run.
    return beforeIsPackageOrContent && line.line.dpk == before.line.dpk
        && line.line.starttime == before.line.starttime && line.line.price.isZero() && line.line.xfmny.isZero()
        && line.line.xfstatus == LineNormal;
}

// Each means with its amount, on one line that a template's box may wrap.
QString PaymentsText(const QList<ReceiptPayment> &payments)
{
    // Each part is the means, a space and the amount's text; parts are joined by two spaces, and
    // no payments give an empty string.
    QStringList parts;
    for (const ReceiptPayment &p : payments)
        parts << p.means + QLatin1Char(' ') + p.amount.toString();
    return parts.join(QStringLiteral("  "));
}

} // namespace

// Must match the keys each detail row sets in ReceiptData.
QStringList ReceiptDetailFields()
{
    return {QStringLiteral("brandname"), QStringLiteral("number"), QStringLiteral("price"),
            QStringLiteral("xfmny"), QStringLiteral("reco")};
}

QString ReceiptTemplatePath(const PrintSetIni &printset)
{
    // Any width other than 80 or 58, including empty or unparsable text, falls back to 结账单.rtm.
    const QString name = WidthIs(printset.PaperWidth, 80) ? QStringLiteral("结账单80.rtm")
        : WidthIs(printset.PaperWidth, 58)                ? QStringLiteral("结账单58.rtm")
                                                          : QStringLiteral("结账单.rtm");
    return ProgramFolder() + QStringLiteral("/report/RTM/") + name;
}

QString ReceiptTemplatePath()
{
    // Rereads the print settings on every call.
    return ReceiptTemplatePath(ReadPrintSetIni(IniFile(SystemIniPath())));
}

ReportData ReceiptData(const ReceiptBill &bill, const PrintSetIni &printset)
{
    ReportData data;
    data.detailFields = ReceiptDetailFields();
    // The keys are field names, spelled exactly as given (titel2, 结帐金额); renaming one changes
    // which field it fills.
    data.master = {
        {QStringLiteral("账单号"), bill.billcode},
        {QStringLiteral("romhandcode"), bill.payingTag},
        {QStringLiteral("押金"), Amount(bill.deposit)},
        {QStringLiteral("开单时间"), bill.opened},
        {QStringLiteral("结账时间"), bill.settled},
        {QStringLiteral("消费人数"), bill.persons},
        {QStringLiteral("结账人"), bill.cashier},
        {QStringLiteral("消费总额"), Amount(bill.consumption)},
        {QStringLiteral("优惠金额"), Amount(bill.discount)},
        {QStringLiteral("实收金额"), Amount(bill.receivable)},
        {QStringLiteral("结帐金额"), Amount(bill.settlement)},
        {QStringLiteral("备注"), bill.memo},
        {QStringLiteral("付款明细"), PaymentsText(bill.payments)},
        {QStringLiteral("客人支付"), bill.received ? Amount(*bill.received) : QVariant()},
        {QStringLiteral("找零"), bill.received ? Amount(bill.change) : QVariant()},
        {QStringLiteral("head"), printset.paperhead},
        {QStringLiteral("end"), printset.paperend},
        {QStringLiteral("titel2"), printset.paperhead1},
        {QStringLiteral("end2"), printset.paperend1},
    };
    // Whether the previous line was a package or a package content; it carries across iterations
    // so a run of contents stays under its package.
    bool inPackage = false;
    for (qsizetype i = 0; i < bill.lines.size(); ++i) {
        const CheckoutLine &line = bill.lines[i];
        // The first line has no predecessor, so it is never content.
        const bool content = i > 0 && IsPackageContent(line, bill.lines[i - 1], inPackage);
        // A package line starts a run, a content line continues it, and any other line ends it.
        inPackage = content || line.line.brandtypecode == QLatin1String(PackageGoodsType);
        if (content) {
            // Content rows indent the name with two ideographic spaces and leave reco, price and
            // amount empty, keeping only the quantity.
            data.detail << QVariantMap{
                {QStringLiteral("reco"), QVariant()},
                {QStringLiteral("brandname"), QStringLiteral("\u3000\u3000") + line.line.shownName()},
                {QStringLiteral("number"), Amount(line.line.valuedNumber())},
                {QStringLiteral("price"), QVariant()},
                {QStringLiteral("xfmny"), QVariant()},
            };
            continue;
        }
        // Ordinary rows take price and xfmny from the CheckoutLine itself, not from its inner
        // line.
        data.detail << QVariantMap{
            {QStringLiteral("reco"), line.reco},
            {QStringLiteral("brandname"), line.line.shownName()},
            {QStringLiteral("number"), Amount(line.line.valuedNumber())},
            {QStringLiteral("price"), Amount(line.price)},
            {QStringLiteral("xfmny"), Amount(line.xfmny)},
        };
    }
    return data;
}

Result<ReportDocument> PrepareReceipt(const ReceiptBill &bill, const PrintSetIni &printset)
{
    // The template is loaded before the paper is read, and each error is forwarded unchanged, so
    // the caller sees that step's own message.
    const Result<ReportTemplate> layout = LoadReportTemplate(ReceiptTemplatePath(printset));
    if (!layout)
        return Forward(layout.error());
    const Result<ReportPaper> paper = ReadReportPaper(printset);
    if (!paper)
        return Forward(paper.error());
    return ReportDocument{*layout, ReceiptData(bill, printset), *paper, ReceiptTitle};
}

Result<ReportDocument> PrepareReceipt(const ReceiptBill &bill)
{
    // Reads the print settings from the system ini file, then delegates.
    return PrepareReceipt(bill, ReadPrintSetIni(IniFile(SystemIniPath())));
}
