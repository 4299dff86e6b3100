/*
 * Asks whether an item and everything below it should be removed, and shows them as a tree. The
 * constructor copies texts and icons out of the model once, so later changes to the model do not
 * show here. Nothing is deleted in this code: Yes accepts, No rejects, and the caller acts on the
 * result.
 */
#include "views/qt/ConfirmDeleteDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

#include "views/core/ItemTree.h"

namespace Zel::Views {

ConfirmDeleteDialog::ConfirmDeleteDialog(const ItemTree& model, const std::function<QIcon(int)>& iconOf, int handle,
                                         QWidget* parent)
    : QDialog(parent)
{
    setObjectName("confirmDeleteDialog");
    setWindowTitle("Confirm Item Delete");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setObjectName("warningIcon");
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* text = new QLabel("Are you sure you want to remove the following items from the Database?", this);
    text->setObjectName("question");
    text->setWordWrap(true);
    top->addWidget(icon);
    top->addWidget(text, 1);
    layout->addLayout(top);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName("deleteTree");
    m_tree->setHeaderHidden(true);
    // The node and everything below it, in pre-order, with the source's texts and icons.
    std::map<int, QTreeWidgetItem*> copies;
    for (int h : model.Subtree(handle)) {
        const TreeNode* n = model.Node(h);
        // The starting node's parent lies outside the subtree, so it is not looked up. For the
        // others pre-order ensures that the parent's copy is already in the map; otherwise
        // operator[] would insert a null and the child would land at the top level.
        QTreeWidgetItem* parentCopy = h == handle ? nullptr : copies[n->parent];
        auto* item = parentCopy ? new QTreeWidgetItem(parentCopy) : new QTreeWidgetItem(m_tree);
        item->setText(0, QString::fromStdString(n->text));
        item->setIcon(0, iconOf(h));
        copies[h] = item;
    }
    // Guards against an empty subtree, where topLevelItem(0) is null. Only the first level is
    // opened.
    if (m_tree->topLevelItemCount() > 0)
        m_tree->topLevelItem(0)->setExpanded(true);
    layout->addWidget(m_tree, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->setObjectName("buttons");
    QPushButton* yes = buttons->addButton("&Yes", QDialogButtonBox::AcceptRole);
    yes->setObjectName("yesButton");
    QPushButton* no = buttons->addButton("&No", QDialogButtonBox::RejectRole);
    no->setObjectName("noButton");
    // Enter pressed straight away answers No, so a deletion needs a deliberate choice.
    no->setDefault(true);
    no->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 360);
}

}  // namespace Zel::Views
