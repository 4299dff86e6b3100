// After an edit the tree keeps the nodes that stay: only what the edit touched changes, and
// the widget then shows what a whole build of the same nodes shows.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cstring>
#include <string>
#include <vector>

#include "views/core/tests/SurveyTemplateFixture.h"
#include "views/qt/tests/TreeNodes.h"
#include "views/qt/ItemTreeView.h"
#include "views/qt/MainFrame.h"

using namespace Zel::Views;
using viewstest::NodeOf;

namespace {

// Every node in tree order: its depth, text, record and icon.
std::vector<std::string> Rows(QTreeWidget& tree)
{
    std::vector<std::string> rows;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        rows.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + (*it)->text(0).toStdString() + " #" +
                       std::to_string((*it)->data(0, Qt::UserRole).toInt()) + " icon " +
                       std::to_string((*it)->icon(0).cacheKey()));
    }
    return rows;
}

// The rows after the edit, then those of every widget node made anew from the same nodes
// (the restore of the selection does that).
void ExpectAsAWholeBuild(CTamsoraDoc& doc, QTreeWidget& tree, const char* edit)
{
    SCOPED_TRACE(edit);
    const auto rows = Rows(tree);
    doc.UpdateAllViews(hintRestoreSelection);
    EXPECT_EQ(rows, Rows(tree));
}

TEST(ItemTreeView, AnEditKeepsTheNodesThatStayAndGivesTheWholeBuildsTree)
{
    viewstest::SurveyTemplate t = viewstest::NewSurveyTemplate();
    CTamsoraDoc& doc = *t.doc;
    MainFrame frame(doc);
    doc.UpdateAllViews(hintRebuildTree);
    ItemTreeView& tree = frame.Tree();
    ASSERT_GT(Rows(tree).size(), 10u);

    // The node renamed: its row alone changes; the vessel's row stays the same node, collapsed
    // as the user left it, and the profile stays selected.
    QTreeWidgetItem* vessel = NodeOf(tree, t.vessel);
    QTreeWidgetItem* profile = NodeOf(tree, t.profile);
    ASSERT_TRUE(vessel && profile);
    vessel->setExpanded(false);
    tree.setCurrentItem(profile);
    const auto before = Rows(tree);
    std::memcpy(GetItemRecordBlock(doc.items[static_cast<std::size_t>(t.node)], 201, 1) + 8, "Mast\0\0\0", 7);
    doc.UpdateAllViews(hintRefreshItem, t.node);
    EXPECT_EQ(NodeOf(tree, t.vessel), vessel);
    EXPECT_FALSE(vessel->isExpanded());
    EXPECT_EQ(tree.currentItem(), profile);
    EXPECT_TRUE(profile->isSelected());
    const auto after = Rows(tree);
    ASSERT_EQ(after.size(), before.size());
    int changed = 0;
    for (std::size_t i = 0; i < after.size(); ++i)
        changed += after[i] != before[i];
    EXPECT_EQ(changed, 1);
    EXPECT_NE(NodeOf(tree, t.node)->text(0).toStdString().find("Mast"), std::string::npos);
    ExpectAsAWholeBuild(doc, tree, "renamed");

    // An item added, then one deleted, which moves the records after it down by one.
    profile = NodeOf(tree, t.profile);
    tree.setCurrentItem(profile);
    const int added = viewstest::AddItem(doc, typeVelocityProfile, 193, {7}, "Second profile", 8);
    doc.UpdateAllViews(hintInsertItem, added);
    ASSERT_NE(NodeOf(tree, added), nullptr);
    ExpectAsAWholeBuild(doc, tree, "inserted");

    profile = NodeOf(tree, t.profile);
    tree.setCurrentItem(profile);
    ASSERT_LT(t.observation, t.profile);
    doc.UpdateAllViews(hintDeleteItem, t.observation);
    EXPECT_EQ(tree.currentItem(), profile) << "the profile's node kept, its record one down";
    EXPECT_EQ(profile->data(0, Qt::UserRole).toInt(), t.profile - 1);
    ExpectAsAWholeBuild(doc, tree, "deleted");

    // The selected item deleted: nothing is chosen in its place.
    ASSERT_LT(t.node, t.observation);
    QTreeWidgetItem* node = NodeOf(tree, t.node);
    ASSERT_NE(node, nullptr);
    tree.setCurrentItem(node);
    doc.UpdateAllViews(hintDeleteItem, t.node);
    EXPECT_EQ(tree.currentItem(), nullptr);
    EXPECT_TRUE(tree.selectedItems().isEmpty());
    ExpectAsAWholeBuild(doc, tree, "selected deleted");
}

}  // namespace
