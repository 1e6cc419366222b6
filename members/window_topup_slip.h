#pragma once
// The slip of a top-up just written, printed on the receipt printer when the desk prints
// receipts (the same setting as the checkout's receipt). The top-up stays written whatever
// happens to its slip: a slip that cannot be printed is a message.
#include "members/card_topup.h"
#include "output/topup_slip.h"

// The slip of a stored-value top-up: the balance after it read back from the card.
TopUpSlip StoredValueTopUpSlip(const QString &membercode, const QString &membername, const Money &paid,
                               const Money &credited);
// The slip of a counted top-up: every item of the card's type with its uses after it.
TopUpSlip CountedTopUpSlip(const QString &membercode, const QString &membername, const Money &paid,
                           const CountedTopUpPlan &plan);

// Prints the slip when the desk prints receipts; nothing otherwise.
void PrintTopUpSlip(const TopUpSlip &slip);
