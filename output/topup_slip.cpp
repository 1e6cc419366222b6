/*
 * Turns a top-up into a printable report document. The counted flag picks one of two templates
 * under the program folder. The master fields come from the slip and from the head and end lines
 * of the print settings. Each item becomes one detail row, keyed by the three detail field names.
 * PrepareTopUpSlip loads the template, then reads the paper, and returns the first error it meets;
 * the one-argument overload first reads the print settings from the system ini.
 */
#include "output/topup_slip.h"

#include "core/ini_file.h"
#include "core/program_folder.h"

namespace {
const QString SlipTitle = QStringLiteral("充值单");

// An empty optional becomes an invalid QVariant, so a counted card's slip leaves the credited
// amount and the balance blank; the plain Money fields arrive here wrapped in an engaged optional.
QVariant Amount(const std::optional<Money> &money) { return money ? QVariant::fromValue(*money) : QVariant(); }
} // namespace

QStringList TopUpSlipDetailFields()
{
    return {QStringLiteral("brandname"), QStringLiteral("bought"), QStringLiteral("left")};
}

QString TopUpSlipTemplatePath(const TopUpSlip &slip)
{
    return ProgramFolder() + QStringLiteral("/report/RTM/")
        + (slip.counted ? QStringLiteral("计次卡充值单.rtm") : QStringLiteral("储值卡充值单.rtm"));
}

ReportData TopUpSlipData(const TopUpSlip &slip, const PrintSetIni &printset)
{
    ReportData data;
    // These names must match the keys of every detail map built in the loop below.
    data.detailFields = TopUpSlipDetailFields();
    data.master = {
        {QStringLiteral("会员编码"), slip.membercode},
        {QStringLiteral("会员名称"), slip.membername},
        {QStringLiteral("充值类型"), slip.counted ? QStringLiteral("计次卡充值") : QStringLiteral("储值卡充值")},
        {QStringLiteral("充值金额"), Amount(slip.paid)},
        {QStringLiteral("实收金额"), Amount(slip.taken)},
        {QStringLiteral("找零"), Amount(slip.change)},
        {QStringLiteral("折兑金额"), Amount(slip.credited)},
        {QStringLiteral("卡内余额"), Amount(slip.balance)},
        {QStringLiteral("收款人"), slip.operatorName},
        {QStringLiteral("充值时间"), slip.at},
        {QStringLiteral("head"), printset.paperhead},
        {QStringLiteral("end"), printset.paperend},
        {QStringLiteral("titel2"), printset.paperhead1},
        {QStringLiteral("end2"), printset.paperend1},
    };
    for (const TopUpSlipItem &item : slip.items)
        data.detail << QVariantMap{{QStringLiteral("brandname"), item.brandname},
                                   {QStringLiteral("bought"), item.bought},
                                   {QStringLiteral("left"), item.left}};
    return data;
}

Result<ReportDocument> PrepareTopUpSlip(const TopUpSlip &slip, const PrintSetIni &printset)
{
    // The template is loaded before the paper is read, so when both would fail, the template's
    // error is the one reported.
    const Result<ReportTemplate> layout = LoadReportTemplate(TopUpSlipTemplatePath(slip));
    if (!layout)
        return Forward(layout.error());
    const Result<ReportPaper> paper = ReadReportPaper(printset);
    if (!paper)
        return Forward(paper.error());
    return ReportDocument{*layout, TopUpSlipData(slip, printset), *paper, SlipTitle};
}

Result<ReportDocument> PrepareTopUpSlip(const TopUpSlip &slip)
{
    return PrepareTopUpSlip(slip, ReadPrintSetIni(IniFile(SystemIniPath())));
}
