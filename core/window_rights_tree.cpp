/*
 * Builds and reads the check tree of the rights windows. LoadTreeMenu fills the tree from a
 * statement's records and stores each record on its node through attach. CollectCheckedCodes turns
 * the checks into a code string, and CheckTreeByCodes turns such a string back into checks; both
 * find each node's code through TreeRecordOf.
 */
#include "core/window_rights_tree.h"

#include "core/messages.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {
// Stores the record as five strings in the order TreeRecordOf reads them, and makes the node
// checkable with a parent state that follows its children.
void attach(QTreeWidgetItem *node, const TTreeRecord &record)
{
    node->setData(0, TreeRecordRole, QStringList{record.id, record.code, record.name,
                                                 QString::number(record.level), record.parentId});
    node->setFlags(node->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    node->setCheckState(0, Qt::Unchecked);
}
} // namespace

TTreeRecord TreeRecordOf(const QTreeWidgetItem *node)
{
    const QStringList f = node->data(0, TreeRecordRole).toStringList();
    TTreeRecord r;
    // A node that does not carry five stored fields, such as one not made by attach, yields a
    // default record.
    if (f.size() == 5) {
        r.id = f[0];
        r.code = f[1];
        r.name = f[2];
        r.level = f[3].toInt();
        r.parentId = f[4];
    }
    return r;
}

bool LoadTreeMenu(const QString &rootCaption, const QString &statement, const TTreeField &fields,
                  QTreeWidget *tree)
{
    if (statement.trimmed().isEmpty())
        return false;
    const auto read = ReadTreeRecords(statement, fields);
    if (!read) {
        ShowError(QStringLiteral("树型菜单启动失败！"));
        return false;
    }
    const QList<TTreeRecord> &records = *read;
    tree->clear();
    const QString rootText = QStringLiteral("【") + rootCaption + QStringLiteral("】");
    auto *root = new QTreeWidgetItem(tree, QStringList{rootText});
    attach(root, {QStringLiteral("0"), QStringLiteral("0"), rootText, 0, QString()});
    // Each id maps to its first node, so a later row with the same id is still shown, but its
    // children attach to the first node. The root answers to id "0", so rows whose parent is "0"
    // sit under it.
    QHash<QString, QTreeWidgetItem *> byId{{QStringLiteral("0"), root}};
    for (const TTreeRecord &record : records) {
        // Parents come before their children in code order; an unknown parent means the root.
        QTreeWidgetItem *parent = byId.value(record.parentId, root);
        auto *node = new QTreeWidgetItem(parent, QStringList{record.code + QLatin1Char(':') + record.name});
        attach(node, record);
        if (!byId.contains(record.id))
            byId.insert(record.id, node);
    }
    root->setExpanded(true);
    tree->setCurrentItem(root);
    return true;
}

QString CollectCheckedCodes(QTreeWidget *tree)
{
    QString codes;
    QTreeWidgetItemIterator it(tree);
    bool first = true;
    for (; *it; ++it) {
        if (first) { // the root node
            first = false;
            continue;
        }
        if ((*it)->checkState(0) != Qt::Unchecked)
            codes += TreeRecordOf(*it).code + QLatin1Char('&');
    }
    // With codes a and b checked, codes is "a&b&" and the result is "&a&b&", so every code sits
    // between two separators, as CheckTreeByCodes expects.
    return codes.isEmpty() ? codes : QLatin1Char('&') + codes;
}

void CheckTreeByCodes(const QString &rights, QTreeWidget *tree, const QString &separator)
{
    // Set leaves first state by state without the automatic parent update fighting us.
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes.append(*it);
    for (QTreeWidgetItem *node : nodes)
        node->setFlags(node->flags() & ~Qt::ItemIsAutoTristate);
    for (QTreeWidgetItem *node : nodes) {
        // The separators around the code keep "1" from matching inside "&12&"; with "&" as the
        // separator, the string "&a&b&" checks a and b.
        const bool granted = rights.contains(separator + TreeRecordOf(node).code + separator);
        node->setCheckState(0, granted ? Qt::Checked : Qt::Unchecked);
    }
    for (QTreeWidgetItem *node : nodes)
        node->setFlags(node->flags() | Qt::ItemIsAutoTristate);
}
