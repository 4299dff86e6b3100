#pragma once
// The side-scan sonar general page: the carrying object, the associated
// multibeam, the sound velocity and the make and model.
#include "controls/wizard/WizardPage.h"
#include "system-editors/sheet/FieldEdits.h"
#include "system-editors/core/SssRules.h"

class QComboBox;
class QPushButton;

namespace Zel::SystemEditors {

class CSystemWizSheet;

class CSystemPageParamSSSGen : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit CSystemPageParamSSSGen(CSystemWizSheet& sheet);

    void activate() override;
    Zel::Controls::Leave back() override;
    bool save(bool validate) override;

private:
    std::span<std::uint8_t> block() const;
    void onObjectChanged();
    void fillModels(std::int32_t manufacturer);
    void store();

    CSystemWizSheet& m_sheet;
    SssGeneral m_values;
    std::int32_t m_type = 0;

    QComboBox* m_object = nullptr;
    QPushButton* m_newObject = nullptr;
    QComboBox* m_system = nullptr;
    VelocityGroup m_velocity;
    QComboBox* m_manufacturer = nullptr;
    QComboBox* m_model = nullptr;
};

}  // namespace Zel::SystemEditors
