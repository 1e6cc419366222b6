/*
 * Draws a fixed 450 by 311 frameless splash window with a blue gradient, faint arcs, the title and
 * a start-up line, and shows it immediately.
 */
#include "core/Tfrm_Flash.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

Tfrm_Flash::Tfrm_Flash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Tfrm_Flash"));
    setFixedSize(450, 311);
}

void Tfrm_Flash::showNow()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    repaint();
    // Repainting and processing events here makes the splash visible at once, even before the
    // application's event loop runs.
    QApplication::processEvents();
}

void Tfrm_Flash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient water(0, 0, 0, height());
    water.setColorAt(0, QColor(0x1f, 0x6f, 0x9f));
    water.setColorAt(1, QColor(0x0b, 0x2e, 0x4a));
    p.fillRect(rect(), water);
    p.setPen(QColor(255, 255, 255, 60));
    for (int i = 0; i < 6; ++i)
        p.drawArc(QRect(-60 + i * 90, 200 + (i % 2) * 20, 160, 60), 0, 180 * 16);
    p.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(22);
    title.setBold(true);
    p.setFont(title);
    p.drawText(rect().adjusted(0, 0, 0, -60), Qt::AlignCenter, QStringLiteral("Velmora洗浴管理系统"));
    QFont small = font();
    small.setPointSize(11);
    p.setFont(small);
    p.drawText(rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, QStringLiteral("V2.1  正在启动…"));
}
