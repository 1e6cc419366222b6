#pragma once
#include <QDialog>

// "关于": the program's name and version.
class Tfrm_About : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_About(QWidget *parent = nullptr);
};
