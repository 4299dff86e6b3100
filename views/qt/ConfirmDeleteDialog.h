#pragma once
// "Confirm Item Delete": the node about to go with everything below it.
#include <QDialog>

class QTreeWidget;

namespace Zel::Views {

class ItemTreeView;

class ConfirmDeleteDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDeleteDialog(ItemTreeView& source, int handle, QWidget* parent = nullptr);
    QTreeWidget* Tree() const { return m_tree; }

private:
    QTreeWidget* m_tree = nullptr;
};

}  // namespace Zel::Views
