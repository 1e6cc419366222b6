#pragma once
#include "core/window_failures.h"
#include "frontdesk/desk_commands.h"

#include <QHash>
#include <array>
#include <QMainWindow>

class QAction;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QStandardItemModel;
class QTabWidget;
class QTableView;
class QTimer;
struct MainEntry;

// The main window: the board of hand tags and rooms by zone, the selected bill's state and
// lines, the desk commands, and the menu bar and toolbar that open every other window.
class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    // The board.
    // Both rebuild the tabs first when a zone was created, removed or changed meanwhile.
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
    // A failed step of the board, shown as every window shows one (core/window_failures.h),
    // with the timers paused meanwhile; without a message of the step's own, a cause shows the
    // "出错原因：" box. A lost connection is told once and stops both timers for good.
    void ShowFailure(const Error &error, const FailureWording &wording = {});

    void showOperator();
    void tickClock();
    void LoadSetCollectIgnoringErrors();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildMenus();
    void buildToolbar();
    void buildContextMenus();
    void buildTabs();
    // Whether every place's zone has its tab, of the zone's nature.
    bool tabsFitZones(const QList<struct BoardPlace> &places) const;
    void rebuildTabs();
    void setUpEntry(QAction *action, const MainEntry &entry);
    void runEntry(const MainEntry &entry);
    QAction *commandAction(DeskCommand command) const;
    QListWidget *listForZone(const QString &itemcode);
    QListWidget *extraList();
    QListWidget *addZoneTab(const QString &code, const QString &caption, const QString &typecode);
    void selectItem(QListWidget *list, QListWidgetItem *item, bool room);
    void popupFor(QListWidget *list, const QPoint &pos);
    void activateItem(QListWidgetItem *item, bool room);
    void setCommandStates(int status, bool room, const QString &code);
    void fillStatePanel(const QString &code, bool room, int status);
    void clearStatePanel();
    void showGroupRows(bool shown);
    // The tool tips of the occupied places: time since opening and amount so far, from one read
    // of every open bill.
    Result<> showGlances();
    bool glancesStale_ = true;  // the board changed since the tips were read
    void applyTotals(const struct BoardTotals &totals);
    bool activeTabIsRoomZone() const;
    bool hasSelection() const;
    QString selectedCode() const;
    void setIconSizeMode(bool large);

    // Commands.
    void runDeskCommand(DeskCommand command);
    void openBill(const QString &code, bool room);
    void checkout(const QString &code, bool room);
    void bookOrCancel(const QString &code, bool room);
    void cancelBooking(const QString &code, bool room);
    void stopRoom(const QString &code);
    void toolbarOpenBill();
    void openWindow(const MainEntry &entry);
    void openReport(const MainEntry &entry);

    QTabWidget *pgc_board;
    QHash<QString, QListWidget *> lists_;          // zone code → its list
    QHash<QString, QListWidgetItem *> icons_;      // place code → its icon (since the last full reload)
    QListWidget *extraList_ = nullptr;
    QListWidgetItem *justSelected_ = nullptr;  // made current by the press being handled
    QTableView *dbg_detail;
    QStandardItemModel *detailModel;
    QLineEdit *edt_find;
    QLabel *lbl_starttitle, *lbl_starttime, *lbl_usedtime, *lbl_amount, *lbl_persons, *lbl_state;
    QLabel *lbl_grouptags, *lbl_groupamount;  // shown for a tag that pays with others
    QFormLayout *currentForm_;
    QHash<QString, QLabel *> totalLabels_;
    QLabel *lbl_operator, *lbl_clock, *lbl_logintime;
    QTimer *clockTimer, *boardTimer, *bookingTimer;

    static constexpr size_t CommandCount = size_t(DeskCommand::BookRoom) + 1;
    std::array<QAction *, CommandCount> commandActions_{};  // the context menus' actions
    std::array<QMenu *, 2> contextMenus_{};                 // by PlaceKind
    std::array<int, 2> commandStatus_{-1, -1};             // the state the commands of a kind were set for

    int filter_ = 5;
    int selectedIndex_ = -1;
    bool largeIcons_ = true;
    bool shown_ = false;
    bool connectionLost_ = false;
    int timerPauses_ = 0;
};
