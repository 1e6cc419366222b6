#pragma once
// Moving stored value from one card to another, protected by the source card's password: the
// source is debited only while its balance covers the amount, the receiver is credited only
// while it is a stored-value card in use, and a pair of transfer rows records it, all in one
// write sequence or not at all.
#include "core/money.h"
#include "core/result.h"

#include <QString>

inline const QString TransferReceiverInvalidMessage = QStringLiteral("接收转账人编码不存在，或卡类型不为储值卡！");
inline const QString TransferReceiverStoppedMessage = QStringLiteral("接收转账人的会员卡已停用，不能转入！");
inline const QString TransferToItselfMessage = QStringLiteral("不能转账到转出会员自己的卡上！");
inline const QString TransferAmountEmptyMessage = QStringLiteral("请输入需转账的金额！");
inline const QString TransferAmountZeroMessage = QStringLiteral("转账金额不能为零！");
inline const QString TransferBalanceShortMessage = QStringLiteral("当前余额不足！");
inline const QString TransferSourceNotStoredValueMessage = QStringLiteral("非储值卡不允许进行此操作！");
// An amount that is not a number of at most two decimals up to the money range.
QString TransferAmountInvalidMessage();

// The amount typed for a transfer: positive, at most two decimals, within the money range.
Result<Money> ReadTransferAmount(const QString &typed);

// Whether `code` names a card that may receive a transfer (a stored-value card in use), and
// its holder's name; refused with the message the window shows otherwise.
Result<QString> TransferReceiverName(const QString &code);

struct CardTransfer {
    QString from, to;
    QString password;  // as typed; compared with the source card's stored password
    Money amount;
    QString operatorName;
};
// Checks the password (a legacy plain one is accepted and replaced by its hash in the same
// sequence), the receiver and the amount, then writes the transfer: the rows '转出' (−amount)
// and '转入' (+amount) at the same server time, the debit and the credit.
Result<> TransferStoredValue(const CardTransfer &transfer);
