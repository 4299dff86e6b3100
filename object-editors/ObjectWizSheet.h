#pragma once
#include <optional>
// The object wizard: a sheet over the working copy (ObjectSheetModel) whose
// pages follow the definition page by the object's kind, and the pages of
// definition, vessel parameters, outline and bundle.
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "controls/wizard/WizardPage.h"
#include "controls/wizard/WizardSheet.h"
#include "object-editors/ShapeDrawing.h"
#include "object-editors/core/ObjectSheetModel.h"
#include "objects/outline/DxfOutline.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTimer;
class S52ColourSelector;

namespace Zel::ObjectEditors {

class ShapePreview;
class OutlineEditorDialog;
class DxfSettingsDialog;
class NumberEdit;

class CObjectWizSheet : public Zel::Controls::WizardSheet {
    Q_OBJECT
public:
    CObjectWizSheet(int mode, const EditorContext& context, int index, QWidget* parent = nullptr);
    ObjectSheetModel& model() { return m_model; }
    // Drops every page after the definition page and adds the object's pages.
    void RebuildPages();

protected:
    void onCancel() override;

private:
    ObjectSheetModel m_model;
};

class ObjectPageDefinition : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit ObjectPageDefinition(CObjectWizSheet& sheet);
    void initOnce() override;
    void activate() override;
    Zel::Controls::Leave next() override;
    bool finish() override;

private:
    void showFields();
    DefinitionFields takeFields() const;
    void onTypeChanged();
    void onNameChanged();
    void layoutForType();
    bool store();
    CObjectWizSheet& m_sheet;
    DefinitionFields m_fields;
    bool m_loading = false;
    bool m_typeChangeAgreed = false;  // the question of a type change was answered Yes
    QComboBox* m_type;
    QLineEdit* m_name;
    QLineEdit* m_description;
    NumberEdit* m_height;
    QLabel* m_unit;
    QComboBox* m_towing;
    QLineEdit* m_gunMask;
    QComboBox* m_squat;
    QWidget* m_frame;
    QWidget* m_vesselRows;
    QWidget* m_gunRows;
};

class VesselPageParam : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit VesselPageParam(CObjectWizSheet& sheet);
    void activate() override;
    Zel::Controls::Leave back() override;
    Zel::Controls::Leave next() override;
    bool finish() override;

private:
    bool store(bool validate);
    CObjectWizSheet& m_sheet;
    NumberEdit *m_sdDraft, *m_sdSquat, *m_sdLoad, *m_sdTide, *m_latency, *m_hours, *m_seconds;
    QLineEdit *m_steered, *m_nav;
    std::vector<QLabel*> m_units;
};

class VesselPageShape : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit VesselPageShape(CObjectWizSheet& sheet);
    // Keeps the view settings in the user's settings.
    ~VesselPageShape() override;
    void activate() override;
    Zel::Controls::Leave back() override;
    Zel::Controls::Leave next() override;
    bool finish() override;

    const Zel::Objects::CShapeList& shapes() const { return m_shapes; }
    // The commands of the page's buttons and menus.
    void newOutline();
    void editOutline();
    void importPointFile();
    void importCsvFile();
    void exportPointFile();
    void importDxfFile();
    void importFromDredgeHeadModel();
    void exportDxfFile();
    void exportCsvFile();
    // Replaces the outline (as the editor's OK does).
    void setShapes(const Zel::Objects::CShapeList& shapes);
    void setShapes(Zel::Objects::CShapeList&& shapes);
    void shapesChanged();

    // Hook for tests: runs the editor instead of its modal loop (the dialog is started).
    static void setEditorHook(std::function<int(OutlineEditorDialog&)> hook);
    // Hook for tests: runs the DXF settings dialog instead of its modal loop.
    static void setDxfDialogHook(std::function<int(DxfSettingsDialog&)> hook);
    static Zel::Objects::IDrawingExchange& Drawings();

private:
    void refresh();
    int LengthDecimals() const;
    int RunEditor(OutlineEditorDialog& dialog);
    int RunDxfDialog(DxfSettingsDialog& dialog);
    bool AskCsvOptions(int& layout, int& penMode);
    CObjectWizSheet& m_sheet;
    Zel::Objects::CShapeList m_shapes;
    std::vector<PreviewNode> m_nodeList;
    bool m_autoZoom = false;
    QAction* m_fromDredge = nullptr;
    int m_csvLayout = 0;
    int m_csvPenMode = 0;
    ShapePreview* m_preview;
    QComboBox* m_view;
    QCheckBox* m_cog;
    QCheckBox* m_nodes;
    QLabel *m_label1, *m_value1, *m_label2, *m_value2;
    // Opens the generator shortly after the page shows an empty outline.
    QTimer* m_generateSoon;
};

// The bundle's values in a two-column grid: diameter, lengths before and
// after the CRP and paired node distance shown with their unit (edited as
// bare numbers), and the display colour.
class BundlePageParameters : public Zel::Controls::WizardPage {
    Q_OBJECT
public:
    explicit BundlePageParameters(CObjectWizSheet& sheet);
    void activate() override;
    bool save(bool validate) override;
    QTableWidget* grid() const { return m_grid; }
    // "%.3lf" with the project's default precision.
    QString numberFormat() const;

private:
    void showValues();
    bool readValues();  // false (nothing stored, said) for a cell that is not a length
    CObjectWizSheet& m_sheet;
    QTableWidget* m_grid;
    S52ColourSelector* m_colour;
    QLabel* m_note;
    bool m_showing = false;
};

// Hook for tests: answers the generator instead of showing it (false: Cancel).
void setGenerateShapeAnswer(std::function<bool(double&, double&)> answer);
// Hook for tests: answers the survey unit question of a point file (given the template's
// unit name and metres per unit) with the metres per unit of the file; no value: Cancel.
void setFileUnitAnswer(std::function<std::optional<double>(const std::string&, double)> answer);

}  // namespace Zel::ObjectEditors
