#pragma once
#include "maintenance/record_list.h"

#include <QDialog>
#include <functional>

class QAction;
class QGridLayout;
class QTableView;
class QToolBar;
class TCodeComboBox;
class TDBCheckBox;
class TDBCodeComboBox;
class TDBEdit;

// Marker values of an editor's "tag" property.
inline constexpr int TagAlwaysLocked = 2000;
inline constexpr int TagNumericOnly = 2008;

// The maintenance window most master data uses: a toolbar, a body panel of editors bound to
// the current row, and the grid of every row of the list statement. A derived window sets
// ListSQL and the table it writes, adds its editors and columns, and extends the few steps
// that have rules of their own.
class Tfrm_base : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_base(QWidget *parent = nullptr);

    QString ListSQL;
    // Values bound to the list statement's "?" (e.g. the code a window was opened for).
    QVariantList ListArgs;
    // A delete statement prepared just before the base delete, with its bound values; empty
    // means: delete the current row from WriteTable by its key.
    QString DeleteSQL;
    QVariantList DeleteArgs;
    // The table that saving writes and the list fields that go into it.
    RecordTable WriteTable;

    RecordList *adobase;
    QTableView *dbgBase;
    QWidget *pnlbody;

    // Overridable steps.
    virtual void BeforeOpenData() {}
    virtual bool CanDelete() { return true; }
    virtual bool CheckInput();
    virtual void DataScrolled() {}
    // Further writes of a save, in its transaction, after the row itself.
    virtual Result<> SaveRelatedRows() { return {}; }
    // The rules most windows have, run by the base steps; a refusal's text is shown and the
    // step stops (as it does when the check cannot be made). A new row before it is written
    // (e.g. a duplicate code):
    virtual Result<> NewRowRefusal() { return {}; }
    // Deleting the current row (built in, still referenced):
    virtual Result<> DeleteRefusal() { return {}; }
    // Sets DeleteSQL / DeleteArgs for the current row once no refusal applies.
    virtual void PrepareDelete() {}

    virtual void FormShow();
    virtual void btn_addClick();
    virtual void btn_changeClick();
    virtual void btn_deleteClick();
    virtual void btn_saveClick();
    virtual void btn_cancellClick();
    virtual void btn_freshClick();
    virtual void dxBarButton11Click();  // print
    virtual void dxBarButton12Click();  // preview
    virtual void dxBarButton13Click();  // export
    void btn_SelectClick();

    void LockEditors(bool locked);
    void SetBrowseMode(bool browse);
    QAction *toolButton(const QString &name) const;

protected:
    // Editors on the body panel, laid out label and editor in pairs, `perRow` pairs a row.
    TDBEdit *addEdit(const QString &label, const QString &field, const QString &requiredLabel = QString(),
                     int tag = 0, const QString &format = QString());
    TDBCodeComboBox *addCodeCombo(const QString &label, const QString &field, const QString &requiredLabel = QString(),
                                  int tag = 0);
    TDBCheckBox *addCheck(const QString &caption, const QString &field, int tag = 0);
    void addBodyWidget(QWidget *widget, const QString &label = QString());
    // Editors of the row's key: open when adding, locked when changing (other rows refer to
    // the key). The first one takes the focus after a refused new row.
    void setKeyEditors(const QList<QWidget *> &editors) { keyEditors_ = editors; }
    // Name WriteTable first: a column given an amount format over an integer column of the
    // table shows whole numbers.
    void setGridColumns(const QList<RecordColumn> &columns);
    // A delete with rules of its own: a refusal (or a check that could not be made) is shown
    // before the question; on Yes `remove` deletes (one transaction that re-checks the
    // refusal), the list reloads, and a refusal or failure is shown.
    void deleteCurrentWith(const Result<> &refusal, const std::function<Result<>()> &remove,
                           QWidget *focusOnRefusal = nullptr);
    // The label of a field for messages: its editor's required label, else the field name.
    QString fieldLabel(const QString &field) const;

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    int perRow = 3;

private:
    void selectCurrentInGrid();
    void noDataMessage(const QString &text);
    QToolBar *toolbar_;
    QGridLayout *bodyLayout_;
    QWidget *gridPanel_;
    QList<QWidget *> keyEditors_;
    int bodyCells_ = 0;
    bool shown_ = false;
};
