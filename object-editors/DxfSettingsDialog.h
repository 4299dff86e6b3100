#pragma once
// "DXF Import Settings" / "DXF Export Settings": the DXF file, the layer,
// shift and rotation of each view, the scale and the import filters in one
// grid of collapsible sections. Import/Export saves the settings; the caller
// takes `model().settings` after OK.
#include "controls/common/ResizableDialog.h"

#include <functional>
#include <memory>

#include "foundation/settings/SettingsProvider.h"
#include "object-editors/core/DxfSettingsModel.h"

class QPushButton;
class QTableWidget;

namespace Zel::ObjectEditors {

class DxfSettingsDialog : public ResizableDialog {
    Q_OBJECT
public:
    // `store`: the settings section (the dialog's own registry section when null).
    DxfSettingsDialog(int mode, Zel::Objects::IDrawingExchange& io, std::unique_ptr<ISettingsProvider> store = {},
                      QWidget* parent = nullptr);
    ~DxfSettingsDialog() override;
    DxfSettingsModel& model() { return m_model; }
    QTableWidget* grid() const { return m_grid; }
    // The file an export writes unless the user chooses another; the stored
    // (last) drawing then only lends its layer names.
    void setExportFile(std::string path) { m_exportFile = std::move(path); }
    // Reads the layers of the stored file and fills the grid; with no layers
    // the file choice opens.
    void start();
    int exec() override;
    void browse();
    void accept() override;
    // Writes settings (an import's added shift) to the dialog's section.
    void storeSettings(const Zel::Objects::DxfSettings& settings);
    // Fills the grid again from the model.
    void fill();
    // A cell's text edit as the user ends it (row of the grid, column 1).
    void editCell(int row, const QString& text);
    void toggleRow(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Runs a read of the drawing's layers with a progress window (from half a second on)
    // whose Cancel stops it; false when it was cancelled.
    bool readLayers(const std::function<void()>& read);
    DxfSettingsModel m_model;
    Zel::Objects::IDrawingExchange& m_io;
    std::unique_ptr<ISettingsProvider> m_store;
    std::vector<DxfSettingsModel::Row> m_rows;
    QTableWidget* m_grid;
    QPushButton* m_ok;
    std::string m_exportFile;
    std::string m_typedFile;  // the file name typed last, read once its edit has returned
    bool m_filling = false;
};

}  // namespace Zel::ObjectEditors
