/*
 * Builds the member dialog's boxes, the lists filled from code tables, the date boxes, a password
 * group and save and cancel buttons. editMember loads a stored MemberForm into the boxes, switches
 * the dialog to changing and disables the fixed boxes. form() reads every box back into a
 * MemberForm. btn_saveClick passes that form to AddMember or SaveMember and closes with OK once it
 * succeeds. Date boxes treat their lowest date as blank in both directions, so a member without a
 * date round-trips as empty text.
 */
#include "members/Tfrm_MemeberAdd.h"

#include "core/basic_services.h"
#include "core/window_code_lists.h"
#include "core/window_failures.h"
#include "maintenance/window_column_width.h"
#include "members/member_card.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The same format is used to show, parse and write dates, so stored text and the boxes agree.
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
// A date box at its lowest date shows nothing: a member stored without the date.
const QDate NoDate(1900, 1, 1);

QDateEdit *newDateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setDisplayFormat(DateFormat);
    edit->setCalendarPopup(true);
    edit->setMinimumDate(NoDate);
    // QDateEdit shows this text whenever the date equals the minimum. It is a space because an
    // empty special text turns the feature off.
    edit->setSpecialValueText(QStringLiteral(" "));
    edit->setDate(NoDate);
    return edit;
}

QString dateText(const QDateEdit *edit)
{
    // A blank box gives an empty string. Any other date gives its yyyy-MM-dd text.
    return edit->date() == NoDate ? QString() : edit->date().toString(DateFormat);
}

void setDateText(QDateEdit *edit, const QString &text)
{
    // Empty, unparsable or not-after-1900-01-01 text falls back to NoDate, so the box shows blank
    // rather than a wrong date.
    const QDate date = QDate::fromString(text.trimmed(), DateFormat);
    edit->setDate(date.isValid() && date > NoDate ? date : NoDate);
}

QLineEdit *newEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QComboBox *newList(QWidget *parent, const char *name)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}
} // namespace

Tfrm_MemeberAdd::Tfrm_MemeberAdd(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_MemeberAdd"));
    setWindowTitle(QStringLiteral("添加会员信息"));

    membercode = newEdit(this, "membercode");
    membername = newEdit(this, "membername");
    cardtypecode = newList(this, "cardtypecode");
    FillColumnValues(cardtypecode, QStringLiteral("卡类型"));
    memtypecode = newList(this, "memtypecode");
    FillDistinctValues(memtypecode, QStringLiteral("memtypename"), QStringLiteral("memtypecode"),
                       QStringLiteral("csm_membertype"));
    jccardtypecode = newList(this, "jccardtypecode");
    FillDistinctValues(jccardtypecode, QStringLiteral("jccardtypename"), QStringLiteral("jccardtypecode"),
                       QStringLiteral("csm_jccardtype"));
    sex = newList(this, "sex");
    sex->addItem(QStringLiteral("男"), QStringLiteral("0"));
    sex->addItem(QStringLiteral("女"), QStringLiteral("1"));
    dqjf = newEdit(this, "dqjf");
    // The upper limit fits in an int, so toInt in form() cannot overflow on typed points.
    dqjf->setValidator(new QIntValidator(0, 999999999, dqjf));
    csny = newDateEdit(this, "csny");
    lxdf = newEdit(this, "lxdf");
    // A phone number: digits only (Backspace and Tab keep working).
    lxdf->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), lxdf));
    status = newList(this, "status");
    status->addItem(QStringLiteral("可用"), QStringLiteral("0"));
    status->addItem(QStringLiteral("停用"), QStringLiteral("1"));
    effedate = newDateEdit(this, "effedate");
    bmemo = newEdit(this, "bmemo");
    // Nothing is typed beyond what the column keeps.
    for (QLineEdit *edit : {membercode, membername, lxdf, bmemo})
        LimitToColumn(edit, QStringLiteral("csm_memberinfo"), edit->objectName());
    allowjf = new QCheckBox(QStringLiteral("是否根据消费自动增加积分"), this);
    allowjf->setObjectName(QStringLiteral("allowjf"));

    auto *fields = new QGridLayout;
    const QList<QPair<QString, QWidget *>> boxes = {
        {QStringLiteral("会员编码："), membercode}, {QStringLiteral("会员名称："), membername},
        {QStringLiteral("卡类型："), cardtypecode}, {QStringLiteral("会员类型："), memtypecode},
        {QStringLiteral("计次卡类型："), jccardtypecode}, {QStringLiteral("会员性别："), sex},
        {QStringLiteral("当前积分："), dqjf}, {QStringLiteral("出生年月："), csny},
        {QStringLiteral("联系电话："), lxdf}, {QStringLiteral("当前状态："), status},
        {QStringLiteral("有效日期："), effedate}, {QStringLiteral("备注："), bmemo}};
    // Labels and boxes pair up two to a row. For example, i = 5 (sex) lands on row 2, with its
    // label in column 2 and the box in column 3.
    for (int i = 0; i < boxes.size(); ++i) {
        const int row = i / 2, column = (i % 2) * 2;
        auto *label = new QLabel(boxes[i].first, this);
        label->setBuddy(boxes[i].second);
        fields->addWidget(label, row, column);
        fields->addWidget(boxes[i].second, row, column + 1);
    }
    // With 12 boxes, (12 + 1) / 2 = 6 puts the checkbox on the row below the last pair, spanning
    // columns 1 to 3.
    fields->addWidget(allowjf, int(boxes.size() + 1) / 2, 1, 1, 3);

    auto *passwords = new QGroupBox(QStringLiteral("设置卡密码"), this);
    passwords->setObjectName(QStringLiteral("grpPassword"));
    password = newEdit(passwords, "password");
    password2 = newEdit(passwords, "password2");
    auto *passwordRow = new QHBoxLayout(passwords);
    for (auto [caption, edit] : {std::pair{QStringLiteral("密码："), password}, {QStringLiteral("确认："), password2}}) {
        edit->setEchoMode(QLineEdit::Password);
        passwordRow->addWidget(new QLabel(caption, passwords));
        passwordRow->addWidget(edit);
    }

    btn_save = new QPushButton(QStringLiteral("保存(&S)"), this);
    btn_save->setObjectName(QStringLiteral("btn_save"));
    // Enter in any box triggers save.
    btn_save->setDefault(true);
    btn_cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_save);
    buttons->addWidget(btn_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(passwords);
    layout->addLayout(buttons);

    connect(btn_save, &QPushButton::clicked, this, &Tfrm_MemeberAdd::btn_saveClick);
    connect(btn_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before the defaults are set, so later card-kind changes update the counted-card
    // list.
    connect(cardtypecode, &QComboBox::currentIndexChanged, this, &Tfrm_MemeberAdd::cardKindChanged);

    // A new member: the first kind and grade, 男, 可用, dated today.
    cardtypecode->setCurrentIndex(cardtypecode->count() > 0 ? 0 : -1);
    memtypecode->setCurrentIndex(memtypecode->count() > 0 ? 0 : -1);
    // Adding items already leaves index 0 current, so setCurrentIndex above emits no change; this
    // call sets the counted-card list's initial state explicitly.
    cardKindChanged();
    // Both dates start at the server's today only if it could be read. Otherwise they stay blank.
    if (const Result<QDateTime> now = ReadServerNow()) {
        csny->setDate(now->date());
        effedate->setDate(now->date());
    }
}

void Tfrm_MemeberAdd::cardKindChanged()
{
    // While changing a member the card kind is fixed and the stored counted-card type must stay.
    // Without this return, SelectComboCode in editMember would reset it.
    if (!adding_)
        return;
    const bool counted = SelectedComboCode(cardtypecode) == QLatin1String(CountedCard);
    jccardtypecode->setEnabled(counted);
    // Index -1 leaves the list without a choice for any kind other than the counted card.
    jccardtypecode->setCurrentIndex(counted && jccardtypecode->count() > 0 ? 0 : -1);
}

void Tfrm_MemeberAdd::editMember(const MemberForm &member)
{
    // Must come before the SelectComboCode calls, because selecting the card kind fires
    // cardKindChanged.
    adding_ = false;
    setWindowTitle(QStringLiteral("修改会员信息"));
    membercode->setText(member.code);
    membername->setText(member.name);
    SelectComboCode(cardtypecode, member.cardtypecode);
    SelectComboCode(memtypecode, member.memtypecode);
    jccardtypecode->setCurrentIndex(-1);
    SelectComboCode(jccardtypecode, member.jccardtypecode);
    SelectComboCode(sex, QString::number(member.sex));
    SelectComboCode(status, QString::number(member.status));
    dqjf->setText(QString::number(member.points));
    setDateText(csny, member.csny);
    lxdf->setText(member.lxdf);
    setDateText(effedate, member.effedate);
    bmemo->setText(member.bmemo);
    allowjf->setChecked(member.allowjf);
    // Disabled boxes are still read by form(), so the code, card kind, counted-card type and
    // points go back as loaded.
    for (QWidget *fixed : {static_cast<QWidget *>(membercode), static_cast<QWidget *>(cardtypecode),
                           static_cast<QWidget *>(jccardtypecode), static_cast<QWidget *>(dqjf)})
        fixed->setEnabled(false);
}

MemberForm Tfrm_MemeberAdd::form() const
{
    MemberForm f;
    f.code = membercode->text().trimmed();
    f.name = membername->text().trimmed();
    f.cardtypecode = SelectedComboCode(cardtypecode);
    f.memtypecode = SelectedComboCode(memtypecode);
    // Any kind other than the counted card stores an empty counted-card type, whatever the list
    // shows.
    f.jccardtypecode = f.cardtypecode == QLatin1String(CountedCard) ? SelectedComboCode(jccardtypecode) : QString();
    f.sex = SelectedComboCode(sex).toInt();
    f.status = SelectedComboCode(status).toInt();
    // An empty points box gives 0.
    f.points = dqjf->text().toInt();
    f.allowjf = allowjf->isChecked();
    f.csny = dateText(csny);
    f.lxdf = lxdf->text().trimmed();
    f.effedate = dateText(effedate);
    f.bmemo = bmemo->text();
    // Both typed passwords go to the register as typed, untrimmed.
    f.password = password->text();
    f.passwordAgain = password2->text();
    return f;
}

void Tfrm_MemeberAdd::btn_saveClick()
{
    // adding_ chooses between AddMember and SaveMember. Only a succeeded result calls accept(),
    // which gives OK to the caller.
    const MemberForm f = form();
    // The register checks the boxes in the dialog's order; a refusal keeps the dialog open.
    if (Succeeded(adding_ ? AddMember(f) : SaveMember(f), QStringLiteral("信息保存失败！")))
        accept();
}
