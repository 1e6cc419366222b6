#pragma once
// Ending a technician's running service from the rotation board: his running lines end now
// and he is set free or off work, in one transaction. What ends is decided by the database
// inside that transaction, never by what the board showed.
#include "core/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A line naming the technician whose charge has not ended, on a bill still open.
struct RunningService {
    int lineId = 0;
    QString tag;        // the tag whose bill row holds it
    QString brandname;
    QDateTime starttime;
    bool timed = false; // charged by time
};
// The technician's running lines as stored now, earliest first.
Result<QList<RunningService>> ReadRunningServices(const QString &code);
// What the board says he is doing: "正在为：<tags>做<services>服务"; empty for no line.
QString RunningServiceText(const QList<RunningService> &lines);
// The question before his service ends.
QString StopServiceQuestion(const QString &name, const QString &serviceText);

inline const QString ServiceChangedMessage = QStringLiteral("此技师的服务已被其他操作员改变，请刷新后重试！");

struct ServiceStop {
    QString code;
    int shownStatus = 0;      // the state the board showed
    int newStatus = 0;        // free (0) or off work (2)
    QList<int> confirmed;     // the running lines the user agreed to end (none: nothing was running)
};
// In one transaction, at the server's clock: each of the technician's running lines ends, a
// line charged by time valued by its own start and its goods' scheme, any other at the amount
// it has; then he goes from the state shown to the new one. The running lines must still be
// exactly the ones confirmed (a Conflict with ServiceChangedMessage otherwise, nothing
// written), and he must still be in the state shown (a Conflict, TechnicianStateChangedMessage).
// A line on a bill at a cash desk is not changed: a Conflict (BillAtCashDeskMessage).
Result<> StopTechnicianService(const ServiceStop &stop);
