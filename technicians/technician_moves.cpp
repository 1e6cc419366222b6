/*
 * Each move is a single guarded UPDATE of csm_serverinfo whose WHERE clause restates the state the
 * caller expects, so the database re-checks status and serverobj at the moment of writing; taking
 * a technician goes through ExecOne with TechnicianTakenMessage, while releasing and moving go
 * through Exec.
 */
#include "technicians/technician_moves.h"

#include "core/write_sequence.h"

QString TechnicianTakenMessage(const QString &code)
{
    return QStringLiteral("技师【") + code + QStringLiteral("】已被其他操作员选择或状态已改变，请重新选择！");
}

Result<> TakeTechnicians(const QStringList &codes, const QString &tag)
{
    // Sorting a copy makes every desk update the same technicians in the same order, e.g.
    // {"07","03"} is taken as "03" then "07", so two concurrent takes lock their rows alike.
    QStringList ordered = codes;
    ordered.sort();
    for (const QString &code : std::as_const(ordered)) {
        // The status=idle guard makes the update match no row once another desk has taken him; the
        // loop stops there, leaving the earlier technicians updated inside the caller's write
        // sequence.
        if (Result<> taken = ExecOne(QStringLiteral("update csm_serverinfo set status=?,serverobj=? where servercode=? and status=?"),
                                     {int(TechnicianBusy), tag, code, int(TechnicianIdle)}, TechnicianTakenMessage(code));
            !taken)
            return taken;
    }
    return {};
}

Result<> TakeOrKeepTechnician(const QString &code, const QString &tag)
{
    // Matching busy-with-this-tag as well lets a repeated assignment for the same tag succeed
    // instead of conflicting.
    return ExecOne(QStringLiteral("update csm_serverinfo set status=?,serverobj=? where servercode=? "
                                  "and (status=? or (status=? and serverobj=?))"),
                   {int(TechnicianBusy), tag, code, int(TechnicianIdle), int(TechnicianBusy), tag},
                   TechnicianTakenMessage(code));
}

Result<> ReleaseTechnician(const QString &code, const QString &tag)
{
    return Exec(QStringLiteral("update csm_serverinfo set status=?,serverobj=null where servercode=? and status=? and serverobj=?"),
                {int(TechnicianIdle), code, int(TechnicianBusy), tag});
}

Result<> EndTechnicianService(const QString &code, const QString &billcode)
{
    return Exec(QStringLiteral("update csm_serverinfo set status=?,serverobj=null where servercode=? and status=? "
                               "and (serverobj is null or serverobj in "
                               "(select romhandcode from csm_tmpmaster where billcode=?))"),
                {int(TechnicianIdle), code, int(TechnicianBusy), billcode});
}

Result<> MoveTechnicianService(const QString &fromTag, const QString &toTag)
{
    return Exec(QStringLiteral("update csm_serverinfo set serverobj=? where status=? and serverobj=?"),
                {toTag, int(TechnicianBusy), fromTag});
}

Result<> MoveTechnicianServiceOf(const QString &code, const QString &fromTag, const QString &toTag)
{
    return Exec(QStringLiteral("update csm_serverinfo set serverobj=? where servercode=? and status=? and serverobj=?"),
                {toTag, code, int(TechnicianBusy), fromTag});
}
