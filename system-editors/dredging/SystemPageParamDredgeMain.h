#pragma once
// The dredging main page: the dredger type with its picture, the production
// computations, the dredging status source with its translation, and the
// update rate of the dredging computation.
#include <array>
#include <functional>
#include <span>
#include <vector>

#include "controls/wizard/WizardPage.h"
#include "system-editors/core/DredgeMainRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace Zel::Controls {
class WizardPicture;
}

namespace Zel::SystemEditors {

class CSystemWizSheet;

// Edits the status translation table of a copy of the dredging main record
// (which dredge cycle states the source reports, and the value of each); true
// on OK with the copy changed. `eventing` labels the values as event ids.
using StatusTranslationEditor = std::function<bool(QWidget* parent, std::span<std::uint8_t> record, bool eventing)>;
// Replaces the dialog (an empty editor restores the plain one of this page).
void SetStatusTranslationEditor(StatusTranslationEditor editor);

class CSystemPageParamDredgeMain : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit CSystemPageParamDredgeMain(CSystemWizSheet& sheet);

    void activate() override;
    Zel::Controls::Leave back() override;
    bool save(bool validate) override;

private:
    std::uint8_t* block() const;
    void fillSources(std::int32_t type, std::int32_t select);
    void updateStates();
    void typeChanged();

    CSystemWizSheet& m_sheet;
    std::vector<std::uint8_t> m_copy;  // carries the translation until the page stores

    QComboBox* m_type = nullptr;
    Zel::Controls::WizardPicture* m_picture = nullptr;
    QCheckBox* m_density = nullptr;
    QCheckBox* m_pmo = nullptr;
    QCheckBox* m_tds = nullptr;
    QComboBox* m_source = nullptr;
    QPushButton* m_translation = nullptr;
    QLabel* m_note = nullptr;
    QComboBox* m_rate = nullptr;
};

}  // namespace Zel::SystemEditors
