#pragma once
// The ASCII layout editor: a view over CLayoutEditorModel with a layout combo,
// a Settings grid and a Fields grid.
#include <QDialog>
#include <memory>

#include "soundvelocity/ascii/LayoutEditor.h"

class QComboBox;
class QPushButton;
class QTableWidget;

namespace Zel::Format::ASCII::ui {

class CDiaASCIIPreview;

class CDiaLayoutAscii : public QDialog {
    Q_OBJECT
public:
    CDiaLayoutAscii(LayoutEditorRequest& request, int current, IPrompt& prompt, QWidget* parent = nullptr);
    ~CDiaLayoutAscii() override;

    CLayoutEditorModel& Model() { return m_model; }
    // Runs the editor on a request; the chosen layout on OK, else `current`.
    static int Run(LayoutEditorRequest& request, int current, IPrompt& prompt, QWidget* parent = nullptr);

    void Refill();
    CDiaASCIIPreview* Preview() const { return m_preview; }

protected:
    // Read Only and Create Duplicate over the current layout.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FillSettings();
    void FillFields();
    void SettingsEdited(int row, int column);
    void FieldEdited(int row, int column);
    void ShowPreview();
    void Accept();

    CLayoutEditorModel m_model;
    LayoutEditorRequest& m_request;
    QComboBox* m_layouts;
    QTableWidget* m_settings;
    QTableWidget* m_fields;
    QPushButton* m_preview_button;
    CDiaASCIIPreview* m_preview = nullptr;
    bool m_filling = false;
};

}  // namespace Zel::Format::ASCII::ui
