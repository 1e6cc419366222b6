#include "technicians/technician_assignment.h"

#include "core/dmmain.h"
#include "core/sql_values.h"

QString TechnicianTakenMessage(const QString &code)
{
    return QStringLiteral("技师【") + code + QStringLiteral("】已被其他操作员选择或状态已改变，请重新选择！");
}

QString TechnicianUnknownMessage(const QString &code)
{
    return QStringLiteral("没有编码为“") + code + QStringLiteral("”的技师！");
}

Result<QList<TechnicianChoice>> TechniciansToChoose()
{
    Result<Rows> rows = QueryOpen(QStringLiteral(
        "select a.servercode,a.servername,case a.sex when '0' then '男' when '1' then '女' end,"
        "case a.status when 0 then '空闲' when 1 then '繁忙' when 2 then '停工' end,b.typename,a.phone,a.status "
        "from csm_serverinfo a left join csm_servertype b on a.typecode=b.typecode "
        "order by a.status,a.sortid,a.servercode"));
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
    if (!*idle)
        return ConflictError(TechnicianTakenMessage(code));
    return {};
}

Result<> TakeTechnicians(const QStringList &codes, const QString &tag)
{
    // In code order, so that two desks taking the same technicians lock them alike.
    QStringList ordered = codes;
    ordered.sort();
    for (const QString &code : std::as_const(ordered)) {
        const Result<int> taken = QueryExec(
            QStringLiteral("update csm_serverinfo set status=?,serverobj=? where servercode=? and status=?"),
            {int(TechnicianBusy), tag, code, int(TechnicianIdle)});
        if (!taken)
            return Forward(taken.error());
        if (*taken != 1)
            return ConflictError(TechnicianTakenMessage(code));
    }
    return {};
}

Result<> AssignTechnician(const TechnicianAssignment &a)
{
    if (a.lineId <= 0)
        return DatabaseFailure(QStringLiteral("a technician is taken at once only for a written line"));
    const bool same = a.technician == a.previous;
    TransactionGuard transaction;
    if (!transaction.begun())
        return Forward(transaction.begun().error());
    // Idle, or already serving this tag on this very line: taken by the write itself.
    const Result<int> taken = QueryExec(
        QStringLiteral("update csm_serverinfo set status=?,serverobj=? where servercode=? "
                       "and (status=? or (?=1 and status=? and serverobj=?))"),
        {int(TechnicianBusy), a.tag, a.technician, int(TechnicianIdle), int(same), int(TechnicianBusy), a.tag});
    if (!taken)
        return Forward(taken.error());
    if (*taken != 1)
        return ConflictError(TechnicianTakenMessage(a.technician));
    if (!same && !a.previous.isEmpty()) {
        const Result<int> released = QueryExec(
            QStringLiteral("update csm_serverinfo set status=?,serverobj=null where servercode=? and status=? and serverobj=?"),
            {int(TechnicianIdle), a.previous, int(TechnicianBusy), a.tag});
        if (!released)
            return Forward(released.error());
    }
    if (!same) {
        const Result<int> moved = QueryExec(
            // No previous technician: the line's code is empty or NULL, and so may the one given be.
            QStringLiteral("update csm_tmpdetail set servercode=? where id=? and coalesce(servercode,'')=coalesce(?,'')"),
            {a.technician, a.lineId, a.previous});
        if (!moved)
            return Forward(moved.error());
        if (*moved != 1)
            return ConflictError(TechnicianTakenMessage(a.technician));
    }
    return transaction.commit();
}
