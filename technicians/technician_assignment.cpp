/*
 * Supports choosing and assigning technicians: a list in rotation order to choose from, a lookup
 * by code, an idle check and the assignment of a technician to a written bill line.
 * AssignTechnician runs in one transaction: it takes the new technician, releases the previous one
 * and rewrites the line only while the line still names the previous technician.
 */
#include "technicians/technician_assignment.h"

#include "core/dmmain.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"

QString TechnicianUnknownMessage(const QString &code)
{
    return QStringLiteral("没有编码为“") + code + QStringLiteral("”的技师！");
}

Result<QList<TechnicianChoice>> TechniciansToChoose()
{
    // Sex and state become labels in SQL, and the raw state is also kept as the last field.
    Result<Rows> rows = QueryOpen(QStringLiteral(
        "select a.servercode,a.servername,case a.sex when '0' then '男' when '1' then '女' end,"
        "case a.status when 0 then '空闲' when 1 then '繁忙' when 2 then '停工' end,b.typename,a.phone,a.status "
        "from csm_serverinfo a left join csm_servertype b on a.typecode=b.typecode "
        // Technicians without a place come last on both engines, as on the rotation board.
        "order by a.status,case when a.sortid is null then 1 else 0 end,a.sortid,a.servercode"));
    if (!rows)
        return Forward(rows.error());
    QList<TechnicianChoice> technicians;
    while (rows->next())
        technicians << TechnicianChoice{TextValue(rows->value(0)).trimmed(), TextValue(rows->value(1)),
                                        TextValue(rows->value(2)), TextValue(rows->value(3)),
                                        TextValue(rows->value(4)), TextValue(rows->value(5)), IntValue(rows->value(6))};
    return technicians;
}

int FindTechnician(const QList<TechnicianChoice> &technicians, const QString &text)
{
    const QString wanted = text.trimmed();
    // Empty text never matches, not even a technician with an empty code; only the code is
    // compared, never the name.
    for (qsizetype i = 0; i < technicians.size(); ++i)
        if (!wanted.isEmpty() && technicians[i].servercode == wanted)
            return int(i);
    return -1;
}

Result<> TechnicianStillIdle(const QString &code)
{
    const Result<bool> idle =
        QueryExists(QStringLiteral("select 1 from csm_serverinfo where servercode=? and status=?"),
                    {code, int(TechnicianIdle)});
    if (!idle)
        return Forward(idle.error());
    // A query that succeeds but finds no row means he is no longer idle, and that is reported as a
    // Conflict.
    if (!*idle)
        return ConflictError(TechnicianTakenMessage(code));
    return {};
}

Result<> AssignTechnician(const TechnicianAssignment &a)
{
    // A line without a positive id has no row to update yet, so the request is refused before any
    // write.
    if (a.lineId <= 0)
        return DatabaseFailure(QStringLiteral("a technician is taken at once only for a written line"));
    const bool same = a.technician == a.previous;
    return InTransaction([&]() -> Result<> {
        // Idle, or already serving this tag on this very line: taken by the write itself.
        if (Result<> taken = same ? TakeOrKeepTechnician(a.technician, a.tag) : TakeTechnicians({a.technician}, a.tag);
            !taken)
            return taken;
        if (same)
            return {};
        if (!a.previous.isEmpty())
            if (Result<> released = ReleaseTechnician(a.previous, a.tag); !released)
                return released;
        // No previous technician: the line's code is empty or NULL, and so may the one given be.
        return ExecOne(QStringLiteral("update csm_tmpdetail set servercode=? where id=? and coalesce(servercode,'')=coalesce(?,'')"),
                       {a.technician, a.lineId, a.previous}, TechnicianTakenMessage(a.technician));
    });
}
