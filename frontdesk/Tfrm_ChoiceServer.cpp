/*
 * Lets the desk pick a technician for one bill line and returns the changed line through line().
 * On construction the dialog reads technicians through TechniciansToChoose and marks those the
 * caller noted on other lines as busy. It then orders them by status and colours every row by
 * status. Enter in the code field only moves the highlight, through FindTechnician. OK or a
 * double-click checks that the technician may be taken, reads the server clock, and then either
 * checks him still idle or assigns him. Only after that succeeds are the technician, reminder,
 * stop flag, start time and request flag written onto line_ and the dialog accepted.
 */
#include "frontdesk/Tfrm_ChoiceServer.h"

#include "core/TNumberEdit.h"
#include "core/basic_services.h"
#include "core/messages.h"
#include "core/window_dialog_buttons.h"
#include "core/window_failures.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Reminder minutes, two decimals as shown; the line keeps the whole minutes.
constexpr NumberInput ReminderInput{2, false, false, Money::fromInt(100000)};

// Idle rows are yellow, busy rows red, and any other status value blue.
QColor statusColour(int status)
{
    switch (status) {
    case TechnicianIdle: return QColor(Qt::yellow);
    case TechnicianBusy: return QColor(Qt::red);
    default: return QColor(Qt::blue);
    }
}
} // namespace

Tfrm_ChoiceServer::Tfrm_ChoiceServer(QWidget *parent, const QString &tag, const BillLine &line,
                                     const QStringList &chosenForOtherLines)
    : QDialog(parent), tag_(tag), line_(line), chosenForOtherLines_(chosenForOtherLines)
{
    setObjectName(QStringLiteral("Tfrm_ChoiceServer"));
    setWindowTitle(QStringLiteral("选择服务生"));

    lbl_item = new QLabel(QStringLiteral("服务项目：") + line.brandname, this);
    lbl_item->setObjectName(QStringLiteral("lbl_item"));
    edt_servercode = new QLineEdit(this);
    edt_servercode->setObjectName(QStringLiteral("edt_servercode"));
    rb_request = new QRadioButton(QStringLiteral("点单"), this);
    rb_request->setObjectName(QStringLiteral("rb_request"));
    rb_rotation = new QRadioButton(QStringLiteral("轮单"), this);
    rb_rotation->setObjectName(QStringLiteral("rb_rotation"));
    // Rotation is the default; roundflag later records only whether 点单 was chosen.
    rb_rotation->setChecked(true);
    auto *top = new QHBoxLayout;
    top->addWidget(lbl_item);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("技师编码："), this));
    top->addWidget(edt_servercode);
    top->addWidget(rb_request);
    top->addWidget(rb_rotation);

    model_ = new QStandardItemModel(0, 6, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("姓名"), QStringLiteral("性别"),
                                       QStringLiteral("状态"), QStringLiteral("技师类型"), QStringLiteral("电话")});
    dbg_server = new QTableView(this);
    dbg_server->setObjectName(QStringLiteral("dbg_server"));
    dbg_server->setModel(model_);
    // Read-only rows with single selection: btn_OkClick reads the chosen technician from
    // currentIndex alone.
    dbg_server->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbg_server->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg_server->setSelectionMode(QAbstractItemView::SingleSelection);
    dbg_server->verticalHeader()->hide();

    edt_remaintime = new TNumberEdit(ReminderInput, QStringLiteral("0"), this);
    edt_remaintime->setObjectName(QStringLiteral("edt_remaintime"));
    chk_stop = new QCheckBox(QStringLiteral("到时停上计费并改其状态为空闲"), this);
    chk_stop->setObjectName(QStringLiteral("chk_stop"));
    const DialogButtons buttons = ConfirmCancelButtons(this, QStringLiteral("确认(&O)"), "btn_ok", "btn_cancel");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("计时提醒："), this));
    bottom->addWidget(edt_remaintime);
    bottom->addWidget(new QLabel(QStringLiteral("分钟"), this));
    bottom->addWidget(chk_stop);
    bottom->addStretch();
    bottom->addWidget(buttons.box);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dbg_server, 1);
    layout->addLayout(bottom);
    resize(640, 420);

    connect(buttons.ok, &QPushButton::clicked, this, &Tfrm_ChoiceServer::btn_OkClick);
    // A double-click chooses exactly as OK does, with the same idle check.
    connect(dbg_server, &QTableView::doubleClicked, this, &Tfrm_ChoiceServer::btn_OkClick);
    // Enter in the code field finds the technician; it must not reach the dialog, whose
    // default button would choose whoever is highlighted.
    connect(edt_servercode, &QLineEdit::returnPressed, this, &Tfrm_ChoiceServer::findTechnician);
    // The filter consumes Return and Enter before the line edit or the dialog handles them, and
    // calls findTechnician itself.
    edt_servercode->installEventFilter(this);
    // Needs model_ and dbg_server, so it must come after both are built.
    loadTechnicians();
}

// Acts only on key presses in the code field; every other event goes to QDialog unchanged.
bool Tfrm_ChoiceServer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edt_servercode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            findTechnician();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_ChoiceServer::loadTechnicians()
{
    // Cleared first, so a reload after a conflict replaces the rows instead of appending to them.
    model_->removeRows(0, model_->rowCount());
    Result<QList<TechnicianChoice>> read = TechniciansToChoose();
    if (!read) {
        ShowFailure(QStringLiteral("技师读取失败！"), read.error());
        // With the list emptied, findTechnician returns at once and btn_OkClick finds no row in
        // range, so nothing can be chosen.
        technicians_.clear();
        return;
    }
    technicians_ = *read;
    // Noted on another line of the caller's: busy as soon as that line is written.
    for (TechnicianChoice &t : technicians_)
        if (t.status == TechnicianIdle && chosenForOtherLines_.contains(t.servercode)) {
            t.status = TechnicianBusy;
            t.statuvalue = QStringLiteral("繁忙");
        }
    // A stable sort by status value keeps the read order among equal statuses. Model rows are
    // added in this same order, so a model row number indexes technicians_ directly.
    std::stable_sort(technicians_.begin(), technicians_.end(),
                     [](const TechnicianChoice &a, const TechnicianChoice &b) { return a.status < b.status; });
    for (const TechnicianChoice &t : std::as_const(technicians_)) {
        QList<QStandardItem *> row;
        for (const QString &text : {t.servercode, t.servername, t.sexvalue, t.statuvalue, t.columnname, t.phone}) {
            auto *item = new QStandardItem(text);
            // Every cell of a row gets the status colour; black text keeps it readable on yellow,
            // red and blue.
            item->setBackground(statusColour(t.status));
            item->setForeground(QColor(Qt::black));
            row << item;
        }
        model_->appendRow(row);
    }
    // Highlights the top row on opening; with no technicians nothing is selected.
    if (!technicians_.isEmpty())
        dbg_server->selectRow(0);
}

void Tfrm_ChoiceServer::findTechnician()
{
    const QString code = edt_servercode->text().trimmed();
    // An empty code or an empty list does nothing, not even a message.
    if (code.isEmpty() || technicians_.isEmpty())
        return;
    // FindTechnician gives a row of technicians_, or a negative number when the code is not there.
    const int row = FindTechnician(technicians_, code);
    if (row < 0) {
        ShowInfo(TechnicianUnknownMessage(code));
        return;
    }
    dbg_server->selectRow(row);
    dbg_server->scrollTo(model_->index(row, 0));
}

void Tfrm_ChoiceServer::btn_OkClick()
{
    const QModelIndex current = dbg_server->currentIndex();
    // Refuses a missing selection, or a row beyond the list, e.g. after a failed reload emptied
    // it.
    if (!current.isValid() || current.row() >= technicians_.size())
        return;
    const TechnicianChoice &chosen = technicians_.at(current.row());
    // A written line's own technician may be chosen again; anybody else must be idle.
    const bool ownTechnician = !line_.added && chosen.servercode == line_.servercode;
    if (chosen.status != TechnicianIdle && !ownTechnician) {
        ShowInfo(TechnicianNotIdleMessage);
        return;
    }
    // His service starts now, by the database's clock.
    const Result<QDateTime> now = ReadServerNow();
    // A clock failure stops before anything is written, so line_ stays as it was.
    if (!now) {
        ShowFailure(QStringLiteral("技师选择失败！"), now.error());
        return;
    }
    // A line not written yet only notes him: he is taken with the line, so a desk that
    // never writes it leaves nobody busy.
    const Result<> taken = line_.added ? TechnicianStillIdle(chosen.servercode)
                                       : AssignTechnician({tag_, chosen.servercode, line_.servercode, line_.id});
    if (!taken) {
        ShowFailure(QStringLiteral("技师选择失败！"), taken.error());
        // Another desk took him meanwhile: show who is free now.
        if (taken.error().is(ErrorKind::Conflict))
            loadTechnicians();
        return;
    }
    // The line is changed only after the technician is confirmed, so a failed or cancelled choice
    // leaves line() unchanged.
    line_.servercode = chosen.servercode;
    line_.servername = chosen.servername;
    line_.stopflag = chk_stop->isChecked();
    // An empty field counts as zero; the whole quotient by one drops the fraction, e.g. 12.75
    // minutes gives 12.
    line_.remaintime = int(edt_remaintime->value().value_or(Money()).wholeQuotient(Money::fromInt(1)));
    line_.starttime = *now;
    line_.roundflag = rb_request->isChecked();
    accept();
}
