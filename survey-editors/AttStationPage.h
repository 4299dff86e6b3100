#pragma once
// The "ATT Station" page and the tide-table sheet it is shown in: the page
// lists the stations of the tide-station file, shows the chosen one and
// starts the external tide program; a folder watcher makes it reload the
// list when that program saves the file.
#include <functional>
#include <memory>

#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "document/ItemEditors.h"
#include "survey/tides/AttStationPageModel.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class MaskedLineEdit;
struct EditorContext;

namespace Zel::SurveyEditors {

inline constexpr int kAttStationPage = 234;

class AttStationPage : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    // `units`: the entries of the unit list (texts with their unit codes).
    // The page shares the model, so the model's watcher stops before the handler goes.
    // `precision`: the position shows the extra decimals of the geographic format.
    // `templateUnit`: the unit code the list selects for a station record without a unit of
    // the list (a new ATT node): the template's own unit.
    AttStationPage(std::shared_ptr<Zel::Tides::AttStationPageModel> model, const ComboList& units,
                   bool precision = false, QWidget* parent = nullptr, std::int32_t templateUnit = -1);
    ~AttStationPage() override;

    void activate() override;
    Zel::Controls::Leave back() override;
    bool finish() override;

    // Reloads the list when the file changed (the watcher's call lands here).
    void stationFileChanged();

private:
    void showModel();
    void stationChosen(int index);
    void editTideStations();

    std::shared_ptr<Zel::Tides::AttStationPageModel> m_shared;
    Zel::Tides::AttStationPageModel& m_model;
    std::unique_ptr<Zel::Tides::FileChangeEventHandler> m_handler;
    bool m_filling = false;
    QComboBox *m_station, *m_unit, *m_level;
    QLineEdit *m_number, *m_timeZone, *m_comment, *m_suffix, *m_file;
    MaskedLineEdit *m_latitude, *m_longitude;
    QDateEdit* m_date;
    QLabel* m_positionNote;
    std::int32_t m_templateUnit;
};

// Makes the page that edits the fixed node of an ATT station; the sheet owns the node item.
using FixedNodePageMaker =
    std::function<Zel::Controls::WizardPage*(const EditorContext& context, CItemData& fixedNode)>;

// The tide-table sheet for an ATT node: the fixed-node page (when a maker is
// given) and the station page over the model, with the fixed node item whose
// position the station page sets.
class AttStationSheet : public Zel::Controls::WizardSheet {
    Q_OBJECT
public:
    AttStationSheet(const EditorContext& context, int mode, int index, int fixedNodeIndex,
                    Zel::Tides::AttStationEnvironment environment, const FixedNodePageMaker& fixedNodePage = {},
                    QWidget* parent = nullptr);
    Zel::Tides::AttStationPageModel& model() { return *m_model; }
    std::unique_ptr<CItemData> takeFixedNode() { return std::move(m_fixedNode); }

private:
    std::unique_ptr<CItemData> m_fixedNode;
    std::shared_ptr<Zel::Tides::AttStationPageModel> m_model;
};

}  // namespace Zel::SurveyEditors
