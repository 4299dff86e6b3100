#pragma once
// The ASCII layout editor: a view over CLayoutEditorModel with a layout combo,
// a Settings grid and a Fields grid.
#include "controls/common/ResizableDialog.h"
#include <memory>

#include "soundvelocity/ascii/LayoutEditor.h"

class QComboBox;
class QPushButton;
class QTableWidget;

namespace Zel::Format::ASCII::ui {

class CDiaASCIIPreview;

class CDiaLayoutAscii : public ResizableDialog {
    Q_OBJECT
public:
    CDiaLayoutAscii(LayoutEditorRequest& request, int current, IPrompt& prompt, QWidget* parent = nullptr);
    ~CDiaLayoutAscii() override;

    CLayoutEditorModel& Model() { return m_model; }
    // Runs the editor on a request; the chosen layout on OK, else `current`.
    static int Run(LayoutEditorRequest& request, int current, IPrompt& prompt, QWidget* parent = nullptr);

    void Refill();
    CDiaASCIIPreview* Preview() const { return m_preview; }
    // The buttons as they stand (for the focused field row).
    LayoutEditorButtons Buttons() const;

protected:
    // Read Only and Create Duplicate over the current layout.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillSettings();
    void FillFields();
    void SettingsEdited(int row, int column);
    void FieldEdited(int row, int column);
    void ShowPreview();
    void Accept();
    void UpdateButtons();
    void SizeFieldColumns();
    // Selects a field row from the Category to the Format column and focuses the grid.
    void SelectFieldRow(int row);

    CLayoutEditorModel m_model;
    LayoutEditorRequest& m_request;
    QComboBox* m_layouts;
    QTableWidget* m_settings;
    QTableWidget* m_fields;
    QPushButton* m_preview_button;
    QPushButton* m_deleteLayout;
    QPushButton* m_add;
    QPushButton* m_deleteField;
    QPushButton* m_insert;
    QPushButton* m_up;
    QPushButton* m_down;
    CDiaASCIIPreview* m_preview = nullptr;
    bool m_filling = false;
};

}  // namespace Zel::Format::ASCII::ui
