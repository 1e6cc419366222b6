/*
 * Reads and writes the desk's settings file through IniFile. The database, Desk and printset
 * sections come back as structs with their defaults filled in. Each write sets its keys and then
 * returns the result of flushing the file. The database section can also be turned into a
 * "Provider=...;Data Source=..." connection string and parsed back, with values quoted so that a
 * round trip keeps them. Engine names pass through NormalizedEngine everywhere, so empty text
 * always means sqlite.
 */
#include "core/system_ini.h"

#include "core/computer_name.h"
#include "core/ini_file.h"

#include <limits>

using namespace IniNames;

namespace {

// Caps the seconds so that DeskIni's "* 1000" millisecond getters stay within int: at most 2147483
// seconds, giving 2147483000 ms.
constexpr int MaxDeskSeconds = std::numeric_limits<int>::max() / 1000;

int deskSeconds(const IniFile &ini, const QString &key, int defaultValue)
{
    const int seconds = ini.intValue(Desk, key, defaultValue);
    // A negative or too-large number gives the default; for example, -1 and 3000000 both fall
    // back.
    return seconds >= 0 && seconds <= MaxDeskSeconds ? seconds : defaultValue;
}

QString providerName(const QString &engine)
{
    const QString normalized = NormalizedEngine(engine);
    if (normalized == EngineSqlite)
        return QStringLiteral("SQLite");
    if (normalized == EnginePostgresql)
        return QStringLiteral("PostgreSQL");
    // Unknown engine text is passed on trimmed but with its case kept, so the connection string
    // names it as it was written.
    return engine.trimmed();
}

QString quotedIfNeeded(const QString &value)
{
    // A value stays bare only with no ';', no leading quote and no surrounding whitespace. For
    // example, a password "p" written with its quotes becomes """p""", which ParseConnectionString
    // reads back as "p" with the quotes.
    const bool plain = !value.contains(u';') && !value.startsWith(u'"')
        && !value.startsWith(u'\'') && value.trimmed() == value;
    if (plain)
        return value;
    QString inner = value;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

}  // namespace

QString NormalizedEngine(const QString &engine)
{
    const QString text = engine.trimmed().toLower();
    // Only empty text is replaced. Any other text is kept lowercased, so IsKnownEngine can still
    // reject an unknown engine.
    return text.isEmpty() ? EngineSqlite : text;
}

bool IsKnownEngine(const QString &engine)
{
    const QString normalized = NormalizedEngine(engine);
    return normalized == EngineSqlite || normalized == EnginePostgresql;
}

DatabaseIni ReadDatabaseIni(const IniFile &ini)
{
    DatabaseIni db;
    // The engine key is read with no default, so an absent key and an empty value both become
    // sqlite. The other keys get their default only when the key is absent.
    db.engine = NormalizedEngine(ini.value(Database, EngineKey));
    db.servername = ini.value(Database, ServerName, LocalComputerName());
    db.userid = ini.value(Database, UserId, QStringLiteral("admin"));
    db.username = ini.value(Database, UserName, QStringLiteral("sa"));
    db.password = ini.value(Database, Password);
    db.s_datebase = ini.value(Database, DatabaseName, QStringLiteral("VELM_DATA"));
    db.warehouseid = ini.value(Database, WarehouseId);
    return db;
}

DeskIni ReadDeskIni(const IniFile &ini)
{
    DeskIni desk;
    // Each default is the struct's own initial value, so 4 and 10 stand whenever the key is bad.
    desk.timeInterval = deskSeconds(ini, TimeInterval, desk.timeInterval);
    desk.timeChange = deskSeconds(ini, TimeChange, desk.timeChange);
    return desk;
}

PrintSetIni ReadPrintSetIni(const IniFile &ini)
{
    PrintSetIni p;
    p.PaperName = ini.value(PrintSet, IniNames::PaperName);
    p.PaperHeight = ini.value(PrintSet, IniNames::PaperHeight);
    p.PaperWidth = ini.value(PrintSet, IniNames::PaperWidth);
    p.paperleftside = ini.value(PrintSet, PaperLeftSide);
    p.paperrightside = ini.value(PrintSet, PaperRightSide);
    p.paperhead = ini.value(PrintSet, PaperHead);
    p.paperend = ini.value(PrintSet, PaperEnd);
    p.paperhead1 = ini.value(PrintSet, PaperHead1);
    p.paperend1 = ini.value(PrintSet, PaperEnd1);
    return p;
}

bool IsCustomPaper(const QString &paperName)
{
    return paperName == CustomPaper;
}

Result<> SavePrintSettings(IniFile &ini, const QString &paperName, const QString &paperHeight,
                           const QString &paperWidth, const QString &paperhead,
                           const QString &paperend, const QString &leftMargin,
                           const QString &rightMargin, const QString &paperhead1,
                           const QString &paperend1)
{
    ini.setValue(PrintSet, IniNames::PaperName, paperName);
    ini.setValue(PrintSet, PaperHead, paperhead);
    ini.setValue(PrintSet, PaperEnd, paperend);
    // For any other paper name, the size, margins and second header and footer already in the file
    // are left untouched.
    if (IsCustomPaper(paperName)) {
        ini.setValue(PrintSet, IniNames::PaperHeight, paperHeight);
        ini.setValue(PrintSet, IniNames::PaperWidth, paperWidth);
        ini.setValue(PrintSet, PaperLeftSide, leftMargin);
        ini.setValue(PrintSet, PaperRightSide, rightMargin);
        ini.setValue(PrintSet, PaperHead1, paperhead1);
        ini.setValue(PrintSet, PaperEnd1, paperend1);
    }
    return ini.flush();
}

QString BuildConnectionString(const DatabaseIni &db)
{
    return QStringLiteral("Provider=%1;Password=%2;Persist Security Info=True;User ID=%3;"
                          "Initial Catalog=%4;Data Source=%5")
        .arg(quotedIfNeeded(providerName(db.engine)), quotedIfNeeded(db.password),
             quotedIfNeeded(db.username), quotedIfNeeded(db.s_datebase),
             quotedIfNeeded(db.servername));
}

DatabaseIni ParseConnectionString(const QString &text)
{
    DatabaseIni db;
    QString provider;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Each pass reads one key=value part and leaves i just past its ';', or at the end of the
    // text.
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semicolon = text.indexOf(u';', i);
        if (eq < 0)
            break;
        // A part with no '=' before its ';' is skipped, so stray text between semicolons does no
        // harm.
        if (semicolon >= 0 && semicolon < eq) {  // a part without "=": nothing to read
            i = semicolon + 1;
            continue;
        }
        // Spaces and tabs are removed and case is folded, so "User ID" becomes "userid" and
        // "Initial Catalog" becomes "initialcatalog".
        QString key = text.mid(i, eq - i).toLower();
        key.remove(u' ');
        key.remove(u'\t');

        i = eq + 1;
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        // Inside quotes, a doubled quote stands for one quote and a single quote ends the value.
        // Text between the closing quote and the next ';' is dropped, and an unclosed quote runs
        // to the end of the text.
        if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            const qsizetype end = text.indexOf(u';', i);
            i = end < 0 ? n : end + 1;
        } else {
            const qsizetype end = text.indexOf(u';', i);
            // An unquoted value is trimmed, so surrounding spaces survive only inside quotes.
            value = text.mid(i, (end < 0 ? n : end) - i).trimmed();
            i = end < 0 ? n : end + 1;
        }

        // A repeated key overwrites the earlier one. Persist Security Info and unknown keys are
        // read but not kept.
        if (key == u"provider")
            provider = value;
        else if (key == u"password")
            db.password = value;
        else if (key == u"userid")
            db.username = value;
        else if (key == u"initialcatalog")
            db.s_datebase = value;
        else if (key == u"datasource")
            db.servername = value;
    }
    // "SQLite" and "PostgreSQL" lowercase to the engine names, and a missing Provider gives
    // sqlite.
    db.engine = NormalizedEngine(provider);
    return db;
}

Result<> WriteLoginKeys(IniFile &ini, const QString &userid, const QString &servername)
{
    ini.setValue(Database, UserId, userid);
    ini.setValue(Database, ServerName, servername);
    return ini.flush();
}

Result<> WriteConnectionKeys(IniFile &ini, const QString &username, const QString &password,
                             const QString &s_datebase, const QString &servername,
                             const QString &engine)
{
    ini.setValue(Database, UserName, username);
    ini.setValue(Database, Password, password);
    ini.setValue(Database, DatabaseName, s_datebase);
    ini.setValue(Database, ServerName, servername);
    // A blank engine leaves the file's engine key as it was.
    if (!engine.trimmed().isEmpty())
        ini.setValue(Database, EngineKey, NormalizedEngine(engine));
    return ini.flush();
}

Result<> WriteWarehouseId(IniFile &ini, const QString &warehouseid)
{
    ini.setValue(Database, WarehouseId, warehouseid);
    return ini.flush();
}

QString DefaultSystemIniText()
{
    // %1 is filled with this computer's name. The database and Desk values match the defaults
    // ReadDatabaseIni and DeskIni use when keys are absent.
    return QStringLiteral(
               "[database]\n"
               "; sqlite: the file data/<s_datebase>.db below the program folder;\n"
               "; postgresql: server servername (host or host:port), user username.\n"
               "engine=sqlite\n"
               "servername=%1\n"
               "userid=admin\n"
               "username=sa\n"
               "password=\n"
               "s_datebase=VELM_DATA\n"
               "warehouseid=\n"
               "\n"
               "[Desk]\n"
               "; seconds between board refreshes and between booking expiry checks\n"
               "timeInterval=4\n"
               "timeChange=10\n"
               "\n"
               "[printset]\n"
               "PaperName=\n"
               "PaperHeight=\n"
               "; the receipt roll: 80 or 58 (millimetres); anything else prints a full page\n"
               "PaperWidth=80\n"
               "paperleftside=\n"
               "paperrightside=\n"
               "paperhead=\n"
               "paperend=\n"
               "paperhead1=\n"
               "paperend1=\n")
        .arg(LocalComputerName());
}
