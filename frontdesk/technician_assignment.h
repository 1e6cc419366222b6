#pragma once
// Assigning a technician to a service line: the technicians to choose from, idle ones first
// in rotation order; taking one for a tag, re-checked by the write, so that two desks never
// both get the same technician; and letting technicians go when their line is not written.
#include "core/result.h"

#include <QList>
#include <QString>
#include <QStringList>

// csm_serverinfo.status
enum TechnicianStatus { TechnicianIdle = 0, TechnicianBusy = 1, TechnicianOff = 2 };

struct TechnicianChoice {
    QString servercode, servername, sexvalue, statuvalue, columnname, phone;
    int status = 0;
};
// Every technician, by state (idle first), then rotation place, then code.
Result<QList<TechnicianChoice>> TechniciansToChoose();
// The technician whose code is `text` (trimmed); -1 when none.
int FindTechnician(const QList<TechnicianChoice> &technicians, const QString &text);

inline const QString TechnicianNotIdleMessage = QStringLiteral("此技师的状态不为空闲！");
QString TechnicianTakenMessage(const QString &code);

struct TechnicianAssignment {
    QString tag;         // the tag the service is for
    QString technician;  // the one chosen
    QString previous;    // the one on the line so far; empty for none
    int lineId = 0;      // the written line, 0 for a line not written yet
};
// Takes the technician for the tag and lets the previous one of the line go, in one
// transaction. The technician must still be idle (or be the line's own technician serving
// this tag): otherwise a Conflict (TechnicianTakenMessage), nothing written. A written line
// gets the new code only if it still has the previous one (otherwise a Conflict).
Result<> AssignTechnician(const TechnicianAssignment &assignment);

// Lets the technicians of lines that were not written go: each becomes idle again if he is
// still busy serving this tag, in one statement.
Result<> ReleaseTechnicians(const QStringList &codes, const QString &tag);
