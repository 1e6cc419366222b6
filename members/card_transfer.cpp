/*
 * Moves stored value from one member card to another. ReadTransferAmount checks the typed amount
 * and TransferReceiverName checks the receiving card and returns its holder's name.
 * TransferStoredValue repeats the checks on both cards and the password, then in one transaction
 * stores an upgraded password and writes, in order, the outgoing record, the charge, the incoming
 * record and the credit. The receiver's conflicts from the credit are reworded by receiverError
 * into the transfer's own messages.
 */
#include "members/card_transfer.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/number_input.h"
#include "core/passwords.h"
#include "core/sql_values.h"
#include "core/write_sequence.h"
#include "members/card_moves.h"
#include "members/member_card.h"

QString TransferAmountInvalidMessage()
{
    return QStringLiteral("转账金额无效，请输入不超过%1、最多两位小数的金额！").arg(MoneyLimitText());
}

Result<Money> ReadTransferAmount(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return Refusal(TransferAmountEmptyMessage);
    const std::optional<Money> amount = ReadNumberInput(typed.trimmed(), MoneyInput);
    if (!amount)
        return Refusal(TransferAmountInvalidMessage());
    if (amount->isZero())
        return Refusal(TransferAmountZeroMessage);
    return *amount;
}

// Missing and non-stored-value receivers share one refusal; a stopped one gets its own.
Result<QString> TransferReceiverName(const QString &code)
{
    Result<Rows> rows = QueryOpen(
        QStringLiteral("select membername,cardtypecode,coalesce(status,0) from csm_memberinfo where membercode=?"),
        {code.trimmed()});
    if (!rows)
        return Forward(rows.error());
    if (!rows->next() || TextValue(rows->value(1)).trimmed() != QLatin1String(StoredValueCard))
        return Refusal(TransferReceiverInvalidMessage);
    if (IntValue(rows->value(2)) == 1)
        return Refusal(TransferReceiverStoppedMessage);
    return TextValue(rows->value(0));
}

namespace {
// The receiving end as the transfer's own message says it.
Error receiverError(const Error &error)
{
    // Only conflicts are reworded; database failures and refusals, such as a balance out of range,
    // pass unchanged.
    if (error.kind != ErrorKind::Conflict)
        return error;
    Error worded = error;
    if (error.text == MemberUnknownMessage || error.text == NotStoredValueCardMessage)
        worded.text = TransferReceiverInvalidMessage;
    else if (error.text == MemberStoppedMessage)
        worded.text = TransferReceiverStoppedMessage;
    return worded;
}
} // namespace

// Checks run in order: source exists and holds stored value, password, not itself, receiver,
// amount; the first that fails is returned.
Result<> TransferStoredValue(const CardTransfer &t)
{
    const QString from = t.from.trimmed();
    const QString to = t.to.trimmed();
    Result<Rows> source =
        QueryOpen(QStringLiteral("select cardtypecode,password from csm_memberinfo where membercode=?"), {from});
    if (!source)
        return Forward(source.error());
    if (!source->next())
        return Refusal(MemberUnknownMessage);
    if (TextValue(source->value(0)).trimmed() != QLatin1String(StoredValueCard))
        return Refusal(TransferSourceNotStoredValueMessage);
    // A card without a password transfers with the box left empty.
    const QString stored = TextValue(source->value(1));
    const QString typed = t.password.trimmed();
    // A card without a stored password accepts only an empty box.
    if (stored.isEmpty() ? !typed.isEmpty() : !CardPasswordMatches(stored, typed))
        return Refusal(PasswordWrongMessage);
    // Both codes are trimmed, so " A1" and "A1" count as the same card.
    if (to == from)
        return Refusal(TransferToItselfMessage);
    if (const Result<QString> receiver = TransferReceiverName(to); !receiver)
        return Forward(receiver.error());
    if (t.amount.isZero() || t.amount.isNegative() || !t.amount.withinLimit())
        return Refusal(t.amount.isZero() ? TransferAmountZeroMessage : TransferAmountInvalidMessage());
    // The upgraded password is computed before the transaction and written inside it, so a
    // transfer that fails leaves the stored password as it was.
    const QString upgraded = UpgradedCardPassword(stored, typed);

    return InTransaction([&]() -> Result<> {
        if (Result<> done = StoreUpgradedCardPassword(from, stored, upgraded); !done)
            return done;
        const Result<QDateTime> now = ReadServerNow();
        if (!now)
            return Forward(now.error());
        const QString at = DateTimeText(*now);
        const QString record = QStringLiteral("insert into csm_accountout(membercode,type,acctmny,acctdate,acctbody) "
                                              "values(?,?,?,?,?)");
        // The outgoing record holds the amount negated: 50.00 is written as -50.00.
        if (Result<> out = Exec(record, {from, QStringLiteral("转出"), (-t.amount).toSql(), at, t.operatorName}); !out)
            return out;
        // The charge re-checks the balance in its write; when it is short, the whole transaction
        // is undone, the outgoing record included.
        if (Result<> debited = ChargeStoredValueCard(from, t.amount, TransferBalanceShortMessage); !debited)
            return debited;
        if (Result<> in = Exec(record, {to, QStringLiteral("转入"), t.amount.toSql(), at, t.operatorName}); !in)
            return in;
        // The source is passed as except, so the credit can never land on the card just charged.
        if (Result<> credited = CreditStoredValueCard(to, t.amount, from); !credited)
            return Forward(receiverError(credited.error()));
        return {};
    });
}
