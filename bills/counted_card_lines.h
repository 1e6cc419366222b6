#pragma once
// The lines of a bill a member's counted card may pay, and the choice the cash desk makes of
// them: bill lines of the paying group (bills/bill_lines.h) joined with the uses left on the
// card (members/member_card.h).
#include "bills/bill_lines.h"
#include "members/member_card.h"

struct CountedCardLine {
    BillLine line;  // what is left of it (numberLeft, amountLeft) is what the card pays
    int times = 0;  // uses left on the card for this item
};
// The lines of the bill a counted card may pay: what is left of a line (its quantity less
// what was returned of it) of an item the card has uses for, by tag and line. Returns,
// gifts and lines returned whole are not offered.
Result<QList<CountedCardLine>> CountedCardLines(const QString &membercode, const QString &payingTag);
// The lines of the bill the guest still pays for: every line but returns, gifts and lines
// returned whole. A counted card covers the bill when it pays all of them.
Result<int> LinesToPay(const QString &payingTag);

// The choice of lines out of `linesToPay`, priced at the checkout's factor (0: full price);
// refused when a line's quantity is not whole, the uses left for an item do not cover the
// lines chosen of it, or the amount of the lines chosen lies beyond the money range.
Result<CountedChoice> ChooseCountedLines(const QList<CountedCardLine> &lines, const QList<bool> &selected,
                                         int linesToPay, const Money &factor = Money());
