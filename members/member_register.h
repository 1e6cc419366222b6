#pragma once
// Adding, changing and deleting a member. Saving writes only what the member dialog edits:
// the balance, the points and the uses belong to the card moves, so a checkout or a top-up
// made while the dialog was open is never undone by it. A card password is stored hashed.
#include "core/result.h"

#include <QString>

inline const QString MemberCodeEmptyMessage = QStringLiteral("会员编码不能为空！");
inline const QString MemberNameEmptyMessage = QStringLiteral("会员名称不能为空！");
inline const QString MemberPasswordsDifferMessage = QStringLiteral("两次输入密码不相同，请确认！");
inline const QString MemberCountedTypeMissingMessage = QStringLiteral("请设置计次卡类型！");
inline const QString MemberCardKindMissingMessage = QStringLiteral("请选择卡类型！");
inline const QString MemberBalanceLeftMessage = QStringLiteral("会员卡内还有余额，不允许删除！");
inline const QString MemberUsesLeftMessage = QStringLiteral("会员的计次卡还有剩余次数，不允许删除！");
QString MemberCodeTakenMessage(const QString &code);

// What the member dialog edits. The card kind, the code and the counted-card type are set
// when the member is added and kept afterwards; `points` is written only then.
struct MemberForm {
    QString code, name;
    QString cardtypecode, memtypecode, jccardtypecode;
    int sex = 0;
    int status = 0;
    int points = 0;
    bool allowjf = false;
    QString csny, lxdf, effedate, bmemo;
    // Typed twice in the dialog; an empty password leaves the stored one as it is.
    QString password, passwordAgain;
};

// The checks of the dialog before anything is written, in the dialog's order.
Result<> CheckMemberForm(const MemberForm &form);
// A new member, registered today (server date), with an empty balance.
Result<> AddMember(const MemberForm &form);
// The dialog's fields of an existing member; a Conflict when the member is gone.
Result<> SaveMember(const MemberForm &form);
// Deletes a member whose card holds nothing and whom no bill, ledger row or transfer names,
// with its remaining-use rows (all at 0); checked by the delete itself, so a checkout or a
// top-up made meanwhile makes it refuse.
Result<> DeleteMember(const QString &code);
