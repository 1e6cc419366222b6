#pragma once
// Member grades (csm_membertype): the discount factor a member's grade gives at the cash
// desk. Each check succeeds when the step may go on; otherwise it is refused with the
// message to show, or failed when the database could not be read.
#include "core/result.h"

#include <QString>

// A new grade whose code exists.
Result<> NewMemberGradeRefusal(const QString &code);
// A grade that a member carries.
Result<> MemberGradeDeleteRefusal(const QString &code);
// Deletes a grade, but only while no member carries it: a member given the grade by another
// desk after the check keeps a grade that exists.
Result<> DeleteMemberGrade(const QString &code);
