/*
 * Keeps a tag's written bill lines and the new lines the desk adds, marked `added`, until
 * confirm() writes them all through ConfirmConsumption or discard() drops them. readWritten()
 * re-reads the written lines and puts the new ones after them. newLine() builds a checked line and
 * add() appends it, with a package's contents after it. A technician is only noted on a new line,
 * and no two new lines may share one.
 */
#include "bills/consumption_draft.h"

#include "core/basic_services.h"
#include "technicians/technician_assignment.h"

#include <algorithm>

ConsumptionDraft::ConsumptionDraft(const QString &tag, const QString &warehouse, const QString &operatorName)
    : tag_(tag.trimmed()), warehouse_(warehouse), operatorName_(operatorName)
{
}

bool ConsumptionDraft::hasNewLines() const
{
    return std::any_of(lines_.cbegin(), lines_.cend(), [](const BillLine &l) { return l.added; });
}

Result<> ConsumptionDraft::readWritten()
{
    QList<BillLine> added;
    for (const BillLine &l : std::as_const(lines_))
        if (l.added)
            added << l;
    Result<QList<BillLine>> written = TagBillLines(tag_);
    // When the read fails, the written lines are dropped but the new ones stay, so the draft still
    // lists what the desk added while the error is returned.
    lines_ = written ? std::move(*written) : QList<BillLine>();
    lines_ << added;
    if (!written)
        return Forward(written.error());
    return {};
}

Result<BillLine> ConsumptionDraft::newLine(const SaleGoods &goods, const Money &quantity) const
{
    if (goods.roomflag) {
        if (Result<> addable = RoomAddable(goods.brandcode, lines_); !addable)
            return Forward(addable.error());
    }
    const Result<QDateTime> now = ReadServerNow();
    if (!now)
        return Forward(now.error());
    // A room line is always for a quantity of 1, whatever was asked, and only after the room was
    // found free.
    return NewConsumptionLine(goods, goods.roomflag ? Money::fromInt(1) : quantity, lines_, operatorName_, *now);
}

Result<> ConsumptionDraft::add(const SaleGoods &goods, const BillLine &line)
{
    // Only new lines of this draft count here; a technician on a written line does not block the
    // choice.
    if (!line.servercode.isEmpty() && techniciansHeld().contains(line.servercode))
        return Refusal(TechnicianNotIdleMessage);
    QList<BillLine> contents;
    if (goods.isPackage()) {
        Result<QList<BillLine>> read = PackageContentLines(goods.brandcode, operatorName_, line.starttime);
        if (!read)
            return Forward(read.error());
        contents = std::move(*read);
    }
    lines_ << line;
    // The line is marked new whatever it came with; the package contents are new lines already,
    // since PackageContentLines builds them that way.
    lines_.last().added = true;
    lines_ << contents;
    return {};
}

void ConsumptionDraft::remove(qsizetype row)
{
    // A new line's technician was only noted on it: nobody to let go.
    if (row >= 0 && row < lines_.size() && lines_[row].added)
        lines_.removeAt(row);
}

QStringList ConsumptionDraft::techniciansHeld(qsizetype row) const
{
    // Leaving `row` out lets a line choose its own technician again without a refusal.
    QStringList held;
    for (qsizetype i = 0; i < lines_.size(); ++i)
        if (i != row && lines_[i].added && !lines_[i].servercode.isEmpty())
            held << lines_[i].servercode;
    return held;
}

Result<> ConsumptionDraft::noteTechnician(qsizetype row, const BillLine &chosen)
{
    if (row < 0 || row >= lines_.size())
        return {};
    BillLine &line = lines_[row];
    if (line.added && !chosen.servercode.isEmpty() && techniciansHeld(row).contains(chosen.servercode))
        return Refusal(TechnicianNotIdleMessage);
    line.servercode = chosen.servercode;
    line.servername = chosen.servername;
    line.stopflag = chosen.stopflag;
    line.remaintime = chosen.remaintime;
    line.starttime = chosen.starttime;
    line.roundflag = chosen.roundflag;
    return {};
}

Result<> ConsumptionDraft::confirm()
{
    // On a failure the new lines stay in the draft, so the desk can correct them and confirm
    // again.
    if (Result<> written = ConfirmConsumption(tag_, lines_, warehouse_, operatorName_); !written)
        return written;
    // They are written lines now, listed as such by the next readWritten().
    lines_.removeIf([](const BillLine &l) { return l.added; });
    return {};
}

void ConsumptionDraft::discard()
{
    lines_.removeIf([](const BillLine &l) { return l.added; });
}
