#include "catalogue/Tfrm_jsfa.h"

#include "maintenance/TDBEdit.h"
#include "catalogue/schemes_packages.h"
#include "core/window_failures.h"
#include "core/messages.h"
#include "core/sql_values.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

Tfrm_jsfa::Tfrm_jsfa(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_jsfa"));
    setWindowTitle(QStringLiteral("消费计时方案"));
    ListSQL = QStringLiteral("select * from csm_feeproject order by prjcode");
    // minunit and minmny are kept as stored.
    WriteTable = {QStringLiteral("csm_feeproject"),
                  {QStringLiteral("prjcode")},
                  {QStringLiteral("prjcode"), QStringLiteral("prjname"), QStringLiteral("prjunit"),
                   QStringLiteral("prjprice"), QStringLiteral("minminute"), QStringLiteral("maxconsume"),
                   QStringLiteral("notype"), QStringLiteral("lateminute")}};

    // Two editors a row, each with its unit after it.
    perRow = 4;
    const auto unit = [this](const QString &text) { addBodyWidget(new QLabel(text)); };
    code_ = addEdit(QStringLiteral("方案编码："), QStringLiteral("prjcode"), QStringLiteral("方案编码"));
    addBodyWidget(new QWidget);
    addEdit(QStringLiteral("方案名称："), QStringLiteral("prjname"), QStringLiteral("方案名称"));
    addBodyWidget(new QWidget);
    addEdit(QStringLiteral("计费单位："), QStringLiteral("prjunit"));
    unit(QStringLiteral("分钟"));
    addEdit(QStringLiteral("单位价格："), QStringLiteral("prjprice"), QString(), 0, QStringLiteral("###0.00"));
    unit(QStringLiteral("元"));
    addEdit(QStringLiteral("最小单位："), QStringLiteral("minminute"));
    unit(QStringLiteral("分钟"));
    addEdit(QStringLiteral("最高消费："), QStringLiteral("maxconsume"), QString(), 0, QStringLiteral("###0.00"));
    unit(QStringLiteral("元"));

    // What a remainder shorter than one unit costs; the group follows the window's state.
    remainder_ = new QGroupBox(QStringLiteral("不足一个计费单位部分"));
    remainder_->setObjectName(QStringLiteral("notype"));
    auto *remainderLayout = new QVBoxLayout(remainder_);
    remainderChoice_ = new QButtonGroup(remainder_);
    const QString choices[] = {QStringLiteral("按最小计费单位计费"), QStringLiteral("按一个计费钟长计费")};
    for (int value = 0; value < 2; ++value) {
        auto *button = new QRadioButton(choices[value], remainder_);
        button->setObjectName(QStringLiteral("notype%1").arg(value));
        remainderChoice_->addButton(button, value);
        remainderLayout->addWidget(button);
    }
    connect(remainderChoice_, &QButtonGroup::idClicked, this, [this](int value) {
        if (adobase->editing())
            adobase->setValue(QStringLiteral("notype"), QString::number(value));
    });
    connect(adobase, &RecordList::currentChanged, this, &Tfrm_jsfa::loadRemainder);
    connect(adobase, &RecordList::modelReset, this, &Tfrm_jsfa::loadRemainder);
    connect(adobase, &RecordList::valueChanged, this, [this](const QString &field) {
        if (field.compare(QLatin1String("notype"), Qt::CaseInsensitive) == 0)
            loadRemainder();
    });
    addBodyWidget(remainder_);
    addBodyWidget(new QWidget);

    // The delay sits inside its group, so it is open only while editing.
    auto *delay = new QGroupBox(QStringLiteral("开单后计费方式"));
    delay->setObjectName(QStringLiteral("lateGroup"));
    auto *delayLayout = new QHBoxLayout(delay);
    delayLayout->addWidget(new QLabel(QStringLiteral("开单后："), delay));
    auto *late = new TDBEdit(delay);
    late->setObjectName(QStringLiteral("lateminute"));
    late->bind(adobase, QStringLiteral("lateminute"));
    delayLayout->addWidget(late);
    delayLayout->addWidget(new QLabel(QStringLiteral("分钟开始计费"), delay));
    addBodyWidget(delay);
    addBodyWidget(new QWidget);

    // The unit columns take only the room of their text.
    if (auto *grid = qobject_cast<QGridLayout *>(pnlbody->layout()))
        for (int column : {3, 7})
            grid->setColumnStretch(column, 0);

    const QString money = QStringLiteral("###0.00");
    setGridColumns({{QStringLiteral("prjcode"), QStringLiteral("方案编码")},
                    {QStringLiteral("prjname"), QStringLiteral("方案名称")},
                    {QStringLiteral("prjunit"), QStringLiteral("计费单位"), money},
                    {QStringLiteral("prjprice"), QStringLiteral("单位价格"), money},
                    {QStringLiteral("minminute"), QStringLiteral("最小单位"), money},
                    {QStringLiteral("maxconsume"), QStringLiteral("最高消费"), money},
                    {QStringLiteral("lateminute"), QStringLiteral("延迟计费时间"), money}});
}

void Tfrm_jsfa::loadRemainder()
{
    const QString value = adobase->text(QStringLiteral("notype")).trimmed();
    // Neither choice is shown for a value that is neither.
    remainderChoice_->setExclusive(false);
    for (QAbstractButton *button : remainderChoice_->buttons())
        button->setChecked(QString::number(remainderChoice_->id(button)) == value);
    remainderChoice_->setExclusive(true);
}

bool Tfrm_jsfa::CheckInput()
{
    if (!Tfrm_base::CheckInput())
        return false;
    // Input that is not a number at all is named by its column first.
    const Result<> valid = adobase->validate(WriteTable, [this](const QString &field) { return fieldLabel(field); });
    if (!valid) {
        ShowFailure(QStringLiteral("信息保存失败！"), valid.error());
        return false;
    }
    // A scheme that charges nothing would leave every room on it free.
    return Succeeded(SchemeChargeRefusal(adobase->value(QStringLiteral("prjunit")), adobase->value(QStringLiteral("prjprice"))),
                     QStringLiteral("信息保存失败！"));
}

QString Tfrm_jsfa::storedCode() const
{
    return TextValue(adobase->valueAt(adobase->currentRow(), QStringLiteral("prjcode")));
}

void Tfrm_jsfa::btn_saveClick()
{
    adobase->trimCodes(WriteTable);
    const QString code = code_->text();
    // A changed code may not take another scheme's code either.
    const bool newCode = adobase->state() == RecordList::State::Insert
                         || (adobase->state() == RecordList::State::Edit && code != storedCode());
    if (newCode) {
        if (!Succeeded(NewSchemeRefusal(code), QStringLiteral("信息保存失败！"))) {
            code_->setFocus();
            return;
        }
    }
    Tfrm_base::btn_saveClick();
}

Result<> Tfrm_jsfa::SaveRelatedRows()
{
    // Goods charged by a scheme whose code changed are charged by it under its new code.
    if (adobase->state() != RecordList::State::Edit)
        return {};
    return MoveSchemeGoods(storedCode(), adobase->text(QStringLiteral("prjcode")));
}

void Tfrm_jsfa::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    // The delete itself keeps a row that another desk came to refer to after the check.
    const QString code = adobase->text(QStringLiteral("prjcode"));
    deleteCurrentWith(SchemeDeleteRefusal(code), [code] { return DeleteScheme(code); }, nullptr);
}
