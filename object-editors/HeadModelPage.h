#pragma once
// The object wizard's dredge head model page: the model as a grid of cell
// heights (red: excluded; the middle cell green, orange when excluded), its
// size and dimensions, a default shape, cell properties, the model info and
// the import from a cutter definition file; and the page's three dialogs.
#include <functional>

#include "controls/wizard/WizardPage.h"
#include "object-editors/ShapeToolDialogs.h"
#include "object-editors/core/HeadModelPage.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QLabel;
class QTableWidget;

namespace Zel::ObjectEditors {

class ObjectSheetModel;

// "Load default dredge head shape".
class DefaultHeadShapeDialog : public ToolDialog {
public:
    explicit DefaultHeadShapeDialog(QWidget* parent = nullptr);
    int shape = 1;
    double maxHeight = -2.5;
    bool rotate = false;
    void accept() override;

private:
    void shapeChanged();
    QComboBox* m_shape;
    QLineEdit* m_height;
    QCheckBox* m_rotate;
};

// "Cell Properties".
class CellPropertiesDialog : public ToolDialog {
public:
    CellPropertiesDialog(bool multiple, int row, int column, QWidget* parent = nullptr);
    int status = 0;
    double height = 0;
    bool statusOnly = false;
    void accept() override;

protected:
    void showValues() override;

private:
    QComboBox* m_status;
    QLineEdit* m_height;
    QCheckBox* m_statusOnly;
};

// "Dredge Head Model Info": counts, cell lengths and volume, read only.
class HeadModelInfoDialog : public ToolDialog {
public:
    HeadModelInfoDialog(const Zel::Dredging::CDredgeHeadModel& model, QWidget* parent = nullptr);
};

class DredgeModelPage : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit DredgeModelPage(ObjectSheetModel& object);
    void activate() override;
    // Back keeps what was typed, unchecked (an entry that is no number keeps its old value).
    Zel::Controls::Leave back() override;
    Zel::Controls::Leave next() override;

    QTableWidget* grid() const { return m_grid; }
    const HeadModelPageModel& model() const { return m_model; }
    void defaultShape();
    void cellProperties();
    void info();
    void importMappingFile();
    void importCutterFile();
    // The grid sized to the counts typed or spun.
    void resizeToCounts();

private:
    bool apply(bool validate);
    void modelToPage();
    void modelToGrid();
    void resizeGrid(int rows, int columns);
    void setCell(int row, int column, const QString* text, int status);
    int cellStatus(int row, int column) const;
    HeadModelFields takeFields() const;
    HeadGrid takeGrid() const;
    void showDimensions(const HeadModelFields& f);
    ObjectSheetModel& m_object;
    HeadModelPageModel m_model;
    QLineEdit *m_description, *m_width, *m_length, *m_offset;
    QSpinBox *m_columns, *m_rows;
    QTableWidget* m_grid;
    QLabel* m_countNote = nullptr;  // what a count typed even became
};

}  // namespace Zel::ObjectEditors
