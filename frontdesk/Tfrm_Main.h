#pragma once
#include "core/result.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTimer;

// The main window: the board of hand tags and rooms by zone, the selected bill's state and
// lines, the desk commands, and the menu bar and toolbar that open every other window.
class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    // The board.
    void FullReload(int filter);
    Result<> StatusRefresh();
    bool QuickFind(const QString &text);
    int Filter() const { return filter_; }
    int SelectedIndex() const { return selectedIndex_; }
    QListWidget *ActiveList() const;
    // After a command: refresh the states and select the remembered icon of the active tab
    // again (the tab decides whether it is a hand tag or a room).
    void Reselect(bool room);

    // Both timers; paused while a catalogue window is open, stopped for good when the
    // connection is lost.
    void PauseTimers();
    void ResumeTimers();
    bool TimersRunning() const;
    void BoardTick();
    void BookingTick();
    // The error display of every error no window catches: its text is the cause.
    void ShowUncaughtError(const QString &message);
    // A failure the window does not answer with a message of its own: a lost connection is
    // told once and stops both timers for good; any other cause shows the "出错原因：" box.
    void ShowDatabaseError(const Error &error);

    void showOperator();
    void tickClock();
    void LoadSetCollectIgnoringErrors();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Command;
    void buildLayout();
    void buildMenus();
    void buildToolbar();
    void buildContextMenus();
    void buildTabs();
    QListWidget *listForZone(const QString &itemcode);
    QListWidget *extraList();
    QListWidget *addZoneTab(const QString &code, const QString &caption, const QString &typecode);
    void selectItem(QListWidget *list, QListWidgetItem *item, bool room);
    void popupFor(QListWidget *list, const QPoint &pos);
    void activateItem(QListWidgetItem *item, bool room);
    void setCommandStates(int status, bool room, const QString &code);
    void fillStatePanel(const QString &code, bool room, int status);
    void clearStatePanel();
    void applyTotals(const struct BoardTotals &totals);
    bool activeTabIsRoomZone() const;
    bool hasSelection() const;
    QString selectedCode() const;
    void setIconSizeMode(bool large);

    // Commands.
    void openBill(const QString &code, bool room);
    void addConsume();
    void checkout(bool room);
    void bookOrCancel(bool room);
    void deskCommand(QAction *command, const QString &window, const QString &right, bool room);
    void stopRoom();
    void cancelBooking(const QString &code, bool room);
    void openWindow(const QString &className, const QString &right, bool pauseTimers, const QString &code = QString());
    void openReport(const QString &condition, const QString &result, const QString &right);
    QAction *windowEntry(QMenu *menu, const QString &caption, const QString &right, const QString &className,
                         bool pauseTimers = false, const QString &code = QString());
    void toolbarOpenBill();
    void toolbarCheckout();
    void refreshToolbarStates();

    QTabWidget *pgc_board;
    QHash<QString, QListWidget *> lists_;          // zone code → its list
    QHash<QString, QListWidgetItem *> icons_;      // place code → its icon (since the last full reload)
    QListWidget *extraList_ = nullptr;
    QListWidgetItem *justSelected_ = nullptr;  // made current by the press being handled
    QTableView *dbg_detail;
    QStandardItemModel *detailModel;
    QLineEdit *edt_find;
    QLabel *lbl_starttitle, *lbl_starttime, *lbl_usedtime, *lbl_amount, *lbl_persons, *lbl_state;
    QHash<QString, QLabel *> totalLabels_;
    QLabel *lbl_operator, *lbl_clock, *lbl_logintime;
    QTimer *clockTimer, *boardTimer, *bookingTimer;

    QMenu *tagMenu, *roomMenu;
    QAction *act_openbill, *act_checkout, *act_addconsume, *act_book, *act_changehand, *act_conbill, *act_fenchai;
    QAction *act_openroom, *act_roomcheckout, *act_stoproom, *act_changeroom, *act_bookroom;
    QAction *tb_openbill, *tb_addconsume, *tb_checkout;

    int filter_ = 5;
    int selectedIndex_ = -1;
    bool largeIcons_ = true;
    bool shown_ = false;
    bool connectionLost_ = false;
    int timerPauses_ = 0;
};
