#pragma once
// A small centre for the tests that need places or a catalogue to act on, written row by row
// on the current data module in one transaction. Every row is listed here, so a test's
// expected counts, names and prices follow from this page and not from the demo data.
//
// Every database already has: zones 001 男宾区 (hand tags) and 002 包间区 (rooms), goods
// types 002 套票 (packages) and 003 房间 (rooms), payment means 0, 1 and 2, warehouse 1000.
#include "core/result.h"

// Places, and the schemes that charge the rooms:
//   zone 001:         tags A001–A006, free
//   zone 003 女宾区:  hand tags B001–B003, free, except B003, out of service
//   zone 002:         rooms V01 and V02 (标准包间V01/V02, scheme 01) and V03 (豪华包间V03,
//                     scheme 02), free; each room is also a goods row of type 003 that
//                     names its scheme, priced as the scheme's hour
//   scheme 01 标准包间计时: 80 per 60 minutes, a part hour in 30-minute steps, the first 10
//                           minutes free, at least one hour once charging, 480 at most
//   scheme 02 豪华包间计时: 128 per 60 minutes, 800 at most, otherwise as 01
// So: 9 hand tags (one out of service) and 3 rooms.
Result<> WriteSmallPlaces();

// Goods types, goods and packages:
//   type 004 酒水饮料 (stock kept):         1001 矿泉水 5 /瓶 and 1002 可口可乐 6 /瓶, both
//                                           stock-managed
//   type 006 按摩足疗 (technician services): 2001 足疗 98 /钟 and 2002 全身按摩 168 /钟
//   type 007 休闲计时 (charged by time):     3001 棋牌室 30 /小时, charged by scheme 03
//   scheme 03 棋牌室计时: 30 per 60 minutes, a part hour charged whole, the first 5 minutes
//                         free, no cap
//   packages (type 002): 8001 足浴套票 120, holding 1001 and 2001 at their prices;
//                        8002 按摩套票 199, holding 1001 and 2002 at their prices
// No bill, stock row, counted card or commission refers to any of them; 1002 and 3001 are in
// no package.
Result<> WriteSmallCatalogue();
