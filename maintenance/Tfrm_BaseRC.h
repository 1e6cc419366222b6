#pragma once
#include <QDialog>
#include <QStringList>
#include <QVariantList>

class QComboBox;
class QLineEdit;
class QTableView;
class RecordList;

// The reference picker: a list to take one row from, with a look-up by a chosen field.
class Tfrm_BaseRC : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_BaseRC(QWidget *parent = nullptr);
    QString ListSQL;
    // Values bound to the list statement's "?".
    QVariantList ListArgs;
    QStringList ReturnFields;
    // Fields shown as amounts ("###0.00") besides those the statement reads as decimals.
    QStringList MoneyFields;
    // "field=value" for each returned field, filled when the user confirms.
    QStringList ReturnValues;

    void FormShow();
    void locate();
    void btn_OkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    RecordList *list_;
    QTableView *dbgBase;
    QLineEdit *edt_key;
    QComboBox *cmbField;
};

// Shows the picker over the statement; true when the user took a row, and then `values`
// holds "field=value" for each of the comma-separated return fields. `moneyFields` are shown
// as amounts; `args` are bound to the statement's "?".
bool ShowReferencePicker(const QString &statement, const QString &returnFields, const QString &caption,
                         QStringList &values, QWidget *parent = nullptr, const QStringList &moneyFields = {},
                         const QVariantList &args = {});
