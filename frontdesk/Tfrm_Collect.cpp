#include "frontdesk/Tfrm_Collect.h"

#include "core/basic_services.h"
#include "core/logging.h"
#include "core/messages.h"
#include "core/numbering.h"
#include "core/records.h"
#include "core/window_registry.h"
#include "output/window_report_render.h"
#include "frontdesk/Tfrm_ConCheck.h"
#include "frontdesk/Tfrm_Inputpass.h"
#include "frontdesk/Tfrm_JCarditem.h"
#include "maintenance/window_column_width.h"
#include "maintenance/window_failures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString OrdinaryGuest = QStringLiteral("普通宾客");

QLabel *valueLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}
} // namespace

Tfrm_Collect::Tfrm_Collect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_Collect"));
    setWindowTitle(QStringLiteral("收银结账"));

    lblBillcode = valueLabel(this, "lblBillcode");
    lblMainhand = valueLabel(this, "lblMainhand");
    lblXFJE = valueLabel(this, "lblXFJE");
    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("结账单号："), this));
    header->addWidget(lblBillcode);
    header->addStretch();
    header->addWidget(new QLabel(QStringLiteral("结账手牌："), this));
    header->addWidget(lblMainhand);
    header->addStretch();
    header->addWidget(new QLabel(QStringLiteral("消费金额："), this));
    header->addWidget(lblXFJE);

    edt_membercode = new QLineEdit(OrdinaryGuest, this);
    edt_membercode->setObjectName(QStringLiteral("edt_membercode"));
    lblMemname = valueLabel(this, "lblMemname");
    lblMemtype = valueLabel(this, "lblMemtype");
    lblCardtype = valueLabel(this, "lblCardtype");
    lblMembl = valueLabel(this, "lblMembl");
    lblMemjf = valueLabel(this, "lblMemjf");
    lblRe = new QLabel(QStringLiteral("卡内余额："), this);
    lblRe->setObjectName(QStringLiteral("lblRe"));
    lblCardre = valueLabel(this, "lblCardre");
    lblRe->hide();
    lblCardre->hide();
    auto *memberStrip = new QHBoxLayout;
    const auto strip = [&](const char *caption, QWidget *w) {
        memberStrip->addWidget(new QLabel(QString::fromUtf8(caption), this));
        memberStrip->addWidget(w);
    };
    strip("会员编码：", edt_membercode);
    strip("会员姓名：", lblMemname);
    strip("会员类型：", lblMemtype);
    strip("持卡类型：", lblCardtype);
    strip("打折比率：", lblMembl);
    strip("当前积分：", lblMemjf);
    memberStrip->addWidget(lblRe);
    memberStrip->addWidget(lblCardre);

    model_ = new QStandardItemModel(0, 11, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("手牌号"), QStringLiteral("消费项目"), QStringLiteral("数量"),
                                       QStringLiteral("单价"), QStringLiteral("折扣比率"), QStringLiteral("折后单价"),
                                       QStringLiteral("折扣金额"), QStringLiteral("应收金额"), QStringLiteral("服务生"),
                                       QStringLiteral("消费时间"), QStringLiteral("记账人")});
    dbgList = new QTableView(this);
    dbgList->setObjectName(QStringLiteral("dbgList"));
    dbgList->setModel(model_);
    dbgList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgList->verticalHeader()->hide();

    lblDeposit = valueLabel(this, "lblDeposit");
    lblYSJE = valueLabel(this, "lblYSJE");
    lblZKJE = valueLabel(this, "lblZKJE");
    edt_SJYS = new QLineEdit(this);
    edt_SJYS->setObjectName(QStringLiteral("edt_SJYS"));
    edt_SJYS->setReadOnly(true);
    Label15 = new QLabel(QStringLiteral("客人支付："), this);
    Label15->setObjectName(QStringLiteral("Label15"));
    edt_SYJE = new QLineEdit(QStringLiteral("0"), this);
    edt_SYJE->setObjectName(QStringLiteral("edt_SYJE"));
    edt_SYJE->setMaxLength(11);
    auto *paidValidator = new QDoubleValidator(0, 99999999999.0, 2, edt_SYJE);
    paidValidator->setNotation(QDoubleValidator::StandardNotation);
    edt_SYJE->setValidator(paidValidator);
    lblChange = valueLabel(this, "lblChange");
    edt_memo = new QLineEdit(this);
    edt_memo->setObjectName(QStringLiteral("edt_memo"));
    LimitToColumn(edt_memo, QStringLiteral("csm_billmaster"), QStringLiteral("bmemo"));
    cd_paytype = new QComboBox(this);
    cd_paytype->setObjectName(QStringLiteral("cd_paytype"));
    chkGZ = new QCheckBox(QStringLiteral("挂 账"), this);
    chkGZ->setObjectName(QStringLiteral("chkGZ"));
    chkTD = new QCheckBox(QStringLiteral("退 单"), this);
    chkTD->setObjectName(QStringLiteral("chkTD"));
    chkMF = new QCheckBox(QStringLiteral("免 单"), this);
    chkMF->setObjectName(QStringLiteral("chkMF"));
    const auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    btn_check = button("btn_check", " 结     账      ");
    btn_check->setShortcut(QKeySequence(Qt::Key_F9));
    btn_concheck = button("btn_concheck", "联合结账 ");
    btn_print = button("btn_print", "打印清单 ");
    // Beyond printing: the receipt on screen, from where it can also be saved as PDF.
    btn_preview = button("btn_preview", "预览清单 ");
    btn_exit = button("btn_exit", " 取     消      ");
    btn_exit->setShortcut(QKeySequence(Qt::Key_Escape));

    auto *money = new QGridLayout;
    int row = 0;
    const auto moneyRow = [&](const char *caption, QWidget *w) {
        money->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
        money->addWidget(w, row++, 1);
    };
    moneyRow("已收押金：", lblDeposit);
    moneyRow("应收金额：", lblYSJE);
    moneyRow("优惠金额：", lblZKJE);
    moneyRow("实际应收：", edt_SJYS);
    money->addWidget(Label15, row, 0);
    money->addWidget(edt_SYJE, row++, 1);
    moneyRow("找零：", lblChange);
    moneyRow("结账备注：", edt_memo);
    moneyRow("支付方式：", cd_paytype);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(chkGZ);
    boxes->addWidget(chkTD);
    boxes->addWidget(chkMF);
    money->addLayout(boxes, row++, 0, 1, 2);
    for (QPushButton *b : {btn_check, btn_concheck, btn_print, btn_preview, btn_exit})
        money->addWidget(b, row++, 0, 1, 2);

    auto *centre = new QHBoxLayout;
    centre->addWidget(dbgList, 1);
    centre->addLayout(money);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(memberStrip);
    layout->addLayout(centre, 1);
    resize(1000, 560);

    holdTimer_ = new QTimer(this);
    holdTimer_->setInterval(CheckoutRenewSeconds * 1000);
    connect(holdTimer_, &QTimer::timeout, this, &Tfrm_Collect::renewHold);
    connect(edt_membercode, &QLineEdit::returnPressed, this, &Tfrm_Collect::memberEntered);
    connect(edt_SYJE, &QLineEdit::textChanged, this, &Tfrm_Collect::showChange);
    connect(edt_SYJE, &QLineEdit::returnPressed, this, &Tfrm_Collect::btn_checkClick);
    for (QCheckBox *box : {chkGZ, chkTD, chkMF})
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) { statusBoxChanged(box, on); });
    connect(btn_check, &QPushButton::clicked, this, &Tfrm_Collect::btn_checkClick);
    connect(btn_concheck, &QPushButton::clicked, this, &Tfrm_Collect::btn_concheckClick);
    connect(btn_print, &QPushButton::clicked, this, &Tfrm_Collect::PrintReceipt);
    connect(btn_preview, &QPushButton::clicked, this, &Tfrm_Collect::previewReceipt);
    connect(btn_exit, &QPushButton::clicked, this, &QDialog::reject);
}

void Tfrm_Collect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    startCheckout();
    QTimer::singleShot(0, edt_SYJE, [this] {
        edt_SYJE->setFocus();
        edt_SYJE->selectAll();
    });
}

void Tfrm_Collect::startCheckout()
{
    const QString tag = DeskCode(this).trimmed();
    lblMainhand->setText(tag);
    const QVariant handed = DeskData(this);
    if (handed.canConvert<CheckoutClaim>()) {
        claim_ = handed.value<CheckoutClaim>();
    } else {
        // Opened without the board's claim: the window holds the bill itself.
        Result<CheckoutClaim> claimed = ClaimCheckout(tag, PlaceKind::Tag);
        if (!claimed) {
            ShowFailure(QStringLiteral("结账失败！"), claimed.error());
        } else {
            claim_ = *claimed;
            ownClaim_ = true;
        }
    }
    if (Result<> removed = RemoveAbandonedBillRows(); !removed)
        qCWarning(lcDesk).noquote() << "leftover bill rows not removed:" << removed.error().text;
    // The number is drawn when the bill settles; until then the one it is expected to get.
    Result<QString> number = ExpectedBillNo(BillNumberKind);
    if (!number)
        ShowFailure(QStringLiteral("结账单号生成失败！"), number.error());
    billcode_ = number ? *number : QString();
    lblBillcode->setText(billcode_);
    if (Result<QList<CodeItem>> types = OfferedPaymentTypes(); types) {
        for (const CodeItem &t : *types)
            cd_paytype->addItem(t.name, t.code);
    } else {
        ShowFailure(QStringLiteral("支付方式读取失败！"), types.error());
    }
    btn_check->setEnabled(!claim_.empty());
    btn_concheck->setEnabled(!claim_.empty());
    if (claim_.empty())
        return;
    // The whole paying group is settled; the tag the window was opened for names the opening.
    Result<OpenBillGroup> group = ReadOpenBillGroup(claim_.payingTag, tag);
    if (!group)
        ShowFailure(QStringLiteral("账单读取失败！"), group.error());
    group_ = group ? *group : OpenBillGroup();
    lblDeposit->setText(group_.deposit.toString());
    LoadBillLines();
    holdTimer_->start();
}

void Tfrm_Collect::LoadBillLines()
{
    const Money factor = CheckoutFactor(member_.has_value(), member_ ? member_->factor : Money(), SysConInfomation);
    Result<QList<BillLine>> read = ReadBillGroupLines(claim_.payingTag, ServerNow());
    if (!read) {
        ShowFailure(QStringLiteral("账单读取失败！"), read.error());
        return;
    }
    lines_ = PriceCheckoutLines(*read, factor);
    model_->removeRows(0, model_->rowCount());
    for (const CheckoutLine &c : std::as_const(lines_)) {
        const BillLine &l = c.line;
        QList<QStandardItem *> row;
        for (const QString &text : {l.romhandcode, l.shownName(), l.valuedNumber().toString(), c.zdprice.toString(),
                                    c.zkrate.toString(), c.price.toString(), c.zkmny.toString(), c.xfmny.toString(),
                                    l.servername, l.tallytime.toString(QStringLiteral("yyyy-MM-dd HH:mm")), l.tallymen})
            row << new QStandardItem(text);
        model_->appendRow(row);
    }
    totals_ = ComputeCheckoutTotals(lines_, group_.deposit, SysConInfomation);
    showTotals();
    // Told at once; the settlement refuses such a bill all the same.
    if (totals_.outOfRange)
        ShowWarning(BillOutOfRangeMessage());
}

void Tfrm_Collect::showTotals()
{
    lblXFJE->setText(totals_.consumption.toString());
    lblYSJE->setText(totals_.receivable.toString());
    lblZKJE->setText(totals_.discount.toString());
    edt_SJYS->setText(ShownDue(cashDesk()).toString());
    showChange();
}

void Tfrm_Collect::showChange()
{
    const QString paid = edt_SYJE->text().trimmed();
    const Money change = (paid.isEmpty() ? Money() : Money::fromText(paid)) - Money::fromText(edt_SJYS->text());
    lblChange->setText(change.toString());
}

CashDesk Tfrm_Collect::cashDesk() const
{
    CashDesk d;
    d.totals = totals_;
    d.depositTotal = group_.deposit;
    d.shownDeposit = Money::fromText(lblDeposit->text());
    if (!edt_SYJE->text().trimmed().isEmpty())
        d.paid = Money::fromText(edt_SYJE->text());
    d.member = member_;
    d.counted = counted_;
    d.countedCoversAll = countedCoversAll_;
    d.credit = chkGZ->isChecked();
    d.returned = chkTD->isChecked();
    d.free = chkMF->isChecked();
    d.memo = edt_memo->text();
    d.paycode = cd_paytype->currentData().toString();
    d.payname = cd_paytype->currentText();
    return d;
}

void Tfrm_Collect::memberEntered()
{
    Result<CheckoutMember> member = ReadCheckoutMember(edt_membercode->text());
    if (!member) {
        ShowFailure(QStringLiteral("会员读取失败！"), member.error());
        return;
    }
    if (member->hasPassword) {
        Tfrm_Inputpass password(this, *member);
        if (password.exec() != QDialog::Accepted)
            return;
    }
    acceptMember(*member);
    if (member->isCounted())
        countedCardChoice();
}

void Tfrm_Collect::acceptMember(const CheckoutMember &member)
{
    member_ = member;
    lblMemname->setText(member.name);
    lblMemjf->setText(QString::number(member.points) + QStringLiteral("分"));
    lblMemtype->setText(member.memtypename);
    lblCardtype->setText(member.cardtypename);
    lblMembl->setText(member.factor.toDecimalText());
    lblRe->setVisible(member.isStoredValue());
    lblCardre->setVisible(member.isStoredValue());
    lblCardre->setText(member.balance.toString() + QStringLiteral("元"));
    edt_membercode->setEnabled(false);
    LoadBillLines();
}

void Tfrm_Collect::countedCardChoice()
{
    const Result<int> toPay = LinesToPay(claim_.payingTag);
    if (!toPay) {
        ShowFailure(QStringLiteral("计次卡项目读取失败！"), toPay.error());
        ResetMember();
        return;
    }
    const Money factor = CheckoutFactor(true, member_->factor, SysConInfomation);
    Tfrm_JCarditem choice(this, member_->code, claim_.payingTag, *toPay, factor);
    if (choice.exec() != QDialog::Accepted) {
        ResetMember();
        return;
    }
    counted_ = choice.choice();
    countedCoversAll_ = counted_->chosen == *toPay;
    if (CountedCardPaysAll(cashDesk())) {
        // The card pays the whole bill; the change shown is the deposit going back.
        edt_SYJE->setText(totals_.receivable.toString());
        edt_SYJE->setEnabled(false);
        Label15->setText(QStringLiteral("用卡支付："));
        if (AskYesNo(QStringLiteral("计次卡可支付所有项目，是否结账吗？")) == MsgYes)
            btn_checkClick();
    } else if (counted_->jointNeeded) {
        if (RunJointSettlement(true))
            settled(QStringLiteral("结账成功！"));
    }
}

void Tfrm_Collect::ResetMember()
{
    member_.reset();
    counted_.reset();
    countedCoversAll_ = false;
    edt_membercode->setEnabled(true);
    edt_membercode->setText(OrdinaryGuest);
    for (QLabel *l : {lblMemname, lblMemtype, lblCardtype, lblMembl, lblMemjf, lblCardre})
        l->clear();
    lblRe->hide();
    lblCardre->hide();
    edt_SYJE->setEnabled(true);
    LoadBillLines();
    edt_SYJE->setText(QStringLiteral("0"));
    Label15->setText(QStringLiteral("客人支付："));
}

void Tfrm_Collect::statusBoxChanged(QCheckBox *box, bool on)
{
    if (boxGuard_)
        return;
    boxGuard_ = true;
    for (QCheckBox *other : {chkGZ, chkTD, chkMF})
        if (other != box)
            other->setChecked(false);
    boxGuard_ = false;
    lblDeposit->setText(group_.deposit.toString());
    if (on && box == chkGZ && AskYesNo(QStringLiteral("挂账时要退还押金吗？")) == MsgYes)
        lblDeposit->setText(Money().toString());  // the deposit is handed back
    const bool anyOn = chkGZ->isChecked() || chkTD->isChecked() || chkMF->isChecked();
    edt_membercode->setEnabled(!anyOn && !member_);
    edt_SJYS->setEnabled(!anyOn);
    edt_SYJE->setEnabled(!anyOn);
    edt_SYJE->setText(QStringLiteral("0"));
    showTotals();
}

Settlement Tfrm_Collect::settlementBase() const
{
    Settlement s;
    s.claim = claim_;
    s.personCount = group_.persons;
    s.totals = totals_;
    s.totals.deposit = Money::fromText(lblDeposit->text());
    s.memo = edt_memo->text().trimmed();
    s.lines = lines_;
    return s;
}

bool Tfrm_Collect::settle(const SettlePlan &plan)
{
    const Result<> done = SettleBill(SettlementOf(settlementBase(), plan), SysConInfomation.standard, SystemInfomation.OperatorName, ServerNow());
    if (!done) {
        if (done.error().is(ErrorKind::Conflict))
            ShowWarning(done.error().text);
        else
            ShowFailure(QStringLiteral("结账失败，请检查!"), done.error());
        return false;
    }
    return true;
}

void Tfrm_Collect::btn_checkClick()
{
    const SettlePlan plan = PlanSettlement(cashDesk());
    switch (plan.step) {
    case SettlePlan::Step::Nothing:
        return;
    case SettlePlan::Step::Refuse:
        ShowInfo(plan.message);
        if (plan.message == CreditNeedsMemberMessage) {
            edt_membercode->setEnabled(true);
            chkGZ->setChecked(false);
            edt_membercode->setFocus();
        }
        return;
    case SettlePlan::Step::AskJoint:
        if (AskYesNo(plan.message) == MsgYes && RunJointSettlement(false))
            settled(QStringLiteral("结账成功！"));
        return;
    case SettlePlan::Step::Settle:
        if (settle(plan))
            settled(QStringLiteral("结账成功!"));
        return;
    }
}

void Tfrm_Collect::btn_concheckClick()
{
    if (group_.deposit > totals_.receivable) {
        ShowInfo(DepositCoversJointMessage);
        return;
    }
    if (RunJointSettlement(false))
        settled(QStringLiteral("结账成功！"));
}

bool Tfrm_Collect::RunJointSettlement(bool countedPath)
{
    JointSettlementInput input;
    input.bill = settlementBase();
    input.due = Money::fromText(edt_SJYS->text());
    input.member = member_;
    // Points are earned on card payments, except when the counted card sends the rest here.
    input.collectsPoints = member_ && member_->collectsPoints && !countedPath;
    if (countedPath)
        input.counted = counted_;
    if (!countedPath && member_ && member_->isStoredValue()) {
        if (member_->balance >= totals_.due)
            input.storedValueOffered = true;
        else
            input.storedValueFixed = member_->balance;
    }
    Tfrm_ConCheck joint(this, input);
    if (joint.exec() == QDialog::Accepted)
        return true;
    if (member_)
        ResetMember();
    return false;
}

void Tfrm_Collect::settled(const QString &message)
{
    checkedOut_ = true;
    holdTimer_->stop();
    if (SysConInfomation.printflag)
        PrintReceipt();
    ShowInfo(message);
    accept();
}

void Tfrm_Collect::renewHold()
{
    const Result<> renewed = RenewCheckout(claim_);
    if (renewed)
        return;
    qCWarning(lcDesk).noquote() << "checkout hold not renewed:" << renewed.error().text;
    // Another desk took the bill over: this window can no longer settle it. A renewal that
    // only waited too long for another desk is tried again at the next tick.
    if (renewed.error().is(ErrorKind::Conflict) && renewed.error().text == CheckoutTakenOverMessage) {
        holdTimer_->stop();
        ShowWarning(renewed.error().text);
        reject();
    }
}

ReceiptBill Tfrm_Collect::receipt() const
{
    ReceiptBill bill;
    bill.billcode = billcode_;
    // Settled: the number the bill really got, which another desk settling first may have
    // moved on from the one shown.
    if (checkedOut_) {
        const Result<QString> settled = SettledBillNumber(group_.openingKey);
        if (!settled)
            qCWarning(lcDesk).noquote() << "the settled bill's number not read:" << settled.error().text;
        bill.billcode = settled ? *settled : QString();
    }
    bill.payingTag = claim_.payingTag;
    bill.deposit = Money::fromText(lblDeposit->text());
    bill.opened = group_.opened;
    bill.settled = ServerNow();
    bill.persons = group_.persons;
    bill.cashier = SystemInfomation.OperatorName;
    bill.consumption = totals_.consumption;
    bill.discount = totals_.discount;
    bill.receivable = totals_.receivable;
    bill.settlement = Money::fromText(edt_SJYS->text());
    bill.memo = edt_memo->text().trimmed();
    bill.lines = lines_;
    return bill;
}

void Tfrm_Collect::PrintReceipt()
{
    // The bill stays settled whatever happens to its receipt.
    const Result<ReportDocument> document = PrepareReceipt(receipt());
    const Result<> printed = document ? PrintReport(*document) : Forward(document.error());
    if (!printed)
        ShowFailure(QStringLiteral("结账单打印失败！"), printed.error());
}

void Tfrm_Collect::previewReceipt()
{
    const Result<ReportDocument> document = PrepareReceipt(receipt());
    if (!document) {
        ShowFailure(QStringLiteral("结账单预览失败！"), document.error());
        return;
    }
    PreviewReport(*document, this);
}

void Tfrm_Collect::done(int result)
{
    holdTimer_->stop();
    // The board gives back its own claim; one this window took itself it gives back here.
    if (!checkedOut_ && ownClaim_) {
        if (const Result<> released = ReleaseCheckout(claim_); !released)
            ShowFailure(QStringLiteral("结账取消失败！"), released.error());
    }
    QDialog::done(result);
}
