/*
 * Maintains counted-card types: the type row (code, name, amount per swipe, swipe mode) is edited
 * through adobase and written to csm_jccardtype, while the items the type allows sit in a second
 * record list below it, which is reloaded for the stored code whenever the current type changes.
 * The swipe-mode radio group mirrors the allitem field both ways: clicks write into the row only
 * while it is being edited, and a row move, a reset or a change of that field redraws the buttons.
 * Adding or removing an item writes at once and then reloads the list, so both need a type that is
 * already stored. New-row, price and delete checks come from the counted_card_types helpers.
 */
#include "members/Tfrm_jcCardinfo.h"

#include "maintenance/window_item_panel.h"
#include "maintenance/TDBEdit.h"
#include "maintenance/Tfrm_BaseRC.h"
#include "maintenance/reference_values.h"
#include "members/counted_card_types.h"
#include "core/messages.h"
#include "core/sql_values.h"
#include "core/window_failures.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

Tfrm_jcCardinfo::Tfrm_jcCardinfo(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_jcCardinfo"));
    setWindowTitle(QStringLiteral("计次卡信息"));
    ListSQL = QStringLiteral("select * from csm_jccardtype order by jccardtypecode");
    // The table, its key field and the fields written; allitem is among them, so the radio choice
    // is saved with the row.
    WriteTable = {QStringLiteral("csm_jccardtype"),
                  {QStringLiteral("jccardtypecode")},
                  {QStringLiteral("jccardtypecode"), QStringLiteral("jccardtypename"), QStringLiteral("cardmny"),
                   QStringLiteral("allitem")}};

    // Two editors a row, each followed by a cell for its unit.
    perRow = 4;
    // Kept so the key lock and the new-row check can read the code as typed.
    code_ = addEdit(QStringLiteral("卡类编码："), QStringLiteral("jccardtypecode"), QStringLiteral("卡类编码"));
    // Members and items refer to the type by the code: fixed once saved.
    setKeyEditors({code_});
    // A blank unit cell: the code has no unit, but every editor is followed by one so the rows
    // stay aligned.
    addBodyWidget(new QWidget);
    addEdit(QStringLiteral("卡类名称："), QStringLiteral("jccardtypename"), QStringLiteral("卡类名称"));
    addBodyWidget(new QWidget);
    // Digits only, shown with two decimals.
    addEdit(QStringLiteral("此卡充值："), QStringLiteral("cardmny"), QString(), TagNumericOnly, QStringLiteral("###0.00"));
    addBodyWidget(new QLabel(QStringLiteral("元可刷卡一次")));

    // How one swipe counts; stored and shown only (the cash desk deducts the lines paid).
    auto *allItem = new QGroupBox(QStringLiteral("刷卡方式"));
    allItem->setObjectName(QStringLiteral("allitem"));
    auto *allItemLayout = new QVBoxLayout(allItem);
    allItemChoice_ = new QButtonGroup(allItem);
    const QString choices[] = {QStringLiteral("单次刷卡只扣除实际消费项目的相应储值次数"),
                               QStringLiteral("单次刷卡扣除卡内所有项目的相应储值次数")};
    // The button ids 0 and 1 are the exact texts stored in allitem.
    for (int value = 0; value < 2; ++value) {
        auto *button = new QRadioButton(choices[value], allItem);
        button->setObjectName(QStringLiteral("allitem%1").arg(value));
        allItemChoice_->addButton(button, value);
        allItemLayout->addWidget(button);
    }
    // Only while the row is being edited, so browsing rows never changes the stored mode.
    connect(allItemChoice_, &QButtonGroup::idClicked, this, [this](int value) {
        if (adobase->editing())
            adobase->setValue(QStringLiteral("allitem"), QString::number(value));
    });
    connect(adobase, &RecordList::currentChanged, this, &Tfrm_jcCardinfo::loadAllItem);
    connect(adobase, &RecordList::modelReset, this, &Tfrm_jcCardinfo::loadAllItem);
    // The field name is matched without regard to case.
    connect(adobase, &RecordList::valueChanged, this, [this](const QString &field) {
        if (field.compare(QLatin1String("allitem"), Qt::CaseInsensitive) == 0)
            loadAllItem();
    });
    addBodyWidget(allItem);
    addBodyWidget(new QWidget);
    // The unit columns take only the room of their text.
    if (auto *grid = qobject_cast<QGridLayout *>(pnlbody->layout()))
        for (int column : {3, 7})
            grid->setColumnStretch(column, 0);

    // The panel builds the group box, the add and delete buttons and the item grid; its record
    // list and grid are kept for loadItems and the item buttons.
    const ItemPanel items = NewItemPanel(
        this, pnlbody,
        {"itemsPanel", QStringLiteral("刷卡一次可以消费的项目"), "grpItems", "btn_additem", QStringLiteral("添加"),
         "btn_delitem", QStringLiteral("删除"), "dbgItems"},
        {{QStringLiteral("brandcode"), QStringLiteral("项目编码")},
         {QStringLiteral("brandname"), QStringLiteral("项目名称")},
         {QStringLiteral("price"), QStringLiteral("单价"), QStringLiteral("###0.00")}});
    adoItems = items.records;
    dbgItems = items.grid;
    connect(items.add, &QToolButton::clicked, this, &Tfrm_jcCardinfo::btn_additemClick);
    connect(items.remove, &QToolButton::clicked, this, &Tfrm_jcCardinfo::btn_delitemClick);
    // Placed on a new row below the editors, across all eight columns.
    if (auto *grid = qobject_cast<QGridLayout *>(pnlbody->layout()))
        grid->addWidget(items.panel, grid->rowCount(), 0, 1, 8);
    pnlbody->setMinimumHeight(320);

    setGridColumns({{QStringLiteral("jccardtypecode"), QStringLiteral("卡类编码")},
                    {QStringLiteral("jccardtypename"), QStringLiteral("卡类名称")},
                    {QStringLiteral("cardmny"), QStringLiteral("每次充值金额"), QStringLiteral("###0.00")}});
}

// Reads the code from the current row's stored value, not the editor, so item lists and item
// writes never use a code typed but not yet saved; empty during Insert or with no current row.
QString Tfrm_jcCardinfo::storedCode() const
{
    if (adobase->state() == RecordList::State::Insert || adobase->currentRow() < 0)
        return {};
    return TextValue(adobase->valueAt(adobase->currentRow(), QStringLiteral("jccardtypecode")));
}

void Tfrm_jcCardinfo::loadItems()
{
    // A failed refresh is shown but not returned; the callers go on either way.
    adoItems->setStatement(CountedCardItemsSql, {storedCode()});
    if (const Result<> loaded = adoItems->refresh(); !loaded)
        ShowFailure({}, loaded.error());
    // Puts the grid's selection back on the current item after the refresh.
    if (adoItems->currentRow() >= 0)
        dbgItems->selectRow(adoItems->currentRow());
}

// With exclusivity off both buttons can be unchecked: "1" checks button 1 and clears 0, while ""
// or "2" clears both.
void Tfrm_jcCardinfo::loadAllItem()
{
    const QString value = adobase->text(QStringLiteral("allitem")).trimmed();
    // Neither choice is shown for a value that is neither.
    allItemChoice_->setExclusive(false);
    for (QAbstractButton *button : allItemChoice_->buttons())
        button->setChecked(QString::number(allItemChoice_->id(button)) == value);
    allItemChoice_->setExclusive(true);
}

void Tfrm_jcCardinfo::DataScrolled()
{
    loadItems();
}

Result<> Tfrm_jcCardinfo::NewRowRefusal()
{
    return NewCountedCardTypeRefusal(code_->text());
}

// Base checks run first; Succeeded turns a price refusal into false under the save-failure
// caption.
bool Tfrm_jcCardinfo::CheckInput()
{
    if (!Tfrm_base::CheckInput())
        return false;
    // A top-up divides the amount paid by the price of one use.
    return Succeeded(CountedCardPriceRefusal(adobase->value(QStringLiteral("cardmny"))), QStringLiteral("信息保存失败！"));
}

// The code is read once and captured by value, so the delete uses the same code the check was made
// for.
void Tfrm_jcCardinfo::btn_deleteClick()
{
    if (adobase->isEmpty())
        return;
    // The delete itself keeps a type that another desk gave a member after the check.
    const QString code = adobase->text(QStringLiteral("jccardtypecode"));
    deleteCurrentWith(CountedCardTypeDeleteRefusal(code), [code] { return DeleteCountedCardType(code); }, code_);
}

void Tfrm_jcCardinfo::btn_additemClick()
{
    // No code, nothing to add to; an unsaved row is told to save first, since items hang off the
    // stored code.
    if (adobase->text(QStringLiteral("jccardtypecode")).trimmed().isEmpty())
        return;
    if (adobase->state() == RecordList::State::Insert) {
        ShowInfo(QStringLiteral("请保存计次卡信息后再设置项目信息！"));
        return;
    }
    QStringList values;
    if (!ShowReferencePicker(CountedItemPickerSql, CountedItemPickerReturnFields, CountedItemPickerCaption, values, this,
                             CountedItemPickerMoneyFields))
        return;
    // The item code is picked out of the picker's returned fields; the list is reloaded even when
    // the add failed, so it shows what is stored.
    Succeeded(AddCountedCardItem(storedCode(), PickedValue(values, CountedItemCodeField)), QStringLiteral("信息保存失败！"));
    loadItems();
}

void Tfrm_jcCardinfo::btn_delitemClick()
{
    // storedCode is empty during Insert, so no item is removed for an unsaved type; the item is
    // the grid's current row.
    const QString type = storedCode();
    if (type.trimmed().isEmpty() || adoItems->isEmpty())
        return;
    // Takes effect at once in every state; the reloaded list shows what is stored.
    Succeeded(RemoveCountedCardItem(type, adoItems->text(QStringLiteral("brandcode"))), QStringLiteral("数据删除失败！"));
    loadItems();
}
