#pragma once
// The multibeam parameters page: transducer set-up, nodes and mounting angles
// in a grid, beams per ping, slot, sound velocity and stabilisation.
#include <optional>
#include <vector>

#include "controls/wizard/WizardPage.h"
#include "system-editors/core/MbeRules.h"

class GridView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Zel::SystemEditors {

class CSystemWizSheet;

class CSystemPageParamMBE : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit CSystemPageParamMBE(CSystemWizSheet& sheet);

    void activate() override;
    Zel::Controls::Leave back() override;
    bool save(bool validate) override;

private:
    std::span<std::uint8_t> block() const;
    void readModel();
    void buildGrid();
    void showValues();
    // Takes the grid into the values; false at a row without a valid node
    // or number (only with `validate`).
    bool readGrid(bool validate, bool* rebuild = nullptr);
    void cellEdited();
    void newNode(bool rx);
    void editNode(bool rx);
    void updateVelocityState();

    CSystemWizSheet& m_sheet;
    MbeValues m_values;
    std::vector<int> m_kinds;
    std::int32_t m_objectId = -1;
    bool m_created = false;  // the block was made in this run: the object may be chosen
    std::optional<std::int32_t> m_forced;
    bool m_slotListShown = false;
    bool m_slotEditShown = false;
    std::int32_t m_slot = 1;

    GridView* m_grid = nullptr;
    QPushButton* m_newTx = nullptr;
    QPushButton* m_editTx = nullptr;
    QPushButton* m_newRx = nullptr;
    QPushButton* m_editRx = nullptr;
    QLineEdit* m_beams = nullptr;
    QLabel* m_slotLabel = nullptr;
    QLineEdit* m_slotEdit = nullptr;
    QComboBox* m_slotList = nullptr;
    QRadioButton* m_fromUnit = nullptr;
    QRadioButton* m_manual = nullptr;
    QLineEdit* m_velocity = nullptr;
    QLabel* m_velocityUnit = nullptr;
    QCheckBox* m_roll = nullptr;
    QCheckBox* m_pitch = nullptr;
    QCheckBox* m_heave = nullptr;
};

}  // namespace Zel::SystemEditors
