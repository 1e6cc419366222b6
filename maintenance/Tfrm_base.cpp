/*
 * Runs the shared maintenance window: a toolbar of actions, a body panel of editors bound to the
 * current row of adobase, and a read-only grid over the same RecordList. The first show runs
 * FormShow, which loads the list statement, fits the editors and enters browse mode. Add and
 * change enter edit mode; save or cancel return to browse mode. SetBrowseMode and LockEditors keep
 * the toolbar, grid and editors in step with the mode, while signals keep the grid's current row
 * and the list's current row in step. Saving validates, then posts the row and any related rows
 * under one transaction guard. Deleting passes a refusal check, a confirmation and a reload.
 */
#include "maintenance/Tfrm_base.h"

#include "maintenance/TDBCheckBox.h"
#include "maintenance/TDBCodeComboBox.h"
#include "maintenance/TDBEdit.h"
#include "maintenance/Tfrm_BaseSC.h"
#include "maintenance/window_column_width.h"
#include "core/window_failures.h"
#include "core/window_key_tips.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "output/window_grid_output.h"
#include "schema/tables.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// "tag" and "hint" are dynamic properties set by the add* helpers. A widget without them reads as
// 0 and as an empty string.
int tagOf(const QWidget *w) { return w->property("tag").toInt(); }
QString hintOf(const QWidget *w) { return w->property("hint").toString(); }
} // namespace

Tfrm_base::Tfrm_base(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)
{
    setObjectName(QStringLiteral("Tfrm_base"));
    resize(900, 600);
    // The list exists before the grid and the editors, because both bind to it.
    adobase = new RecordList(this);

    toolbar_ = new QToolBar(this);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Each action gets an object name so toolButton can find it later, and its shortcut is added
    // to the tooltip. The slot is called through a member pointer, so a derived window's override
    // of a virtual step is the one that runs.
    auto button = [this](const char *name, const QString &caption, const char *key, void (Tfrm_base::*slot)()) {
        QAction *a = toolbar_->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        if (key) {
            a->setShortcut(QKeySequence(QString::fromLatin1(key)));
            a->setToolTip(KeyedToolTip(caption, a->shortcut()));
        }
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    button("btn_add", QStringLiteral("新增"), "Ctrl+A", &Tfrm_base::btn_addClick);
    button("btn_change", QStringLiteral("修改"), "Ctrl+B", &Tfrm_base::btn_changeClick);
    button("btn_delete", QStringLiteral("删除"), "Ctrl+D", &Tfrm_base::btn_deleteClick);
    toolbar_->addSeparator();
    button("btn_save", QStringLiteral("保存"), "Ctrl+S", &Tfrm_base::btn_saveClick);
    button("btn_cancell", QStringLiteral("取消"), "Ctrl+Z", &Tfrm_base::btn_cancellClick);
    toolbar_->addSeparator();
    button("btn_fresh", QStringLiteral("刷新"), "Ctrl+R", &Tfrm_base::btn_freshClick);
    // Search has no shortcut, so eventFilter reserves no key for it.
    button("btn_Select", QStringLiteral("查询"), nullptr, &Tfrm_base::btn_SelectClick);
    QAction *output = toolbar_->addAction(QStringLiteral("输出"));
    // SetBrowseMode finds the output button by this name.
    output->setObjectName(QStringLiteral("dxBarLargeButton1"));
    auto *outputMenu = new QMenu(this);
    auto item = [this, outputMenu](const char *name, const QString &caption, void (Tfrm_base::*slot)()) {
        QAction *a = outputMenu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    };
    item("dxBarButton11", QStringLiteral("打印"), &Tfrm_base::dxBarButton11Click);
    item("dxBarButton12", QStringLiteral("预览"), &Tfrm_base::dxBarButton12Click);
    outputMenu->addSeparator();
    item("dxBarButton13", QStringLiteral("输出"), &Tfrm_base::dxBarButton13Click);
    output->setMenu(outputMenu);
    // With instant popup, a click opens the print/preview/export menu at once. The output action
    // itself has no slot.
    if (auto *b = qobject_cast<QToolButton *>(toolbar_->widgetForAction(output)))
        b->setPopupMode(QToolButton::InstantPopup);
    toolbar_->addSeparator();
    QAction *exit = toolbar_->addAction(QStringLiteral("退出"));
    exit->setObjectName(QStringLiteral("btn_exit"));
    exit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    // Esc closes through the same check (keyPressEvent).
    exit->setToolTip(KeyedToolTip(exit->text(), QList<QKeySequence>{exit->shortcut(), QKeySequence(Qt::Key_Escape)}));
    // close() goes through closeEvent, which can refuse while a new row is open.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    pnlbody = new QWidget(this);
    pnlbody->setObjectName(QStringLiteral("pnlbody"));
    pnlbody->setMinimumHeight(120);
    bodyLayout_ = new QGridLayout(pnlbody);
    bodyLayout_->setColumnStretch(1, 1);

    gridPanel_ = new QWidget(this);
    gridPanel_->setObjectName(QStringLiteral("Panel2"));
    dbgBase = new QTableView(gridPanel_);
    dbgBase->setObjectName(QStringLiteral("dbgBase"));
    dbgBase->setModel(adobase);
    // The grid never edits. Changes go through the body editors only.
    dbgBase->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBase->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgBase->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgBase->setAlternatingRowColors(true);
    dbgBase->setStyleSheet(QStringLiteral("QTableView { background: #f4f8fc; alternate-background-color: #e8f0f8; }"));
    dbgBase->verticalHeader()->setDefaultSectionSize(22);
    auto *gridLayout = new QVBoxLayout(gridPanel_);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(dbgBase);
    // A grid click moves the list's current row, but not while a row is being edited, so the
    // edited row stays current.
    connect(dbgBase->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && !adobase->editing())
                    adobase->setCurrentRow(current.row());
            });
    // The list drives the grid back. selectCurrentInGrid blocks selection signals, so this does
    // not loop back into setCurrentRow.
    connect(adobase, &RecordList::currentChanged, this, [this] {
        selectCurrentInGrid();
        DataScrolled();
    });

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(pnlbody);
    splitter->addWidget(gridPanel_);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(toolbar_);
    layout->addWidget(splitter);
}

QAction *Tfrm_base::toolButton(const QString &name) const
{
    // Returns null for an unknown name. Callers here only use names created in the constructor.
    return findChild<QAction *>(name);
}

// ---------------------------------------------------------------- body editors

void Tfrm_base::addBodyWidget(QWidget *widget, const QString &label)
{
    // Cells fill row by row. With perRow 3, the fifth widget (bodyCells_ 4) goes to row 1, pair 1:
    // its label in grid column 2 and the editor in column 3. Without a label, the caption cell
    // stays empty.
    widget->setParent(pnlbody);
    const int row = bodyCells_ / perRow, pair = bodyCells_ % perRow;
    if (!label.isEmpty()) {
        auto *caption = new QLabel(label, pnlbody);
        caption->setBuddy(widget);
        bodyLayout_->addWidget(caption, row, pair * 2, Qt::AlignRight);
    }
    bodyLayout_->addWidget(widget, row, pair * 2 + 1);
    bodyLayout_->setColumnStretch(pair * 2 + 1, 1);
    ++bodyCells_;
}

TDBEdit *Tfrm_base::addEdit(const QString &label, const QString &field, const QString &requiredLabel, int tag,
                            const QString &format)
{
    auto *edit = new TDBEdit(pnlbody);
    // The object name is the field name. fieldLabel and LimitToColumn look editors up through it.
    edit->setObjectName(field);
    // A non-empty hint marks the editor as required, and CheckInput reports it with that label.
    edit->setProperty("hint", requiredLabel);
    edit->setProperty("tag", tag);
    edit->bind(adobase, field, format);
    addBodyWidget(edit, label);
    return edit;
}

TDBCodeComboBox *Tfrm_base::addCodeCombo(const QString &label, const QString &field, const QString &requiredLabel, int tag)
{
    auto *combo = new TDBCodeComboBox(pnlbody);
    combo->setObjectName(field);
    combo->setProperty("hint", requiredLabel);
    combo->setProperty("tag", tag);
    addBodyWidget(combo, label);
    return combo;
}

TDBCheckBox *Tfrm_base::addCheck(const QString &caption, const QString &field, int tag)
{
    auto *check = new TDBCheckBox(caption, pnlbody);
    check->setObjectName(field);
    check->setProperty("tag", tag);
    check->bind(adobase, field);
    addBodyWidget(check);
    return check;
}

void Tfrm_base::setGridColumns(const QList<RecordColumn> &columns)
{
    // Formats are adjusted to WriteTable's column types, which is why WriteTable must be named
    // first.
    adobase->setColumns(FormatsFollowColumnTypes(columns, WriteTable.table));
    // Hidden flags go by index, so the column list's order is the model's column order.
    for (int c = 0; c < columns.size(); ++c)
        dbgBase->setColumnHidden(c, !columns[c].visible);
}

// The lookup order is: the hint of a direct body editor with that name (case-insensitive), then
// the grid column's title, then the field itself. A field "code" whose editor hint is "编号" gives
// "编号".
QString Tfrm_base::fieldLabel(const QString &field) const
{
    for (QWidget *w : pnlbody->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->objectName().compare(field, Qt::CaseInsensitive) == 0 && !hintOf(w).trimmed().isEmpty())
            return hintOf(w).trimmed();
    for (const RecordColumn &c : adobase->columns())
        if (c.field.compare(field, Qt::CaseInsensitive) == 0 && !c.title.isEmpty())
            return c.title;
    return field;
}

// ---------------------------------------------------------------- show, states, locks

void Tfrm_base::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // FormShow runs on the first show only. Later shows, such as after minimizing, do not reload.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void Tfrm_base::FormShow()
{
    // Without a statement, nothing loads and every action except exit is disabled.
    if (ListSQL.trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("没有设置数据源，启动失败！"));
        for (QAction *a : toolbar_->actions())
            if (a->objectName() != QLatin1String("btn_exit"))
                a->setEnabled(false);
        return;
    }
    // The derived window's step runs before the first load.
    BeforeOpenData();
    btn_freshClick();
    LockEditors(true);
    // The pattern admits only digits and points, and the validator applies it to the whole text.
    static const QRegularExpression numeric(QStringLiteral("[0-9.]*"));
    for (QWidget *w : pnlbody->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The filter goes only on direct line edits and combos, so the shortcut override and Enter
        // handling below apply to them alone.
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
            w->installEventFilter(this);
        if (auto *edit = qobject_cast<QLineEdit *>(w); edit && tagOf(w) == TagNumericOnly)
            edit->setValidator(new QRegularExpressionValidator(numeric, edit));
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            LimitToColumn(edit, WriteTable.table, edit->objectName());
    }
    SetBrowseMode(true);
}

bool Tfrm_base::eventFilter(QObject *watched, QEvent *event)
{
    // The toolbar's keys (Ctrl+Z 取消, Ctrl+A 新增, …) win over an editor's own use of them.
    if (event->type() == QEvent::ShortcutOverride) {
        // Swallowing the override means the editor never claims the key, so the toolbar action's
        // shortcut fires instead.
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction *a : toolbar_->actions())
            if (!a->shortcut().isEmpty() && a->shortcut() == pressed)
                return true;
    }
    // Enter moves on to the next editor, as on a paper form.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only editors directly on the body panel move focus. Enter elsewhere goes on to normal
        // handling.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched->parent() == pnlbody) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrm_base::LockEditors(bool locked)
{
    for (QWidget *w : pnlbody->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // TagAlwaysLocked keeps an editor locked in both modes. Line edits become read-only rather
        // than disabled, so their text stays readable. Combos, buttons and group boxes are
        // disabled. Other widget kinds are left as they are.
        const bool alwaysLocked = tagOf(w) == TagAlwaysLocked;
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->setReadOnly(locked || alwaysLocked);
        else if (qobject_cast<QComboBox *>(w))
            w->setEnabled(!locked && !alwaysLocked);
        else if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QGroupBox *>(w))
            w->setEnabled(!locked && !alwaysLocked);
    }
}

void Tfrm_base::SetBrowseMode(bool browse)
{
    // Searching and printing work on the list as it is stored: not while a row is edited.
    for (const char *name : {"btn_add", "btn_change", "btn_delete", "btn_fresh", "btn_Select", "dxBarLargeButton1"})
        toolButton(QString::fromLatin1(name))->setEnabled(browse);
    for (const char *name : {"btn_cancell", "btn_save"})
        toolButton(QString::fromLatin1(name))->setEnabled(!browse);
    gridPanel_->setEnabled(browse);
    // On an empty list, change and delete stay off in either mode.
    if (adobase->isEmpty()) {
        toolButton(QStringLiteral("btn_delete"))->setEnabled(false);
        toolButton(QStringLiteral("btn_change"))->setEnabled(false);
    }
    LockEditors(browse);
}

void Tfrm_base::selectCurrentInGrid()
{
    // No current row (-1) leaves the grid alone.
    const int row = adobase->currentRow();
    if (row < 0)
        return;
    const QModelIndex index = adobase->index(row, 0);
    if (dbgBase->currentIndex().row() != row) {
        // Blocking selection signals stops currentRowChanged from feeding back into the list's
        // setCurrentRow.
        const QSignalBlocker quiet(dbgBase->selectionModel());
        dbgBase->setCurrentIndex(index);
        dbgBase->selectRow(row);
    }
    dbgBase->scrollTo(index);
    dbgBase->viewport()->update();
}

// ---------------------------------------------------------------- actions

void Tfrm_base::btn_freshClick()
{
    // The statement is set again on each refresh, so changes to ListSQL or ListArgs take effect. A
    // load failure is shown, and the column and button updates below still run.
    adobase->setStatement(ListSQL, ListArgs);
    if (const Result<> loaded = adobase->refresh(); !loaded)
        ShowFailure({}, loaded.error());
    for (int c = 0; c < adobase->columns().size(); ++c)
        dbgBase->setColumnHidden(c, !adobase->columns()[c].visible);
    selectCurrentInGrid();
    if (adobase->isEmpty()) {
        toolButton(QStringLiteral("btn_delete"))->setEnabled(false);
        toolButton(QStringLiteral("btn_change"))->setEnabled(false);
    } else if (!adobase->editing()) {
        toolButton(QStringLiteral("btn_delete"))->setEnabled(true);
        toolButton(QStringLiteral("btn_change"))->setEnabled(true);
    }
}

void Tfrm_base::btn_addClick()
{
    // Leaving browse mode unlocks every editor, including key editors that an earlier change had
    // locked.
    SetBrowseMode(false);
    adobase->append();
    // A new row shows the defaults it would get (a new tag is free).
    if (const TableDef *table = FindSchemaTable(WriteTable.table)) {
        for (const QString &field : WriteTable.fields) {
            const ColumnDef *column = table->column(field);
            bool number = false;
            if (column && column->kind != ColumnKind::Flag) {
                column->defaultValue.toInt(&number);
                if (number)
                    adobase->setValue(field, column->defaultValue);
            }
        }
    }
    // Focus goes to the first enabled, focusable direct child of the body panel, in child order.
    for (QWidget *w : pnlbody->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isEnabled() && w->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel *>(w)) {
            w->setFocus();
            break;
        }
}

void Tfrm_base::btn_changeClick()
{
    if (adobase->isEmpty())
        return;
    SetBrowseMode(false);
    adobase->edit();
    // Key editors are locked again right after SetBrowseMode(false) unlocked them: line edits
    // become read-only and others are disabled.
    for (QWidget *key : std::as_const(keyEditors_)) {
        if (auto *edit = qobject_cast<QLineEdit *>(key))
            edit->setReadOnly(true);
        else
            key->setEnabled(false);
    }
}

void Tfrm_base::btn_cancellClick()
{
    // Browse mode is restored first, then the list's edit is cancelled.
    SetBrowseMode(true);
    adobase->cancel();
}

bool Tfrm_base::CheckInput()
{
    // Only editors with a hint are checked. For a combo with no current item, the value counts as
    // empty. The first empty one shows "[label]不能为空值！", takes the focus and stops the save.
    for (QWidget *w : pnlbody->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString hint = hintOf(w).trimmed();
        if (hint.isEmpty())
            continue;
        QString shown;
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            shown = edit->text();
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            shown = combo->currentIndex() < 0 ? QString() : combo->currentText();
        else
            continue;
        if (shown.trimmed().isEmpty()) {
            ShowInfo(QLatin1Char('[') + hint + QStringLiteral("]不能为空值！"));
            w->setFocus();
            return false;
        }
    }
    return true;
}

void Tfrm_base::btn_saveClick()
{
    const QString failed = QStringLiteral("信息保存失败！");
    // trimCodes runs first, so the refusal check and validation see its result.
    adobase->trimCodes(WriteTable);
    // NewRowRefusal applies only to inserts. A refusal puts the focus on the first key editor, if
    // there is one.
    if (adobase->state() == RecordList::State::Insert) {
        if (const Result<> refusal = NewRowRefusal(); !refusal) {
            ShowFailure(failed, refusal.error());
            if (!keyEditors_.isEmpty())
                keyEditors_.first()->setFocus();
            return;
        }
    }
    if (!CheckInput())
        return;
    // When the list is not editing, nothing is written and the window just returns to browse mode.
    if (adobase->editing()) {
        // Code lists store what they show: a code no longer in the list is not kept silently.
        for (auto *combo : pnlbody->findChildren<TDBCodeComboBox *>(QString(), Qt::FindDirectChildrenOnly))
            if (combo->isEnabled() && !combo->ReadOnly && !combo->DataField().isEmpty())
                adobase->setValue(combo->DataField(), combo->SelectedCode());
        // Messages from validate and post name fields through fieldLabel.
        const auto label = [this](const QString &field) { return fieldLabel(field); };
        // Input that does not fit is refused before anything is written.
        if (const Result<> valid = adobase->validate(WriteTable, label); !valid) {
            ShowFailure(failed, valid.error());
            return;
        }
        // SaveRelatedRows runs only after the row posted, inside the same guard, and commit is the
        // last step. Any earlier failure returns without reaching commit.
        const Result<> saved = [&]() -> Result<> {
            TransactionGuard transaction;
            if (!transaction.begun())
                return transaction.begun();
            if (Result<> posted = adobase->post(WriteTable, label); !posted)
                return posted;
            if (Result<> related = SaveRelatedRows(); !related)
                return related;
            return transaction.commit();
        }();
        if (!saved) {
            ShowFailure(failed, saved.error());
            // Another desk changed or deleted the row: what it saved is shown, never
            // overwritten. Otherwise nothing was written and the row stays in editing, to be
            // corrected or cancelled.
            if (saved.error().is(ErrorKind::Conflict) && adobase->state() == RecordList::State::Edit) {
                adobase->cancel();
                btn_freshClick();
                SetBrowseMode(true);
                selectCurrentInGrid();
            }
            return;
        }
        // finishPost runs after the commit. Its failure is shown, but the window still returns to
        // browse mode.
        if (const Result<> loaded = adobase->finishPost(WriteTable); !loaded)
            ShowFailure({}, loaded.error());
    }
    SetBrowseMode(true);
    selectCurrentInGrid();
}

void Tfrm_base::btn_deleteClick()
{
    // A derived veto or an empty list ends the delete with no message. PrepareDelete runs only
    // when no refusal applies.
    if (!CanDelete() || adobase->isEmpty())
        return;
    const Result<> refusal = DeleteRefusal();
    if (refusal)
        PrepareDelete();
    // With no prepared statement, the current row is deleted from WriteTable by its key. Otherwise
    // the prepared statement runs and its error is forwarded. DeleteSQL and DeleteArgs are cleared
    // after every attempt, so the next delete uses the key unless it is prepared again.
    deleteCurrentWith(refusal, [this]() -> Result<> {
        const Result<> done = [this]() -> Result<> {
            if (DeleteSQL.isEmpty())
                return adobase->deleteCurrent(WriteTable);
            // The prepared statement re-checks its refusals itself: a row it keeps stays listed.
            if (const Result<int> deleted = QueryExec(DeleteSQL, DeleteArgs); !deleted)
                return Forward(deleted.error());
            return {};
        }();
        DeleteSQL.clear();
        DeleteArgs.clear();
        return done;
    }, keyEditors_.value(0));
}

void Tfrm_base::deleteCurrentWith(const Result<> &refusal, const std::function<Result<>()> &remove,
                                  QWidget *focusOnRefusal)
{
    if (adobase->isEmpty())
        return;
    const QString failed = QStringLiteral("数据删除失败！");
    // A refusal is shown before the question. Focus moves only for a Refused error, not when the
    // check itself failed.
    if (!refusal) {
        ShowFailure(failed, refusal.error());
        if (focusOnRefusal && refusal.error().is(ErrorKind::Refused))
            focusOnRefusal->setFocus();
        return;
    }
    if (AskYesNo(QStringLiteral("是否确认要删除记录吗？")) != MsgYes)
        return;
    const Result<> done = remove();
    // The list reloads even after a failed delete, so the grid shows what is stored.
    btn_freshClick();
    if (!done)
        ShowFailure(failed, done.error());
}

void Tfrm_base::noDataMessage(const QString &text)
{
    ShowInfo(text);
}

void Tfrm_base::dxBarButton11Click()
{
    // Print, preview and export each stop on an empty list with their own message.
    if (adobase->isEmpty())
        return noDataMessage(QStringLiteral("没有可打印的数据！"));
    PrintGrid(dbgBase, windowTitle(), 1);
}

void Tfrm_base::dxBarButton12Click()
{
    if (adobase->isEmpty())
        return noDataMessage(QStringLiteral("没有可预览的数据！"));
    PrintGrid(dbgBase, windowTitle(), 0);
}

void Tfrm_base::dxBarButton13Click()
{
    if (adobase->isEmpty())
        return noDataMessage(QStringLiteral("没有可以操作的数据记录！"));
    ExportGrid(dbgBase);
}

void Tfrm_base::btn_SelectClick()
{
    ShowGridFilter(dbgBase, adobase);
}

void Tfrm_base::keyPressEvent(QKeyEvent *event)
{
    // Escape closes through the same check as the title bar.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter never presses a button of the window by itself (e.g. from the grid).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void Tfrm_base::closeEvent(QCloseEvent *event)
{
    // Closing is refused only while inserting. An edit of an existing row is cancelled without
    // asking.
    if (adobase->state() == RecordList::State::Insert) {
        ShowInfo(QStringLiteral("编辑状态不允许退出！"));
        event->ignore();
        return;
    }
    adobase->cancel();
    // The list and delete statements are cleared when the window closes.
    ListSQL.clear();
    DeleteSQL.clear();
    DeleteArgs.clear();
    QDialog::closeEvent(event);
}
