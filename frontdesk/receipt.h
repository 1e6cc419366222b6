#pragma once
// The receipt of a settled bill: which template prints it (by the paper width of the print
// settings), and the data its fields read. Printing, previewing and saving it as PDF is
// output/window_report_render.h:
//
//     const Result<ReportDocument> receipt = PrepareReceipt(bill);
//     const Result<> printed = receipt ? PrintReport(*receipt) : Forward(receipt.error());
//
// The bill is settled before its receipt is printed: a receipt that cannot be printed (no
// printer, a lost or broken template) is a message, never a reason to undo the settlement.
#include "core/money.h"
#include "output/report_template.h"
#include "core/system_ini.h"
#include "bills/checkout_bill.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// One means a bill was paid by, as the receipt lists it.
struct ReceiptPayment {
    QString means;          // 现金, 储值卡, 微信支付 …
    Money amount;
};

// A settled bill as the receipt shows it.
struct ReceiptBill {
    QString billcode;       // 账单号
    QString payingTag;      // romhandcode: the tag the group pays with
    Money deposit;          // 押金, as the checkout showed it (0 when handed back)
    QDateTime opened;       // 开单时间
    QDateTime settled;      // 结账时间 (the database clock)
    int persons = 0;        // 消费人数
    QString cashier;        // 结账人
    Money consumption;      // 消费总额: before the discount
    Money discount;         // 优惠金额
    Money receivable;       // 实收金额: what the bill comes to
    Money settlement;       // 结帐金额: what was settled at the desk (the receivable less the deposit)
    QString memo;           // 备注
    QList<ReceiptPayment> payments;  // 付款明细: each means paid, in the order of the ledger
    std::optional<Money> received;   // 客人支付: what the guest handed over, when the desk took it
    Money change;                    // 找零: given back on what was handed over
    QList<CheckoutLine> lines;  // the bill's lines in checkout order: reco, name, quantity, price, amount
};

// The detail fields of a receipt; every other field name is a master field.
QStringList ReceiptDetailFields();

// report/RTM/ below the program folder: 结账单80.rtm for a paper width of 80 (millimetres),
// 结账单58.rtm for 58, 结账单.rtm for any other width or none.
QString ReceiptTemplatePath(const PrintSetIni &printset);
// The same with the print settings of files/system.ini.
QString ReceiptTemplatePath();

// The receipt's fields: the bill's master fields with the head and end lines of the print
// settings (head, end, titel2, end2), and one detail row per line. The means paid are one
// field (付款明细: "现金 100.00  微信支付 50.00"); 客人支付 and 找零 print nothing when the
// desk took no amount from the guest (a credit, free or card-only bill).
ReportData ReceiptData(const ReceiptBill &bill, const PrintSetIni &printset);

// The receipt ready to print: the template for the paper width, loaded (refused with
// path + " 文件可能已丢失!" or path + " 文件可能已被破坏!"), the bill's data, and the paper of the
// print settings (refused when a custom paper's size or margins are not usable).
Result<ReportDocument> PrepareReceipt(const ReceiptBill &bill, const PrintSetIni &printset);
// The same with the print settings of files/system.ini.
Result<ReportDocument> PrepareReceipt(const ReceiptBill &bill);
