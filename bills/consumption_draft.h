#pragma once
// What the consumption window works on before anything is written: the tag's written lines
// as last read, and the new lines the desk adds to them (goods, a package with its contents,
// rooms, services with the technician noted on them). Each new line is checked against the
// draft as it is added: its quantity, the money range of all the lines with it, the stock
// less what the draft already takes of the same goods, a room free and not in the draft yet.
// The technicians noted on new lines stay idle until confirm() writes every new line as one
// (ConfirmConsumption); discard() lets the new lines go with nothing written.
#include "bills/consumption.h"

#include <QStringList>

class ConsumptionDraft {
public:
    ConsumptionDraft(const QString &tag, const QString &warehouse, const QString &operatorName);

    const QString &tag() const { return tag_; }
    // The written lines first, by line key, then the new ones in the order they were added.
    const QList<BillLine> &lines() const { return lines_; }
    bool hasNewLines() const;
    // Every line's amount added up; nullopt when it (or a line) lies beyond ±MoneyLimit.
    std::optional<Money> total() const { return LinesTotal(lines_); }

    // Reads the tag's written lines anew (the new ones stay). When the read fails no written
    // line is listed.
    Result<> readWritten();

    // The line `quantity` of the goods would add (a room: one, dated by the server clock),
    // checked against the draft but not added yet: a service's technician is chosen on it
    // first (technicianFor). Refused as NewConsumptionLine and RoomAddable refuse.
    Result<BillLine> newLine(const SaleGoods &goods, const Money &quantity) const;
    // Adds a line newLine made for the goods, with a package's contents after it; nothing when
    // the contents cannot be read, or when the technician noted on it is noted on another new
    // line already (TechnicianNotIdleMessage).
    Result<> add(const SaleGoods &goods, const BillLine &line);
    // Takes a new line out again (a written line stays: it is returned, not deleted).
    void remove(qsizetype row);

    // The technicians noted on new lines other than `row` (-1: all): the technician window
    // shows them busy, as they will be once the draft is written.
    QStringList techniciansHeld(qsizetype row = -1) const;
    // The technician chosen for the line at `row` (the technician window's line): noted on a
    // new line, unless another new line has him (TechnicianNotIdleMessage); shown on a written
    // one, whose choice that window has written already.
    Result<> noteTechnician(qsizetype row, const BillLine &chosen);

    // Writes the new lines, with the technicians, rooms and stock they take, as one; on any
    // failure nothing is written and the draft stays as it was. Afterwards it holds no new
    // lines.
    Result<> confirm();
    // Lets the new lines go: nothing is written, nobody taken.
    void discard();

private:
    QString tag_, warehouse_, operatorName_;
    QList<BillLine> lines_;
};
