/*
 * Builds the stock menu from two group boxes, each with a grid layout that addButton fills with
 * one button per stock window. A button opens its window through OpenDeskWindow once CheckRight on
 * its code passes. Buttons with an empty code skip the check. Buttons whose window WindowAvailable
 * denies are disabled.
 */
#include "stock/TFrm_brandmanage.h"

#include "core/window_registry.h"
#include "core/window_rights.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>

TFrm_brandmanage::TFrm_brandmanage(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFrm_brandmanage"));
    setWindowTitle(QStringLiteral("商品管理"));
    auto *layout = new QHBoxLayout(this);
    auto *documents = new QGroupBox(QStringLiteral("库存业务"), this);
    documents->setObjectName(QStringLiteral("pnl_documents"));
    // addButton casts the panel's layout to QGridLayout, so each panel must get this grid before
    // any button is added to it.
    new QGridLayout(documents);
    auto *settings = new QGroupBox(QStringLiteral("基础设置"), this);
    settings->setObjectName(QStringLiteral("pnl_settings"));
    new QGridLayout(settings);
    layout->addWidget(documents);
    layout->addWidget(settings);

    // The document window takes its kind as the code it is opened with.
    addButton(documents, "btn_purchase", QStringLiteral("进  货"), QStringLiteral("0401"), QStringLiteral("TFrm_purchase"),
              QStringLiteral("进货"));
    addButton(documents, "btn_return", QStringLiteral("退  货"), QStringLiteral("0402"), QStringLiteral("TFrm_purchase"),
              QStringLiteral("退货"));
    addButton(documents, "btn_transfer", QStringLiteral("库存调拨"), QStringLiteral("0403"),
              QStringLiteral("TFrm_purchase"), QStringLiteral("库存调拨"));
    addButton(documents, "btn_stocktaking", QStringLiteral("库存盘点"), QStringLiteral("0404"),
              QStringLiteral("TFrm_brandsy"));
    addButton(documents, "btn_djselect", QStringLiteral("单据查询"), QStringLiteral("0405"),
              QStringLiteral("TFrm_djselect"));
    addButton(documents, "btn_ckselect", QStringLiteral("库存查询"), QStringLiteral("0406"),
              QStringLiteral("TFrm_ckselect"));
    // No rights code, so this window opens for anyone who reaches the menu.
    addButton(documents, "btn_ckdmanager", QStringLiteral("库存告警"), QString(), QStringLiteral("TFrm_ckdmanager"));
    // Settling itself asks for its own right; the list may be looked at without it.
    addButton(documents, "btn_suppayment", QStringLiteral("供货商结账"), QString(), QStringLiteral("TFrm_suppayment"));
    addButton(settings, "btn_brandinfo", QStringLiteral("商品设置"), QStringLiteral("0206"),
              QStringLiteral("Tfrm_brandinfo"));
    addButton(settings, "btn_supplierinfo", QStringLiteral("供货商设置"), QStringLiteral("0407"),
              QStringLiteral("Tfrm_Supplierinfo"));
    addButton(settings, "btn_warehouse", QStringLiteral("仓库设置"), QStringLiteral("0408"),
              QStringLiteral("Tfrm_warehouse"));
    // The size is fixed to the size hint only after every button is placed, so the dialog fits the
    // full grids.
    setFixedSize(sizeHint());
}

QToolButton *TFrm_brandmanage::addButton(QWidget *panel, const char *name, const QString &caption,
                                         const QString &right, const QString &window, const QString &code)
{
    auto *button = new QToolButton(panel);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setMinimumSize(110, 64);
    // A window this program does not have is never offered.
    button->setEnabled(WindowAvailable(window));
    // right, window and code are captured by value for the life of the connection; a false
    // CheckRight leaves nothing opened.
    connect(button, &QToolButton::clicked, this, [this, right, window, code] {
        if (!right.isEmpty() && !CheckRight(right))
            return;
        OpenDeskWindow(window, this, code);
    });
    auto *grid = static_cast<QGridLayout *>(panel->layout());
    // Buttons fill two columns in the order they are added: index 0 goes to row 0 column 0, index
    // 1 to row 0 column 1, and index 7 to row 3 column 1.
    const int index = grid->count();
    grid->addWidget(button, index / 2, index % 2);
    return button;
}
