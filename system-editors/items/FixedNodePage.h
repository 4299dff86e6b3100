#pragma once
// The fixed node page and the sheet the node launcher shows it in.
#include <memory>
#include <optional>
#include <string>

#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "document/ItemEditors.h"
#include "system-editors/core/FixedNodeRules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace Zel::SystemEditors {

class FixedNodePage : public Zel::Controls::WizardPage {
public:
    explicit FixedNodePage(FixedNodeModel& model, QWidget* parent = nullptr);
    // A page that keeps its model.
    explicit FixedNodePage(std::unique_ptr<FixedNodeModel> model, QWidget* parent = nullptr);
    void activate() override;
    bool save(bool validate) override;

private:
    FixedNodeModel::Entry entry() const;
    void layoutRows();
    // A click on the other coordinate form: the chart datum converts the fields.
    void switchForm();
    void showCoordinates(const FixedNodeModel::Entry& e);
    // The datum check of a chosen height model; a refusal selects `fallback`.
    bool checkModelDatum(QComboBox* box, std::int32_t fallback);
    void fillVertical(std::int32_t vertical);
    void fillLevel(std::int32_t level);
    // Selects the entry of a stored model code, `fallback` when it is missing.
    void selectModel(QComboBox* box, std::int32_t code, std::int32_t fileCode, const std::string& file,
                     std::int32_t fallback);
    // A file model (900, 1900) chosen: the height model line database gives its file.
    void pickModelFile(bool level);

    std::unique_ptr<FixedNodeModel> m_owned;
    FixedNodeModel& m_model;
    QLineEdit* m_name;
    QRadioButton* m_geographic;
    QRadioButton* m_grid;
    QLineEdit* m_latitude;
    QLineEdit* m_longitude;
    QLineEdit* m_easting;
    QLineEdit* m_northing;
    QComboBox* m_gridSystem;
    QComboBox* m_datum;
    QLineEdit* m_stationHeight;
    QLineEdit* m_instrumentHeight;
    QComboBox* m_vertical;
    QComboBox* m_level;
    QLineEdit* m_heightOffset;
    QLabel* m_note = nullptr;
    std::optional<FixedNodeModel::Entry> m_beforeSwitch;
    std::string m_verticalFile, m_levelFile;
    QWidget* m_geoRows;
    QWidget* m_gridRows;
};

class FixedNodeSheet : public Zel::Controls::WizardSheet {
public:
    FixedNodeSheet(const EditorContext& context, int mode, int index, QWidget* parent = nullptr);
    FixedNodeModel& model() { return m_model; }

private:
    FixedNodeModel m_model;
};

// The first page of an ATT station's tide-table sheet: it edits the station's
// fixed node `node` (owned by the sheet) without station and instrument height.
Zel::Controls::WizardPage* MakeAttFixedNodePage(const EditorContext& context, CItemData& node);

// The node launcher's sheet for a fixed node.
Zel::Doc::EditedItem RunFixedNodeSheet(const EditorContext& context, int mode, int index, QWidget* parent = nullptr);

}  // namespace Zel::SystemEditors
