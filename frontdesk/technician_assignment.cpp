/*
 * Lists the technicians, finds one by code, and writes assignments and releases to csm_serverinfo
 * and csm_tmpdetail. An assignment runs in one transaction. Its updates are conditional, and their
 * affected-row counts show whether the technician and the line were still as expected. A change
 * made meanwhile by another desk therefore ends in a Conflict. Release frees a list of codes with
 * one conditional update.
 */
#include "frontdesk/technician_assignment.h"

#include "core/dmmain.h"
#include "core/sql_values.h"

QString TechnicianTakenMessage(const QString &code)
{
    return QStringLiteral("技师【") + code + QStringLiteral("】已被其他操作员选择或状态已改变，请重新选择！");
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
    // A blank text returns -1, even if some technician has an empty code.
    for (qsizetype i = 0; i < technicians.size(); ++i)
        if (!wanted.isEmpty() && technicians[i].servercode == wanted)
            return int(i);
    return -1;
}

Result<> AssignTechnician(const TechnicianAssignment &a)
{
    // True when the line's own technician is chosen again. The update below then also accepts him
    // while he is busy on this tag.
    const bool same = a.technician == a.previous;
    // The commit comes only at the end, so every early return below leaves it out.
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
    // No row was updated, so another desk took him or his status changed. The function returns
    // before releasing or moving anything.
    if (*taken != 1)
        return ConflictError(TechnicianTakenMessage(a.technician));
    // The previous technician is freed only if he is still busy on this tag. The count is not
    // checked, so one who is already free is no error.
    if (!same && !a.previous.isEmpty()) {
        const Result<int> released = QueryExec(
            QStringLiteral("update csm_serverinfo set status=?,serverobj=null where servercode=? and status=? and serverobj=?"),
            {int(TechnicianIdle), a.previous, int(TechnicianBusy), a.tag});
        if (!released)
            return Forward(released.error());
    }
    // A line id of 0 is a line not written yet, so only the technician status changes.
    if (!same && a.lineId > 0) {
        const Result<int> moved = QueryExec(
            QStringLiteral("update csm_tmpdetail set servercode=? where id=? and coalesce(servercode,'')=?"),
            {a.technician, a.lineId, a.previous});
        if (!moved)
            return Forward(moved.error());
        if (*moved != 1)
            return ConflictError(TechnicianTakenMessage(a.technician));
    }
    return transaction.commit();
}

Result<> ReleaseTechnicians(const QStringList &codes, const QString &tag)
{
    // With no codes nothing is written, which also avoids an empty "in ()" list.
    if (codes.isEmpty())
        return {};
    // One statement for all of them: each only if he is still busy serving this tag.
    QVariantList args{int(TechnicianIdle), int(TechnicianBusy), tag};
    for (const QString &code : codes)
        args << code;
    const Result<int> released = QueryExec(
        QStringLiteral("update csm_serverinfo set status=?,serverobj=null where status=? and serverobj=? "
                       "and servercode in (%1)")
            .arg(QStringList(codes.size(), QStringLiteral("?")).join(QLatin1Char(','))),
        args);
    // The count is not checked. Technicians who are no longer busy on this tag are left as they
    // are.
    if (!released)
        return Forward(released.error());
    return {};
}
