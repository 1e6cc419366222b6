/*
 * Maintains goods in csm_brandinfo: type, price, unit, time-charge scheme, and the base and stock
 * flags, using the Tfrm_base flow. For display, the list joins in the type name, the type's clflag
 * and serverflag, and the scheme name. A new row must pass NewGoodsRefusal and then
 * GoodsOfTypeRefusal. A save must pass GoodsStockRefusal before the base checks run. The scheme
 * button fills prjcode from a picker once SchemePickerRefusal passes for the type. The commission
 * button opens Tfrm_Servertc for a saved goods row, then refreshes the list and returns to that
 * row.
 */
#include "catalogue/Tfrm_brandinfo.h"

#include "maintenance/TDBCheckBox.h"
#include "maintenance/TDBCodeComboBox.h"
#include "maintenance/TDBEdit.h"
#include "maintenance/Tfrm_BaseRC.h"
#include "catalogue/goods.h"
#include "maintenance/reference_values.h"
#include "core/window_failures.h"
#include "core/messages.h"
#include "core/pinyin.h"
#include "core/sql_values.h"
#include "core/window_code_lists.h"
#include "core/window_registry.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QToolButton>

namespace {
// This name is used both to ask whether the window is available and to open it.
const QString CommissionWindow = QStringLiteral("Tfrm_Servertc");
}

Tfrm_brandinfo::Tfrm_brandinfo(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_brandinfo"));
    setWindowTitle(QStringLiteral("商品信息表"));
    // clflag and serverflag come from the type, so they are shown for each goods row but never
    // written to it.
    ListSQL = QStringLiteral(
        "select a.*,b.brandtypename,b.clflag,c.prjname,b.serverflag from csm_brandinfo a "
        "left join csm_brandtype b on a.brandtypecode=b.brandtypecode "
        "left join csm_feeproject c on a.prjcode=c.prjcode order by a.brandcode");
    // tcflag belongs to the commission window, sysflag and kcdnum to others: never written here.
    WriteTable = {QStringLiteral("csm_brandinfo"),
                  {QStringLiteral("brandcode")},
                  {QStringLiteral("brandcode"), QStringLiteral("brandname"), QStringLiteral("brandtypecode"),
                   QStringLiteral("pycode"), QStringLiteral("bdprice"), QStringLiteral("prjcode"),
                   QStringLiteral("baseflag"), QStringLiteral("kcflag"), QStringLiteral("brandUnit")}};

    code_ = addEdit(QStringLiteral("商品编码："), QStringLiteral("brandcode"), QStringLiteral("商品编码"));
    addEdit(QStringLiteral("商品名称："), QStringLiteral("brandname"), QStringLiteral("商品名称"));
    type_ = addCodeCombo(QStringLiteral("商品类别："), QStringLiteral("brandtypecode"));
    // A goods row keeps its code and its type: bills, stock and commissions depend on both.
    setKeyEditors({code_, type_});
    FillDistinctValues(type_, QStringLiteral("brandtypename"), QStringLiteral("brandtypecode"),
                       QStringLiteral("csm_brandtype"));
    type_->bind(adobase, QStringLiteral("brandtypecode"));
    // Kept from the name, never typed.
    TDBEdit *pinyin = addEdit(QStringLiteral("拼间简码："), QStringLiteral("pycode"), QString(), TagAlwaysLocked);
    // TagAlwaysLocked keeps the editor from being unlocked, and setEnabled(false) also greys it
    // out.
    pinyin->setEnabled(false);
    addEdit(QStringLiteral("预设单价："), QStringLiteral("bdprice"), QString(), 0, QStringLiteral("###0.00"));
    addEdit(QStringLiteral("商品单位："), QStringLiteral("brandUnit"));
    // The scheme is only ever picked from the scheme list.
    addEdit(QStringLiteral("计时方案："), QStringLiteral("prjcode"), QString(), TagAlwaysLocked);
    schemeButton_ = new QToolButton;
    schemeButton_->setObjectName(QStringLiteral("btn_scheme"));
    schemeButton_->setText(QStringLiteral("..."));
    schemeButton_->setToolTip(QStringLiteral("计时收费方案参照"));
    addBodyWidget(schemeButton_);
    // Without this alignment, the small "..." button would stretch or centre in the body layout.
    pnlbody->layout()->setAlignment(schemeButton_, Qt::AlignLeft);
    connect(schemeButton_, &QToolButton::clicked, this, &Tfrm_brandinfo::schemeButtonClick);
    addCheck(QStringLiteral("是否基本消费"), QStringLiteral("baseflag"));
    addCheck(QStringLiteral("是否参与库存"), QStringLiteral("kcflag"));

    // In a panel of its own: the editors' locks do not reach it, it works in every state.
    auto *commissionPanel = new QWidget;
    commissionPanel->setObjectName(QStringLiteral("commissionPanel"));
    auto *commissionLayout = new QHBoxLayout(commissionPanel);
    commissionLayout->setContentsMargins(0, 0, 0, 0);
    commissionButton_ = new QToolButton(commissionPanel);
    commissionButton_->setObjectName(QStringLiteral("btn_commission"));
    commissionButton_->setText(QStringLiteral("技师提成设置"));
    commissionLayout->addWidget(commissionButton_);
    commissionLayout->addStretch();
    addBodyWidget(commissionPanel);
    connect(commissionButton_, &QToolButton::clicked, this, &Tfrm_brandinfo::commissionButtonClick);

    // Every change of the name while editing keeps the search initials in step.
    connect(adobase, &RecordList::valueChanged, this, [this](const QString &field) {
        if (field.compare(QLatin1String("brandname"), Qt::CaseInsensitive) == 0)
            adobase->setValue(QStringLiteral("pycode"), GetPinyinCode(adobase->text(QStringLiteral("brandname"))));
    });

    setGridColumns({{QStringLiteral("brandcode"), QStringLiteral("商品编码")},
                    {QStringLiteral("brandname"), QStringLiteral("商品名称")},
                    {QStringLiteral("brandtypename"), QStringLiteral("商品类别")},
                    {QStringLiteral("pycode"), QStringLiteral("简拼")},
                    {QStringLiteral("brandUnit"), QStringLiteral("单位")},
                    {QStringLiteral("bdprice"), QStringLiteral("预设单价"), QStringLiteral("###0.00")},
                    {QStringLiteral("baseflag"), QStringLiteral("基本消费"), FlagFormat},
                    {QStringLiteral("prjname"), QStringLiteral("计时方案")},
                    {QStringLiteral("kcflag"), QStringLiteral("是否库存管理"), FlagFormat},
                    {QStringLiteral("kcdnum"), QStringLiteral("库存报警数量"), QString(), false}});
}

void Tfrm_brandinfo::FormShow()
{
    // The base show logic runs first, then the button's state is set each time the window is
    // shown.
    Tfrm_base::FormShow();
    // Without the commission window there is nothing the button could open.
    commissionButton_->setEnabled(WindowAvailable(CommissionWindow));
}

Result<> Tfrm_brandinfo::NewRowRefusal()
{
    // The first refusal is returned as it is. The type is checked only once the code is accepted.
    if (Result<> fresh = NewGoodsRefusal(code_->text()); !fresh)
        return fresh;
    // The type comes from the combo's selection, not from the record.
    return GoodsOfTypeRefusal(type_->SelectedCode());
}

bool Tfrm_brandinfo::CheckInput()
{
    // This takes the trimmed type code from the record, the combo's visible text (empty when
    // nothing is selected, index -1), and whether kcflag reads as 1. This check runs before the
    // base checks, so it can refuse a save the base would accept.
    const Result<> stock =
        GoodsStockRefusal(adobase->text(QStringLiteral("brandtypecode")).trimmed(),
                          type_->currentIndex() < 0 ? QString() : type_->currentText(),
                          FlagValue(adobase->value(QStringLiteral("kcflag"))) == 1);
    if (!Succeeded(stock, QStringLiteral("信息保存失败！")))
        return false;
    return Tfrm_base::CheckInput();
}

void Tfrm_brandinfo::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    // The goods row, its commissions and a room's place go together or not at all.
    const QString code = adobase->text(QStringLiteral("brandcode"));
    deleteCurrentWith(GoodsDeleteRefusal(code), [code] { return DeleteGoods(code); }, code_);
}

void Tfrm_brandinfo::schemeButtonClick()
{
    // The check runs on the record's type code. A refusal is shown and no picker opens.
    if (!Succeeded(SchemePickerRefusal(adobase->text(QStringLiteral("brandtypecode")).trimmed()),
                   QStringLiteral("数据读取失败！")))
        return;
    QStringList values;
    // Only an accepted pick changes prjcode. A cancelled one leaves the old scheme in place.
    if (ShowReferencePicker(SchemePickerSql, SchemePickerReturnFields, SchemePickerCaption, values, this,
                            SchemePickerMoneyFields))
        adobase->setValue(QStringLiteral("prjcode"), PickedValue(values, SchemeCodeField));
}

void Tfrm_brandinfo::commissionButtonClick()
{
    // Commissions hang on a stored goods code, so a row still being edited or inserted is turned
    // away with a message.
    if (adobase->editing()) {
        ShowInfo(QStringLiteral("请保存商品信息后再进行设置！"));
        return;
    }
    const QString code = adobase->text(QStringLiteral("brandcode"));
    if (!Succeeded(CommissionRefusal(code), QStringLiteral("数据读取失败！")))
        return;
    // The window is opened with the goods code.
    OpenDeskWindow(CommissionWindow, this, code);
    // The commission window may have changed the goods' commission mode.
    btn_freshClick();
    // The refresh may move the current row. The loop finds the row by its code again. If the code
    // is gone, the list stays where the refresh left it.
    for (int row = 0; row < adobase->count(); ++row)
        if (TextValue(adobase->valueAt(row, QStringLiteral("brandcode"))) == code) {
            adobase->setCurrentRow(row);
            break;
        }
}
