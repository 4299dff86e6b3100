#pragma once
// "Dredging Status Translation": which dredging statuses the dredging
// computer (or eventing system) supports and the value it uses for each. The
// dialog edits a copy of the 552-byte main record; the opener takes `record()`
// back after OK.

#include <cstdint>
#include <span>
#include <vector>

#include "controls/common/EntryDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Zel::ObjectEditors {

class DredgeStatusDialog : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    DredgeStatusDialog(std::span<const std::uint8_t> record, bool eventMode, QWidget* parent = nullptr);
    const std::vector<std::uint8_t>& record() const { return m_record; }
    // "&Default...": asks, then the default table.
    void setDefaults();
    void accept() override;

private:
    void load();
    void updateEnabling();
    std::vector<std::uint8_t> m_record;
    QCheckBox* m_boxes[5];
    QLineEdit* m_edits[5];
    QPushButton* m_ok;
};

}  // namespace Zel::ObjectEditors
