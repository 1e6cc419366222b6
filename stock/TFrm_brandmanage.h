#pragma once
#include <QDialog>

class QToolButton;

// The stock menu: one large button for every stock window, each after the rights check of its
// code (a button without a code opens its window without a check).
class TFrm_brandmanage : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_brandmanage(QWidget *parent = nullptr);

private:
    QToolButton *addButton(QWidget *panel, const char *name, const QString &caption, const QString &right,
                           const QString &window, const QString &code = QString());
};
