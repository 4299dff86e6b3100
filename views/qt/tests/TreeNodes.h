#pragma once
// The tree's node of a record, for the tests of the views.
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace viewstest {

inline QTreeWidgetItem* NodeOf(QTreeWidget& tree, int record)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == record)
            return *it;
    return nullptr;
}

}  // namespace viewstest
