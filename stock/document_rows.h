#pragma once
// The rows a stock document writes for its lines, a few statements for many lines: each
// statement inserts as many rows as stay well within both engines' limit on bound values.
#include "core/result.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

// Inserts `rows` (each with one value per column, in column order) into the table, inside the
// caller's write sequence. Table and column names must be plain identifiers.
Result<> InsertRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows);

#include "core/money.h"

#include <QDateTime>

// The header row of a stock document in csm_purchaseinfo. Its date and time of record are the
// server's clock and its operator the logged-in operator, never the workstation's.
struct DocumentHeader {
    QString number;
    QString supplierId;        // empty for a transfer and a stocktaking
    QString warehouse;         // the store, destination or counted warehouse
    QString handler;           // "经办人" as typed
    QString operatorName;      // the logged-in operator
    QDateTime serverNow;
    Money sp, ap, sap, aap;
    QString status;            // the kind ("进货", "退货", "库存调拨", "盘点")
    QString pstatus;           // payment state; empty where nothing is paid
    QString memo;
};
Result<> InsertDocumentHeader(const DocumentHeader &header);

// The server's clock, read inside the write sequence; a document dated after it is refused
// with the date label's text and "过大，请检查！".
Result<QDateTime> ServerNowNotBefore(const QDateTime &documentDate, const QString &dateLabel);

// Whether the number is the prefix, a date of eight digits and a running number of at least
// four digits, as NewDocumentCode hands them out.
bool IsDocumentNumber(const QString &prefix, const QString &number);
inline const QString NotADocumentNumberMessage = QStringLiteral("单据编号不正确，请重新取号！");
// Marks the document's number used in csm_getcode, by the date inside the number (not today's:
// a window left open past midnight saves under its own number, never another desk's), in
// exactly one row; a number used already is a Conflict.
inline const QString NumberAlreadyUsedMessage = QStringLiteral("更新编号状态失败！！该单据编号已被使用，请重新取号！");
Result<> MarkDocumentNumberUsed(const QString &prefix, const QString &number);
