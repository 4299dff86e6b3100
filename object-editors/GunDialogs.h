#pragma once
// The two small dialogs of the gun pages: one gun's offset and volume, and one
// depth sensor's offset, depth correction and serial number. Neither writes a
// record: after OK the page takes the values back into its own record.
#include "controls/common/EntryDialog.h"

#include <cstdint>
#include <functional>
#include <string>

#include "objects/wizard/ObjectRecords.h"

class QLabel;
class QLineEdit;

namespace Zel::ObjectEditors {

// "cm3" for 0, "in3" for 1, empty for any other unit.
std::string VolumeUnitLabel(std::int32_t volumeUnit);
// An offset or correction as shown: trailing zeros cut, at least one decimal.
std::string OffsetText(float value);

// Runs a gun or sensor dialog modally; tests replace the loop with a hook
// that fills the controls and accepts or rejects.
int RunGunDialog(QDialog& dialog);
void setGunDialogHook(std::function<int(QDialog&)> hook);

class GunOffsetDialog : public Zel::Controls::EntryDialog {
public:
    // `unitName` labels the offsets (the survey unit; values are not converted).
    GunOffsetDialog(const Zel::Objects::sGunArrayParameters& parameters, const Zel::Objects::sGunDefinition& gun,
                    const std::string& unitName, QWidget* parent = nullptr);
    // Refuses a text that is not a number and stays open.
    void accept() override;
    float x = 0, y = 0, z = 0;
    std::int32_t volume = 0;
    // Copies the accepted values into `gun`.
    void StoreInto(Zel::Objects::sGunDefinition& gun) const;

private:
    QLineEdit* m_edits[3];
    QLineEdit* m_volume;
};

class DepthSensorDialog : public Zel::Controls::EntryDialog {
public:
    DepthSensorDialog(const Zel::Objects::sDepthSensorDefinition& sensor, const std::string& unitName,
                      QWidget* parent = nullptr);
    void accept() override;
    float x = 0, y = 0, depthCorrection = 0;
    std::string serialNumber;  // at most the 11 characters the record holds
    void StoreInto(Zel::Objects::sDepthSensorDefinition& sensor) const;

private:
    QLineEdit* m_edits[3];
    QLineEdit* m_serial;
};

}  // namespace Zel::ObjectEditors
