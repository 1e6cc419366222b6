/*
 * Maintains goods types in csm_brandtype: a code, a name, and three flags shown as check boxes
 * inside a group box, using the Tfrm_base flow. A new type is checked by NewGoodsTypeRefusal on
 * the typed code. A save is checked by GoodsTypeServiceRefusal, with the type code and the
 * serverflag state, before the base checks run. A delete goes through GoodsTypeDeleteRefusal and
 * then DeleteGoodsType with the same code.
 */
#include "catalogue/Tfrm_brandtype.h"

#include "maintenance/TDBCheckBox.h"
#include "maintenance/TDBEdit.h"
#include "catalogue/goods.h"
#include "core/sql_values.h"
#include "core/messages.h"
#include "core/window_failures.h"

#include <QGroupBox>
#include <QHBoxLayout>

Tfrm_brandtype::Tfrm_brandtype(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_brandtype"));
    setWindowTitle(QStringLiteral("商品类别"));
    ListSQL = QStringLiteral("select * from csm_brandtype order by brandtypecode");
    // roomflag and sysflag come with the database and are never written here.
    WriteTable = {QStringLiteral("csm_brandtype"),
                  {QStringLiteral("brandtypecode")},
                  {QStringLiteral("brandtypecode"), QStringLiteral("brandtypename"), QStringLiteral("serverflag"),
                   QStringLiteral("clflag"), QStringLiteral("kcflag")}};
    perRow = 2;
    code_ = addEdit(QStringLiteral("商品类别编码："), QStringLiteral("brandtypecode"), QStringLiteral("商品类别编码"));
    // The code is the key other rows refer to: fixed once saved.
    setKeyEditors({code_});
    addEdit(QStringLiteral("商品类别名称："), QStringLiteral("brandtypename"), QStringLiteral("商品类别名称"));

    // The group follows the window's state; its boxes follow the group.
    options_ = new QGroupBox(QStringLiteral("类别选项"));
    options_->setObjectName(QStringLiteral("typeOptions"));
    auto *layout = new QHBoxLayout(options_);
    // Each entry is a field and its caption. The field serves as both the box's object name and
    // its bound column, so the two cannot drift apart.
    const std::pair<const char *, QString> flags[] = {{"serverflag", QStringLiteral("是否需要服务生")},
                                                       {"clflag", QStringLiteral("是否计时消费")},
                                                       {"kcflag", QStringLiteral("是否库存管理")}};
    for (const auto &[field, caption] : flags) {
        auto *check = new TDBCheckBox(caption, options_);
        check->setObjectName(QString::fromLatin1(field));
        check->bind(adobase, QString::fromLatin1(field));
        layout->addWidget(check);
    }
    // The group is added as one body widget, which keeps the three boxes in a single row under
    // their caption.
    addBodyWidget(options_);

    setGridColumns({{QStringLiteral("brandtypecode"), QStringLiteral("类别编码")},
                    {QStringLiteral("brandtypename"), QStringLiteral("类别名称")},
                    {QStringLiteral("serverflag"), QStringLiteral("需要服务生"), FlagFormat},
                    {QStringLiteral("clflag"), QStringLiteral("计时消费"), FlagFormat},
                    {QStringLiteral("kcflag"), QStringLiteral("库存管理"), QString(), false}});
}

Result<> Tfrm_brandtype::NewRowRefusal()
{
    return NewGoodsTypeRefusal(code_->text());
}

bool Tfrm_brandtype::CheckInput()
{
    // The service check runs before the base checks. serverflag counts as on only when FlagValue
    // gives 1; any other value counts as off.
    const Result<> services = GoodsTypeServiceRefusal(adobase->text(QStringLiteral("brandtypecode")).trimmed(),
                                                      FlagValue(adobase->value(QStringLiteral("serverflag"))) == 1);
    if (!Succeeded(services, QStringLiteral("信息保存失败！")))
        return false;
    return Tfrm_base::CheckInput();
}

void Tfrm_brandtype::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    // The delete itself keeps a row that another desk came to refer to after the check.
    const QString code = adobase->text(QStringLiteral("brandtypecode"));
    // The refusal is computed from the current row's code before deleteCurrentWith runs. The
    // delete action captures the same code.
    deleteCurrentWith(GoodsTypeDeleteRefusal(code), [code] { return DeleteGoodsType(code); }, code_);
}
