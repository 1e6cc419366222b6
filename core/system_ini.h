#pragma once
// Every section and key of files/system.ini, with its default, in one place. Windows and the
// attach tool read and write the file only through these functions.
#include "core/result.h"

#include <QString>

class IniFile;

namespace IniNames {
inline const QString Database = QStringLiteral("database");
inline const QString Desk = QStringLiteral("Desk");
inline const QString PrintSet = QStringLiteral("printset");

inline const QString EngineKey = QStringLiteral("engine");
inline const QString ServerName = QStringLiteral("servername");
inline const QString UserId = QStringLiteral("userid");
inline const QString UserName = QStringLiteral("username");
inline const QString Password = QStringLiteral("password");
inline const QString DatabaseName = QStringLiteral("s_datebase");  // spelled so in every desk's file
inline const QString WarehouseId = QStringLiteral("warehouseid");

inline const QString TimeInterval = QStringLiteral("timeInterval");
inline const QString TimeChange = QStringLiteral("timeChange");

inline const QString PaperName = QStringLiteral("PaperName");
inline const QString PaperHeight = QStringLiteral("PaperHeight");
inline const QString PaperWidth = QStringLiteral("PaperWidth");
inline const QString PaperLeftSide = QStringLiteral("paperleftside");
inline const QString PaperRightSide = QStringLiteral("paperrightside");
inline const QString PaperHead = QStringLiteral("paperhead");
inline const QString PaperEnd = QStringLiteral("paperend");
inline const QString PaperHead1 = QStringLiteral("paperhead1");
inline const QString PaperEnd1 = QStringLiteral("paperend1");

inline const QString EngineSqlite = QStringLiteral("sqlite");
inline const QString EnginePostgresql = QStringLiteral("postgresql");
inline const QString CustomPaper = QStringLiteral("Custom");
}  // namespace IniNames

// Section `database`: where the desk's database is and who logged in last.
struct DatabaseIni {
    // Lower case. Absent or empty means "sqlite"; any other text is kept as it is, so that the
    // connection refuses an engine it does not know instead of silently opening another one.
    QString engine;
    QString servername, userid, username, password, s_datebase, warehouseid;
};
// Defaults: engine "sqlite", servername LocalComputerName(), userid "admin", username "sa",
// password "", s_datebase "VELM_DATA", warehouseid "". A key present with an empty value
// reads as empty (except engine).
DatabaseIni ReadDatabaseIni(const IniFile &ini);
// Trimmed, lower case; empty gives "sqlite".
QString NormalizedEngine(const QString &engine);
bool IsKnownEngine(const QString &engine);

// Section `Desk`: the main window's timer intervals in seconds, edited by hand. Text that is
// not a whole number, negative, or too large to count in milliseconds gives the default.
struct DeskIni {
    int timeInterval = 4;  // board refresh
    int timeChange = 10;   // booking expiry check
    int boardRefreshMs() const { return timeInterval * 1000; }
    int bookingCheckMs() const { return timeChange * 1000; }
};
DeskIni ReadDeskIni(const IniFile &ini);

// Section `printset`: paper and receipt header/footer texts, all empty when absent.
struct PrintSetIni {
    QString PaperName, PaperHeight, PaperWidth, paperleftside, paperrightside;
    QString paperhead, paperend, paperhead1, paperend1;
};
PrintSetIni ReadPrintSetIni(const IniFile &ini);
// The paper name under which the size and margins of section `printset` apply.
bool IsCustomPaper(const QString &paperName);
// Writes PaperName, paperhead and paperend; for the custom paper also PaperHeight, PaperWidth,
// paperleftside, paperrightside, paperhead1 and paperend1. Flushes; a failure says why the
// file was not written.
Result<> SavePrintSettings(IniFile &ini, const QString &paperName, const QString &paperHeight,
                           const QString &paperWidth, const QString &paperhead,
                           const QString &paperend, const QString &leftMargin,
                           const QString &rightMargin, const QString &paperhead1,
                           const QString &paperend1);

// "Provider=%1;Password=%2;Persist Security Info=True;User ID=%3;Initial Catalog=%4;
// Data Source=%5", Provider naming the engine ("SQLite", "PostgreSQL"). A value containing
// ';' or a quote, or with surrounding spaces, is put in double quotes (inner ones doubled) so
// that it reads back unchanged.
QString BuildConnectionString(const DatabaseIni &db);
// The inverse: engine, password, username, s_datebase and servername (userid and warehouseid
// stay empty). Key names match without regard to case and spaces; unknown keys are ignored;
// a missing Provider means SQLite.
DatabaseIni ParseConnectionString(const QString &text);

// The writes below flush the file; a failure says why it was not written (IniFile::flush).
// After a successful login: `userid` (as typed) and `servername`.
Result<> WriteLoginKeys(IniFile &ini, const QString &userid, const QString &servername);
// The connection keys, in the order username, password, s_datebase, servername, then the
// engine when one is given.
Result<> WriteConnectionKeys(IniFile &ini, const QString &username, const QString &password,
                             const QString &s_datebase, const QString &servername,
                             const QString &engine = QString());
// The desk's warehouse.
Result<> WriteWarehouseId(IniFile &ini, const QString &warehouseid);

// What a window says when the settings file cannot be read or written (the cause below it).
inline const QString SettingsFileMessage = QStringLiteral("配置文件丢失，请检查！");

// A complete system.ini with every section and key at its default (servername: this
// computer's name), for a first installation.
QString DefaultSystemIniText();
