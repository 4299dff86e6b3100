/*
 * Declares two pages that share one model by reference and the sheet that owns it. The pages keep
 * no station data of their own: activate() reads the model into the widgets, and save(), back()
 * and finish() carry the widgets' contents back.
 */
#pragma once
// The reference-station wizard: the station's parameters, then its
// administration texts. It works on its own copy of the station item.
#include <cstdint>
#include <memory>

#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "document/ItemEditors.h"
#include "system-editors/core/ReferenceStationRules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class MaskedLineEdit;

namespace Zel::SystemEditors {

class ReferenceStationParamPage : public Zel::Controls::WizardPage {
public:
    explicit ReferenceStationParamPage(ReferenceStationModel& model, QWidget* parent = nullptr);
    void activate() override;
    // Returns false when the model refuses an entry, after putting the focus on the field
    // concerned.
    bool save(bool validate) override;

private:
    // Belongs to the sheet, so the page must not use it once the sheet is gone.
    ReferenceStationModel& m_model;
    QLineEdit* m_name;
    MaskedLineEdit* m_latitude;
    MaskedLineEdit* m_longitude;
    QLineEdit* m_height;
    QLabel* m_heightUnit;
    QComboBox* m_datum;
    QLineEdit* m_sd;
    QLabel* m_sdUnit;
    QLineEdit* m_slot1;
    QLineEdit* m_slot2;
    // Kept apart from the edit because both have to be hidden when the station has no second slot.
    QLabel* m_slot2Label;
};

class ReferenceStationAdminPage : public Zel::Controls::WizardPage {
public:
    explicit ReferenceStationAdminPage(ReferenceStationModel& model, QWidget* parent = nullptr);
    void activate() override;
    Zel::Controls::Leave back() override;
    bool finish() override;

private:
    // Shared by back() and finish(), so both ways off the page keep the texts.
    void store();
    ReferenceStationModel& m_model;
    QLineEdit* m_operator;
    QLineEdit* m_component;
    QLineEdit* m_description;
};

class ReferenceStationSheet : public Zel::Controls::WizardSheet {
public:
    ReferenceStationSheet(const EditorContext& context, int mode, int index, std::int32_t systemId,
                          std::int32_t lastStationId, std::int32_t slotCount, const sItemData* record = nullptr,
                          QWidget* parent = nullptr);
    // Gives the runner access to the result once the wizard has ended.
    ReferenceStationModel& model() { return m_model; }

private:
    ReferenceStationModel m_model;
};

// Runs the wizard; a new station takes its number from `lastStationId`, which
// advances only when the wizard is finished.
Zel::Doc::EditedItem RunReferenceStationWizard(int mode, const EditorContext& context, int index, std::int32_t systemId,
                                               std::int32_t& lastStationId, std::int32_t slotCount,
                                               const sItemData* record = nullptr, QWidget* parent = nullptr);

}  // namespace Zel::SystemEditors
