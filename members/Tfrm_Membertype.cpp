/*
 * Sets up a Tfrm_base maintenance window over csm_membertype: the list query, the table it writes
 * with its key column, the edit boxes two to a row and the grid's columns. The base window drives
 * the list and saving; this class only adds two checks. NewRowRefusal hands the typed code to
 * NewMemberGradeRefusal. btn_deleteClick runs the grade's delete check first and then hands both
 * the check and DeleteMemberGrade to deleteCurrentWith.
 */
#include "members/Tfrm_Membertype.h"

#include "maintenance/TDBEdit.h"
#include "members/member_grades.h"

Tfrm_Membertype::Tfrm_Membertype(QWidget *parent)
    : Tfrm_base(parent)
{
    setObjectName(QStringLiteral("Tfrm_Membertype"));
    setWindowTitle(QStringLiteral("会员类型"));
    ListSQL = QStringLiteral("select * from csm_membertype order by memtypecode");
    // Names the table, its key column memtypecode and the five columns the window writes, each
    // matching an edit box below.
    WriteTable = {QStringLiteral("csm_membertype"),
                  {QStringLiteral("memtypecode")},
                  {QStringLiteral("memtypecode"), QStringLiteral("memtypename"), QStringLiteral("csjf"),
                   QStringLiteral("dzbl"), QStringLiteral("xjcs")}};
    perRow = 2;
    // The code is the key members refer to: required, and fixed once saved.
    code_ = addEdit(QStringLiteral("类型编码："), QStringLiteral("memtypecode"), QStringLiteral("类型编码"));
    setKeyEditors({code_});
    addEdit(QStringLiteral("类型名称："), QStringLiteral("memtypename"));
    addEdit(QStringLiteral("初始积分："), QStringLiteral("csjf"), QString(), TagNumericOnly);
    addEdit(QStringLiteral("全场打折比率："), QStringLiteral("dzbl"), QString(), TagNumericOnly, QStringLiteral("###0.00"));
    addEdit(QStringLiteral("每天限制使用次数："), QStringLiteral("xjcs"), QString(), TagNumericOnly);

    const QString number = QStringLiteral("###0.00");
    setGridColumns({{QStringLiteral("memtypecode"), QStringLiteral("类型编码")},
                    {QStringLiteral("memtypename"), QStringLiteral("类型名称")},
                    {QStringLiteral("csjf"), QStringLiteral("消费积分"), number},
                    {QStringLiteral("dzbl"), QStringLiteral("全场打折比率"), number},
                    {QStringLiteral("xjcs"), QStringLiteral("每天限制使用次数"), number}});
}

Result<> Tfrm_Membertype::NewRowRefusal()
{
    return NewMemberGradeRefusal(code_->text());
}

void Tfrm_Membertype::btn_deleteClick()
{
    // With no rows there is no current grade, so there is no memtypecode to read.
    if (adobase->isEmpty())
        return;
    // The delete itself keeps a grade that another desk gave a member after the check.
    const QString code = adobase->text(QStringLiteral("memtypecode"));
    // The check's result is computed here, but the delete goes in as a lambda holding its own copy
    // of the code, so deleteCurrentWith decides whether it runs.
    deleteCurrentWith(MemberGradeDeleteRefusal(code), [code] { return DeleteMemberGrade(code); }, code_);
}
