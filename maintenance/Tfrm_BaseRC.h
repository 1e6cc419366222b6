#pragma once
#include <QDialog>
#include <QStringList>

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
    QStringList ReturnFields;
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
// holds "field=value" for each of the comma-separated return fields.
bool ShowReferencePicker(const QString &statement, const QString &returnFields, const QString &caption,
                         QStringList &values, QWidget *parent = nullptr);
