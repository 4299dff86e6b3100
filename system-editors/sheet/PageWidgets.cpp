#include "system-editors/sheet/PageWidgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include "document/EditorLaunchers.h"

namespace Zel::SystemEditors {

void FillCombo(QComboBox* box, const ComboList& list)
{
    const QSignalBlocker block(box);
    box->clear();
    for (const ComboItem& item : list)
        box->addItem(Q(item.text), item.data);
}

std::int32_t ComboData(const QComboBox* box) { return box->currentIndex() < 0 ? -1 : box->currentData().toInt(); }

bool SelectComboData(QComboBox* box, std::int32_t data, bool firstWhenMissing)
{
    const QSignalBlocker block(box);
    const int at = box->findData(data);
    if (at < 0 && firstWhenMissing && box->count() > 0)
        box->setCurrentIndex(0);
    else
        box->setCurrentIndex(at);
    return at >= 0;
}

ComboRow MakeComboRow(QWidget* parent, const char* name, const char* addName, const char* editName)
{
    ComboRow row;
    row.combo = new QComboBox(parent);
    row.combo->setObjectName(name);
    row.layout = new QHBoxLayout;
    row.layout->addWidget(row.combo, 1);
    row.add = new QPushButton("+", parent);
    row.add->setObjectName(addName);
    row.layout->addWidget(row.add);
    if (editName) {
        row.edit = new QPushButton("p", parent);
        row.edit->setObjectName(editName);
        row.layout->addWidget(row.edit);
    }
    return row;
}

void ConnectNewObject(QPushButton* add, QComboBox* objects, EditorLaunchers& doc, std::function<void()> made)
{
    QObject::connect(add, &QPushButton::clicked, objects, [objects, &doc, made] {
        ComboTarget target(objects);
        if (doc.NewObjectForCombo(&target) >= 0 && made)
            made();
    });
}

void ConnectNodeButtons(QPushButton* add, QPushButton* edit, QComboBox* nodes, QComboBox* objects, EditorLaunchers& doc,
                        std::function<void()> made)
{
    QObject::connect(add, &QPushButton::clicked, nodes, [nodes, edit, objects, &doc, made] {
        ComboTarget target(nodes);
        // The list is refilled with its signals blocked: the node made is selected, and editable, here.
        if (doc.NewNodeForCombo(ComboData(objects), &target, false) >= 0 && edit)
            edit->setEnabled(nodes->currentIndex() >= 0);
        if (made)
            made();
    });
    QObject::connect(edit, &QPushButton::clicked, nodes, [nodes, &doc] {
        ComboTarget target(nodes);
        doc.EditNodeForCombo(ComboData(nodes), &target, false);
    });
}

}  // namespace Zel::SystemEditors
