#pragma once
// "Confirm Item Delete": the node about to go with everything below it.
#include <QDialog>
#include <QIcon>

#include <functional>

class QTreeWidget;

namespace Zel::Views {

class ItemTree;

class ConfirmDeleteDialog : public QDialog {
    Q_OBJECT
public:
    // The node `handle` of `model` and its subtree, each with the icon `iconOf` gives it.
    ConfirmDeleteDialog(const ItemTree& model, const std::function<QIcon(int)>& iconOf, int handle, QWidget* parent);
    QTreeWidget* Tree() const { return m_tree; }

private:
    QTreeWidget* m_tree = nullptr;
};

}  // namespace Zel::Views
