#pragma once
// The rotation board: every technician once, by state (idle, busy, off work) and within a
// state by rotation place, places without a number last; the board's filters and search;
// reordering by exchanging the places of two technicians as the board shows them; and the
// state changes the board makes. Ending a running service belongs to the bills, which own the
// lines (bills/technician_service_end.h); it sets the state through ChangeTechnicianState.
#include "core/result.h"
#include "technicians/technician_moves.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

// One technician as the board shows him. A technician with several running lines is one row:
// the service names are listed together and the start is the earliest.
struct RotationRow {
    QString servercode, servername, sexvalue, phone;
    int status = TechnicianIdle;
    QVariant place;             // csm_serverinfo.sortid as stored; null when he has none
    QString statusvalue;        // "空闲", "繁忙", "停工"
    QString typename_;          // technician type
    QString classcode, classname;
    QTime begintime, overttime; // the shift's hours
    QString serverobj;          // the tag he serves while busy
    QStringList services;       // the goods names of his running lines, earliest first
    QString serverinfo;         // "正在为：<tag>做<services>服务" while he serves a tag with a running line
    QDateTime starttime;        // start of his earliest running line
    QString itemname, columnname;  // his service zone and its nature
};

// "正在为：" + tag + "做" + the service names (joined with "、") + "服务".
QString ServiceText(const QString &tag, const QStringList &services);
QString StatusText(int status);

// Every technician, free first, then busy, then off work, each state in rotation order.
Result<QList<RotationRow>> ReadRotationBoard();

// The board's filter: one at a time, applied to the rows read, without reading again.
struct RotationFilter {
    enum Kind { All, Status, Shift };
    Kind kind = All;
    int status = TechnicianIdle;
    QString shift;

    static RotationFilter ByStatus(int status) { return {Status, status, {}}; }
    // "ALL" (the list's first item) shows every shift.
    static RotationFilter ByShift(const QString &code);
    bool passes(const RotationRow &row) const;
};

// How the board's buttons reorder the rotation: each exchanges the selected technician with
// one other row, never shifting the rows in between.
enum class Reorder { ToTop, Up, Down, ToBottom };

// A technician's place as the board shows it.
struct RotationPlace {
    QString code;
    QVariant place;
};
inline const QString RotationChangedMessage = QStringLiteral("技师排班已被其他操作员调整，请刷新后重试！");
// Exchanges the places of two technicians, in one transaction: each must still hold the place
// the board shows (otherwise a Conflict with RotationChangedMessage, nothing written). The
// places are exchanged through a free place, so no two technicians ever share one.
Result<> ExchangeRotationPlaces(const RotationPlace &a, const RotationPlace &b);

// The rows read and the rows the filter shows, in the order shown.
class RotationBoard {
public:
    // Reads every technician again; the filter stays.
    Result<> reload();
    void setFilter(const RotationFilter &filter);
    const RotationFilter &filter() const { return filter_; }
    int count() const { return int(shown_.size()); }
    const RotationRow &row(int position) const { return all_[shown_[position]]; }
    // The first row whose code or name is the trimmed key; -1 when none.
    int find(const QString &key) const;
    // Exchanges the technicians at the two positions, stored and shown: nothing for the same
    // position; a Conflict (RotationChangedMessage) when another desk moved either of them
    // first, after which the board is to be read again.
    Result<> exchange(int a, int b);
    // The button's exchange for the selected position; the position to select afterwards, or
    // the selection unchanged when the button does nothing there.
    Result<int> reorder(Reorder which, int selected);

private:
    void applyFilter();
    QList<RotationRow> all_;
    QList<int> shown_;  // positions in all_
    RotationFilter filter_;
};

// ---------------------------------------------------------------- state changes

QString TechnicianStateChangedMessage(const QString &code);
inline const QString TechnicianServingMessage = QStringLiteral("此技师正在服务中，不能设为繁忙！");
// Inside the caller's write sequence: the technician goes from `from` to `to`, no longer
// serving any tag, only while he is still in `from` (otherwise a Conflict,
// TechnicianStateChangedMessage).
Result<> ChangeTechnicianState(const QString &code, int from, int to);
// Marks an idle or off-work technician busy, serving no tag, in a transaction of its own. A
// busy one is refused (TechnicianServingMessage): setting him busy again would drop the tag he
// serves, and a settlement would then free him from another guest's service. He must still be
// in the state the board showed (`shown`), else a Conflict.
Result<> SetTechnicianBusy(const QString &code, int shown);
