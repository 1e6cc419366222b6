#include "frontdesk/Tfrm_Main.h"

#include "core/basic_services.h"
#include "core/dmmain.h"
#include "core/messages.h"
#include "core/records.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

Tfrm_Main::Tfrm_Main(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Tfrm_Main"));
    setWindowTitle(QStringLiteral("Velmora洗浴管理系统V2.1"));

    auto *board = new QWidget(this);
    board->setObjectName(QStringLiteral("board"));
    setCentralWidget(board);

    lbl_operator = new QLabel(this);
    lbl_operator->setObjectName(QStringLiteral("lbl_operator"));
    lbl_clock = new QLabel(this);
    lbl_clock->setObjectName(QStringLiteral("lbl_clock"));
    lbl_logintime = new QLabel(this);
    lbl_logintime->setObjectName(QStringLiteral("lbl_logintime"));
    statusBar()->addWidget(lbl_operator, 1);
    statusBar()->addWidget(lbl_clock, 1);
    statusBar()->addWidget(lbl_logintime, 1);

    clockTimer = new QTimer(this);
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &Tfrm_Main::tickClock);
}

void Tfrm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void Tfrm_Main::FormShow()
{
    showOperator();
    tickClock();
    clockTimer->start();
    lbl_logintime->setText(QStringLiteral("登陆时间：") + ServerNow().toString(QStringLiteral("HH:mm:ss")));
}

void Tfrm_Main::showOperator()
{
    lbl_operator->setText(QStringLiteral("当前操作员：") + SystemInfomation.OperatorName);
}

void Tfrm_Main::tickClock()
{
    lbl_clock->setText(QStringLiteral("当前时间：")
                       + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void Tfrm_Main::closeEvent(QCloseEvent *event)
{
    if (AskYesNo(QStringLiteral("确认要退出系统吗？")) != MsgYes) {
        event->ignore();
        return;
    }
    // Leaving must work even when the database is gone.
    try {
        WriteOperationLog(QStringLiteral("退出系统"), QStringLiteral("退出系统"));
    } catch (const DatabaseError &) {
    }
    if (HasDMMain())
        DMMain().close();
    event->accept();
}
