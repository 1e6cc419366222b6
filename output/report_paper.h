#pragma once
// The paper reports print on, as section `printset` of system.ini describes it.
#include "core/result.h"

#include <QString>

struct PrintSetIni;

struct ReportPaper {
    QString name;         // PaperName; empty when absent
    bool custom = false;  // "Custom": the size and margins below apply
    double widthMm = 0, heightMm = 0, leftMm = 0, rightMm = 0;
};

// Refused, with a message for the user, when a custom paper's size or margins are missing or
// not usable numbers (a size must be above 0, margins not below 0 and together narrower than
// the paper): a report is then not printed on a paper nobody chose.
Result<ReportPaper> ReadReportPaper(const PrintSetIni &printset);
