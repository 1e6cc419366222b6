#pragma once
#include "members/member_queries.h"

#include <QDialog>
#include <QList>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class RecordList;
struct RecordColumn;

// Member management: the member list with the counted-card items of the current member, the
// member dialog, top-ups, transfers and deletion, a find box, and the four record queries.
class Tfrm_MemberInfo : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_MemberInfo(QWidget *parent = nullptr);

    // One record-query tab.
    struct RecordsTab {
        MemberRecords records;
        QString printTitle;
        QDateEdit *begin = nullptr, *end = nullptr;
        QLineEdit *member = nullptr;
        RecordList *rows = nullptr;
        QTableView *grid = nullptr;
    };
    RecordsTab &recordsTab(MemberRecords records);

    void btn_addClick();
    void btn_editClick();
    void btn_addvalueClick();
    void btn_accountoutClick();
    void btn_deleteClick();
    void btn_printClick();
    // Makes the next member whose code is the find box's text, or whose name or phone holds it,
    // the current one.
    void findMember();
    void queryRecords(MemberRecords records);
    void exportRecords(MemberRecords records);
    void printRecords(MemberRecords records);
    // Reloads the member list and keeps the member of that code current where it still is.
    void loadMembers(const QString &keepCode = QString());
    // Makes the member of that code current; false when the list has no such member.
    bool goToMember(const QString &code);

    QTabWidget *pgcMember;
    RecordList *adoMember, *adoList;
    QTableView *dbg_Meminfo, *dbgList;
    QLabel *Label2;
    QLineEdit *edt_find;
    QPushButton *btn_add, *btn_edit, *btn_addvalue, *btn_accountout, *btn_delete, *btn_print, *btn_exit;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *newMembersPage();
    QWidget *newRecordsPage(int number, MemberRecords records, const QString &printTitle,
                            const QList<RecordColumn> &columns);
    void loadCountedItems();
    QString currentCode() const;
    // Opens a card window of another module by its registered name with the current member in
    // its labels; true when it closed with OK.
    bool openCardWindow(const char *className, const QString &hint, bool withBalance);

    QList<RecordsTab> tabs_;
    bool shownOnce_ = false;
    QString lastFind_;
};
