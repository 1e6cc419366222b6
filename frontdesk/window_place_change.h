#pragma once
// The small window that moves a guest from one place to a free one (a hand tag, a room): the
// old place as the board selected it, a box for the new one, a question, then the change.
// Closes with OK once the change is written; otherwise it stays open for another target.
#include "core/result.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

struct PlaceChangeWording {
    QString objectName;
    QString caption;
    QString fromCaption;     // "原手牌号："
    QString toCaption;       // "目标手牌号："
    QString toName;          // the target box's object name
    std::function<Result<>(const QString &to)> check;
    std::function<QString(const QString &from, const QString &to)> ask;
    std::function<Result<>(const QString &from, const QString &to)> change;
    QString done;
    QString failed;
};

class PlaceChangeDialog : public QDialog {
    Q_OBJECT
public:
    PlaceChangeDialog(QWidget *parent, PlaceChangeWording wording);

    void btn_OkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    PlaceChangeWording wording_;
    QLabel *Label3;
    QLineEdit *target_;
};
