#pragma once
// "Import from Velmo Mapping PRO File": a dredge head model's cell heights
// from a surface of a mapping file, inside a four-sided box that marks the
// head. Mapping files are read through an opener that gives an IMappingFile
// (terrain-model projects and zgf model files by default); without one the import is not offered.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "object-editors/ShapeToolDialogs.h"
#include "object-editors/core/HeadModelImport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Zel::ObjectEditors {

class HeadModelImportDialog : public ToolDialog {
public:
    // Null for a file that cannot be read, `why` then naming the file, the part and the cause.
    using Opener = std::function<std::unique_ptr<IMappingFile>(const std::string& path, std::string& why)>;
    static void setOpener(Opener opener);
    static bool HasOpener();

    HeadModelImportDialog(const std::string& folder, const Zel::Dredging::CDredgeHeadModel& model,
                          QWidget* parent = nullptr);
    ~HeadModelImportDialog() override;
    const Zel::Dredging::CDredgeHeadModel& model() const { return m_model; }
    // "...": the file choice; `path` as chosen.
    void openFile(const std::string& path);
    void browse();
    void accept() override;

private:
    void layerChanged();
    void boxChanged();
    std::string m_folder;
    Zel::Dredging::CDredgeHeadModel m_model;
    std::unique_ptr<IMappingFile> m_file;
    std::vector<LineSection> m_sections;
    QLineEdit* m_fileName;
    QComboBox *m_layer, *m_box, *m_bearing;
    QLineEdit *m_referenceHeight, *m_fill;
    QCheckBox* m_excludeAbove;
    QPushButton* m_import;
};

}  // namespace Zel::ObjectEditors
