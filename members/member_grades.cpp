/*
 * Grade checks and deletion all go through the shared reference helpers: a taken code, a grade
 * that a member still carries, and a delete that the grade's references decide.
 */
#include "members/member_grades.h"

#include "maintenance/refusal_checks.h"
#include "schema/references.h"

Result<> NewMemberGradeRefusal(const QString &code)
{
    return RefuseIfExists(QStringLiteral("select 1 from csm_membertype where memtypecode=?"), {code},
                          CodeTakenMessage(code));
}

Result<> MemberGradeDeleteRefusal(const QString &code)
{
    return RefuseIfReferenced(QStringLiteral("csm_membertype"), {code});
}

Result<> DeleteMemberGrade(const QString &code)
{
    return DeleteUnreferenced(QStringLiteral("csm_membertype"), {code});
}
