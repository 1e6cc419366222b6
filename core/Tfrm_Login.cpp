/*
 * Runs the login dialog. The constructor builds the picture, the three fields and the two buttons,
 * and ties the OK button's enabled state to the user and server fields. Each show calls FormShow,
 * which reads system.ini into ini_, fills the fields and, unless ShiftChangeMode is set,
 * reconnects the data module. A failed connection keeps its text in connectionProblem_ for the
 * deferred setup window. OK passes the fields to AttemptLogin and acts on the outcome; cancel
 * closes the data module and rejects.
 */
#include "core/Tfrm_Login.h"

#include "core/TFrm_setdatabaseclien.h"
#include "core/dmmain.h"
#include "core/ini_file.h"
#include "core/login.h"
#include "core/messages.h"
#include "core/program_folder.h"
#include "core/system_ini.h"
#include "core/window_failures.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPixmap loginPicture()
{
    QPixmap pixmap(150, 170);
    pixmap.fill(QColor(0x2a, 0x7a, 0xa8));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 150), 3));
    for (int i = 0; i < 3; ++i)
        p.drawArc(QRect(30 + i * 25, 40, 20, 40), 0, 180 * 16);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(14);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 90, 150, 60), Qt::AlignCenter, QStringLiteral("Velmora"));
    return pixmap;
}
} // namespace

Tfrm_Login::Tfrm_Login(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_Login"));
    setWindowTitle(QStringLiteral("系统登陆"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xff, 0xf8, 0xdc));
    setPalette(pal);

    auto *picture = new QLabel(this);
    picture->setPixmap(loginPicture());

    edt_user = new QLineEdit(this);
    edt_user->setObjectName(QStringLiteral("edt_user"));
    edt_user->setMaxLength(40);
    edt_password = new QLineEdit(this);
    edt_password->setObjectName(QStringLiteral("edt_password"));
    edt_password->setMaxLength(40);
    edt_password->setEchoMode(QLineEdit::Password);
    edt_server = new QLineEdit(this);
    edt_server->setObjectName(QStringLiteral("edt_server"));
    edt_server->setReadOnly(true);

    auto *form = new QFormLayout;
    auto *userLabel = new QLabel(QStringLiteral("用    户(&U):"), this);
    userLabel->setBuddy(edt_user);
    auto *passwordLabel = new QLabel(QStringLiteral("密    码(&P):"), this);
    passwordLabel->setBuddy(edt_password);
    auto *serverLabel = new QLabel(QStringLiteral("服 务 器(&S):"), this);
    serverLabel->setBuddy(edt_server);
    form->addRow(userLabel, edt_user);
    form->addRow(passwordLabel, edt_password);
    form->addRow(serverLabel, edt_server);
    // The server field only carries the configured server name.
    serverLabel->hide();
    edt_server->hide();

    btn_ok = new QPushButton(QStringLiteral("确定(&O)"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setDefault(true);
    btn_cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn_ok);
    buttons->addWidget(btn_cancel);

    auto *right = new QVBoxLayout;
    right->addStretch();
    right->addLayout(form);
    right->addSpacing(12);
    right->addLayout(buttons);
    right->addStretch();
    auto *main = new QHBoxLayout(this);
    main->addWidget(picture);
    main->addSpacing(12);
    main->addLayout(right);

    connect(edt_user, &QLineEdit::textChanged, this, &Tfrm_Login::updateOkEnabled);
    // The hidden server field still gates OK. When system.ini gives no server name, OK stays
    // disabled, and the operator cannot type one because the field is hidden and read-only.
    connect(edt_server, &QLineEdit::textChanged, this, &Tfrm_Login::updateOkEnabled);
    connect(btn_ok, &QPushButton::clicked, this, &Tfrm_Login::btn_okClick);
    connect(btn_cancel, &QPushButton::clicked, this, &Tfrm_Login::btn_cancelClick);
    // At construction both fields are empty, so this starts OK disabled; the setText calls in
    // FormShow fire textChanged and enable it later.
    updateOkEnabled();
}

Tfrm_Login::~Tfrm_Login() = default;

void Tfrm_Login::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
    // The zero-delay timer runs the focus change after the show has been handled. The user name is
    // usually prefilled from the file, so the password field takes the focus.
    QTimer::singleShot(0, edt_password, qOverload<>(&QWidget::setFocus));
}

void Tfrm_Login::FormShow()
{
    // Rebuilt on each call, so a reconnect after the setup window reads any settings it just
    // saved.
    ini_ = std::make_unique<IniFile>(SystemIniPath());
    const DatabaseIni db = ReadDatabaseIni(*ini_);
    edt_server->setText(db.servername);
    edt_user->setText(db.userid);
    // In shift-change mode the fields are filled, but the already open connection is left
    // untouched.
    if (ShiftChangeMode)
        return;
    TDMMain &module = DMMain();
    // Closing first means each attempt, including a retry after setup, starts from a fresh
    // connection.
    module.close();
    module.setConnectionString(BuildConnectionString(db));
    const auto opened = module.open();
    if (!opened) {
        connectionProblem_ = opened.error().text;
        // The setup window is deferred so that it opens after showEvent returns rather than nested
        // inside it; the reason waits in connectionProblem_.
        QTimer::singleShot(0, this, &Tfrm_Login::offerConnectionSetup);
    }
}

// When the operator asks to exit, this takes the cancel path. A reconnect request runs FormShow
// again, which can fail and schedule this window once more, so the two repeat until the connection
// opens or the operator exits. With neither request, the login stays open without a connection.
void Tfrm_Login::offerConnectionSetup()
{
    TFrm_setdatabaseclien setup(this);
    setup.setProblem(connectionProblem_);
    setup.exec();
    if (setup.exitRequested()) {
        btn_cancelClick();
        return;
    }
    if (setup.reconnectRequested())
        FormShow();
}

void Tfrm_Login::updateOkEnabled()
{
    // Trimming keeps a user name of spaces from enabling OK; an empty password is allowed.
    btn_ok->setEnabled(!edt_user->text().trimmed().isEmpty() && !edt_server->text().trimmed().isEmpty());
}

void Tfrm_Login::btn_okClick()
{
    // The method is public and may be called while OK is disabled, so the enable rule is checked
    // again here.
    if (!btn_ok->isEnabled())
        return;
    // Covers an OK that arrives before any show has created the file object.
    if (!ini_)
        ini_ = std::make_unique<IniFile>(SystemIniPath());
    const LoginResult result = AttemptLogin(edt_user->text(), edt_password->text(), edt_server->text(), *ini_);
    // Only Success closes the dialog. Password problems return the focus to the password field,
    // operator problems to the user field, and Failed leaves the focus where it was.
    switch (result.outcome) {
    case LoginOutcome::Success:
        // The desk works all the same; only the next login does not find its operator filled in.
        if (!result.remembered)
            ShowFailure(SettingsFileMessage, result.remembered.error());
        accept();
        return;
    case LoginOutcome::WrongPassword:
    case LoginOutcome::TooManyTries:
        ShowInfo(result.message);
        edt_password->setFocus();
        return;
    case LoginOutcome::UnknownOperator:
    case LoginOutcome::NoRights:
        ShowInfo(result.message);
        edt_user->setFocus();
        return;
    case LoginOutcome::Failed:
        ShowError(result.message);
        return;
    }
}

void Tfrm_Login::btn_cancelClick()
{
    // Ends the program in both modes: the opener quits when the login is cancelled.
    if (HasDMMain())
        DMMain().close();
    // Rejected tells the opener that no login happened.
    reject();
}
