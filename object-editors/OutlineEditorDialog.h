#pragma once
// "Edit Object Shape": the outline polygon by polygon and point by point in
// one of three views, with the preview beside the two grids. The dialog edits
// its own copy; the owner takes `model().shapes` back after OK.
#include "controls/common/ResizableDialog.h"

#include <vector>

#include "object-editors/ShapeDrawing.h"
#include "object-editors/core/OutlineEditorModel.h"

class QAction;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace Zel::ObjectEditors {

class OutlineEditorDialog : public ResizableDialog {
    Q_OBJECT
public:
    // `decimals` and `unit`: the document's length decimals and unit abbreviation.
    OutlineEditorDialog(int decimals, std::string unit, QWidget* parent = nullptr);
    OutlineEditorModel& model() { return m_model; }
    void setNodes(std::vector<PreviewNode> nodes);
    // Fills the grids and the preview from the model and moves the window
    // to its rectangle of the last run; an empty outline brings up the
    // generator half a second later.
    void start();
    int exec() override;

    // Commands (the buttons and the options menu).
    void addShape();
    void removeShape();
    void moveUp();
    void moveDown();
    void zoomAll();
    void zoomPoly();
    void generate();
    void addPoint();
    void removePoint();
    void closePoints();
    void setView(int view);
    void shiftShapes();
    void scaleShapes();
    void clearShapes();
    void toggleCoG();
    void toggleNodes();
    void toggleAutoZoom();

    QTableWidget* shapeGrid() const { return m_shapeGrid; }
    QTableWidget* pointGrid() const { return m_pointGrid; }
    ShapePreview* preview() const { return m_preview; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild(Refit refit);
    void rebuildLater();
    void fillShapeGrid();
    void fillPointGrid();
    void applyRefit(Refit refit);
    void shapeCellChanged(int row, int column, int value);
    void pointCellChanged(int row, int column);
    bool guard(int button);
    OutlineEditorModel m_model;
    int m_decimals;
    std::string m_unit;
    bool m_filling = false;
    ClickGuard m_guards[4];
    QComboBox* m_view;
    QTableWidget* m_shapeGrid;
    QTableWidget* m_pointGrid;
    ShapePreview* m_preview;
    QAction *m_cogAction, *m_nodesAction, *m_autoZoomAction;
};

// The generator dialog as the outline commands run it; tests answer it
// through ToolDialog::setHook.
bool RunGenerateShape(QWidget* parent, int decimals, const std::string& unit, double& length, double& width,
                      Zel::Objects::ColorRef& colour);

}  // namespace Zel::ObjectEditors
