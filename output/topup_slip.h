#pragma once
// The slip a member gets for a card top-up, printed on the receipt roll like the checkout's
// receipt: the template of its kind of card below report/RTM/ filled with the top-up. Printing it is
// output/window_report_render.h, as for the receipt; the top-up is written first, and a slip
// that cannot be printed is a message, never a reason to undo it.
#include "core/money.h"
#include "core/system_ini.h"
#include "output/report_template.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// What one item of a counted card got.
struct TopUpSlipItem {
    QString brandname;
    int bought = 0;   // uses bought now
    int left = 0;     // uses on the card after the top-up
};

struct TopUpSlip {
    bool counted = false;             // a counted card's top-up, else a stored-value card's
    QString membercode, membername;
    Money paid;                       // cash handed over
    Money taken;                      // what the ledger received (paid less the change)
    Money change;                     // given back
    std::optional<Money> credited;    // a stored-value card: what the card was credited
    std::optional<Money> balance;     // a stored-value card: its balance after the top-up
    QList<TopUpSlipItem> items;       // a counted card: every item of its type
    QString operatorName;
    QDateTime at;                     // the database clock when the slip was made
};

// The fields that come from the current item row; every other field is the top-up's.
QStringList TopUpSlipDetailFields();
// report/RTM/ below the program folder: 计次卡充值单.rtm for a counted card's top-up,
// 储值卡充值单.rtm for a stored-value card's.
QString TopUpSlipTemplatePath(const TopUpSlip &slip);
// The slip's fields, with the head and end lines of the print settings.
ReportData TopUpSlipData(const TopUpSlip &slip, const PrintSetIni &printset);
// The slip ready to print: its template loaded, its data and the paper of the print settings.
Result<ReportDocument> PrepareTopUpSlip(const TopUpSlip &slip, const PrintSetIni &printset);
// The same with the print settings of files/system.ini.
Result<ReportDocument> PrepareTopUpSlip(const TopUpSlip &slip);
