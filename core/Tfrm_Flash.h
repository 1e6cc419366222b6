#pragma once
#include <QWidget>

// The splash window shown while the program starts and while the main window is built.
class Tfrm_Flash : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Flash(QWidget *parent = nullptr);
    // Shows the window and paints it at once, before any event loop runs.
    void showNow();

protected:
    void paintEvent(QPaintEvent *event) override;
};
