#include "system-editors/TransducerGroup.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "system-editors/PageWidgets.h"

namespace Zel::SystemEditors {

TransducerGroup MakeTransducerGroup(QWidget* parent, QVBoxLayout* layout)
{
    TransducerGroup g;
    auto* location = new QGroupBox("Location", parent);
    auto* loc = new QFormLayout(location);
    const ComboRow objectRow = MakeComboRow(parent, "object", "newObject");
    g.object = objectRow.combo;
    g.newObject = objectRow.add;
    loc->addRow("&Object:", objectRow.layout);
    layout->addWidget(location);

    auto* transducers = new QGroupBox("Transducers", parent);
    auto* tl = new QVBoxLayout(transducers);
    g.list = new QTreeWidget(parent);
    g.list->setObjectName("transducers");
    g.list->setRootIsDecorated(false);
    g.list->setHeaderLabels({"Transducer", "Slot"});
    tl->addWidget(g.list);
    auto* buttons = new QHBoxLayout;
    g.add = new QPushButton("&Add", parent);
    g.add->setObjectName("add");
    g.remove = new QPushButton("&Remove", parent);
    g.remove->setObjectName("remove");
    g.editNode = new QPushButton("p", parent);
    g.editNode->setObjectName("editNode");
    buttons->addWidget(g.add);
    buttons->addWidget(g.remove);
    buttons->addWidget(g.editNode);
    buttons->addStretch(1);
    tl->addLayout(buttons);
    layout->addWidget(transducers);
    return g;
}

}  // namespace Zel::SystemEditors
