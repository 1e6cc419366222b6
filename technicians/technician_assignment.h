#pragma once
// Assigning a technician to a service line: the technicians to choose from, idle ones first
// in rotation order; a technician is busy only with a written line: one chosen for a line not
// written yet is taken when the line is written, in the same transaction, and one chosen for
// a written line is taken at once. Each take is re-checked by the write, so that two desks
// never both get the same technician.
#include "core/result.h"
#include "technicians/technician_moves.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TechnicianChoice {
    QString servercode, servername, sexvalue, statuvalue, columnname, phone;
    int status = 0;
};
// Every technician, by state (idle first), then rotation place, then code.
Result<QList<TechnicianChoice>> TechniciansToChoose();
// The technician whose code is `text` (trimmed); -1 when none.
int FindTechnician(const QList<TechnicianChoice> &technicians, const QString &text);

inline const QString TechnicianNotIdleMessage = QStringLiteral("此技师的状态不为空闲！");
QString TechnicianUnknownMessage(const QString &code);

// A technician chosen for a line not written yet is only noted on the line: this says whether
// he is still idle now (a Conflict, TechnicianTakenMessage, otherwise). Nothing is written.
Result<> TechnicianStillIdle(const QString &code);
// The technicians of lines being written are taken with TakeTechnicians (technician_moves.h),
// inside the write sequence that writes the lines.

struct TechnicianAssignment {
    QString tag;         // the tag the service is for
    QString technician;  // the one chosen
    QString previous;    // the one on the line so far; empty for none
    int lineId = 0;      // the written line
};
// Puts the technician on a written line at once: takes him for the tag, lets the line's
// previous one go and stores the new code on the line, in one transaction. The technician
// must still be idle (or be the line's own technician serving this tag), and the line must
// still have the previous one: otherwise a Conflict (TechnicianTakenMessage), nothing written.
Result<> AssignTechnician(const TechnicianAssignment &assignment);
