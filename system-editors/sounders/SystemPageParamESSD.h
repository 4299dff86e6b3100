#pragma once
// The echo-sounder accuracy page: the a-priori SDs of a single-beam,
// multibeam or multi-transducer sounder.
#include "controls/wizard/WizardPage.h"
#include "system-editors/core/EssdRules.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

namespace Zel::SystemEditors {

class CSystemWizSheet;

class CSystemPageParamESSD : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit CSystemPageParamESSD(CSystemWizSheet& sheet);

    void activate() override;
    Zel::Controls::Leave back() override;
    Zel::Controls::Leave next() override;
    bool finish() override;
    bool save(bool validate) override;

private:
    std::int32_t systemType() const;
    // The block the values come from and go to; null when none.
    std::span<std::uint8_t> block(int ordinal) const;
    int selectedOrdinal() const;
    void load();
    // Reads the edits into m_values; false (with a message) on a bad entry.
    bool readControls();
    void showValues();
    void updateStates();
    // Writes the selected transducer, with "same" every transducer, and the
    // other sounders' blocks when `all`.
    bool store(bool all);

    CSystemWizSheet& m_sheet;
    EssdValues m_values;
    int m_current = 0;
    bool m_filling = false;
    QComboBox* m_type = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_unit1 = nullptr;
    QLabel* m_unit2 = nullptr;
    QLineEdit* m_edit1 = nullptr;
    QLineEdit* m_edit2 = nullptr;
    QRadioButton* m_same = nullptr;
    QRadioButton* m_different = nullptr;
    QGroupBox* m_listBox = nullptr;
    QTreeWidget* m_list = nullptr;
    QLineEdit* m_velocity = nullptr;
    QLabel* m_velocityUnit = nullptr;
    QLineEdit* m_rollOffset = nullptr;
    QLineEdit* m_pitchOffset = nullptr;
    QLineEdit* m_headingOffset = nullptr;
    QLineEdit* m_rollStab = nullptr;
    QLineEdit* m_pitchStab = nullptr;
    QLineEdit* m_heave = nullptr;
    QLabel* m_heaveUnit = nullptr;
    QGroupBox* m_beamBox = nullptr;
    QLineEdit* m_along = nullptr;
    QLineEdit* m_across = nullptr;
    QLineEdit* m_beamTyped = nullptr;  // of a multi-transducer sounder's two beam fields, the one typed last
    QGroupBox* m_steerBox = nullptr;
    QCheckBox* m_steering = nullptr;
    QLineEdit* m_minSteer = nullptr;
};

}  // namespace Zel::SystemEditors
