#pragma once
// "Test Geodetic Parameters": a test point carried through the template's
// geodesy from a source to a target datum, with its reports, printing and
// the conversion of coordinate files. Nothing is written to the template.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "controls/common/EntryDialog.h"
#include "controls/common/HtmlControl.h"
#include "database/records/HdrList.h"
#include "geodetic-editors/tools-core/ClassicTestPointSetup.h"
#include "geodetic-editors/tools-core/HeightModelChoices.h"
#include "geodetic-editors/tools-core/TestPointModel.h"
#include "geodetic-editors/tools-core/TestPointReports.h"

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ItemQueries;
class ItemTexts;
struct EditorContext;
struct TemplateModel;

namespace Zel::GeodeticTools {

class TestGeoParDialog : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    // How the dialog asks for a height model's line database; tests answer themselves. Empty: cancelled.
    // Files are chosen through the program's file chooser.
    struct Choosers {
        std::function<std::optional<std::string>(const std::string& current, const std::string& extension,
                                                 const std::string& folder)>
            lineDatabase;
    };

    TestGeoParDialog(const EditorContext& context, bool advancedUser, QWidget* parent = nullptr);
    ~TestGeoParDialog() override;

    // Loads (false) or saves (true) the document's test-point settings.
    void ExchangeSettings(bool save);

    // False when a list has no selection (texts unchanged).
    bool Calculate();
    void ConvertFile();
    void SaveReport();
    void PrintReport();
    void ReferencePoint();
    void OnUnitChanged();

    TestPointModel& Model() { return *m_model; }
    ReportData BuildReportData() const;
    Controls::HtmlControl* Html() const { return m_html; }
    Choosers choosers;

    void done(int result) override;

private:
    void AddSourceKinds(QGridLayout* layout);
    QGroupBox* NewSideGroup(int side);
    void AddButtonsAndReport(QGridLayout* layout);
    void ConnectControls();
    QLineEdit* Edit(int id, bool readOnly);
    QComboBox* Combo(int id);
    void FillLists();
    void FillModelLists();
    void FillModelCombo(QComboBox* combo, const HeightModelList& list);
    // The typed inputs into the model; false when a field is refused (with refuse: said and focused).
    bool ReadInputs(bool refuse);
    void ShowInputs();
    void ShowResults();
    void UpdateControls();
    // Names the list without a selection that kept Calculate from running.
    void ExplainNoCalculation() const;
    TestSideChoice Choice(bool source) const;
    void OnModelChanged(QComboBox* combo, bool source, bool level);
    double CoordinateUnitFactor(int unit) const;
    std::string Text(int id) const;

    TemplateModel& m_doc;  // the template's data: the test point settings are read and written here
    const ItemTexts& m_texts;
    const ItemQueries& m_queries;
    CHdrList m_header;  // the template's records as edited
    std::unique_ptr<IHeightModelCatalogue> m_catalogue;
    bool m_advancedUser;
    GridFileSampler m_sampler;
    ClassicTestPointSetup m_setup;
    std::unique_ptr<TestPointModel> m_model;
    ReportFile m_report;
    int m_unit = 1;
    std::int32_t m_predefinedKind = 0, m_predefinedId = -1;
    std::map<int, QWidget*> m_controls;
    QButtonGroup* m_kinds = nullptr;
    Controls::HtmlControl* m_html = nullptr;
    QLabel* m_areaWarning = nullptr;  // the point lies far outside the projection's area
};

}  // namespace Zel::GeodeticTools
