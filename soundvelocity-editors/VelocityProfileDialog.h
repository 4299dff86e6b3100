#pragma once
// The velocity-profile dialog of a template item (blocks 193 and 194): header,
// pair list with its chart, Add/Edit/Remove/Import and the ray-trace test.
#include <functional>

#include "controls/common/EntryDialog.h"
#include "soundvelocity/ProfileItem.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class MaskedLineEdit;
class QPushButton;
class QTableWidget;

namespace Zel::Svp::ui {

class CDiaVelocityProfile : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    // Edits `item` (a copy the caller owns); the unit labels name the survey unit.
    CDiaVelocityProfile(CItemData& item, IPrompt& prompt, const std::string& depthUnit, QWidget* parent = nullptr);

    // The import dialog: returns true with the profile read.
    void SetImporter(std::function<bool(CVelocityProfile&)> importer) { m_importer = std::move(importer); }
    // The pair dialog for Add and Edit: true when the user confirmed the pair.
    void SetPairEditor(std::function<bool(ProfilePair&)> editor) { m_pairEditor = std::move(editor); }

    CVelocityProfileItemModel& Model() { return m_model; }
    // The survey unit: unit labels, the default SDs shown for stored SDs of 0
    // and the test dialog's reference velocity (1485 m/s in that unit).
    void SetUnits(const Zel::SurveyUnits& units);
    void SetDepthInterval(double interval);
    // The document's coordinate display format of the latitude and longitude edits.
    void SetCoordinateFormat(int code);
    double DepthInterval() const;
    // The latitude typed in the dialog (degrees, south negative) when Import was pressed:
    // the depths from pressure of the import are computed at it.
    double ImportLatitude() const { return m_importLatitude; }
    // The ray-trace test of the pairs (F6 in the list).
    void Test();
    void FillList();
    void Add();
    void Edit();
    void Remove();
    void Import();
    // The checks of OK; true when the header was written and the dialog closed.
    bool Apply();

    // Chart geometry of the pairs: window origin and extent, as the chart maps them.
    static QRect ChartWindow(const std::vector<ProfilePair>& pairs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateButtons();
    bool EditPair(ProfilePair& pair);

    CItemData& m_item;
    IPrompt& m_prompt;
    CVelocityProfileItemModel m_model;
    std::function<bool(CVelocityProfile&)> m_importer;
    double m_importLatitude = 0.0;
    std::function<bool(ProfilePair&)> m_pairEditor;
    MaskedLineEdit* m_date;
    MaskedLineEdit* m_time;
    MaskedLineEdit* m_latitude;
    MaskedLineEdit* m_longitude;
    QDoubleSpinBox* m_sdDepth;
    QDoubleSpinBox* m_sdVelocity;
    QTableWidget* m_list;
    QCheckBox* m_useInterval;
    QDoubleSpinBox* m_interval;
    QWidget* m_chart;
    QLabel* m_chartLabels[4];
    QLabel* m_chartDepthUnit;
    QLabel* m_chartVelocityUnit;
    QLabel* m_sdDepthUnit;
    QLabel* m_sdVelocityUnit;
    QPushButton* m_edit;
    QPushButton* m_remove;
    std::string m_depthUnit;
    double m_referenceVelocity = 1485.0;
};

// The pair dialog of Add and Edit: depth and velocity, stored without checks.
class CDiaVelocityProfileEdit : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    CDiaVelocityProfileEdit(ProfilePair& pair, const std::string& unitName, QWidget* parent = nullptr);
    void accept() override;

private:
    ProfilePair& m_pair;
    QDoubleSpinBox* m_depth;
    QDoubleSpinBox* m_velocity;
};

// The test dialog: straight and traced positions of a beam.
class CDiaVelocityProfileTest : public QDialog {
    Q_OBJECT
public:
    CDiaVelocityProfileTest(const std::vector<ProfilePair>& pairs, double referenceVelocity, QWidget* parent = nullptr);
    void Recalculate();

private:
    std::vector<ProfilePair> m_pairs;
    double m_reference;
    QDoubleSpinBox* m_transducer;
    QDoubleSpinBox* m_angle;
    QDoubleSpinBox* m_time;
    QLabel* m_ux;
    QLabel* m_uz;
    QLabel* m_cx;
    QLabel* m_cz;
};

}  // namespace Zel::Svp::ui
