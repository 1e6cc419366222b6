/*
 * Builds the joint-settlement dialog from the session's JointOffer, one grid row per means: a
 * checkbox, an amount field and, for the two card means, a card number. Each Means carries a Part,
 * a function returning the Money slot it fills in typed_, so the built-in means (reached through
 * member pointers) and the centre's types (reached by index into typed_.others) are handled alike.
 * Ticking, unticking or typing in a means writes its slot and calls recalculate, which merges
 * typed_ with the offer through JointPaymentOf and shows what is still due, the change and the
 * shortfall. btn_addClick hands that same merged payment to the session to settle.
 */
#include "frontdesk/Tfrm_ConCheck.h"

#include "core/TNumberEdit.h"
#include "core/window_failures.h"
#include "core/window_key_tips.h"
#include "frontdesk/window_cash_figures.h"
#include "maintenance/window_column_width.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit *readOnly(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}
} // namespace

Tfrm_ConCheck::Tfrm_ConCheck(QWidget *parent, CheckoutSession &session)
    : QDialog(parent), session_(session), offer_(session.jointOffer())
{
    setObjectName(QStringLiteral("Tfrm_ConCheck"));
    setWindowTitle(QStringLiteral("联合结账方式"));

    auto *head = new QGroupBox(QStringLiteral("联合结账"), this);
    edt_JSJE = readOnly(head, "edt_JSJE");
    edt_JSJE->setText(offer_.due.toString());
    edt_YFJE = readOnly(head, "edt_YFJE");
    lblChangemny = new QLabel(head);
    lblChangemny->setObjectName(QStringLiteral("lblChangemny"));
    for (QWidget *figure : std::initializer_list<QWidget *>{edt_JSJE, edt_YFJE, lblChangemny})
        ShowAsCashFigure(figure);
    lblShortfall = NewShortfallLabel(head, QStringLiteral("lblShortfall"));
    auto *headLayout = new QHBoxLayout(head);
    headLayout->addWidget(new QLabel(QStringLiteral("结算金额："), head));
    headLayout->addWidget(edt_JSJE);
    headLayout->addWidget(new QLabel(QStringLiteral("目前应付金额："), head));
    headLayout->addWidget(edt_YFJE);
    headLayout->addWidget(new QLabel(QStringLiteral("找零："), head));
    headLayout->addWidget(lblChangemny);
    headLayout->addWidget(lblShortfall);

    auto *group = new QGroupBox(QStringLiteral("结算方式"), this);
    auto *grid = new QGridLayout(group);
    group->setLayout(grid);
    // The member pointer picks the JointPayment field each means fills; the order of these calls
    // sets the order of the grid rows.
    counted_ = addMeans("JCKZFchk", "计次卡支付", "JCKZFedt", &JointPayment::counted);
    stored_ = addMeans("CCKZFchk", "储值卡支付", "CCKZFedt", &JointPayment::storedValue);
    cash_ = addMeans("XJZFchk", "现金支付", "XJZFedt", &JointPayment::cash);
    // Only the bank card and credit card rows get a card number field.
    bank_ = addMeans("YHKZFchk", "银行卡支付", "YHKZFedt", &JointPayment::bankCard, "YHKZFcode");
    credit_ = addMeans("XYKZFchk", "信用卡支付", "XYKZFedt", &JointPayment::creditCard, "XYKZFcode");
    addCentreMeans();
    // Pointers into centre_ are taken only after addCentreMeans has finished appending to it, so
    // no later append can move the elements they point at.
    QList<const Means *> all{&counted_, &stored_, &cash_, &bank_, &credit_};
    for (const Means &m : std::as_const(centre_))
        all << &m;
    int row = 0;
    for (const Means *m : std::as_const(all)) {
        grid->addWidget(m->box, row, 0);
        grid->addWidget(m->amount, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("元"), group), row, 2);
        if (m->cardNumber) {
            grid->addWidget(new QLabel(QStringLiteral("卡号："), group), row, 3);
            grid->addWidget(m->cardNumber, row, 4);
        }
        ++row;
    }
    edt_memo = new QLineEdit(this);
    edt_memo->setObjectName(QStringLiteral("edt_memo"));
    LimitToColumn(edt_memo, QStringLiteral("csm_billmaster"), QStringLiteral("bmemo"));
    edt_memo->setText(offer_.memo);
    auto *ok = new QPushButton(QStringLiteral("结账(O)"), this);
    ok->setObjectName(QStringLiteral("btn_add"));
    ok->setShortcut(QKeySequence(Qt::ALT | Qt::Key_O));
    // Not auto-default, so pressing Enter in an amount field does not press the button.
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btn_edit"));
    cancel->setAutoDefault(false);
    ok->setToolTip(KeyedToolTip(QStringLiteral("结账"), ok->shortcut()));
    // Esc closes the dialog as the cancel button does.
    cancel->setToolTip(KeyedToolTip(QStringLiteral("取消"), QList<QKeySequence>{QKeySequence::mnemonic(cancel->text()),
                                                                              QKeySequence(Qt::Key_Escape)}));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("结账备注："), this));
    bottom->addWidget(edt_memo, 1);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(head);
    layout->addWidget(group);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, &Tfrm_ConCheck::btn_addClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The counted card pays the lines chosen for it, and nothing else (never more than the
    // whole bill).
    counted_.box->setEnabled(false);
    // setChecked fires toggled, so meansToggled runs first and fills the still-due amount; the
    // text is then replaced with the offer's counted part and the field locked, while the disabled
    // box keeps it from being unticked.
    if (offer_.counted) {
        counted_.box->setChecked(true);
        counted_.amount->setText(offer_.countedPart.toString());
        counted_.amount->setEnabled(false);
    }
    // A card that covers the bill may be used freely; one that does not pays its balance.
    stored_.box->setEnabled(offer_.storedValueOffered && !offer_.storedValueFixed);
    // Same order as for the counted card: ticking fills the still-due amount, then the fixed
    // amount replaces it and the field is locked.
    if (offer_.storedValueFixed) {
        stored_.box->setChecked(true);
        stored_.amount->setText(offer_.storedValueFixed->toString());
        stored_.amount->setEnabled(false);
    }
    // Fills the due, change and shortfall figures before the cashier types anything.
    recalculate();
}

Tfrm_ConCheck::Means Tfrm_ConCheck::addMeans(const char *boxName, const char *caption, const char *amountName,
                                             Money JointPayment::*part, const char *cardName)
{
    // Wraps the member pointer in a Part, so both overloads build a Means the same way.
    return addMeans(QString::fromLatin1(boxName), QString::fromUtf8(caption), QString::fromLatin1(amountName),
                    [part](JointPayment &j) -> Money & { return j.*part; }, cardName);
}

void Tfrm_ConCheck::addCentreMeans()
{
    const Result<QList<CodeItem>> types = CentrePaymentTypes();
    if (!types) {
        // The built-in means still settle the bill.
        ShowFailure(QStringLiteral("付款方式读取失败！"), types.error());
        return;
    }
    for (const CodeItem &type : *types) {
        // Taken before the append, so the index names the new entry; typed_.others and centre_
        // grow in step, one entry per payment type.
        const qsizetype index = typed_.others.size();
        typed_.others << OtherMeansPart{type.code, type.name, Money()};
        // Named by code: PAY5chk and PAY5edt for the type of code 5.
        centre_ << addMeans(QStringLiteral("PAY%1chk").arg(type.code), type.name, QStringLiteral("PAY%1edt").arg(type.code),
                            [index](JointPayment &j) -> Money & { return j.others[index].amount; });
    }
}

Tfrm_ConCheck::Means Tfrm_ConCheck::addMeans(const QString &boxName, const QString &caption,
                                             const QString &amountName, Part part, const char *cardName)
{
    Means m;
    m.box = new QCheckBox(caption, this);
    m.box->setObjectName(boxName);
    m.amount = new TNumberEdit(MoneyInput, QStringLiteral("0.00"), this);
    m.amount->setObjectName(amountName);
    m.amount->setEnabled(false);
    // Set explicitly because the grid layout and meansToggled test it for null to learn whether
    // the row has a card field.
    m.cardNumber = nullptr;
    if (cardName) {
        m.cardNumber = new QLineEdit(this);
        m.cardNumber->setObjectName(QString::fromLatin1(cardName));
        m.cardNumber->setEnabled(false);
    }
    m.part = part;
    // The Means is captured by copy; its widget pointers stay valid because the widgets are
    // children of the dialog.
    connect(m.box, &QCheckBox::toggled, this, [this, m](bool on) { meansToggled(m, on); });
    connect(m.amount, &QLineEdit::textEdited, this, [this, part, amount = m.amount] {
        // An amount that does not parse counts as zero in the split.
        part(typed_) = amount->value().value_or(Money());
        recalculate();
    });
    return m;
}

void Tfrm_ConCheck::meansToggled(const Means &means, bool on)
{
    means.amount->setEnabled(on);
    if (means.cardNumber)
        means.cardNumber->setEnabled(on);
    // Cleared first so JointStillDue does not count this means' old amount. Example: 100.00 due
    // with 30.00 cash typed, ticking bank card fills 70.00.
    means.part(typed_) = Money();
    if (on) {
        // What is still due after the other means.
        const Money still = JointStillDue(payment());
        // A negative remainder is clamped to zero: with cash already at 120.00 on 100.00 due,
        // ticking bank card fills 0.00.
        means.part(typed_) = still > Money() ? still : Money();
        means.amount->setText(means.part(typed_).toString());
    } else {
        means.amount->setText(QStringLiteral("0.00"));
        // An unticked means keeps no card number.
        if (means.cardNumber)
            means.cardNumber->clear();
    }
    recalculate();
}

JointPayment Tfrm_ConCheck::payment() const
{
    return JointPaymentOf(offer_, typed_);
}

void Tfrm_ConCheck::recalculate()
{
    const Money still = JointStillDue(payment());
    edt_YFJE->setText(still.toString());
    // A negative still-due is overpayment: -20.00 shows change 20.00, while 15.00 still due shows
    // change 0.00.
    lblChangemny->setText(still >= Money() ? QStringLiteral("0.00") : (-still).toString());
    ShowShortfall(lblShortfall, JointShortfall(payment()));
}

void Tfrm_ConCheck::btn_addClick()
{
    // The session plans the split and settles it; a refusal keeps the window open.
    if (!Succeeded(session_.settleJoint(payment(), edt_memo->text()), QStringLiteral("结账失败，请检查!")))
        return;
    // Closes only after the session has settled the split.
    accept();
}
