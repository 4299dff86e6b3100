#pragma once
// The datum and survey-unit dialogs of the geodetic wizard.
#include <QString>

#include <map>

#include "controls/common/EntryDialog.h"

#include "document/EditModes.h"
#include "geodetic-editors/core/DialogRules.h"
#include "geodetic-editors/core/PredefinedSystems.h"

class CDatumList;
class CShiftList;
class CSpheroidList;
class QComboBox;
class QLabel;
class QLineEdit;

namespace Zel::GeodeticEditors {

class NumberEdit;

// Mode kModeNew, kModeEdit or kModeView.
class EditDatumDialog : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    EditDatumDialog(int mode, EditDatumValues values, const CDatumList& datums, const CSpheroidList& spheroids,
                    CShiftList& shifts, QWidget* parent = nullptr);
    const EditDatumValues& values() const { return m_v; }

public slots:
    void accept() override;

private:
    void fillLists();
    void show_();
    // Reads every field; a text refused before is refused without a word unless `always`.
    bool read(bool always);
    // Reads the fields and checks the one left (its id); false after the message.
    bool readField(int field);
    // The number field of a field id (1004 to 1007) and the value it sets.
    NumberEdit* numberField(int field, double*& value);
    // Reads one number field; a text it refused before is refused without a word unless `always`.
    bool readNumber(int field, bool always);
    std::map<int, QString> m_refused;
    void enable();

    int m_mode;
    EditDatumValues m_v;
    const CDatumList& m_datums;
    const CSpheroidList& m_spheroids;
    CShiftList& m_shifts;
    QComboBox* m_name = nullptr;
    QComboBox* m_option = nullptr;
    QComboBox* m_ellipsoid = nullptr;
    QComboBox* m_meridian = nullptr;
    NumberEdit* m_a = nullptr;
    NumberEdit* m_b = nullptr;
    NumberEdit* m_invf = nullptr;
    NumberEdit* m_factor = nullptr;
    bool m_filling = false;
};

class EditUnitDialog : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    EditUnitDialog(const std::string& name, double metresPerUnit, QWidget* parent = nullptr);
    const UnitDialogState& state() const { return m_s; }

public slots:
    void accept() override;

private:
    bool read();
    void show_();

    UnitDialogState m_s;
    QComboBox* m_unit = nullptr;
    QLineEdit* m_factor = nullptr;
    bool m_filling = false;
};

// The predefined ("Predefined Coordinate System") or state-plane system dialog.
// Controls: the filter "predefinedFilter" (a name or an EPSG code narrows the
// list), the systems "predefinedSystem" (each with its EPSG code), the datum shift
// options "systemOption", OK "ok" and Cancel "cancel".
class PredefinedSystemDialog : public Zel::Controls::EntryDialog {
    Q_OBJECT
public:
    PredefinedSystemDialog(PredefinedSystemChoice& choice, bool statePlane, QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    // The systems the filter lets through, with their index in the choice as item data.
    void fillSystems();
    void show_();

    PredefinedSystemChoice& m_choice;
    QLineEdit* m_filter = nullptr;
    QLabel* m_noMatch = nullptr;  // why the filter finds nothing
    QComboBox* m_systems = nullptr;
    QComboBox* m_options = nullptr;
};

}  // namespace Zel::GeodeticEditors
