/*
 * Edits the commission rows of one goods, one per technician type, plus the goods' commission
 * mode, shown as two radio buttons. The goods code is the desk code read when the window shows.
 * showStoredMode reads the mode from the goods, and SaveRelatedRows writes it back when a row is
 * saved, so the mode changes only with a row and is reloaded on cancel. New rows take the goods
 * code, and on insert CheckInput refuses through CommissionRefusal.
 */
#include "technicians/Tfrm_Servertc.h"

#include "maintenance/TDBCodeComboBox.h"
#include "maintenance/TDBEdit.h"
#include "core/window_failures.h"
#include "core/messages.h"
#include "core/window_code_lists.h"
#include "core/window_registry.h"
#include "core/window_value_label.h"
#include "technicians/technician_register.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

Tfrm_Servertc::Tfrm_Servertc(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_Servertc"));
    setWindowTitle(QStringLiteral("计师提成设置"));
    resize(640, 480);
    perRow = 2;
    // This window keeps the plain toolbar: no search and no output.
    toolButton(QStringLiteral("btn_Select"))->setVisible(false);
    toolButton(QStringLiteral("dxBarLargeButton1"))->setVisible(false);

    // Rows are written by goods and technician type together.
    WriteTable = {QStringLiteral("csm_servertc"), {QStringLiteral("brandcode"), QStringLiteral("typecode")},
                  {QStringLiteral("brandcode"), QStringLiteral("typecode"), QStringLiteral("dotmny"),
                   QStringLiteral("roundmny")}};

    lblItemname_ = NewValueLabel(pnlbody, "lblItemname");
    addBodyWidget(lblItemname_, QStringLiteral("项目名称："));
    type_ = addCodeCombo(QStringLiteral("技师类型："), QStringLiteral("typecode"));
    addEdit(QStringLiteral("轮单提成："), QStringLiteral("roundmny"), QString(), TagNumericOnly, QStringLiteral("###0.00"));
    addEdit(QStringLiteral("点单提成："), QStringLiteral("dotmny"), QString(), TagNumericOnly, QStringLiteral("###0.00"));

    modeBox_ = new QGroupBox(pnlbody);
    modeBox_->setObjectName(QStringLiteral("RadioGroup1"));
    modes_ = new QButtonGroup(modeBox_);
    auto *modeLayout = new QHBoxLayout(modeBox_);
    const QString captions[] = {QStringLiteral("按固定金额提成(元/次)"), QStringLiteral("按单价比率提成")};
    // Button ids follow the caption order: 0 is the fixed amount and 1 is the price ratio.
    for (int i = 0; i < 2; ++i) {
        auto *button = new QRadioButton(captions[i], modeBox_);
        modes_->addButton(button, i);
        modeLayout->addWidget(button);
    }
    modes_->button(CommissionFixedAmount)->setChecked(true);
    addBodyWidget(modeBox_);
    addBodyWidget(new QLabel(QStringLiteral("[注]：按单价比例提成 0.1即按10%提成"), pnlbody));

    setGridColumns({{QStringLiteral("typename"), QStringLiteral("技师类型")},
                    {QStringLiteral("dotmny"), QStringLiteral("点单提成"), QStringLiteral("###0.00")},
                    {QStringLiteral("roundmny"), QStringLiteral("轮单提成"), QStringLiteral("###0.00")}});
}

int Tfrm_Servertc::selectedMode() const
{
    // Any other id, including -1 when no button is checked, reads as the fixed amount.
    return modes_->checkedId() == CommissionPriceRatio ? CommissionPriceRatio : CommissionFixedAmount;
}

void Tfrm_Servertc::showStoredMode()
{
    const Result<CommissionGoods> goods = ReadCommissionGoods(goodsCode_);
    // On a failed read, the label, the goods name and the checked mode keep what they showed
    // before.
    if (!goods) {
        ShowFailure(QStringLiteral("数据读取失败！"), goods.error());
        return;
    }
    goodsName_ = goods->name;
    lblItemname_->setText(goods->name);
    modes_->button(goods->mode)->setChecked(true);
}

void Tfrm_Servertc::FormShow()
{
    // The goods code is taken first, because the stored mode, the new-row default and the list's
    // bound value all use it.
    goodsCode_ = DeskCode(this);
    showStoredMode();
    FillDistinctValues(type_, QStringLiteral("typename"), QStringLiteral("typecode"), QStringLiteral("csm_servertype"));
    type_->bind(adobase, QStringLiteral("typecode"));
    // A row never changes its technician type.
    setKeyEditors({type_});
    ListSQL = CommissionListSql();
    ListArgs = {goodsCode_};
    Tfrm_base::FormShow();
}

void Tfrm_Servertc::btn_addClick()
{
    // The base creates the pending row first; only then can its goods code be set, which ties the
    // new row to this goods.
    Tfrm_base::btn_addClick();
    adobase->setValue(QStringLiteral("brandcode"), goodsCode_);
}

void Tfrm_Servertc::btn_cancellClick()
{
    Tfrm_base::btn_cancellClick();
    // The mode is only written with a row; a cancelled choice shows the stored one again.
    showStoredMode();
}

bool Tfrm_Servertc::CheckInput()
{
    if (type_->currentText().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请设置技师类型！"));
        return false;
    }
    // Only a new row is checked. The type is a key editor, so an edited row keeps the type it was
    // checked with.
    if (adobase->state() == RecordList::State::Insert) {
        if (!Succeeded(CommissionRefusal(goodsCode_, goodsName_, type_->SelectedCode(), type_->currentText()),
                       QStringLiteral("信息保存失败！")))
            return false;
    }
    return Tfrm_base::CheckInput();
}

Result<> Tfrm_Servertc::SaveRelatedRows()
{
    // The mode holds for every technician type of the goods at once.
    return SetCommissionMode(goodsCode_, selectedMode());
}

void Tfrm_Servertc::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    if (AskYesNo(QStringLiteral("确认要删除当前记录吗？")) != MsgYes)
        return;
    const Result<> deleted = DeleteCommission(goodsCode_, adobase->text(QStringLiteral("typecode")));
    // The list is refreshed before the outcome is reported, so it shows the table's state whether
    // or not the delete succeeded.
    btn_freshClick();
    Succeeded(deleted, QStringLiteral("数据删除失败！"));
}

void Tfrm_Servertc::closeEvent(QCloseEvent *event)
{
    // Closing drops a pending row; nothing unsaved is kept.
    adobase->cancel();
    ListSQL.clear();
    QDialog::closeEvent(event);
}
