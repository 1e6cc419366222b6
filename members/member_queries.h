#pragma once
// What the member management window reads: the member list, the counted-card items of a
// member, the member found by name, code or phone, one member as the member dialog edits it,
// and the four record queries (consumption, stored-value top-ups, transfers, counted-card
// top-ups). Each statement comes with its bound values and a full order, so a grid shows the
// same rows in the same order on both engines.
#include "core/result.h"
#include "members/member_register.h"

#include <QDate>
#include <QString>
#include <QVariantList>

struct BoundStatement {
    QString sql;
    QVariantList args;
};

// Every member with the names of its card kind, grade and counted-card type, and its sex and
// state as words (sexvalue, statuvalue), in member-code order. The card password stays out.
BoundStatement MemberListStatement();

// Every item of the member's counted-card type with the uses left on the member's card
// (0 for an item the member has no uses of yet), in item-code order.
BoundStatement CountedItemsStatement(const QString &membercode);

// The first member, in code order after `after` (from the start when none follows), whose
// code is the text, or whose name or phone contains it; empty when no member matches.
// Pressing Enter again with the same text so steps through the matches.
Result<QString> FindMember(const QString &text, const QString &after = QString());

// The member as the member dialog shows it (no password: the dialog only ever sets a new
// one); a Conflict when the member is gone.
Result<MemberForm> ReadMemberForm(const QString &membercode);

enum class MemberRecords { Consumption, StoredValueTopUps, Transfers, CountedTopUps };

// The days (both included) and the member (exact code or exact name; empty: every member).
struct MemberRecordFilter {
    QDate from, to;
    QString member;
};

// The record query of a tab over the filter.
BoundStatement MemberRecordsStatement(MemberRecords records, const MemberRecordFilter &filter);
