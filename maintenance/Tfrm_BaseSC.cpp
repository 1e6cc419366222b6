/*
 * Builds a row filter expression from conditions the user picks and hands it to a RecordList. The
 * dialog gets a title-to-field map. Double-clicking a title or a relation copies it into the
 * read-only boxes, and the value is typed in. Each Add appends one condition to the expression
 * text, using the or-join when RadioButton2 is checked. The expression box can also be edited by
 * hand. The search button copies its text into FilterText and accepts. ShowGridFilter builds the
 * map from the grid's visible columns in on-screen order, runs the dialog modally and passes
 * FilterText to the list's setFilterText.
 */
#include "maintenance/Tfrm_BaseSC.h"

#include "maintenance/record_list.h"
#include "maintenance/row_filter.h"
#include "core/messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

// fieldMap_ is kept so btn_addClick can turn the title shown in edt_Field back into its field
// name.
Tfrm_BaseSC::Tfrm_BaseSC(const QList<QPair<QString, QString>> &fieldMap, QWidget *parent)
    : QDialog(parent), fieldMap_(fieldMap)
{
    setObjectName(QStringLiteral("Tfrm_BaseSC"));
    setWindowTitle(QStringLiteral("查询"));
    auto named = [](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    edt_Field = new QLineEdit(this);
    edt_Relation = new QLineEdit(this);
    edt_Value = new QLineEdit(this);
    named(edt_Field, "edt_Field");
    named(edt_Relation, "edt_Relation");
    named(edt_Value, "edt_Value");
    // Field and relation boxes only take text from the lists. btn_addClick looks that text up
    // again by exact match.
    edt_Field->setReadOnly(true);
    edt_Relation->setReadOnly(true);
    lst_Fields = new QListWidget(this);
    named(lst_Fields, "lst_Fields");
    lst_Relations = new QListWidget(this);
    named(lst_Relations, "lst_Relations");
    for (const auto &entry : fieldMap_)
        lst_Fields->addItem(entry.first);
    // The relation list ends with an empty entry. Double-clicking it blanks edt_Relation, so the
    // next Add is refused with the relation message.
    lst_Relations->addItems(FilterRelationNames() << QString());
    connect(lst_Fields, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *i) { edt_Field->setText(i->text()); });
    connect(lst_Relations, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *i) { edt_Relation->setText(i->text()); });

    auto *conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto *grid = new QGridLayout(conditions);
    grid->addWidget(new QLabel(QStringLiteral("查询字段"), conditions), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("查询关系"), conditions), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("查询取值"), conditions), 0, 2);
    grid->addWidget(edt_Field, 1, 0);
    grid->addWidget(edt_Relation, 1, 1);
    grid->addWidget(edt_Value, 1, 2);
    grid->addWidget(lst_Fields, 2, 0);
    grid->addWidget(lst_Relations, 2, 1);

    auto *joins = new QGroupBox(this);
    RadioButton1 = new QRadioButton(QStringLiteral(" 并且"), joins);
    RadioButton2 = new QRadioButton(QStringLiteral(" 或者"), joins);
    named(RadioButton1, "RadioButton1");
    named(RadioButton2, "RadioButton2");
    // The first join is the default, so the or-join applies only when RadioButton2 is chosen.
    RadioButton1->setChecked(true);
    auto *add = new QPushButton(QStringLiteral("添加"), joins);
    named(add, "btn_add");
    connect(add, &QPushButton::clicked, this, &Tfrm_BaseSC::btn_addClick);
    auto *joinLayout = new QHBoxLayout(joins);
    joinLayout->addWidget(RadioButton1);
    joinLayout->addWidget(RadioButton2);
    joinLayout->addStretch();
    joinLayout->addWidget(add);

    auto *expression = new QGroupBox(QStringLiteral("查询表达式："), this);
    Relation = new QPlainTextEdit(expression);
    named(Relation, "Relation");
    auto *expressionLayout = new QVBoxLayout(expression);
    expressionLayout->addWidget(Relation);

    auto *clear = new QPushButton(QStringLiteral("清除"), this);
    named(clear, "btn_ShowAll");
    // Clearing empties only the expression. The picked field, relation and value stay for the next
    // Add.
    connect(clear, &QPushButton::clicked, Relation, &QPlainTextEdit::clear);
    auto *apply = new QPushButton(QStringLiteral("查询"), this);
    named(apply, "btn_Filtered");
    // FilterText is set only on this path, so a cancelled dialog leaves it empty. The text is
    // taken as it stands, hand edits included, without any check here.
    connect(apply, &QPushButton::clicked, this, [this] {
        FilterText = Relation->toPlainText();
        accept();
    });
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    named(cancel, "btn_ViewStyle");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(clear);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addWidget(joins);
    layout->addWidget(expression);
    layout->addLayout(buttons);
}

void Tfrm_BaseSC::btn_addClick()
{
    // The three boxes are checked in order. The first one that is blank after trimming is reported
    // and nothing is added.
    if (edt_Field->text().trimmed().isEmpty())
        return ShowInfo(QStringLiteral("查询字段不能为空！"));
    if (edt_Relation->text().trimmed().isEmpty())
        return ShowInfo(QStringLiteral("查询关系不能为空！"));
    if (edt_Value->text().trimmed().isEmpty())
        return ShowInfo(QStringLiteral("查询取值不能为空！"));
    // Titles in a map built by ShowGridFilter are unique, so at most one entry matches. If a map
    // has duplicates, the last match wins.
    QString field;
    for (const auto &entry : fieldMap_)
        if (entry.first == edt_Field->text())
            field = entry.second;
    const std::optional<FilterRelation> relation = FilterRelationFromName(edt_Relation->text());
    // An unknown title or relation name adds nothing and shows no message.
    if (field.isEmpty() || !relation)
        return;
    const QString condition = FilterConditionText(field, *relation, edt_Value->text());
    // The existing text is the left side, and the new condition is joined after it.
    Relation->setPlainText(JoinFilterText(Relation->toPlainText(), condition, RadioButton2->isChecked()));
}

void ShowGridFilter(QTableView *grid, RecordList *list)
{
    QList<QPair<QString, QString>> fieldMap;
    const QHeaderView *header = grid->horizontalHeader();
    // Walking visual positions makes the field list follow the columns as the user arranged them.
    // logicalIndex maps each position back to the model column, for the hidden check and the
    // header data.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (grid->isColumnHidden(column))
            continue;
        const QString title = list->headerData(column, Qt::Horizontal).toString();
        const QString field = list->columnField(column);
        // A later column with the same title stands for it.
        bool replaced = false;
        // A repeated title keeps its first place in the list but takes the later column's field.
        // For titles A, B, A the map is A→third column's field, then B.
        for (auto &entry : fieldMap)
            if (entry.first == title) {
                entry.second = field;
                replaced = true;
            }
        if (!replaced)
            fieldMap.append({title, field});
    }
    // With no visible column, no dialog opens.
    if (fieldMap.isEmpty())
        return;
    // Parenting to the grid's window keeps the modal dialog over the maintenance window.
    Tfrm_BaseSC builder(fieldMap, grid->window());
    if (builder.exec() != QDialog::Accepted)
        return;
    // Any accepted text is passed on as it is, including an empty one. Only a refusal from the
    // list gives "查询错误！".
    if (!list->setFilterText(builder.FilterText))
        ShowWarning(QStringLiteral("查询错误！"));
}
