#pragma once
// An open bill row as the merge and split windows list it on their tag panels: the tag, when
// its bill was opened and by whom.
#include "bills/bill_moves.h"
#include "frontdesk/window_tag_chooser.h"

inline ChooserTag BillRowTag(const OpenBillRow &row, bool fixed = false)
{
    ChooserTag tag;
    tag.code = row.romhandcode;
    tag.texts = {row.romhandcode, row.billdate.isValid() ? row.billdate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString(),
                 row.billbody};
    tag.status = 1;
    tag.fixed = fixed;
    return tag;
}
