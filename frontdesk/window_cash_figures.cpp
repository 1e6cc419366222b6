#include "frontdesk/window_cash_figures.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace {
// How much larger a figure is than the window's text.
constexpr double FigureScale = 1.6;
// Room for "99999999.99" in the figure's font, so the figures line up on their right edge.
constexpr int FigureMinimumChars = 12;

void enlarge(QWidget *w)
{
    QFont font = w->font();
    font.setBold(true);
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * FigureScale);
    else if (font.pixelSize() > 0)
        font.setPixelSize(int(font.pixelSize() * FigureScale));
    w->setFont(font);
}
} // namespace

void ShowAsCashFigure(QWidget *figure)
{
    enlarge(figure);
    const int width = figure->fontMetrics().horizontalAdvance(QLatin1Char('9')) * FigureMinimumChars;
    figure->setMinimumWidth(width);
    if (auto *label = qobject_cast<QLabel *>(figure)) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A sunken panel sets the figure apart from its caption.
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(6, 0, 6, 0);
    } else if (auto *edit = qobject_cast<QLineEdit *>(figure)) {
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

QLabel *NewShortfallLabel(QWidget *parent, QAnyStringView name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    enlarge(label);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(Qt::red));
    label->setPalette(palette);
    // Room for a large amount is kept while nothing is owed, so that the shortfall coming and
    // going does not shift the figures and the grid beside them.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("还差：00000.00")));
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    label->setSizePolicy(policy);
    label->hide();
    return label;
}

void ShowShortfall(QLabel *label, const Money &owed)
{
    const bool owes = owed > Money();
    label->setText(owes ? QStringLiteral("还差：") + owed.toString() : QString());
    label->setVisible(owes);
}
