#include "core/records.h"

#include "core/dmmain.h"
#include "core/sql_values.h"

#include <QSqlRecord>

SystemInfomationRecord SystemInfomation;
SysConInfomationRecord SysConInfomation;

QString LoadSetCollect()
{
    QSqlQuery &query = DMMain().publicQuery();
    const QString error = LegacyQueryOpen(query,
        QStringLiteral("select printflag,CardDiscount,standard,usealldiscount,discountratio,usediscount,"
                       "Purezero,Purezeroprice,roundflag,roundmny,yystarttime,yyendtime,yydate "
                       "from csm_setcollect order by id"));
    if (!error.isEmpty())
        return error;
    // Without a settings row the desk works with its defaults.
    if (!query.next())
        return {};
    SysConInfomationRecord &s = SysConInfomation;
    s.printflag = FlagValue(query.value(0)) == 1;
    s.CardDiscount = MoneyValue(query.value(1));
    s.standard = MoneyValue(query.value(2));
    s.usealldiscount = FlagValue(query.value(3)) == 1;
    s.discountratio = MoneyValue(query.value(4));
    s.usediscount = FlagValue(query.value(5)) == 1;
    s.Purezero = FlagValue(query.value(6)) == 1;
    s.Purezeroprice = MoneyValue(query.value(7));
    s.roundflag = FlagValue(query.value(8)) == 1;
    s.roundmny = IntValue(query.value(9));
    s.yystarttime = DateTimeValue(query.value(10));
    s.yyendtime = DateTimeValue(query.value(11));
    s.yydate = IntValue(query.value(12));
    query.finish();
    return {};
}
