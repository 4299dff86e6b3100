#pragma once
// The general sheet: four wizard pages (line, project, company, media) over
// the model's copy of the general item. Finish hands the copy back; Cancel
// discards it.
#include <memory>
#include <optional>
#include <string>

#include "controls/wizard/WizardSheet.h"
#include "document/ItemEditors.h"
#include "survey/general/GeneralSheetModel.h"
#include "survey/tides/AttStationPageModel.h"

namespace Zel::SurveyEditors {

enum GeneralPageId { kLinePage = 301, kProjectPage = 300, kCompanyPage = 303, kMediaPage = 302 };

class GeneralSheet : public Zel::Controls::WizardSheet {
    Q_OBJECT
public:
    // Throws std::invalid_argument when the items hold no general item.
    explicit GeneralSheet(const CItemDataArray& items, QWidget* parent = nullptr);
    Zel::General::GeneralSheetModel& model() { return m_model; }

private:
    Zel::General::GeneralSheetModel m_model;
};

// The item editors of the survey parameters: the general sheet, the
// tide-table sheet of ATT stations and the velocity-profile dialog.
class QtSurveyItemEditors : public Zel::Doc::IItemEditors {
public:
    Zel::Doc::EditedItem RunGeneralSheet(const EditorContext& context) override;
    Zel::Doc::AttStationEdit RunAttStationSheet(const EditorContext& context, int mode, int index,
                                                int fixedNodeIndex) override;
    // Mode 1 (new) or 3 (edit the item at `index`; outside the items an
    // invalid-argument error); other modes end as cancelled.
    Zel::Doc::EditedItem RunVelocityProfileDialog(int mode, const EditorContext& context, int index,
                                                  Zel::Doc::ProfileImportSettings& settings) override;
    // The folder the profile import starts in (by default the project's
    // folder of text files).
    void SetProfileDataFolder(std::string folder) { m_profileDataFolder = std::move(folder); }
    // Folders, clock and tide program of the ATT station page (by default
    // the product folders, the system clock and "tidewright" on PATH).
    void SetAttStationEnvironment(Zel::Tides::AttStationEnvironment environment);
    // The first page of the tide-table sheet, which edits the station's fixed node (the sheet owns
    // `node`); the program gives the system editors' page. Null: the sheet has the station page alone.
    virtual Zel::Controls::WizardPage* MakeAttFixedNodePage(const EditorContext& context, CItemData& node);

private:
    std::shared_ptr<Zel::Tides::AttStationEnvironment> m_attEnvironment;
    std::optional<std::string> m_profileDataFolder;
};

}  // namespace Zel::SurveyEditors
