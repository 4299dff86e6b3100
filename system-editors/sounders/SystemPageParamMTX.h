#pragma once
// The multi-transducer echo sounder page: the carrying object, the sound
// velocity, the draft correction and the stabilisation of the unit.
#include "controls/wizard/WizardPage.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/core/MtxRules.h"

class QComboBox;
class QPushButton;

namespace Zel::SystemEditors {

class CSystemWizSheet;

class CSystemPageParamMTX : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit CSystemPageParamMTX(CSystemWizSheet& sheet);

    void activate() override;
    Zel::Controls::Leave back() override;
    bool save(bool validate) override;

private:
    std::span<std::uint8_t> block() const;
    void showVelocity();

    CSystemWizSheet& m_sheet;
    MtxValues m_values;
    QComboBox* m_object = nullptr;
    QPushButton* m_newObject = nullptr;
    VelocityGroup m_velocity;
    QRadioButton* m_draftNone = nullptr;
    QRadioButton* m_draftNodes = nullptr;
    StabilisationGroup m_stab;
};

}  // namespace Zel::SystemEditors
