/*
 * Builds the fixed about dialog: a bold title four points larger than the label's default font,
 * four centred description lines and an OK button that accepts the dialog. Nothing is read or
 * written. The lines are UTF-8 literals, which is why each one goes through QString::fromUtf8. The
 * OK button is the default button, so Enter closes the dialog.
 */
#include "frontdesk/Tfrm_About.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_About::Tfrm_About(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Tfrm_About"));
    setWindowTitle(QStringLiteral("关于"));
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Velmora洗浴管理系统V2.1"), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    for (const char *line : {"前台手牌与房间、消费、结账、会员、技师、库存与报表",
                             "支持单机（SQLite）与多台前台共用数据库（PostgreSQL）",
                             "Qt 6 版本，运行于 Linux",
                             "版权所有 © Velmora"})
        layout->addWidget(new QLabel(QString::fromUtf8(line), this), 0, Qt::AlignHCenter);
    auto *ok = new QPushButton(QStringLiteral("确 定"), this);
    ok->setObjectName(QStringLiteral("btn_ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addSpacing(8);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}
