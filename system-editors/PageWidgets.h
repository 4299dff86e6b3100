#pragma once
// Small helpers the system pages share for their combo boxes.
#include <QComboBox>
#include <QString>

#include <cstdint>
#include <string>

#include "document/ItemEditors.h"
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
class ComboTarget : public Zel::Doc::IComboTarget {
public:
    explicit ComboTarget(QComboBox* box) : m_box(box) {}
    void Fill(const ComboList& entries) override { FillCombo(m_box, entries); }
    void SelectData(std::int32_t data) override { SelectComboData(m_box, data); }

private:
    QComboBox* m_box;
};

}  // namespace Zel::SystemEditors
