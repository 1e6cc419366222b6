/*
 * Maintains ticket packages, which are the csm_brandinfo rows with brandtypecode '002'. A contents
 * grid below the editors lists the goods each package holds. DataScrolled reloads the contents for
 * the stored package code and shows the sum of their prices in the footer. btn_addClick stamps a
 * new row with PackageTypeCode. Adding or removing contents writes through AddPackageContent or
 * RemovePackageContent at once and then reloads. Contents are refused for a package not yet saved,
 * because storedCode is empty until then.
 */
#include "catalogue/Tfrm_TicketInfo.h"

#include "maintenance/window_item_panel.h"
#include "maintenance/TDBEdit.h"
#include "maintenance/Tfrm_BaseRC.h"
#include "catalogue/goods.h"
#include "catalogue/schemes_packages.h"
#include "core/window_failures.h"
#include "core/messages.h"
#include "core/pinyin.h"
#include "core/sql_values.h"
#include "core/window_value_label.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

Tfrm_TicketInfo::Tfrm_TicketInfo(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_TicketInfo"));
    setWindowTitle(QStringLiteral("套票信息"));
    ListSQL = QStringLiteral("select * from csm_brandinfo where brandtypecode='002' order by brandcode");
    // brandtypecode has no editor, but it is written: btn_addClick sets it on every new row.
    WriteTable = {QStringLiteral("csm_brandinfo"),
                  {QStringLiteral("brandcode")},
                  {QStringLiteral("brandcode"), QStringLiteral("brandname"), QStringLiteral("pycode"),
                   QStringLiteral("bdprice"), QStringLiteral("brandtypecode")}};
    perRow = 2;
    code_ = addEdit(QStringLiteral("套票编码："), QStringLiteral("brandcode"), QStringLiteral("套票编码"));
    // The contents hang on the code.
    setKeyEditors({code_});
    addEdit(QStringLiteral("套票名称："), QStringLiteral("brandname"), QStringLiteral("套票名称"));
    // Kept from the name, never typed.
    addEdit(QStringLiteral("套票简拼："), QStringLiteral("pycode"), QString(), TagAlwaysLocked)->setEnabled(false);
    addEdit(QStringLiteral("套票单价："), QStringLiteral("bdprice"), QString(), 0, QStringLiteral("###0.00"));
    // The field name is compared without regard to case. Each change to brandname rewrites pycode.
    connect(adobase, &RecordList::valueChanged, this, [this](const QString &field) {
        if (field.compare(QLatin1String("brandname"), Qt::CaseInsensitive) == 0)
            adobase->setValue(QStringLiteral("pycode"), GetPinyinCode(adobase->text(QStringLiteral("brandname"))));
    });

    // The panel brings its own record list, grid, add and remove buttons, group box and group
    // layout. Only some of these are kept in members.
    const ItemPanel contents = NewItemPanel(
        this, pnlbody,
        {"contentsPanel", QStringLiteral("套票包含商品"), "grpContents", "btn_AddGoods", QStringLiteral("添 加"),
         "btn_DelGoods", QStringLiteral("删 除"), "dbgTick"},
        {{QStringLiteral("brandcode"), QStringLiteral("商品编码")},
         {QStringLiteral("brandname"), QStringLiteral("商品名称")},
         {QStringLiteral("price"), QStringLiteral("单价"), QStringLiteral("###0.00")}});
    adoTick = contents.records;
    dbgTick = contents.grid;
    connect(contents.add, &QToolButton::clicked, this, &Tfrm_TicketInfo::btn_AddGoodsClick);
    connect(contents.remove, &QToolButton::clicked, this, &Tfrm_TicketInfo::btn_DelGoodsClick);
    // The footer: the sum of the contents' prices, which need not be the package's price.
    total_ = NewValueLabel(contents.group, "lblTickTotal");
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    contents.groupLayout->addWidget(total_);
    // The panel goes into a new last row spanning four columns, and only when the body's layout is
    // a grid.
    if (auto *grid = qobject_cast<QGridLayout *>(pnlbody->layout()))
        grid->addWidget(contents.panel, grid->rowCount(), 0, 1, 4);
    pnlbody->setMinimumHeight(300);

    setGridColumns({{QStringLiteral("brandcode"), QStringLiteral("套票编码")},
                    {QStringLiteral("brandname"), QStringLiteral("套票名称")},
                    {QStringLiteral("pycode"), QStringLiteral("套票简拼")},
                    {QStringLiteral("bdprice"), QStringLiteral("单价"), QStringLiteral("###0.00")}});
}

QString Tfrm_TicketInfo::storedCode() const
{
    // A package being inserted has no stored code yet, so an empty string is returned instead of
    // the typed one.
    if (adobase->state() == RecordList::State::Insert)
        return {};
    return TextValue(adobase->valueAt(adobase->currentRow(), QStringLiteral("brandcode")));
}

void Tfrm_TicketInfo::loadContents()
{
    // The contents statement takes the stored code as its only parameter.
    adoTick->setStatement(PackageContentsSql, {storedCode()});
    // A failed load is reported without a title. The sum below still runs over whatever rows the
    // list holds.
    if (const Result<> loaded = adoTick->refresh(); !loaded)
        ShowFailure({}, loaded.error());
    Money sum;
    // Prices are added as Money, so rows at 12.50 and 7.50 sum to 20.00.
    for (int row = 0; row < adoTick->count(); ++row)
        sum += MoneyValue(adoTick->valueAt(row, QStringLiteral("price")));
    total_->setText(QStringLiteral("合计：") + sum.toString());
    // The grid selection mirrors the list's current row. Nothing is selected when the list has no
    // current row.
    if (adoTick->currentRow() >= 0)
        dbgTick->selectRow(adoTick->currentRow());
}

void Tfrm_TicketInfo::DataScrolled()
{
    loadContents();
}

void Tfrm_TicketInfo::btn_addClick()
{
    // The base opens the new row first. The type is then set on that row.
    Tfrm_base::btn_addClick();
    adobase->setValue(QStringLiteral("brandtypecode"), PackageTypeCode);
}

Result<> Tfrm_TicketInfo::NewRowRefusal()
{
    return NewPackageRefusal(code_->text());
}

void Tfrm_TicketInfo::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    // Asked before the write begins, so no other desk waits on the answer.
    const QString code = adobase->text(QStringLiteral("brandcode"));
    deleteCurrentWith(PackageDeleteRefusal(code), [code] { return DeletePackage(code); },
                      code_);
}

void Tfrm_TicketInfo::btn_AddGoodsClick()
{
    // Order matters here. A row without a code returns silently, while a new row that has a code
    // gets the message to save first.
    if (adobase->text(QStringLiteral("brandcode")).trimmed().isEmpty())
        return;
    if (adobase->state() == RecordList::State::Insert) {
        ShowInfo(QStringLiteral("请保存套票后再设置商品信息！"));
        return;
    }
    QStringList values;
    // A cancelled picker returns false and nothing is written. Otherwise, values holds
    // ContentPickerReturnFields and the goods code is taken from it.
    if (!ShowReferencePicker(ContentPickerSql, ContentPickerReturnFields, ContentPickerCaption, values, this,
                             ContentPickerMoneyFields))
        return;
    // The list is reloaded even after a failure, so the grid shows what is actually stored.
    Succeeded(AddPackageContent(storedCode(), PickedValue(values, ContentCodeField)), QStringLiteral("信息保存失败！"));
    loadContents();
}

void Tfrm_TicketInfo::btn_DelGoodsClick()
{
    const QString package = storedCode();
    // A package being inserted has an empty stored code, so nothing happens. An empty contents
    // list does nothing either.
    if (package.trimmed().isEmpty() || adoTick->isEmpty())
        return;
    // Takes effect at once, without a question; the reloaded list shows what is stored.
    Succeeded(RemovePackageContent(package, adoTick->text(QStringLiteral("brandcode"))), QStringLiteral("数据删除失败！"));
    loadContents();
}
