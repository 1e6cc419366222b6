#pragma once
// The two process-wide records: who is logged in, and the desk settings shared by all desks.
#include "core/result.h"
#include "core/money.h"

#include <QDateTime>
#include <QString>

struct SystemInfomationRecord {
    int BoardRefreshMs = 4000;
    int BookingCheckMs = 10000;
    QString OperatorId;
    QString OperatorName;
    QString OperatorPassword;
    QString OperatorRights;
    QString ServerName;
};

struct SysConInfomationRecord {
    bool printflag = false;
    Money CardDiscount;
    Money standard;
    bool usealldiscount = false;
    Money discountratio;
    bool usediscount = false;
    bool Purezero = false;
    Money Purezeroprice;
    bool roundflag = false;
    int roundmny = 0;
    QDateTime yystarttime;
    QDateTime yyendtime;
    int yydate = 0;
    QString warehouseid;
};

extern SystemInfomationRecord SystemInfomation;
extern SysConInfomationRecord SysConInfomation;

// Fills SysConInfomation (all but warehouseid) from the single csm_setcollect row; the record
// is left as it was when nothing can be read.
Result<> LoadSetCollect();
