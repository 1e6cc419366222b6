#pragma once
#include <QDialog>
#include <QList>
#include <QPair>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QTableView;
class RecordList;

// "查询": the search builder. The user composes conditions over the grid's visible columns;
// the expression is applied to the rows already loaded, never sent to the database.
class Tfrm_BaseSC : public QDialog {
    Q_OBJECT
public:
    // FieldMap: column title → field name, in column order.
    explicit Tfrm_BaseSC(const QList<QPair<QString, QString>> &fieldMap, QWidget *parent = nullptr);
    QString FilterText;

    void btn_addClick();

private:
    QList<QPair<QString, QString>> fieldMap_;
    QLineEdit *edt_Field, *edt_Relation, *edt_Value;
    QListWidget *lst_Fields, *lst_Relations;
    QRadioButton *RadioButton1, *RadioButton2;
    QPlainTextEdit *Relation;
};

// Opens the search builder over the grid's visible columns and applies its expression to the
// list; "查询错误！" when the list cannot apply it.
void ShowGridFilter(QTableView *grid, RecordList *list);
