// Pictures of the desk's two busiest windows on a bill as a guest runs it up: the consumption
// window with a narrowed goods list, and the cash desk once with change to give and once with
// money still owed; of the member window and a stored-value top-up; and of merging bills, the
// booking list, the consumption query and the technicians' rotation board. For looking at layout and fonts on a real X server
// (scripts/window-shots.sh); nothing here is a test and nothing of it is installed.
//
// Usage: velmora_window_shots OUTDIR
// Writes OUTDIR/consumption.png, OUTDIR/checkout-change.png, OUTDIR/checkout-shortfall.png,
// OUTDIR/members.png, OUTDIR/topup.png, OUTDIR/merge.png, OUTDIR/bookings.png,
// OUTDIR/consumption-query.png and OUTDIR/rotation.png.
// Any message a window shows, and any warning of Qt, fails the run (status 1).
#include "bills/bill_opening.h"
#include "bills/consumption.h"
#include "core/dmmain.h"
#include "core/logging.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_application.h"
#include "frontdesk/Tfrm_AddConsume.h"
#include "frontdesk/Tfrm_Collect.h"
#include "frontdesk/Tfrm_ConBill.h"
#include "frontdesk/Tfrm_guestbook.h"
#include "frontdesk/Tfrm_xfmx.h"
#include "members/Tfrm_Addvalue.h"
#include "members/Tfrm_MemberInfo.h"
#include "schema/installer.h"
#include "schema/upgrades.h"
#include "technicians/Tfrm_serverclass.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

const QString Operator = QStringLiteral("收银员");
const QString Warehouse = QStringLiteral("1001");
const QString Tag = QStringLiteral("A008");
const QString SecondTag = QStringLiteral("A009");

int problems = 0;

void complain(const QString &text)
{
    std::fprintf(stderr, "velmora_window_shots: %s\n", qPrintable(text));
    ++problems;
}

// Qt's warnings count as failures: a picture taken while Qt complains may not show the desk.
void onQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (IsForeignWarning(type, context, text))
        complain(QStringLiteral("Qt: ") + text);
}

// No one is there to answer a message box: every message is a failure of the run.
class FailingSink : public MessageSink {
public:
    int show(MessageKind, const QString &caption, const QString &text) override
    {
        complain(caption + QStringLiteral(": ") + text);
        return MsgNo;
    }
};

template <typename T>
bool ok(const Result<T> &result, const char *step)
{
    if (!result)
        complain(QString::fromUtf8(step) + QStringLiteral(": ") + result.error().text);
    return bool(result);
}

// The demo centre in a fresh SQLite file in `folder`, opened as the current data module.
bool openDemoDatabase(TDMMain &module, const QString &folder)
{
    ConnectionTarget target;
    target.database = QStringLiteral("VELM_SHOTS");
    target.sqliteFile = QDir(folder).filePath(QStringLiteral("data/VELM_SHOTS.db"));
    InstallOptions options;
    options.demoData = true;
    if (!ok(InstallDatabase(target, options), "installing the demo database"))
        return false;
    if (!ok(module.open(target), "opening the demo database"))
        return false;
    module.makeCurrent();
    UpgradeDatabaseAtLogin();
    return ok(LoadSetCollect(), "reading the desk settings");
}

// A guest on A008 with a deposit of 100: the zone's bath fee, two beers, a Red Bull, a foot
// massage by technician 001 and a foot-bath package with its contents.
bool runUpABill()
{
    const Result<std::optional<OpeningTag>> tag = TagToOpen(Tag);
    if (!ok(tag, "reading the tag") || !*tag) {
        complain(QStringLiteral("no tag ") + Tag);
        return false;
    }
    TagOpening opening;
    opening.tags = {**tag};
    opening.payingTag = Tag;
    opening.deposit = Money::fromInt(100);
    if (!ok(OpenTags(opening, Operator), "opening the bill"))
        return false;

    const Result<QList<SaleGoods>> goods = GoodsForSale(Warehouse);
    if (!ok(goods, "reading the goods"))
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    QList<BillLine> lines;
    const auto add = [&](const char *code, int quantity, const QString &technician = QString()) {
        const int found = FindSaleGoods(*goods, QString::fromLatin1(code));
        if (found < 0) {
            complain(QStringLiteral("not on sale: ") + QString::fromLatin1(code));
            return false;
        }
        const SaleGoods &item = (*goods)[found];
        const Result<BillLine> line = NewConsumptionLine(item, Money::fromInt(quantity), lines, Operator, now);
        if (!ok(line, "adding a line"))
            return false;
        lines << *line;
        lines.last().servercode = technician;
        if (item.isPackage()) {
            const Result<QList<BillLine>> contents = PackageContentLines(item.brandcode, Operator, now);
            if (!ok(contents, "adding a package's contents"))
                return false;
            lines << *contents;
        }
        return true;
    };
    return add("1004", 2) && add("1003", 1) && add("2001", 1, QStringLiteral("001")) && add("8001", 1)
        && ok(ConfirmConsumption(Tag, lines, Warehouse, Operator), "booking the lines");
}

// A second guest on a tag of his own, whose bill the first may be merged with.
bool openSecondBill()
{
    const Result<std::optional<OpeningTag>> tag = TagToOpen(SecondTag);
    if (!ok(tag, "reading the second tag") || !*tag) {
        complain(QStringLiteral("no tag ") + SecondTag);
        return false;
    }
    TagOpening opening;
    opening.tags = {**tag};
    opening.payingTag = SecondTag;
    return ok(OpenTags(opening, Operator), "opening the second bill");
}

// Shows the window as the board opens it for the tag, lets it settle, runs `then` and closes it.
void withDeskWindow(QDialog &window, const std::function<void()> &then)
{
    window.setProperty("hint", Tag);
    window.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    then();
    window.reject();
}

void save(QWidget &window, const QString &folder, const char *name)
{
    QCoreApplication::processEvents();
    const QString file = QDir(folder).filePath(QString::fromLatin1(name));
    if (!window.grab().save(file))
        complain(QStringLiteral("cannot write ") + file);
    else
        std::printf("%s\n", qPrintable(file));
}

// What the cashier types into a field.
void type(QWidget &window, const char *field, const QString &text)
{
    auto *edit = window.findChild<QLineEdit *>(QString::fromLatin1(field));
    if (!edit) {
        complain(QStringLiteral("no field ") + QString::fromLatin1(field));
        return;
    }
    edit->setText(text);
    emit edit->textEdited(text);
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(onQtMessage);
    VelmoraApplication app(argc, argv);
    SetProgramName();
    LoadQtTranslations();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: velmora_window_shots OUTDIR\n");
        return 2;
    }
    const QString out = args[1];
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "velmora_window_shots: cannot make %s\n", qPrintable(out));
        return 1;
    }
    // A throwaway program folder: the database, the log and the settings go with it.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "velmora_window_shots: no temporary folder\n");
        return 1;
    }
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    FailingSink sink;
    InstallMessageSink(&sink);
    SystemInfomation.OperatorName = Operator;
    SystemInfomation.OperatorRights = QStringLiteral("QMWR");

    {
        TDMMain module;
        if (openDemoDatabase(module, home.path()) && runUpABill() && openSecondBill()) {
            SysConInfomation.warehouseid = Warehouse;
            {
                Tfrm_AddConsume consumption;
                withDeskWindow(consumption, [&] {
                    type(consumption, "edt_code", QStringLiteral("10"));
                    save(consumption, out, "consumption.png");
                });
            }
            {
                // 290 less the deposit of 100: 190 due.
                Tfrm_Collect checkout;
                withDeskWindow(checkout, [&] {
                    type(checkout, "edt_SYJE", QStringLiteral("200"));
                    save(checkout, out, "checkout-change.png");
                    type(checkout, "edt_SYJE", QStringLiteral("150"));
                    save(checkout, out, "checkout-shortfall.png");
                });
            }
            {
                Tfrm_MemberInfo members;
                withDeskWindow(members, [&] { save(members, out, "members.png"); });
            }
            {
                // 李娜's stored-value card, as the member window hands it over.
                Tfrm_Addvalue topUp;
                for (const auto &[label, text] : {std::pair{"lblMemcode", "M0002"}, std::pair{"lblMemname", "李娜"},
                                                  std::pair{"lblBalance", "1000.00"}})
                    if (auto *shown = topUp.findChild<QLabel *>(QString::fromLatin1(label)))
                        shown->setText(QString::fromUtf8(text));
                withDeskWindow(topUp, [&] {
                    type(topUp, "edt_mny", QStringLiteral("100"));
                    save(topUp, out, "topup.png");
                });
            }
            {
                Tfrm_ConBill merge;
                withDeskWindow(merge, [&] { save(merge, out, "merge.png"); });
            }
            {
                Tfrm_guestbook bookings;
                withDeskWindow(bookings, [&] { save(bookings, out, "bookings.png"); });
            }
            {
                Tfrm_xfmx query;
                withDeskWindow(query, [&] { save(query, out, "consumption-query.png"); });
            }
            {
                Tfrm_serverclass rotation;
                withDeskWindow(rotation, [&] { save(rotation, out, "rotation.png"); });
            }
        }
        module.close();
    }
    InstallMessageSink(nullptr);
    return problems == 0 ? 0 : 1;
}
