#pragma once
// The second list some registers keep beside their rows (a package's contents, a counted-card
// type's items): a group with an add and a remove button over a read-only grid of its own
// records. It sits in a panel of its own, so the editors' locks do not reach it and the
// buttons work in every state of the window.
#include "maintenance/record_list.h"

#include <QList>
#include <QString>

class QGroupBox;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QWidget;

struct ItemPanelNames {
    const char *panel;   // the panel's objectName
    QString caption;     // the group's caption
    const char *group;   // the group's objectName
    const char *add;     // objectName and text of the add button
    QString addText;
    const char *remove;  // objectName and text of the remove button
    QString removeText;
    const char *grid;    // the grid's objectName
};

struct ItemPanel {
    QWidget *panel = nullptr;
    QGroupBox *group = nullptr;
    QVBoxLayout *groupLayout = nullptr;  // for what a window adds below the grid
    QToolButton *add = nullptr;
    QToolButton *remove = nullptr;
    RecordList *records = nullptr;       // owned by `owner`
    QTableView *grid = nullptr;
};

// The panel as a child of `parent`, its records (with these columns) a child of `owner`; the
// grid's current row is the records' current row.
ItemPanel NewItemPanel(QWidget *owner, QWidget *parent, const ItemPanelNames &names,
                       const QList<RecordColumn> &columns);
