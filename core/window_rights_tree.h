#pragma once
// The function tree of the rights windows: a check tree whose nodes carry their records.
#include "core/lookups.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Role under which each node keeps its TTreeRecord fields (id, code, name, level, parent).
inline constexpr int TreeRecordRole = 0x0100 + 7;
TTreeRecord TreeRecordOf(const QTreeWidgetItem *node);

// Fills the tree from the statement: a root node "【caption】", then one node per row under
// its parent (or the root), titled code + ":" + name; expands and selects the root. False
// (after "树型菜单启动失败！") on an error, or when the statement is empty.
bool LoadTreeMenu(const QString &rootCaption, const QString &statement, const TTreeField &fields,
                  QTreeWidget *tree);
// "&code&code&…&" of the checked and partly checked nodes, root excluded; empty for none.
QString CollectCheckedCodes(QTreeWidget *tree);
// Checks exactly the nodes whose separator + code + separator occurs in the rights string.
void CheckTreeByCodes(const QString &rights, QTreeWidget *tree, const QString &separator);
