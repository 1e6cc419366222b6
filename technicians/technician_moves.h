#pragma once
// A technician's state (csm_serverinfo.status, with serverobj, the tag he serves while busy)
// changes only through these moves. Each runs inside the caller's write sequence and re-checks
// the state in its write, so that two desks can never both take the same technician and a
// desk never frees one that another desk has meanwhile given other work.
#include "core/result.h"

#include <QString>
#include <QStringList>

// csm_serverinfo.status
enum TechnicianStatus { TechnicianIdle = 0, TechnicianBusy = 1, TechnicianOff = 2 };

QString TechnicianTakenMessage(const QString &code);

// Takes the technicians for the tag: each idle one becomes busy serving it, in code order (so
// that two desks taking the same technicians lock them alike). A Conflict
// (TechnicianTakenMessage) for the first that is not idle any more; the caller then writes
// nothing.
Result<> TakeTechnicians(const QStringList &codes, const QString &tag);
// Takes the technician for the tag, or keeps him when he is already busy serving it: a
// Conflict (TechnicianTakenMessage) when he is neither idle nor serving the tag.
Result<> TakeOrKeepTechnician(const QString &code, const QString &tag);
// Lets a technician serving the tag go: he is idle again. One who no longer serves it (another
// desk gave him other work, or set him free or off work) is left as he is.
Result<> ReleaseTechnician(const QString &code, const QString &tag);
// Ends the service of a busy technician once the bill of number `billcode` is settled: idle
// again when he serves one of the bill's tags or no tag at all. One serving another guest, or
// idle or off work, is left as he is.
Result<> EndTechnicianService(const QString &code, const QString &billcode);
// A guest's service follows him to another tag (a changed hand tag, a line moved to another
// bill): every technician busy serving `fromTag` serves `toTag`, so that settling the bill of
// `toTag` still ends their service. One serving another tag, or none, is left as he is.
Result<> MoveTechnicianService(const QString &fromTag, const QString &toTag);
// The same for the one technician `code`.
Result<> MoveTechnicianServiceOf(const QString &code, const QString &fromTag, const QString &toTag);
