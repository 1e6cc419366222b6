/*
 * Validates and writes the member dialog's form. CheckMemberForm runs first in both AddMember and
 * SaveMember. It refuses missing fields, passwords that differ, an unknown card kind and text
 * wider than its column. The password is hashed before the transaction opens. AddMember inserts
 * with the server's date as the card date and a zero balance, and SaveMember updates only the
 * dialog's own columns. DeleteMember removes a member only when the delete's own conditions find
 * nothing that holds it, then reads again to say which condition did.
 */
#include "members/member_register.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/passwords.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "members/member_card.h"
#include "schema/tables.h"

#include <QVariant>

QString MemberCodeTakenMessage(const QString &code)
{
    return QStringLiteral("编号: ") + code + QStringLiteral(" 重复，请检查！！");
}

namespace {
bool isCardKind(const QString &kind)
{
    return kind == QLatin1String(DiscountCard) || kind == QLatin1String(StoredValueCard) ||
           kind == QLatin1String(CountedCard);
}

// The hash to store, or a null value when the password is left as it is.
QVariant passwordToStore(const MemberForm &form)
{
    const QString typed = form.password.trimmed();
    // The password is trimmed before hashing. A blank entry leaves the stored password as it is,
    // and on add it stores none.
    return typed.isEmpty() ? QVariant() : QVariant(HashCardPassword(typed));
}

QVariant textOrNull(const QString &text)
{
    // Returns a null string rather than an empty one, so an empty optional field is bound as NULL.
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}
} // namespace

Result<> CheckMemberForm(const MemberForm &form)
{
    if (form.code.trimmed().isEmpty())
        return Refusal(MemberCodeEmptyMessage);
    if (form.name.trimmed().isEmpty())
        return Refusal(MemberNameEmptyMessage);
    // Compared only when a password is typed. Both entries are trimmed, so surrounding spaces in
    // either do not cause a mismatch.
    if (!form.password.trimmed().isEmpty() && form.password.trimmed() != form.passwordAgain.trimmed())
        return Refusal(MemberPasswordsDifferMessage);
    if (!isCardKind(form.cardtypecode))
        return Refusal(MemberCardKindMissingMessage);
    // A counted card needs its counted-card type. For the other kinds the form's type is ignored,
    // and AddMember stores null for it.
    if (form.cardtypecode == QLatin1String(CountedCard) && form.jccardtypecode.trimmed().isEmpty())
        return Refusal(MemberCountedTypeMissingMessage);
    // Widths are checked for the trimmed code and name but for the other texts as typed. The first
    // text that is too wide stops the check, and its label goes into the refusal.
    const struct {
        const char *column;
        QString text;
        const char *label;
    } texts[] = {{"membercode", form.code.trimmed(), "会员编码"}, {"membername", form.name.trimmed(), "会员名称"},
                 {"lxdf", form.lxdf, "联系电话"}, {"csny", form.csny, "出生年月"},
                 {"effedate", form.effedate, "有效日期"}, {"bmemo", form.bmemo, "备注"}};
    for (const auto &t : texts)
        if (Result<> fits = CheckColumnWidth(QStringLiteral("csm_memberinfo"), QLatin1String(t.column), t.text,
                                             QString::fromUtf8(t.label));
            !fits)
            return fits;
    return {};
}

Result<> AddMember(const MemberForm &form)
{
    if (Result<> valid = CheckMemberForm(form); !valid)
        return valid;
    const QString code = form.code.trimmed();
    // Hashing happens before InTransaction, so the transaction is not held open while hashing.
    const QVariant password = passwordToStore(form);
    return InTransaction([&]() -> Result<> {
        // The server's clock, not the desk's, gives the card date, stored as yyyy-MM-dd.
        const Result<QDateTime> now = ReadServerNow();
        if (!now)
            return Forward(now.error());
        // The counted-card type is stored only for a counted card. Any other kind gets null even
        // when the form holds a type.
        const bool counted = form.cardtypecode == QLatin1String(CountedCard);
        // A code another desk saved first changes no row here.
        return ExecOne(
            QStringLiteral("insert into csm_memberinfo(membercode,membername,cardtypecode,memtypecode,jccardtypecode,"
                           "sex,dqjf,allowjf,csny,lxdf,status,carddate,effedate,password,cardbalace,bmemo) "
                           "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,?) on conflict (membercode) do nothing"),
            {code, form.name.trimmed(), form.cardtypecode, textOrNull(form.memtypecode),
             counted ? QVariant(form.jccardtypecode.trimmed()) : QVariant(QMetaType(QMetaType::QString)), form.sex,
             form.points, form.allowjf ? 1 : 0, textOrNull(form.csny), textOrNull(form.lxdf), form.status,
             now->date().toString(QStringLiteral("yyyy-MM-dd")), textOrNull(form.effedate),
             password.isNull() ? QVariant(QMetaType(QMetaType::QString)) : password, textOrNull(form.bmemo)},
            MemberCodeTakenMessage(code));
    });
}

Result<> SaveMember(const MemberForm &form)
{
    if (Result<> valid = CheckMemberForm(form); !valid)
        return valid;
    const QVariant password = passwordToStore(form);
    // Only the dialog's fields: never the balance, the points or the uses, which other desks
    // change while the dialog is open; the kind and the counted-card type stay as added.
    QString sql = QStringLiteral("update csm_memberinfo set membername=?,memtypecode=?,sex=?,allowjf=?,csny=?,lxdf=?,"
                                 "status=?,effedate=?,bmemo=?");
    QVariantList args{form.name.trimmed(), textOrNull(form.memtypecode), form.sex, form.allowjf ? 1 : 0,
                      textOrNull(form.csny), textOrNull(form.lxdf), form.status, textOrNull(form.effedate),
                      textOrNull(form.bmemo)};
    // When no password was typed, the column is left out of the update, so the stored one stays.
    if (!password.isNull()) {
        sql += QStringLiteral(",password=?");
        args.append(password);
    }
    sql += QStringLiteral(" where membercode=?");
    args.append(form.code.trimmed());
    // When no row matches, for example after another desk deleted the member, ExecOne reports
    // MemberUnknownMessage.
    return InTransaction([&] { return ExecOne(sql, args, MemberUnknownMessage); });
}

Result<> DeleteMember(const QString &rawCode)
{
    const QString code = rawCode.trimmed();
    return InTransaction([&]() -> Result<> {
        // Every reason to keep the member is checked by the delete itself.
        const Result<int> deleted = QueryExec(
            QStringLiteral("delete from csm_memberinfo where membercode=? and coalesce(cardbalace,0)=0 "
                           "and not exists(select 1 from csm_cardrecord where membercode=? and coalesce(times,0)<>0) "
                           "and not exists(select 1 from csm_billmaster where membercode=?) "
                           "and not exists(select 1 from csm_collect where bancode=? or cardcode=?) "
                           "and not exists(select 1 from csm_accountout where membercode=?)"),
            {code, code, code, code, code, code});
        if (!deleted)
            return Forward(deleted.error());
        // Once the member row is gone, its card-record rows go too, in the same transaction. The
        // delete's own condition already made sure none of them had uses left.
        if (*deleted == 1)
            return Exec(QStringLiteral("delete from csm_cardrecord where membercode=?"), {code});
        // More than one row for a single code is reported as a database failure, and it stops the
        // transaction.
        if (*deleted > 1)
            return DatabaseFailure(QStringLiteral("deleting member %1 removed %2 rows").arg(code).arg(*deleted));
        // Why not, as the rows are now.
        const Result<QVariant> balance =
            QueryValue(QStringLiteral("select coalesce(cardbalace,0) from csm_memberinfo where membercode=?"), {code});
        if (!balance)
            return Forward(balance.error());
        // No row means the member no longer exists, so this is a Conflict rather than a refusal.
        if (!balance->isValid())
            return ConflictError(MemberUnknownMessage);
        // Checked in the same order as the delete's conditions: balance, then uses left. Any other
        // hold (bills, collections, transfers) shares the referenced-row message.
        if (!MoneyValue(*balance).isZero())
            return Refusal(MemberBalanceLeftMessage);
        const Result<bool> uses = QueryExists(
            QStringLiteral("select 1 from csm_cardrecord where membercode=? and coalesce(times,0)<>0"), {code});
        if (!uses)
            return Forward(uses.error());
        return Refusal(*uses ? MemberUsesLeftMessage : ReferencedRowRefusal);
    });
}
