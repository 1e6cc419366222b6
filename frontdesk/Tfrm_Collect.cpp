/*
 * Runs checkout for one tag's bill. On first show it takes the CheckoutSession the desk handed
 * over, or else creates and claims its own. It then reads the bill group, prices it and starts a
 * timer that renews the hold. The member code, paid amount, memo, payment type and the credit,
 * returned and free boxes all feed the session, and each change redraws the lines, totals, change
 * and card outlook from it. The check button follows the session's plan to refuse, offer a joint
 * settlement or settle; success prints if configured, informs and accepts. done stops the timer
 * and releases the hold only of a session this window created.
 */
#include "frontdesk/Tfrm_Collect.h"

#include "core/logging.h"
#include "core/messages.h"
#include "core/records.h"
#include "core/window_registry.h"
#include "output/window_report_render.h"
#include "frontdesk/Tfrm_ConCheck.h"
#include "frontdesk/Tfrm_Inputpass.h"
#include "frontdesk/Tfrm_JCarditem.h"
#include "frontdesk/window_cash_figures.h"
#include "maintenance/window_column_width.h"
#include "core/TNumberEdit.h"
#include "core/window_failures.h"
#include "core/window_key_tips.h"
#include "core/window_value_label.h"

#include <QCheckBox>
#include <QComboBox>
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
// Default text of the member code field; ResetMember puts it back.
const QString OrdinaryGuest = QStringLiteral("普通宾客");
} // namespace

// Only builds widgets and connections. No session exists until the first show; the paid and memo
// handlers skip while session_ is null.
Tfrm_Collect::Tfrm_Collect(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_Collect"));
    setWindowTitle(QStringLiteral("收银结账"));

    lblBillcode = NewValueLabel(this, QStringLiteral("lblBillcode"));
    lblMainhand = NewValueLabel(this, QStringLiteral("lblMainhand"));
    lblXFJE = NewValueLabel(this, QStringLiteral("lblXFJE"));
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
    lblMemname = NewValueLabel(this, QStringLiteral("lblMemname"));
    lblMemtype = NewValueLabel(this, QStringLiteral("lblMemtype"));
    lblCardtype = NewValueLabel(this, QStringLiteral("lblCardtype"));
    lblMembl = NewValueLabel(this, QStringLiteral("lblMembl"));
    lblMemjf = NewValueLabel(this, QStringLiteral("lblMemjf"));
    lblRe = new QLabel(QStringLiteral("卡内余额："), this);
    lblRe->setObjectName(QStringLiteral("lblRe"));
    lblCardre = NewValueLabel(this, QStringLiteral("lblCardre"));
    // The balance caption and figure stay hidden until showMember finds a stored-value member.
    lblRe->hide();
    lblCardre->hide();
    auto *memberStrip = new QHBoxLayout;
    // Adds a caption label followed by its widget to the member strip.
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

    lblDeposit = NewValueLabel(this, QStringLiteral("lblDeposit"));
    lblYSJE = NewValueLabel(this, QStringLiteral("lblYSJE"));
    lblZKJE = NewValueLabel(this, QStringLiteral("lblZKJE"));
    edt_SJYS = new QLineEdit(this);
    edt_SJYS->setObjectName(QStringLiteral("edt_SJYS"));
    // The due amount is computed by the session and shown by showTotals; the cashier cannot edit
    // it.
    edt_SJYS->setReadOnly(true);
    Label15 = new QLabel(QStringLiteral("客人支付："), this);
    Label15->setObjectName(QStringLiteral("Label15"));
    edt_SYJE = new TNumberEdit(MoneyInput, QStringLiteral("0"), this);
    edt_SYJE->setObjectName(QStringLiteral("edt_SYJE"));
    edt_SYJE->setMaxLength(11);
    lblChange = NewValueLabel(this, QStringLiteral("lblChange"));
    // The cash figures share one look through ShowAsCashFigure.
    for (QWidget *figure : std::initializer_list<QWidget *>{lblDeposit, lblYSJE, edt_SJYS, edt_SYJE, lblChange})
        ShowAsCashFigure(figure);
    lblShortfall = NewShortfallLabel(this, QStringLiteral("lblShortfall"));
    lblCardpay = NewValueLabel(this, QStringLiteral("lblCardpay"));
    lblCardafter = NewValueLabel(this, QStringLiteral("lblCardafter"));
    lblCardafter->setWordWrap(true);
    // Card payment details stay hidden until showCard finds a card paying.
    lblCardpay->hide();
    lblCardafter->hide();
    edt_memo = new QLineEdit(this);
    edt_memo->setObjectName(QStringLiteral("edt_memo"));
    // The memo is limited by LimitToColumn to the csm_billmaster bmemo column.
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
        // No button turns default on focus, so Enter reaches the handlers wired to the edits
        // rather than clicking a focused button.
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
    // The cashier learns the desk's keys from the tool tips; the captions stay as they are.
    btn_check->setToolTip(KeyedToolTip(QStringLiteral("结账"), btn_check->shortcut()));
    btn_exit->setToolTip(KeyedToolTip(QStringLiteral("取消"), btn_exit->shortcut()));
    edt_membercode->setToolTip(QStringLiteral("输入会员编码；")
                               + KeyedToolTip(QStringLiteral("读取会员卡"), QKeySequence(Qt::Key_Enter)));
    edt_SYJE->setToolTip(QStringLiteral("输入客人支付的金额；")
                         + KeyedToolTip(QStringLiteral("结账"), QKeySequence(Qt::Key_Enter)));

    auto *money = new QGridLayout;
    // The figures stand apart from their captions.
    money->setHorizontalSpacing(12);
    int row = 0;
    // Each call fills row number row and moves on one row.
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
    auto *change = new QHBoxLayout;
    change->addWidget(lblChange, 1);
    change->addWidget(lblShortfall);
    money->addWidget(new QLabel(QStringLiteral("找零："), this), row, 0);
    money->addLayout(change, row++, 1);
    moneyRow("结账备注：", edt_memo);
    auto *means = new QHBoxLayout;
    means->addWidget(cd_paytype, 1);
    means->addWidget(lblCardpay);
    money->addWidget(new QLabel(QStringLiteral("支付方式："), this), row, 0);
    money->addLayout(means, row++, 1);
    money->addWidget(lblCardafter, row++, 0, 1, 2);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(chkGZ);
    boxes->addWidget(chkTD);
    boxes->addWidget(chkMF);
    money->addLayout(boxes, row++, 0, 1, 2);
    // Each action button takes its own full-width row below the boxes.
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
    // The interval is given in milliseconds, so it is CheckoutRenewSeconds times 1000. The timer
    // starts only once a bill has been read.
    holdTimer_->setInterval(CheckoutRenewSeconds * 1000);
    connect(holdTimer_, &QTimer::timeout, this, &Tfrm_Collect::renewHold);
    connect(edt_membercode, &QLineEdit::returnPressed, this, &Tfrm_Collect::memberEntered);
    // What the cashier types goes to the session; what the window fills in itself is shown.
    connect(edt_SYJE, &QLineEdit::textEdited, this, [this] {
        if (!session_)
            return;
        // The typed amount becomes the session's paid amount; the change, shortfall and card
        // outlook are redrawn from it.
        session_->setPaid(edt_SYJE->amount());
        showChange();
    });
    // Enter in the paid field runs the same path as the check button and F9.
    connect(edt_SYJE, &QLineEdit::returnPressed, this, &Tfrm_Collect::btn_checkClick);
    connect(edt_memo, &QLineEdit::textChanged, this, [this](const QString &memo) {
        if (session_)
            session_->setMemo(memo);
    });
    // All three boxes share statusBoxChanged, which keeps at most one checked.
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
    // started_ keeps a later hide and show of the window from starting checkout a second time.
    if (started_)
        return;
    started_ = true;
    startCheckout();
    // Deferred to the event loop, so focus and selection are set after the show has finished.
    QTimer::singleShot(0, edt_SYJE, [this] {
        edt_SYJE->setFocus();
        edt_SYJE->selectAll();
    });
}

void Tfrm_Collect::startCheckout()
{
    // The tag comes from the desk's code, trimmed, and is shown as the paying tag.
    const QString tag = DeskCode(this).trimmed();
    lblMainhand->setText(tag);
    const QVariant handed = DeskData(this);
    // A session is taken over only if the desk data holds a non-null CheckoutSession pointer;
    // ownSession_ stays empty then, and done leaves its hold to the desk.
    if (handed.canConvert<CheckoutSession *>() && handed.value<CheckoutSession *>()) {
        session_ = handed.value<CheckoutSession *>();
    } else {
        // Opened without the board's claim: the window holds the bill itself.
        ownSession_ = std::make_unique<CheckoutSession>(SysConInfomation, SystemInfomation.OperatorName);
        session_ = ownSession_.get();
        // A failed claim is only reported; the check buttons below still follow hasBill().
        if (const Result<> claimed = session_->claim(tag, PlaceKind::Tag); !claimed)
            ShowFailure(QStringLiteral("结账失败！"), claimed.error());
    }
    session_->setMemo(edt_memo->text());
    // A failed cleanup is only logged, and checkout goes on.
    if (Result<> removed = RemoveAbandonedBillRows(); !removed)
        qCWarning(lcDesk).noquote() << "leftover bill rows not removed:" << removed.error().text;
    // The number is drawn when the bill settles; until then the one it is expected to get.
    if (const Result<QString> number = session_->expectNumber(); !number)
        ShowFailure(QStringLiteral("结账单号生成失败！"), number.error());
    // Shows whatever number the session holds, even after expectNumber failed.
    lblBillcode->setText(session_->billNumber());
    if (Result<QList<CodeItem>> types = OfferedPaymentTypes(); types) {
        for (const CodeItem &t : *types)
            cd_paytype->addItem(t.name, t.code);
    } else {
        ShowFailure(QStringLiteral("支付方式读取失败！"), types.error());
    }
    // The first offered type is set explicitly. The change handler is connected only after the
    // combo is filled, so adding items does not call it.
    session_->setMeans(cd_paytype->currentData().toString(), cd_paytype->currentText());
    connect(cd_paytype, &QComboBox::currentIndexChanged, this,
            [this] { session_->setMeans(cd_paytype->currentData().toString(), cd_paytype->currentText()); });
    // Without a bill both settle buttons stay disabled; returning here also leaves the hold timer
    // stopped.
    btn_check->setEnabled(session_->hasBill());
    btn_concheck->setEnabled(session_->hasBill());
    if (!session_->hasBill())
        return;
    // A failed group read is reported, but pricing still runs on what the session holds.
    if (const Result<> group = session_->readGroup(tag); !group)
        ShowFailure(QStringLiteral("账单读取失败！"), group.error());
    lblDeposit->setText(session_->shownDeposit().toString());
    reprice();
    holdTimer_->start();
}

void Tfrm_Collect::reprice()
{
    // On a pricing failure the lines and totals from the last successful pricing stay on screen.
    if (const Result<> priced = session_->price(); !priced) {
        ShowFailure(QStringLiteral("账单读取失败！"), priced.error());
        return;
    }
    showLines();
    showTotals();
    // Told at once; the settlement refuses such a bill all the same.
    if (session_->totals().outOfRange)
        ShowWarning(BillOutOfRangeMessage());
}

void Tfrm_Collect::showLines()
{
    // The table is rebuilt from the session's lines; the cell order matches the eleven header
    // labels.
    model_->removeRows(0, model_->rowCount());
    for (const CheckoutSession::Line &c : session_->lines()) {
        const BillLine &l = c.line;
        QList<QStandardItem *> row;
        for (const QString &text : {l.romhandcode, l.shownName(), l.valuedNumber().toString(), c.zdprice.toString(),
                                    c.zkrate.toString(), c.price.toString(), c.zkmny.toString(), c.xfmny.toString(),
                                    l.servername, l.tallytime.toString(QStringLiteral("yyyy-MM-dd HH:mm")), l.tallymen})
            row << new QStandardItem(text);
        model_->appendRow(row);
    }
}

void Tfrm_Collect::showTotals()
{
    const CheckoutTotals &totals = session_->totals();
    lblXFJE->setText(totals.consumption.toString());
    lblYSJE->setText(totals.receivable.toString());
    lblZKJE->setText(totals.discount.toString());
    // The deposit is read again because handBackDeposit can change it after the first show.
    lblDeposit->setText(session_->shownDeposit().toString());
    edt_SJYS->setText(session_->due().toString());
    showChange();
}

void Tfrm_Collect::showChange()
{
    // Every change to the paid amount also redraws the shortfall and the card outlook.
    lblChange->setText(session_->change().toString());
    ShowShortfall(lblShortfall, session_->shortfall());
    showCard();
}

void Tfrm_Collect::showCard()
{
    const CardOutlook card = session_->cardOutlook();
    // Kind None hides both card labels and clears nothing else.
    const bool pays = card.kind != CardOutlook::Kind::None;
    lblCardpay->setVisible(pays);
    lblCardafter->setVisible(pays);
    lblCardpay->setText(card.means);
    if (card.kind == CardOutlook::Kind::StoredValue) {
        lblCardafter->setText(QStringLiteral("卡内余额：本单前 %1元，本单后 %2元")
                                  .arg(card.balanceBefore.toString(), card.balanceAfter.toString()));
    } else if (card.kind == CardOutlook::Kind::Counted) {
        QStringList items;
        for (const CardUses &item : card.uses)
            items << QStringLiteral("%1 %2→%3").arg(item.brandname.isEmpty() ? item.brandcode : item.brandname)
                         .arg(item.before)
                         .arg(item.after);
        const QString total = QStringLiteral("合计 %1→%2").arg(card.usesBefore).arg(card.usesAfter);
        lblCardafter->setText(QStringLiteral("剩余次数（本单前→本单后）：")
                              + (items.isEmpty() ? total : items.join(QStringLiteral("，")) + QStringLiteral("；") + total));
    } else {
        lblCardafter->clear();
    }
}

void Tfrm_Collect::memberEntered()
{
    // The steps run in this order: find the member, ask about expiry, check the password, accept,
    // show, reprice and, for counted cards, the item choice. Leaving at any step returns without
    // accepting the member.
    const Result<CheckoutMember> member = session_->findMember(edt_membercode->text());
    if (!member) {
        ShowFailure(QStringLiteral("会员读取失败！"), member.error());
        return;
    }
    // A card past its date is the desk's call, asked before its password.
    const Result<QString> expired = session_->expiryQuestion();
    if (!expired) {
        ShowFailure(QStringLiteral("会员读取失败！"), expired.error());
        return;
    }
    // An empty question means no expiry issue; otherwise anything but yes stops here.
    if (!expired->isEmpty() && AskYesNo(*expired) != MsgYes)
        return;
    if (member->hasPassword) {
        Tfrm_Inputpass password(this, *member);
        if (password.exec() != QDialog::Accepted)
            return;
        session_->confirmPassword();
    }
    if (const Result<> accepted = session_->acceptMember(); !accepted) {
        ShowFailure(QStringLiteral("会员读取失败！"), accepted.error());
        return;
    }
    showMember();
    reprice();
    if (member->isCounted())
        countedCardChoice();
}

void Tfrm_Collect::showMember()
{
    // Dereferences member() unchecked; it is called only after acceptMember succeeded.
    const CheckoutMember &member = *session_->member();
    lblMemname->setText(member.name);
    lblMemjf->setText(QString::number(member.points) + QStringLiteral("分"));
    lblMemtype->setText(member.memtypename);
    lblCardtype->setText(member.cardtypename);
    lblMembl->setText(member.factor.toDecimalText());
    lblRe->setVisible(member.isStoredValue());
    lblCardre->setVisible(member.isStoredValue());
    lblCardre->setText(member.balance.toString() + QStringLiteral("元"));
    // The code field stays locked until ResetMember unlocks it.
    edt_membercode->setEnabled(false);
}

void Tfrm_Collect::countedCardChoice()
{
    // The count of lines to pay goes to the item choice; a read failure or a cancelled choice
    // drops the member entirely.
    const Result<int> toPay = session_->linesToPay();
    if (!toPay) {
        ShowFailure(QStringLiteral("计次卡项目读取失败！"), toPay.error());
        ResetMember();
        return;
    }
    Tfrm_JCarditem choice(this, session_->member()->code, session_->payingTag(), *toPay, session_->factor());
    if (choice.exec() != QDialog::Accepted) {
        ResetMember();
        return;
    }
    session_->chooseCounted(choice.choice(), *toPay);
    showChange();
    if (session_->countedCardPaysAll()) {
        // The card pays the whole bill; the change shown is the deposit going back.
        edt_SYJE->setText(session_->paid().value_or(Money()).toString());
        edt_SYJE->setEnabled(false);
        Label15->setText(QStringLiteral("用卡支付："));
        showChange();
        if (AskYesNo(QStringLiteral("计次卡可支付所有项目，是否结账吗？")) == MsgYes)
            btn_checkClick();
    } else if (session_->counted()->jointNeeded) {
        if (RunJointSettlement(true))
            settled(QStringLiteral("结账成功！"));
    }
}

void Tfrm_Collect::ResetMember()
{
    // The session is reset first, so reprice below prices the bill for an ordinary guest.
    session_->resetMember();
    edt_membercode->setEnabled(true);
    edt_membercode->setText(OrdinaryGuest);
    for (QLabel *l : {lblMemname, lblMemtype, lblCardtype, lblMembl, lblMemjf, lblCardre})
        l->clear();
    lblRe->hide();
    lblCardre->hide();
    edt_SYJE->setEnabled(true);
    reprice();
    // setText does not emit textEdited, so this only resets the display.
    edt_SYJE->setText(QStringLiteral("0"));
    showChange();
    Label15->setText(QStringLiteral("客人支付："));
}

void Tfrm_Collect::statusBoxChanged(QCheckBox *box, bool on)
{
    // Unchecking the other boxes toggles them, which calls this method again; the guard makes
    // those nested calls return at once.
    if (boxGuard_)
        return;
    boxGuard_ = true;
    for (QCheckBox *other : {chkGZ, chkTD, chkMF})
        if (other != box)
            other->setChecked(false);
    boxGuard_ = false;
    // Example: checking 免单 while 挂账 is on unchecks 挂账 first, so the special becomes Free.
    // Unchecking the only checked box gives None.
    session_->setSpecial(chkGZ->isChecked()   ? SpecialBill::Credit
                         : chkTD->isChecked() ? SpecialBill::Returned
                         : chkMF->isChecked() ? SpecialBill::Free
                                              : SpecialBill::None);
    // The deposit question is asked only when credit is switched on, never when it is switched
    // off.
    if (on && box == chkGZ && AskYesNo(QStringLiteral("挂账时要退还押金吗？")) == MsgYes)
        session_->handBackDeposit();
    const bool anyOn = session_->special() != SpecialBill::None;
    // The member field reopens only when no box is checked and no member has been accepted.
    edt_membercode->setEnabled(!anyOn && !session_->member());
    edt_SJYS->setEnabled(!anyOn);
    edt_SYJE->setEnabled(!anyOn);
    edt_SYJE->setText(QStringLiteral("0"));
    showTotals();
}

bool Tfrm_Collect::settle()
{
    const Result<> done = session_->settle();
    if (!done) {
        // Conflicts are shown as a warning rather than a failure, and the window stays open.
        ShowFailure({QStringLiteral("结账失败，请检查!"), ConflictShown::AsWarning}, done.error());
        return false;
    }
    return true;
}

void Tfrm_Collect::btn_checkClick()
{
    // The session decides the step; this method only shows messages and runs the chosen path.
    const SettlePlan plan = session_->plan();
    switch (plan.step) {
    case SettlePlan::Step::Nothing:
        return;
    case SettlePlan::Step::Refuse:
        ShowInfo(plan.message);
        if (plan.reason == SettleReason::CreditNeedsMember) {
            edt_membercode->setEnabled(true);
            // Unchecking credit runs statusBoxChanged, which sets the special back to None; the
            // member field is then focused for a member code.
            chkGZ->setChecked(false);
            edt_membercode->setFocus();
        }
        return;
    case SettlePlan::Step::AskJoint:
        if (AskYesNo(plan.message) == MsgYes && RunJointSettlement(false))
            settled(QStringLiteral("结账成功！"));
        return;
    case SettlePlan::Step::Settle:
        if (settle())
            settled(QStringLiteral("结账成功!"));
        return;
    }
}

void Tfrm_Collect::btn_concheckClick()
{
    // When the deposit covers the bill, a joint settlement is refused with a message.
    if (session_->depositCoversJoint()) {
        ShowInfo(DepositCoversJointMessage);
        return;
    }
    if (RunJointSettlement(false))
        settled(QStringLiteral("结账成功！"));
}

bool Tfrm_Collect::RunJointSettlement(bool countedPath)
{
    // The joint window works on this same session. A cancel drops any accepted member, so pricing
    // returns to the ordinary guest.
    session_->openJoint(countedPath);
    Tfrm_ConCheck joint(this, *session_);
    if (joint.exec() == QDialog::Accepted)
        return true;
    if (session_->member())
        ResetMember();
    return false;
}

void Tfrm_Collect::settled(const QString &message)
{
    // Stopped first, so no renewal runs while the receipt prints or the message waits.
    holdTimer_->stop();
    // Printing happens only when the system setting asks for it; the manual print button works
    // either way.
    if (SysConInfomation.printflag)
        PrintReceipt();
    ShowInfo(message);
    accept();
}

void Tfrm_Collect::renewHold()
{
    const Result<HoldRenewal> renewed = session_->renewHold();
    if (!renewed) {
        // Tried again at the next tick: a renewal that only waited too long for another desk
        // may well find the hold still this desk's.
        qCWarning(lcDesk).noquote() << "checkout hold not renewed:" << renewed.error().text;
        return;
    }
    // Another desk took the bill over: this window can no longer settle it.
    if (*renewed == HoldRenewal::TakenOver) {
        qCWarning(lcDesk).noquote() << "checkout hold not renewed:" << CheckoutTakenOverMessage;
        holdTimer_->stop();
        ShowWarning(CheckoutTakenOverMessage);
        reject();
    }
}

Result<ReceiptBill> Tfrm_Collect::receipt() const
{
    // Without a session the receipt is an empty ReceiptBill.
    return session_ ? session_->receipt() : Result<ReceiptBill>(ReceiptBill());
}

void Tfrm_Collect::PrintReceipt()
{
    // The bill stays settled whatever happens to its receipt.
    const Result<ReceiptBill> bill = receipt();
    // Each step runs only if the previous one succeeded; otherwise its error is forwarded, so any
    // failure gives one message.
    const Result<ReportDocument> document = bill ? PrepareReceipt(*bill) : Forward(bill.error());
    const Result<> printed = document ? PrintReport(*document) : Forward(document.error());
    if (!printed)
        ShowFailure(QStringLiteral("结账单打印失败！"), printed.error());
}

void Tfrm_Collect::previewReceipt()
{
    const Result<ReceiptBill> bill = receipt();
    const Result<ReportDocument> document = bill ? PrepareReceipt(*bill) : Forward(bill.error());
    // Only preparation can fail here; the preview itself returns nothing to check.
    if (!document) {
        ShowFailure(QStringLiteral("结账单预览失败！"), document.error());
        return;
    }
    PreviewReport(*document, this);
}

void Tfrm_Collect::done(int result)
{
    // done covers accept, reject and closing the window, so the timer stops on every way out.
    holdTimer_->stop();
    // The board gives back the hold of its own session; this window that of its own.
    if (ownSession_) {
        // Only a session this window created and claimed is released here; a failed release is
        // reported but the window still closes.
        if (const Result<> released = ownSession_->release(); !released)
            ShowFailure(QStringLiteral("结账取消失败！"), released.error());
    }
    QDialog::done(result);
}
