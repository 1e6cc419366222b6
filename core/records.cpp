/*
 * Defines the two process-wide records. It fills the settings record from the first csm_setcollect
 * row by id, reading each value by its position in the select list.
 */
#include "core/records.h"

#include "core/dmmain.h"
#include "core/sql_values.h"

#include <QSqlRecord>

SystemInfomationRecord SystemInfomation;
SysConInfomationRecord SysConInfomation;

Result<> LoadSetCollect()
{
    auto rows = QueryOpen(
        QStringLiteral("select printflag,CardDiscount,standard,usealldiscount,discountratio,usediscount,"
                       "Purezero,Purezeroprice,roundflag,roundmny,yystarttime,yyendtime,yydate "
                       "from csm_setcollect order by id"));
    // Returning here, before any field is written, leaves SysConInfomation exactly as it was.
    if (!rows)
        return Forward(rows.error());
    // Without a settings row the desk works with its defaults.
    if (!rows->next())
        return {};
    SysConInfomationRecord &s = SysConInfomation;
    // The indexes follow the select list: value(0) is printflag, value(12) is yydate. A column
    // added to or moved in the list must move these too. A flag is true only when it reads as
    // exactly 1.
    s.printflag = FlagValue(rows->value(0)) == 1;
    s.CardDiscount = MoneyValue(rows->value(1));
    s.standard = MoneyValue(rows->value(2));
    s.usealldiscount = FlagValue(rows->value(3)) == 1;
    s.discountratio = MoneyValue(rows->value(4));
    s.usediscount = FlagValue(rows->value(5)) == 1;
    s.Purezero = FlagValue(rows->value(6)) == 1;
    s.Purezeroprice = MoneyValue(rows->value(7));
    s.roundflag = FlagValue(rows->value(8)) == 1;
    s.roundmny = IntValue(rows->value(9));
    s.yystarttime = DateTimeValue(rows->value(10));
    s.yyendtime = DateTimeValue(rows->value(11));
    s.yydate = IntValue(rows->value(12));
    return {};
}
