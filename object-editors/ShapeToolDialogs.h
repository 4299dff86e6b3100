#pragma once
// The small dialogs of the outline tools: generate a default hull, scale,
// shift, the CSV file options and the choice of a dredge head model to take
// an outline from. None changes an outline: the caller reads the values after OK.

#include <cstdint>
#include <functional>
#include <string>

#include "controls/common/EntryDialog.h"
#include "objects/outline/Shape.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class ComboSources;

class S52ColourSelector;

namespace Zel::ObjectEditors {

// A tool dialog shows the caller's values when it runs. Tests replace the
// modal loop with a hook that fills the controls and accepts or rejects.
class ToolDialog : public Zel::Controls::EntryDialog {
public:
    using EntryDialog::EntryDialog;
    // QDialog::Accepted or Rejected.
    int run();
    using Hook = std::function<int(ToolDialog&)>;
    static void setHook(Hook hook);

protected:
    virtual void showValues() {}
};

// Length and width in the survey unit and the hull colour.
class GenerateShapeDialog : public ToolDialog {
public:
    // `decimals`: the document's decimals of lengths; `unit`: its unit abbreviation.
    GenerateShapeDialog(int decimals, const std::string& unit, QWidget* parent = nullptr);
    double length = 0;
    double width = 0;
    Zel::Objects::ColorRef colour = Zel::Objects::Rgb(0, 0, 255);
    // Refuses a text that is not a number, and a length or width of 0 or less, at its field.
    void accept() override;

protected:
    void showValues() override;

private:
    void reformat();
    int m_decimals;
    QLineEdit* m_length;
    QLineEdit* m_width;
    S52ColourSelector* m_colour;
};

class ScaleFactorDialog : public ToolDialog {
public:
    ScaleFactorDialog(int decimals, QWidget* parent = nullptr);
    double factor = 0;
    // A factor of 0 is refused with a message.
    void accept() override;

protected:
    void showValues() override;

private:
    int m_decimals;
    QLineEdit* m_factor;
};

class ShiftShapeDialog : public ToolDialog {
public:
    // `disabledAxis`: 1 Z, 2 X, 3 Y, other values none.
    ShiftShapeDialog(int decimals, int disabledAxis, QWidget* parent = nullptr);
    double x = 0, y = 0, z = 0;
    void accept() override;

protected:
    void showValues() override;

private:
    int m_decimals;
    QLineEdit* m_edits[3];
};

class CsvOptionsDialog : public ToolDialog {
public:
    explicit CsvOptionsDialog(QWidget* parent = nullptr);
    std::int32_t format = 0;
    std::int32_t penMode = 0;
    void accept() override;

protected:
    void showValues() override;

private:
    QComboBox* m_format;
    QComboBox* m_penMode;
};

class ImportFromDredgeDialog : public ToolDialog {
public:
    ImportFromDredgeDialog(ComboSources& doc, const std::string& ownName, std::int32_t ownId,
                           QWidget* parent = nullptr);
    std::int32_t objectId = 0;
    std::int32_t headNodeId = 0;
    std::int32_t trunnionNodeId = 0;
    bool cutterLadder = false;
    bool pitchOffset90 = false;
    void accept() override;

private:
    void objectChanged();
    void applyEnabling();
    ComboSources& m_doc;
    QComboBox* m_object;
    QComboBox* m_headNode;
    QComboBox* m_trunnion;
    QLabel* m_trunnionLabel;
    QCheckBox* m_ladder;
    QCheckBox* m_pitch;
};

}  // namespace Zel::ObjectEditors
