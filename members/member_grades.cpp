#include "members/member_grades.h"

#include "members/member_references.h"
#include "maintenance/refusal_checks.h"
#include "core/messages.h"

namespace {
const QString DeleteUnusedGrade = QStringLiteral(
    "delete from csm_membertype where memtypecode=? "
    "and not exists (select 1 from csm_memberinfo where memtypecode=csm_membertype.memtypecode)");
const QString GradeCarried = QStringLiteral("select 1 from csm_memberinfo where memtypecode=? limit 1");
} // namespace

Result<> NewMemberGradeRefusal(const QString &code)
{
    return RefuseIfExists(QStringLiteral("select 1 from csm_membertype where memtypecode=?"), {code},
                          DuplicateCodeMessage(code));
}

Result<> MemberGradeDeleteRefusal(const QString &code)
{
    return RefuseIfExists(GradeCarried, {code}, ReferencedRowRefusal);
}

Result<> DeleteMemberGrade(const QString &code)
{
    return DeleteUnlessCarried(DeleteUnusedGrade, GradeCarried, code);
}
