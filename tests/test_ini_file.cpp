// The configuration file: reading private-profile files as desks have them (any case, damaged,
// GBK), writing without losing anything else, and the system's keys and connection text.
#include "core/computer_name.h"
#include "core/ini_file.h"
#include "core/program_folder.h"
#include "core/system_ini.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// Each test runs against a system.ini of its own inside a temporary directory; write and read
// access its raw bytes directly, bypassing IniFile.
class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString path_;
    // Counts the cases so that each one gets its own prog<N> folder.
    int case_ = 0;

    // Creates the missing folders and replaces the file's contents. A failed open records the
    // failure and returns from this helper only.
    void write(const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        QFile file(path_);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Returns an empty array when the file does not exist.
    QByteArray read() const
    {
        QFile file(path_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    // Each case gets a program folder of its own, without files/ yet.
    void init()
    {
        QVERIFY(dir_.isValid());
        // Only the path is built; neither files/ nor the file exists until a case writes one.
        path_ = dir_.filePath(QStringLiteral("prog%1/files/system.ini").arg(++case_));
    }

    // Section and key names match regardless of case and surrounding spaces.
    void namesMatchWithoutCase_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::newRow("as written") << "DataBase" << "ServerName";
        QTest::newRow("lower") << "database" << "servername";
        QTest::newRow("upper") << "DATABASE" << "SERVERNAME";
        QTest::newRow("padded") << " database " << " servername ";
    }
    void namesMatchWithoutCase()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        // The stored value " SRV1 " is trimmed when it is read.
        write("[DataBase]\nServerName = SRV1 \n");
        IniFile ini(path_);
        QCOMPARE(ini.value(section, key, "dflt"), QString("SRV1"));

        // The write goes into the existing lines under their own spelling.
        QVERIFY(ini.setValue(section, key, "SRV2"));
        QVERIFY(ini.flush());
        // The existing line is rewritten with the file's own spelling of section and key, the
        // spaces around '=' are dropped, and no second section is added.
        QCOMPARE(read(), QByteArray("[DataBase]\nServerName=SRV2\n"));
    }

    void writeKeepsEverythingElse_data()
    {
        QTest::addColumn<QByteArray>("eol");
        QTest::newRow("LF") << QByteArray("\n");
        QTest::newRow("CRLF") << QByteArray("\r\n");
    }
    void writeKeepsEverythingElse()
    {
        QFETCH(QByteArray, eol);
        // Comments, blank lines, an unknown key with spaces around '=' and a trailing space,
        // non-ASCII text, an unknown section and a line with no '=' must all survive a write.
        const QByteArrayList before = {
            "; written by the installer",
            "[database]",
            "servername=OLD",
            "Unknown Key = kept as is ",
            "",
            "; printing",
            "[printset]",
            "paperhead=欢迎光临",
            "",
            "[Custom Section]",
            "x=1",
            "line without equals sign",
        };
        write(before.join(eol) + eol);

        IniFile ini(path_);
        QVERIFY(ini.setValue("DATABASE", "servername", "NEW"));     // existing key
        QVERIFY(ini.setValue("database", "userid", "admin"));       // new key, existing section
        QVERIFY(ini.setValue("Desk", "timeInterval", "6"));         // new section
        QVERIFY(ini.flush());

        // The changed key is rewritten in place. The new key goes after the last non-blank line of
        // its section, before the blank line. The new section is appended after one blank line.
        // All untouched lines keep their exact bytes.
        const QByteArrayList after = {
            "; written by the installer",
            "[database]",
            "servername=NEW",
            "Unknown Key = kept as is ",
            "userid=admin",
            "",
            "; printing",
            "[printset]",
            "paperhead=欢迎光临",
            "",
            "[Custom Section]",
            "x=1",
            "line without equals sign",
            "",
            "[Desk]",
            "timeInterval=6",
        };
        QCOMPARE(read(), after.join(eol) + eol);
        // A fresh object reads the non-ASCII value back through a key spelled in another case.
        QCOMPARE(IniFile(path_).value("printset", "PAPERHEAD"), QString("欢迎光临"));
    }

    // Another window (or the attach tool) may write the file while this object holds it:
    // flushing must not bring back the old values of keys it did not change.
    void flushKeepsWhatOthersWroteMeanwhile()
    {
        write("[database]\nusername=sa\npassword=old\n");
        IniFile login(path_);
        IniFile setup(path_);
        // setup sets the password first, then login writes its own keys. Login's flush must keep
        // setup's password instead of restoring "old".
        QVERIFY(WriteConnectionKeys(setup, "sa", "secret", "VELM_DATA", "HOST"));
        QVERIFY(WriteLoginKeys(login, " admin ", "HOST"));

        const DatabaseIni db = ReadDatabaseIni(IniFile(path_));
        QCOMPARE(db.password, QString("secret"));
        QCOMPARE(db.userid, QString("admin"));
        QCOMPARE(db.s_datebase, QString("VELM_DATA"));
        // The user id is stored as typed, spaces included; ReadDatabaseIni trims it.
        QVERIFY(read().contains("userid= admin \n"));  // as typed, read back trimmed
        // After its own write, login reports the password setup wrote, so its writes merge with
        // the file as it now stands.
        QCOMPARE(login.value("database", "password"), QString("secret"));
    }

    void missingFileYieldsDefaultsAndFlushCreatesIt()
    {
        IniFile ini(path_);
        QVERIFY(!ini.exists());
        // A file that does not exist is not a read failure; every value simply takes its default.
        QVERIFY(!ini.readFailed());
        QCOMPARE(ini.value("database", "servername", "dflt"), QString("dflt"));
        QCOMPARE(ini.intValue("Desk", "timeInterval", 4), 4);

        const DatabaseIni db = ReadDatabaseIni(ini);
        // The defaults for a missing file: sqlite, the local computer name, admin, sa, an empty
        // password, VELM_DATA and no warehouse.
        QCOMPARE(db.engine, QString("sqlite"));
        QCOMPARE(db.servername, LocalComputerName());
        QCOMPARE(db.userid, QString("admin"));
        QCOMPARE(db.username, QString("sa"));
        QCOMPARE(db.password, QString());
        QCOMPARE(db.s_datebase, QString("VELM_DATA"));
        QCOMPARE(db.warehouseid, QString());
        // With the Desk keys at their defaults, the board refreshes every 4000 ms and bookings are
        // checked every 10000 ms.
        QCOMPARE(ReadDeskIni(ini).boardRefreshMs(), 4000);
        QCOMPARE(ReadDeskIni(ini).bookingCheckMs(), 10000);

        // The login without a file creates it (and its folder) with the two keys.
        QVERIFY(WriteLoginKeys(ini, "admin", "DESK1"));
        QVERIFY(ini.exists());
        // The keys come out in the order they were set: userid, then servername.
        QCOMPARE(read(), QByteArray("[database]\nuserid=admin\nservername=DESK1\n"));
    }

    // Each row gives the damaged content and the expected timeInterval, timeChange and userid; the
    // defaults are 4, 10 and admin.
    void damagedFileYieldsDefaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("timeInterval");
        QTest::addColumn<int>("timeChange");
        QTest::addColumn<QString>("userid");

        QByteArray junk;
        // 4096 bytes that follow a fixed formula. The expected values are all defaults, so nothing
        // in them is read as a key.
        for (int i = 0; i < 4096; ++i)
            junk += char((i * 131 + 7) % 256);
        QTest::newRow("binary junk") << junk << 4 << 10 << "admin";
        static const char withNuls[] = "[Desk]\ntimeInterval=5\0\0\ntime\0Change=9\n";
        // sizeof minus one drops only the literal's terminator, which keeps the embedded NULs.
        // "timeInterval=5" is still read as 5, while "time\0Change" does not match timeChange,
        // which stays 10.
        QTest::newRow("NUL bytes") << QByteArray(withNuls, sizeof withNuls - 1) << 5 << 10 << "admin";
        // A line without '=' and a line with an empty key before '=' are both ignored; the later
        // timeChange=7 is read.
        QTest::newRow("key without =") << QByteArray("[Desk]\ntimeInterval\n=3\ntimeChange=7\n")
                                       << 4 << 7 << "admin";
        // "12abc" is not taken as 12: a partly numeric value falls back to the default, like
        // "abc".
        QTest::newRow("not numbers") << QByteArray("[Desk]\ntimeInterval=abc\ntimeChange=12abc\n")
                                     << 4 << 10 << "admin";
        // A negative value and a value beyond the int range both give the defaults.
        QTest::newRow("out of range")
            << QByteArray("[Desk]\ntimeInterval=-3\ntimeChange=99999999999\n") << 4 << 10 << "admin";
        // Zero is a valid interval, and the spaces around 12 are trimmed.
        QTest::newRow("zero and spaces") << QByteArray("[Desk]\ntimeInterval=0\ntimeChange= 12 \n")
                                         << 0 << 12 << "admin";
        // A header missing its ']' does not open a Desk section, and the userid=u2 after it does
        // not replace u1.
        QTest::newRow("section without ]")
            << QByteArray("[database]\nuserid=u1\n[Desk\ntimeInterval=6\nuserid=u2\n")
            << 4 << 10 << "u1";
        // A 300000-character line that is not a key is skipped, and a value of the same length is
        // read whole.
        QTest::newRow("very long lines")
            << QByteArray("[Desk]\n" + QByteArray(300000, 'x') + "\ntimeChange=8\n[database]\nuserid="
                          + QByteArray(300000, 'y') + "\n")
            << 4 << 8 << QString(300000, u'y');
        // A key before any section belongs to no section. The last line is read without a final
        // newline, and "timechange" matches in any case.
        QTest::newRow("keys before any section") << QByteArray("timeInterval=9\n[Desk]\ntimechange=11")
                                                 << 4 << 11 << "admin";
    }
    void damagedFileYieldsDefaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, timeInterval);
        QFETCH(int, timeChange);
        QFETCH(QString, userid);
        write(content);

        IniFile ini(path_);
        const DeskIni desk = ReadDeskIni(ini);
        QCOMPARE(desk.timeInterval, timeInterval);
        QCOMPARE(desk.timeChange, timeChange);
        QCOMPARE(ReadDatabaseIni(ini).userid, userid);

        // Writing into a damaged file works and reads back.
        QVERIFY(WriteWarehouseId(ini, "01"));
        QCOMPARE(ReadDatabaseIni(IniFile(path_)).warehouseid, QString("01"));
    }

    // Not a settings file at all: nothing is read, and it is not overwritten either.
    void oversizedFileIsLeftAlone()
    {
        // More than two mebibytes of content: the file is not read, defaults are used, and a write
        // is refused with a "too large" message, leaving the bytes unchanged.
        const QByteArray big = "[database]\nuserid=u\n" + QByteArray(2 * 1024 * 1024, 'z');
        write(big);
        IniFile ini(path_);
        QVERIFY(ini.readFailed());
        QCOMPARE(ReadDatabaseIni(ini).userid, QString("admin"));
        const Result<> written = WriteLoginKeys(ini, "admin", "HOST");
        QVERIFY(!written);
        QVERIFY2(written.error().text.contains("too large"), qPrintable(written.error().text));
        QCOMPARE(read(), big);
    }

    // A file that cannot be written says why, whoever runs the program (root writes to files
    // and folders whose permissions forbid it, so the obstacles here are of another kind): a
    // plain file where its folder belongs, a folder where the file belongs, from the start or
    // appearing after the file was read.
    void aWriteThatCannotHappenSaysWhy_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<bool>("beforeReading");
        QTest::addColumn<QString>("cause");
        QTest::newRow("file as its folder") << "folder" << true << "cannot be created";
        QTest::newRow("folder as the file") << "file" << true << "not a file";
        QTest::newRow("folder as the file since reading") << "file" << false << "not a file";
    }
    void aWriteThatCannotHappenSaysWhy()
    {
        QFETCH(QString, obstacle);
        QFETCH(bool, beforeReading);
        QFETCH(QString, cause);
        const QString folder = QFileInfo(path_).absolutePath();
        // "folder" creates a plain file where files/ belongs, after making its parent; "file"
        // creates a directory at system.ini's own path. A failed QVERIFY returns from the lambda
        // only.
        const auto block = [&] {
            if (obstacle == "folder") {
                QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
                QFile plain(folder);
                QVERIFY(plain.open(QIODevice::WriteOnly));
            } else {
                QVERIFY(QDir().mkpath(path_));
            }
        };
        // The obstacle is created either before the object reads the file or after, so both a
        // missing folder and one replaced since reading are covered.
        if (beforeReading)
            block();
        IniFile ini(path_);
        if (!beforeReading)
            block();

        const Result<> written = WriteWarehouseId(ini, "01");
        QVERIFY(!written);
        // The error is a DatabaseFailure whose text names the cause and the obstacle's path with
        // native separators.
        QCOMPARE(written.error().kind, ErrorKind::DatabaseFailure);
        QVERIFY2(written.error().text.contains(cause), qPrintable(written.error().text));
        QVERIFY2(written.error().text.contains(QDir::toNativeSeparators(obstacle == "folder" ? folder : path_)),
                 qPrintable(written.error().text));
        // The obstacle is left as it was.
        QCOMPARE(QFileInfo(obstacle == "folder" ? folder : path_).isDir(), obstacle == "file");
    }

    // What could not be written stays pending and goes out with the next write that can.
    void changesWaitForAFileThatCanBeWritten()
    {
        const QString folder = QFileInfo(path_).absolutePath();
        {
            QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
            QFile plain(folder);
            QVERIFY(plain.open(QIODevice::WriteOnly));
        }
        IniFile ini(path_);
        // The login keys fail to reach the disk but stay pending. Once the obstacle is removed,
        // the warehouse write carries all three values out together.
        QVERIFY(!WriteLoginKeys(ini, "cash1", "HOST"));
        QVERIFY(QFile::remove(folder));
        QVERIFY(WriteWarehouseId(ini, "01"));
        const DatabaseIni db = ReadDatabaseIni(IniFile(path_));
        QCOMPARE(db.userid + '|' + db.servername + '|' + db.warehouseid, QString("cash1|HOST|01"));
    }

    // The same text encoded as GBK and as UTF-8 with a BOM must read the same.
    void encodings_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QString text = QStringLiteral("[printset]\r\npaperhead=欢迎光临 Velmora\r\n");
        QStringEncoder gbk("GBK");
        // The test needs a QStringEncoder able to produce GBK and fails when none is available.
        QVERIFY(gbk.isValid());
        QTest::newRow("GBK") << QByteArray(gbk.encode(text));
        QTest::newRow("UTF-8 with BOM") << "\xEF\xBB\xBF" + text.toUtf8();
    }
    void encodings()
    {
        QFETCH(QByteArray, content);
        write(content);
        IniFile ini(path_);
        QCOMPARE(ReadPrintSetIni(ini).paperhead, QStringLiteral("欢迎光临 Velmora"));

        // Written back as UTF-8 without BOM, in the file's own line ending.
        QVERIFY(ini.setValue("printset", "paperend", "谢谢惠顾"));
        QVERIFY(ini.flush());
        // The whole file is written back as UTF-8 without a BOM, keeping CRLF, with the new key
        // after the existing one.
        QCOMPARE(read(), QStringLiteral("[printset]\r\npaperhead=欢迎光临 Velmora\r\n"
                                        "paperend=谢谢惠顾\r\n").toUtf8());
    }

    // A newline in a value becomes a space, so the value cannot start a new line. A key containing
    // '=', a section containing ']' and an empty section are refused.
    void valuesCannotBreakOutOfTheirLine()
    {
        IniFile ini(path_);
        QVERIFY(ini.setValue("database", "username", "sa\n[database]\npassword=stolen"));
        QVERIFY(!ini.setValue("database", "pass=word", "x"));
        QVERIFY(!ini.setValue("data]base", "password", "x"));
        QVERIFY(!ini.setValue("", "password", "x"));
        QVERIFY(ini.flush());
        const IniFile reread(path_);
        // The injected text does not create a password key; it stays inside the username's value.
        QCOMPARE(reread.value("database", "password", "none"), QString("none"));
        QCOMPARE(reread.value("database", "username"), QString("sa [database] password=stolen"));
    }

    // Only the exact spelling "Custom" counts as custom paper; "custom" in lower case is treated
    // as a named paper.
    void savePrintSettings_data()
    {
        QTest::addColumn<QString>("paperName");
        QTest::addColumn<bool>("custom");
        QTest::newRow("custom paper") << "Custom" << true;
        QTest::newRow("named paper") << "A4" << false;
        QTest::newRow("other case is a named paper") << "custom" << false;
    }
    void savePrintSettings()
    {
        QFETCH(QString, paperName);
        QFETCH(bool, custom);
        write("[printset]\nPaperHeight=100\nPaperWidth=58\npaperleftside=1\npaperrightside=2\n"
              "paperhead1=h1\npaperend1=e1\n");
        IniFile ini(path_);
        // The arguments are the name, height, width, head, end, left margin, right margin, head1
        // and end1. The name, head and end are always written; the other six only for custom
        // paper.
        QVERIFY(SavePrintSettings(ini, paperName, "200", "80", "Head", "End", "3", "4", "H2", "E2"));

        const PrintSetIni p = ReadPrintSetIni(IniFile(path_));
        QCOMPARE(p.PaperName, paperName);
        QCOMPARE(p.paperhead, QString("Head"));
        QCOMPARE(p.paperend, QString("End"));
        const QStringList rest = {p.PaperHeight, p.PaperWidth, p.paperleftside, p.paperrightside,
                                  p.paperhead1, p.paperend1};
        const QStringList written = {"200", "80", "3", "4", "H2", "E2"};
        const QStringList kept = {"100", "58", "1", "2", "h1", "e1"};
        QCOMPARE(rest, custom ? written : kept);
    }

    // The keys come in a fixed order, and the postgresql engine is written as the PostgreSQL
    // provider.
    void connectionStringFormat()
    {
        DatabaseIni db;
        db.engine = "postgresql";
        db.password = "pw";
        db.username = "sa";
        db.s_datebase = "VELM_DATA";
        db.servername = "db1:5433";
        QCOMPARE(BuildConnectionString(db),
                 QString("Provider=PostgreSQL;Password=pw;Persist Security Info=True;User ID=sa;"
                         "Initial Catalog=VELM_DATA;Data Source=db1:5433"));
        db.engine.clear();
        // An empty engine falls back to the SQLite provider.
        QVERIFY(BuildConnectionString(db).startsWith("Provider=SQLite;"));
    }

    // Each row builds a connection string and parses it back; the username always contains a
    // semicolon.
    void connectionStringRoundTrip_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("server");
        QTest::newRow("sqlite") << "sqlite" << "" << "DESK1";
        QTest::newRow("postgresql") << "postgresql" << "s3cret" << "db.local:5432";
        QTest::newRow("semicolon") << "postgresql" << "a;b=c" << "h";
        QTest::newRow("quotes") << "postgresql" << "\"x\";'y'\"" << "h";
        QTest::newRow("spaces") << "postgresql" << " pad " << "h";
        // Percent sequences such as %1 must come back literally in the password and the server.
        QTest::newRow("percent signs") << "postgresql" << "%3%4" << "%1";
        // An engine the program does not know still survives the round trip unchanged.
        QTest::newRow("unknown engine kept") << "mysql" << "p" << "h";
    }
    void connectionStringRoundTrip()
    {
        QFETCH(QString, engine);
        QFETCH(QString, password);
        QFETCH(QString, server);
        DatabaseIni db;
        db.engine = engine;
        db.password = password;
        db.username = "user;name";
        db.s_datebase = "VELM_DATA";
        db.servername = server;
        const DatabaseIni back = ParseConnectionString(BuildConnectionString(db));
        QCOMPARE(back.engine, engine);
        QCOMPARE(back.password, password);
        QCOMPARE(back.username, db.username);
        QCOMPARE(back.s_datebase, db.s_datebase);
        QCOMPARE(back.servername, server);
    }

    void connectionStringParseIsTolerant()
    {
        // Key names match in any case with spaces collapsed ("USER  ID"). Values are trimmed, a
        // segment without '=' is skipped, and a trailing semicolon is ignored.
        const DatabaseIni db = ParseConnectionString(
            " provider = PostgreSQL ; password=x ;USER  ID = sa ;junk; initial catalog=DB;"
            "Persist Security Info=True;data source= host:5432 ;");
        QCOMPARE(db.engine, QString("postgresql"));
        QCOMPARE(db.password, QString("x"));
        QCOMPARE(db.username, QString("sa"));
        QCOMPARE(db.s_datebase, QString("DB"));
        QCOMPARE(db.servername, QString("host:5432"));
        // With no Provider the engine is sqlite; an unknown provider is kept, lower-cased.
        QCOMPARE(ParseConnectionString("Data Source=h").engine, QString("sqlite"));
        QCOMPARE(ParseConnectionString("Provider=SQLOLEDB.1;Data Source=h").engine,
                 QString("sqloledb.1"));
    }

    void engineKey_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("known");
        // An absent or empty engine key reads as sqlite. A value is trimmed and lower-cased, and
        // an unknown one is kept but not reported as known.
        QTest::newRow("absent") << QByteArray("[database]\n") << "sqlite" << true;
        QTest::newRow("empty") << QByteArray("[database]\nengine=\n") << "sqlite" << true;
        QTest::newRow("postgresql") << QByteArray("[database]\nEngine= PostgreSQL\n") << "postgresql" << true;
        QTest::newRow("unknown") << QByteArray("[database]\nengine=Oracle\n") << "oracle" << false;
    }
    void engineKey()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, engine);
        QFETCH(bool, known);
        write(content);
        const DatabaseIni db = ReadDatabaseIni(IniFile(path_));
        QCOMPARE(db.engine, engine);
        QCOMPARE(IsKnownEngine(db.engine), known);
    }

    void writeConnectionKeysOrder()
    {
        IniFile ini(path_);
        // WriteConnectionKeys writes the file itself, in the order username, password, s_datebase,
        // servername, engine, with the engine lower-cased.
        QVERIFY(WriteConnectionKeys(ini, "sa", "pw", "VELM_DATA", "HOST", "PostgreSQL"));
        QCOMPARE(read(), QByteArray("[database]\nusername=sa\npassword=pw\ns_datebase=VELM_DATA\n"
                                    "servername=HOST\nengine=postgresql\n"));
    }

    void defaultTextHoldsEveryKeyAtItsDefault()
    {
        write(DefaultSystemIniText().toUtf8());
        const IniFile ini(path_);
        // A sentinel default that the file does not contain, so any key missing from the default
        // text fails the check.
        const QString absent = QStringLiteral("\x01");
        const QList<QPair<QString, QStringList>> keys = {
            {"database", {"engine", "servername", "userid", "username", "password", "s_datebase",
                          "warehouseid"}},
            {"Desk", {"timeInterval", "timeChange"}},
            {"printset", {"PaperName", "PaperHeight", "PaperWidth", "paperleftside",
                          "paperrightside", "paperhead", "paperend", "paperhead1", "paperend1"}},
        };
        for (const auto &[section, names] : keys)
            for (const QString &key : names)
                QVERIFY2(ini.value(section, key, absent) != absent, qPrintable(section + "/" + key));

        const DatabaseIni db = ReadDatabaseIni(ini);
        // none.ini is never created, so the default text must give exactly the values used when
        // there is no file at all.
        const DatabaseIni none = ReadDatabaseIni(IniFile(dir_.filePath("none.ini")));
        QCOMPARE(std::tie(db.engine, db.servername, db.userid, db.username, db.password,
                          db.s_datebase, db.warehouseid),
                 std::tie(none.engine, none.servername, none.userid, none.username, none.password,
                          none.s_datebase, none.warehouseid));
        QCOMPARE(ReadDeskIni(ini).timeInterval, 4);
        QCOMPARE(ReadDeskIni(ini).timeChange, 10);
        // a new desk prints its receipts on the 80 mm roll
        QCOMPARE(ReadPrintSetIni(ini).PaperWidth, QString("80"));
    }

    void programFolderFollowsVelmoraHome()
    {
        // The variable is saved so it can be put back at the end.
        const QByteArray saved = qgetenv("VELMORA_HOME");
        qputenv("VELMORA_HOME", dir_.path().toUtf8());
        // With VELMORA_HOME set, the settings file and the backup folder are placed under it.
        QCOMPARE(SystemIniPath(), dir_.path() + "/files/system.ini");
        QCOMPARE(BackupFolder(), dir_.path() + "/data/back");
        // An empty VELMORA_HOME counts as unset, and the program folder is the application's own
        // directory.
        qputenv("VELMORA_HOME", "");
        QCOMPARE(ProgramFolder(), QCoreApplication::applicationDirPath());
        qputenv("VELMORA_HOME", saved);
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
