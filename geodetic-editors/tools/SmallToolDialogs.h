#pragma once
// The small dialogs of the main window's geodesy commands: the reference-epoch
// and rotation-angle converters, the display resolutions, the UTC-to-GPS
// correction and the height model line database. Controls carry the object
// names "ctl_<id>".
#include "controls/common/EntryDialog.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "geodetic-editors/tools-core/SmallTools.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;

namespace Zel::GeodeticTools {

class ReferenceEpochDialog : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    ReferenceEpochDialog(double storedEpoch, int resolutionGeo, QWidget* parent = nullptr);
    const ReferenceEpochModel& Model() const { return m_model; }

    void DateToYear();
    void YearToDate();
    void Today();

private:
    bool ReadYear();
    void Show();

    ReferenceEpochModel m_model;
    int m_resolution;
    QDateEdit* m_date = nullptr;
    QLineEdit* m_year = nullptr;
};

class RotationAnglesDialog : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    RotationAnglesDialog(const RotationAnglesModel& start, int resolutionAngle, QWidget* parent = nullptr);
    const RotationAnglesModel& Model() const { return m_model; }

    void ConvertClicked();
    void SwapClicked();

private:
    bool ReadInputs();
    void Show();

    RotationAnglesModel m_model;
    int m_resolution;
    QComboBox* m_inputOrder = nullptr;
    QComboBox* m_outputOrder = nullptr;
    std::array<QLineEdit*, 3> m_input{};
    std::array<QLineEdit*, 3> m_output{};
};

class ResolutionDialog : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    ResolutionDialog(const std::array<std::int32_t, 4>& values, QWidget* parent = nullptr);
    // The working values (the caller stores them after OK).
    const std::array<std::int32_t, 4>& Values() const { return m_model.Values(); }
    QTableWidget* Grid() const { return m_grid; }

private:
    ResolutionModel m_model;
    QTableWidget* m_grid = nullptr;
};

class UtcToGpsDialog : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    // `tablePath` empty: the program's "utc2gps.xml".
    UtcToGpsDialog(float seconds, const std::string& tablePath = {}, QWidget* parent = nullptr);
    // The correction after OK.
    float Seconds() const;
    // OK refuses a correction that is not a number of seconds from 0 to 999.999, at its field.
    void accept() override;

private:
    QLineEdit* m_correction = nullptr;
};

class GeoidDatabaseDialog : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    GeoidDatabaseDialog(const std::string& currentFile, const std::string& extension, const std::string& folder,
                        QWidget* parent = nullptr);
    // The chosen name (no folder) after OK.
    const std::string& FileName() const { return m_fileName; }
    QComboBox* Combo() const { return m_combo; }
    void accept() override;

private:
    QComboBox* m_combo = nullptr;
    std::string m_fileName;
};

// Runs the line database dialog; the folder joined to the chosen name after
// OK (cut to 260 characters), none after Cancel.
std::optional<std::string> ChooseLineDatabaseFile(const std::string& currentFile, const std::string& extension,
                                                  const std::string& folder, QWidget* parent);

}  // namespace Zel::GeodeticTools
