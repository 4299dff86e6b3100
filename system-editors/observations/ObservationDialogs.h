#pragma once
// The observation property dialogs (name; slot identifiers; name, slots and
// scale factor) and the Define Observations dialog. Each edits the values its
// caller presets and gives them back on OK; Cancel changes nothing.
#include "controls/common/EntryDialog.h"

#include <cstdint>
#include <string>
#include <vector>

#include "document/EditorContext.h"
#include "system-editors/core/DefineObservationRules.h"
#include "system-editors/observations/ObservationPickers.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace Zel::SystemEditors {

// Which slot controls the slot dialog shows and enables.
struct SlotControls {
    bool label1 = false, edit1 = false, list1 = false;  // enabled
    bool label2 = false, edit2 = false, list2 = false;  // enabled
    bool edit1Shown = true, list1Shown = false, edit2Shown = true, list2Shown = false;
};
SlotControls EditSlotControls(std::int32_t slotCount, bool hasValues);
// The position of the last value equal to `text` (exact); -1 when none.
int LastMatchingValue(const std::vector<std::string>& values, const std::string& text);
// The name after slot 1 was picked: a name still called "Generic" takes the slot value.
std::string NameAfterSlotPick(const std::string& name, const std::string& slotValue);
// The name the name dialog starts with: "" for a type of 0 or less, else the type's name.
std::string InitialObservationName(std::int32_t observationType, std::int32_t systemType);

// "Observation Name": one name of at most 16 characters.
class ObservationNameDialog : public Zel::Controls::EntryDialog {
public:
    ObservationNameDialog(const std::string& name, QWidget* parent = nullptr);
    std::string name() const;

private:
    QLineEdit* m_name;
};

// "Edit Slots": the two slot texts, typed or picked from the driver's values.
class EditSlotDialog : public Zel::Controls::EntryDialog {
public:
    EditSlotDialog(std::int32_t slotCount, const std::vector<std::string>& values, const std::string& slot1,
                   const std::string& slot2, QWidget* parent = nullptr);
    const std::string& slot1() const { return m_slots[0]; }
    const std::string& slot2() const { return m_slots[1]; }

private:
    std::string m_slots[2];
};

// "Edit Observation Properties": name, slots and scale factor (never 0).
class ObsNameAndSlotDialog : public Zel::Controls::EntryDialog {
public:
    ObsNameAndSlotDialog(std::int32_t slotCount, const std::vector<std::string>& values, bool scaleEnabled,
                         QWidget* parent = nullptr);
    void setValues(const std::string& name, const std::string& slot1, const std::string& slot2, double scale);
    std::string name() const;
    std::string slot1() const;
    std::string slot2() const;
    double scale() const { return m_scale; }
    void accept() override;

private:
    void showScale();
    QLineEdit* m_name;
    QLineEdit* m_slotEdits[2];
    QComboBox* m_slotLists[2];
    QLineEdit* m_scaleEdit;
    double m_scale = 1.0;
};

// "Define Observations": the observation records of a system on an object;
// `pickers` open the node choice and the name dialog.
class DefineObservationsDialog : public Zel::Controls::EntryDialog {
public:
    using Setup = DefineObservationsSetup;
    DefineObservationsDialog(const EditorContext& context, const Setup& setup, std::vector<ObsRecordBytes> records,
                             IObservationPickers& pickers, QWidget* parent = nullptr);
    const std::vector<ObsRecordBytes>& records() const { return m_records; }
    void accept() override;

private:
    ObsDialogState state() const;
    std::int32_t selectedType() const;
    std::int32_t selectedNode() const;
    std::vector<std::size_t> selectedRecords() const;
    void applyEnabling();
    void rebuildList();
    void lockLocation();
    void onTypeChanged();
    void onObjectChanged();
    void onNodeChanged();
    void addToNodes();
    void removeRows();
    void editName();
    void applyName();

    EditorContext m_context;
    IObservationPickers& m_pickers;
    Setup m_setup;
    std::vector<ObsRecordBytes> m_records;
    std::string m_typeName;  // the text of the type chosen last
    QComboBox* m_type;
    QLineEdit* m_name;
    QPushButton* m_applyName;
    QComboBox* m_object;
    QPushButton* m_newObject;
    QComboBox* m_node;
    QPushButton* m_newNode;
    QPushButton* m_editNode;
    QTreeWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_editName;
};

}  // namespace Zel::SystemEditors
