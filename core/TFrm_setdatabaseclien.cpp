/*
 * Builds the connection setup dialog and moves values between its fields and the system settings
 * file. Each showing refills the fields from the file. The test button opens a separate,
 * short-lived data module on the typed values, saves them when it connects, and sets the flag the
 * caller reads afterwards. The exit button ends the dialog with reject and a passing test may end
 * it with accept, while exitRequested and reconnectRequested tell these outcomes apart from a
 * plain close.
 */
#include "core/TFrm_setdatabaseclien.h"

#include "core/computer_name.h"
#include "core/dmmain.h"
#include "core/ini_file.h"
#include "core/messages.h"
#include "core/program_folder.h"
#include "core/system_ini.h"
#include "core/window_failures.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrm_setdatabaseclien::TFrm_setdatabaseclien(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TFrm_setdatabaseclien"));
    setWindowTitle(QStringLiteral("数据库配置"));

    lbl_problem = new QLabel(this);
    lbl_problem->setObjectName(QStringLiteral("lbl_problem"));
    lbl_problem->setWordWrap(true);
    lbl_problem->setStyleSheet(QStringLiteral("color: #b00000"));
    lbl_problem->hide();
    cmb_engine = new QComboBox(this);
    cmb_engine->setObjectName(QStringLiteral("cmb_engine"));
    // Each item carries the engine name as its data; saving and testing read currentData, not the
    // label.
    cmb_engine->addItem(QStringLiteral("SQLite（单机）"), IniNames::EngineSqlite);
    cmb_engine->addItem(QStringLiteral("PostgreSQL（多台前台）"), IniNames::EnginePostgresql);
    edt_server = new QLineEdit(this);
    edt_server->setObjectName(QStringLiteral("edt_server"));
    // The database and login names start with defaults that FormShow replaces whenever the file
    // can be read.
    edt_database = new QLineEdit(QStringLiteral("VELM_DATA"), this);
    edt_database->setObjectName(QStringLiteral("edt_database"));
    edt_user = new QLineEdit(QStringLiteral("sa"), this);
    edt_user->setObjectName(QStringLiteral("edt_user"));
    edt_password = new QLineEdit(this);
    edt_password->setObjectName(QStringLiteral("edt_password"));
    edt_password->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("数据库类型："), cmb_engine);
    form->addRow(QStringLiteral("服务器名："), edt_server);
    form->addRow(QStringLiteral("数据库名称："), edt_database);
    form->addRow(QStringLiteral("登录名称："), edt_user);
    form->addRow(QStringLiteral("登录密码："), edt_password);

    btn_test = new QPushButton(QStringLiteral("测试连接"), this);
    btn_test->setObjectName(QStringLiteral("btn_test"));
    btn_save = new QPushButton(QStringLiteral("保存设置"), this);
    btn_save->setObjectName(QStringLiteral("btn_save"));
    btn_exit = new QPushButton(QStringLiteral("退出"), this);
    btn_exit->setObjectName(QStringLiteral("btn_exit"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_test);
    buttons->addWidget(btn_save);
    buttons->addWidget(btn_exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl_problem);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(btn_test, &QPushButton::clicked, this, &TFrm_setdatabaseclien::btn_testClick);
    // Save goes through a lambda that drops the bool btn_saveClick returns.
    connect(btn_save, &QPushButton::clicked, this, [this] { btn_saveClick(); });
    connect(btn_exit, &QPushButton::clicked, this, &TFrm_setdatabaseclien::btn_exitClick);
}

void TFrm_setdatabaseclien::showEvent(QShowEvent *event)
{
    // The base event runs first, then the fields are refilled, so unsaved edits are lost each time
    // the dialog is shown again.
    QDialog::showEvent(event);
    FormShow();
}

void TFrm_setdatabaseclien::FormShow()
{
    // A missing file reads as defaults; saving creates it.
    IniFile ini(SystemIniPath());
    // On a read failure the fields keep their defaults or earlier contents and nothing is loaded.
    if (ini.readFailed()) {
        ShowInfo(SettingsFileMessage);
        return;
    }
    const DatabaseIni db = ReadDatabaseIni(ini);
    const int engineIndex = cmb_engine->findData(NormalizedEngine(db.engine));
    // An engine name not found among the items falls back to the first item, SQLite.
    cmb_engine->setCurrentIndex(engineIndex < 0 ? 0 : engineIndex);
    // Offers this computer, not the configured server, as the place to look first.
    edt_server->setText(LocalComputerName());
    edt_password->setText(db.password);
    edt_database->setText(db.s_datebase);
    edt_user->setText(db.username);
}

bool TFrm_setdatabaseclien::btn_saveClick()
{
    IniFile ini(SystemIniPath());
    // Every field is trimmed before it is written, while the test uses the text as typed; the bool
    // passed back from Succeeded tells the test whether to go on.
    return Succeeded(WriteConnectionKeys(ini, edt_user->text().trimmed(), edt_password->text().trimmed(),
                                         edt_database->text().trimmed(), edt_server->text().trimmed(),
                                         cmb_engine->currentData().toString()),
                     SettingsFileMessage);
}

void TFrm_setdatabaseclien::btn_testClick()
{
    // Refused for an empty server field whatever the engine, SQLite included.
    if (edt_server->text().isEmpty()) {
        ShowInfo(QStringLiteral("您没有选择服务器,请先选择服务器!!"));
        return;
    }
    // The typed fields go through BuildConnectionString and back into a ConnectionTarget, so the
    // test opens the same kind of target a connection string yields.
    DatabaseIni db;
    db.engine = cmb_engine->currentData().toString();
    db.password = edt_password->text();
    db.username = edt_user->text();
    db.s_datebase = edt_database->text();
    db.servername = edt_server->text();
    ConnectionTarget target = TDMMain::targetFromConnectionString(BuildConnectionString(db));
    // A three-second limit keeps an unreachable server from holding the dialog long.
    target.connectTimeoutSeconds = 3;
    Result<> connected;
    {
        // The probe is its own TDMMain, opened and closed inside this block, so it is gone before
        // any message is shown.
        TDMMain probe;
        connected = probe.open(target);
        probe.close();
    }
    // The dialect decides both the failure advice and whether a blank password still closes the
    // dialog.
    const SqlDialect &dialect = DialectOf(target.engine);
    if (!connected) {
        // A database file's failures are about the file, not the network.
        const QString advice = dialect.hasServer() ? QStringLiteral("连接失败，请检查网络和服务器名称！！")
                                                   : QStringLiteral("连接失败！");
        ShowInfo(advice + QStringLiteral("\n出错原因：") + connected.error().text);
        return;
    }
    ShowInfo(QStringLiteral("连接成功！！"));
    // Settings that were not saved would not be the ones the login window connects with.
    if (!btn_saveClick())
        return;
    // Whatever the password, the login window must drop the connection that failed and use
    // the one just tested (a server may well accept an empty password).
    reconnectRequested_ = true;
    // A server engine with a blank password keeps the dialog open although reconnectRequested is
    // already set; an engine without a server always closes with accept.
    if (!edt_password->text().isEmpty() || !dialect.hasServer())
        accept();
}

void TFrm_setdatabaseclien::btn_exitClick()
{
    // Set before reject so the caller can tell leaving the program apart from closing the window.
    exitRequested_ = true;
    reject();
}

void TFrm_setdatabaseclien::setProblem(const QString &why)
{
    lbl_problem->setText(QStringLiteral("无法连接数据库：") + why);
    // An empty reason hides the label; the prefix is written either way.
    lbl_problem->setVisible(!why.isEmpty());
}
