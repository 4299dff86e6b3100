#pragma once
// The "Location" and "Transducers" groups the transducer pages share: the
// object list with "+", the transducer list and its Add, Remove and "p".
#include "document/ItemEditors.h"

class QPushButton;
class QComboBox;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

namespace Zel::SystemEditors {

struct TransducerGroup {
    QComboBox* object = nullptr;
    QPushButton* newObject = nullptr;
    QTreeWidget* list = nullptr;
    QPushButton* add = nullptr;
    QPushButton* remove = nullptr;
    QPushButton* editNode = nullptr;
};
// Adds both groups to `layout`.
TransducerGroup MakeTransducerGroup(QWidget* parent, QVBoxLayout* layout);

// A combo target for the node editor where no list is to be refilled.
class NoComboTarget : public Zel::Doc::IComboTarget {
public:
    void Fill(const ComboList&) override {}
    void SelectData(std::int32_t) override {}
};

}  // namespace Zel::SystemEditors
