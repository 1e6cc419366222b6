/*
 * Implements a modal reference picker: it runs a statement with arguments into a RecordList each
 * time it is shown, lets the user locate a row by a chosen column, and on confirmation returns
 * chosen fields of the current row as "field=value" strings. The caller sets ListSQL, ListArgs,
 * ReturnFields and MoneyFields before exec, as ShowReferencePicker does. The grid's current row is
 * copied into the list, and both confirmation and double click read the list's current row.
 */
#include "maintenance/Tfrm_BaseRC.h"

#include "maintenance/record_list.h"
#include "core/window_failures.h"
#include "core/window_key_tips.h"
#include "core/sql_values.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_BaseRC::Tfrm_BaseRC(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_BaseRC"));
    resize(640, 420);
    list_ = new RecordList(this);
    edt_key = new QLineEdit(this);
    edt_key->setObjectName(QStringLiteral("edt_key"));
    cmbField = new QComboBox(this);
    cmbField->setObjectName(QStringLiteral("cmbField"));
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("btn_Ok"));
    ok->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    // Enter in the look-up field locates; it must not also press a button.
    ok->setAutoDefault(false);
    auto *exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setAutoDefault(false);
    exit->setObjectName(QStringLiteral("btn_exit"));
    exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    ok->setToolTip(KeyedToolTip(ok->text(), ok->shortcut()));
    // Esc closes the dialog as "退出" does.
    exit->setToolTip(KeyedToolTip(exit->text(), QList<QKeySequence>{exit->shortcut(), QKeySequence(Qt::Key_Escape)}));
    edt_key->setToolTip(QStringLiteral("输入要找的值；")
                        + KeyedToolTip(QStringLiteral("按所选字段定位"), QKeySequence(Qt::Key_Enter)));
    dbgBase = new QTableView(this);
    dbgBase->setObjectName(QStringLiteral("dbgBase"));
    dbgBase->setModel(list_);
    dbgBase->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBase->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBase->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("定位："), this));
    top->addWidget(edt_key, 1);
    top->addWidget(cmbField);
    top->addWidget(ok);
    top->addWidget(exit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(dbgBase);

    connect(edt_key, &QLineEdit::returnPressed, this, &Tfrm_BaseRC::locate);
    connect(ok, &QPushButton::clicked, this, &Tfrm_BaseRC::btn_OkClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgBase, &QTableView::doubleClicked, this, &Tfrm_BaseRC::btn_OkClick);
    // Keeps the list's current row in step with the grid, since locate and btn_OkClick read the
    // list, not the grid.
    connect(dbgBase->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { list_->setCurrentRow(current.row()); });
}

void Tfrm_BaseRC::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
    // Deferred to the event loop so the focus lands after showing has finished.
    QTimer::singleShot(0, edt_key, qOverload<>(&QWidget::setFocus));
}

void Tfrm_BaseRC::FormShow()
{
    // The statement runs again on each show, so reopening the same dialog lists current data.
    list_->setStatement(ListSQL, ListArgs);
    if (const Result<> loaded = list_->refresh(); !loaded) {
        // On failure the message is shown, and the field list and columns are not rebuilt.
        ShowFailure({}, loaded.error());
        return;
    }
    cmbField->clear();
    QList<RecordColumn> columns;
    for (const QString &field : list_->fieldNames()) {
        cmbField->addItem(field);
        // Amounts show with two decimals, on both engines (PostgreSQL hands numeric over as text).
        const bool money = MoneyFields.contains(field) || list_->isDecimalField(field);
        columns.append({field, field, money ? QStringLiteral("###0.00") : QString(), true});
    }
    list_->setColumns(columns);
    for (int c = 0; c < columns.size(); ++c)
        dbgBase->setColumnWidth(c, fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);
    if (!list_->isEmpty())
        dbgBase->selectRow(0);
}

void Tfrm_BaseRC::locate()
{
    const QString field = cmbField->currentText();
    const QString key = edt_key->text().trimmed();
    // A linear scan for the first row whose text equals the trimmed key exactly; with no field
    // chosen it does nothing.
    for (int r = 0; r < list_->count() && !field.isEmpty(); ++r) {
        if (TextValue(list_->valueAt(r, field)) == key) {
            dbgBase->selectRow(r);
            list_->setCurrentRow(r);
            break;
        }
    }
    // The key is selected so the next one typed replaces it, whether or not a row was found.
    edt_key->selectAll();
}

void Tfrm_BaseRC::btn_OkClick()
{
    // With no current row the dialog stays open and ReturnValues keeps what it held.
    if (list_->currentRow() < 0)
        return;
    ReturnValues.clear();
    for (const QString &field : ReturnFields)
        ReturnValues << field + QLatin1Char('=') + TextValue(list_->valueAt(list_->currentRow(), field));
    accept();
}

bool ShowReferencePicker(const QString &statement, const QString &returnFields, const QString &caption,
                         QStringList &values, QWidget *parent, const QStringList &moneyFields,
                         const QVariantList &args)
{
    Tfrm_BaseRC picker(parent);
    picker.MoneyFields = moneyFields;
    picker.setWindowTitle(caption);
    picker.ListSQL = statement;
    picker.ListArgs = args;
    // "code, name" splits into code and name; empty pieces from doubled commas are skipped.
    for (const QString &f : returnFields.split(QLatin1Char(','), Qt::SkipEmptyParts))
        picker.ReturnFields << f.trimmed();
    // values is written only on acceptance; after a cancel the caller's list is untouched.
    if (picker.exec() != QDialog::Accepted)
        return false;
    values = picker.ReturnValues;
    return true;
}
