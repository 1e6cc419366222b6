#pragma once
// A small centre to open bills and book consumption on, written by the test itself:
//   zones   hand tags: 001 男宾区 (A01–A04), 003 女宾区 (B01), 004 贵宾区 (C01);
//           rooms: 002 包间区 (V01, V02), for 6 persons, minimum 200
//   goods   base charges 001 (38, zone 001 only), 002 (20, zone 002 only), 010 毛巾 (5, all)
//           1001 矿泉水 5 and 1002 可乐 6, stock-managed: 10 and 3 in warehouse 1001
//           2001 足疗 98, a service; 3001 棋牌室 30, charged by time (scheme 03: 30 per hour)
//           8001 足浴套票 120, a package of 2001 and 1001
//           rooms V01, V02 (type 003, scheme 01: 80 per hour)
//   technicians T01 (idle, place 1), T02 (idle, place 2), T03 (off duty, place 3)
// The desk's warehouse is 1001 and the operator "收银员".
#include "core/money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

void WriteBillCentre();

// A bill opened on `tag` (in use) paying with `payingTag`; its key is "{MPK-tag}".
void WriteOpenBill(const QString &tag, const QString &payingTag, const Money &deposit = Money());
// A written line on the tag's open bill; returns its key.
int WriteBillLine(const QString &tag, const QString &goods, const Money &number, const Money &price,
                  bool running = false, const QDateTime &start = QDateTime());

int PlaceStatus(const QString &code);
Money StockOf(const QString &goods);
int TechnicianStatusOf(const QString &code);
// The rows of a statement, each row's columns joined by '|', rows joined by "; ". `kinds` has
// a letter per column: 'm' shows an amount as "0.00" and 'd' a time as "yyyy-MM-dd HH:mm:ss"
// (alike on both engines), any other letter the text; NULL shows as "-".
QString RowsText(const char *kinds, const QString &sql, const QVariantList &args = {});

// Members: M01 a discount card (grade 0.8), M02 a stored-value card with 100 (grade 0.8,
// collects points, password "123"), M03 a counted card with 2 uses of 2001 and 5 of 1001,
// M04 a stopped card, M05 a discount card of a grade without a factor.
void WriteMembers();
