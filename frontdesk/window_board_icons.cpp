/*
 * Draws the board's state pictures with QPainter and caches each one as a QIcon, keyed by state,
 * kind and size. stateColour picks the fill and draw shapes a door for a room or a hand tag on its
 * band. State 4 also gets a white slash across the picture. Repeated requests reuse the icon
 * already drawn.
 */
#include "frontdesk/window_board_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {
QColor stateColour(int status)
{
    switch (status) {
    case 0: return QColor(0x3c, 0xa5, 0x5c);  // free: green
    case 1: return QColor(0xd9, 0x4a, 0x3d);  // occupied: red
    case 2: return QColor(0xf0, 0x9a, 0x1a);  // checkout: orange
    case 3: return QColor(0x35, 0x7a, 0xd6);  // booked: blue
    case 4: return QColor(0x8a, 0x8a, 0x8a);  // disabled: grey
    }
    // Any status outside 0..4 gets a light grey.
    return QColor(0xcc, 0xcc, 0xcc);
}

QPixmap draw(int status, bool room, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = stateColour(status);
    // The margin is 8% on each side. For example, size 32 gives m = 2.56 and a body 26.88 wide.
    const qreal m = size * 0.08;
    const QRectF body(m, m, size - 2 * m, size - 2 * m);
    p.setPen(QPen(colour.darker(140), size / 32.0));
    p.setBrush(colour);
    if (room) {
        // a door
        p.drawRoundedRect(body.adjusted(size * 0.12, 0, -size * 0.12, 0), size * 0.06, size * 0.06);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(body.right() - size * 0.26, body.center().y()), size * 0.05, size * 0.05);
    } else {
        // a hand tag on its band
        QPainterPath band;
        band.addEllipse(QPointF(body.center().x(), body.top() + size * 0.18), size * 0.16, size * 0.14);
        p.setBrush(Qt::NoBrush);
        p.drawPath(band);
        p.setBrush(colour);
        p.drawRoundedRect(QRectF(body.left() + size * 0.1, body.top() + size * 0.3, body.width() - size * 0.2,
                                 body.height() - size * 0.3),
                          size * 0.1, size * 0.1);
    }
    if (status == 4) {
        p.setPen(QPen(Qt::white, size / 12.0));
        p.drawLine(body.topLeft() + QPointF(size * 0.2, size * 0.35), body.bottomRight() - QPointF(size * 0.2, size * 0.1));
    }
    return pixmap;
}
} // namespace

QIcon StatePicture(int status, bool room, int size)
{
    // The static cache is shared by every call and is never cleared.
    static QHash<int, QIcon> cache;
    // Status in the low 8 bits, the room flag in bit 8, the size from bit 9 up. Example: status 2,
    // room, size 32 gives 2 + 256 + 16384 = 16642.
    const int key = (status & 0xff) | (room ? 0x100 : 0) | (size << 9);
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QIcon icon(draw(status, room, size));
    cache.insert(key, icon);
    return icon;
}
