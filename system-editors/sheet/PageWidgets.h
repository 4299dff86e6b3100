#pragma once
// Small helpers the system pages share for their combo boxes.
#include <QComboBox>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "document/ItemEditors.h"

class EditorLaunchers;
class QHBoxLayout;
class QPushButton;
#include "systems/drivers/ComboList.h"

namespace Zel::SystemEditors {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// Replaces the entries (item data in Qt::UserRole) without signals.
void FillCombo(QComboBox* box, const ComboList& list);
// The selected entry's item data; -1 without a selection.
std::int32_t ComboData(const QComboBox* box);
// Selects the entry of `data` without signals; none (or the first entry when
// asked) when no entry has it. True when one has it.
bool SelectComboData(QComboBox* box, std::int32_t data, bool firstWhenMissing = false);

// A combo box that the document's object and node commands refill.
// A drop-down list with its buttons beside it: "+" (new) and, when named, "p" (edit).
struct ComboRow {
    QComboBox* combo = nullptr;
    QPushButton* add = nullptr;
    QPushButton* edit = nullptr;
    QHBoxLayout* layout = nullptr;
};
ComboRow MakeComboRow(QWidget* parent, const char* name, const char* addName, const char* editName = nullptr);

// The "+" beside an object list runs the document's new-object command;
// `made` follows when it made one.
void ConnectNewObject(QPushButton* add, QComboBox* objects, EditorLaunchers& doc, std::function<void()> made);
// The "+" and "p" beside a node list run the document's node commands for the
// object chosen in `objects`; `made` follows the "+" (may be empty).
void ConnectNodeButtons(QPushButton* add, QPushButton* edit, QComboBox* nodes, QComboBox* objects, EditorLaunchers& doc,
                        std::function<void()> made = {});

class ComboTarget : public Zel::Doc::IComboTarget {
public:
    explicit ComboTarget(QComboBox* box) : m_box(box) {}
    void Fill(const ComboList& entries) override { FillCombo(m_box, entries); }
    void SelectData(std::int32_t data) override { SelectComboData(m_box, data); }

private:
    QComboBox* m_box;
};

}  // namespace Zel::SystemEditors
