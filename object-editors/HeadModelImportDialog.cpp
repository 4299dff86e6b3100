#include "object-editors/HeadModelImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <limits>

#include "controls/core/SheetFields.h"
#include "controls/wizard/Bindings.h"
#include "foundation/text/ZgfFileExtension.h"
#include "object-editors/DialogParts.h"
#include "object-editors/ProgressDialog.h"
#include "object-editors/core/ProMappingFile.h"
#include "object-editors/core/ZgfMappingFile.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

namespace {

HeadModelImportDialog::Opener& OpenerSlot()
{
    // Terrain-model projects and zgf model files are read unless another opener is installed.
    static HeadModelImportDialog::Opener opener = [](const std::string& path, std::string& why) {
        return OpenMappingFile(path, &why);
    };
    return opener;
}

// Passes the progress on and remembers a cancel.
class CancelWatch : public IProgress {
public:
    explicit CancelWatch(IProgress& inner) : m_inner(inner) {}
    void SetRange(int lower, int upper) override { m_inner.SetRange(lower, upper); }
    int SetPos(int position) override { return m_inner.SetPos(position); }
    bool CheckCancel() override
    {
        cancelled = m_inner.CheckCancel() || cancelled;
        return cancelled;
    }
    bool cancelled = false;

private:
    IProgress& m_inner;
};

}  // namespace

void HeadModelImportDialog::setOpener(Opener opener) { OpenerSlot() = std::move(opener); }
bool HeadModelImportDialog::HasOpener() { return static_cast<bool>(OpenerSlot()); }

HeadModelImportDialog::HeadModelImportDialog(const std::string& folder, const Zel::Dredging::CDredgeHeadModel& model,
                                             QWidget* parent)
    : ToolDialog(parent), m_folder(folder), m_model(model)
{
    setObjectName("headModelImport");
    setWindowTitle("Import from Velmo Mapping PRO File");
    auto* layout = new QVBoxLayout(this);
    auto* text =
        new QLabel("A Dredge Head Model can be imported from a DTM layer in a Velmo Mapping PRO file. This PRO "
                   "file must include a closed rectangular bounding box that consists of 4 sections defined "
                   "by 5 control points.\n\nThis bounding box is considered to be the position and outline of "
                   "the dredge head. The width and length of the model will be determined by the size of the "
                   "box and the reference bearing. Heights in the cells are imported from the DTM layer.",
                   this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* form = new QFormLayout;
    auto* fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName("mappingFile");
    m_fileName->setReadOnly(true);
    auto* browseButton = new QToolButton(this);
    browseButton->setObjectName("browse");
    browseButton->setText("...");
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(browseButton);
    m_layer = new QComboBox(this);
    m_layer->setObjectName("layer");
    m_box = new QComboBox(this);
    m_box->setObjectName("box");
    m_bearing = new QComboBox(this);
    m_bearing->setObjectName("bearing");
    m_referenceHeight = NumberField("referenceHeight", this);
    m_referenceHeight->setText("0");
    m_fill = NumberField("fillPercentage", this);
    m_fill->setText("100");
    m_excludeAbove = new QCheckBox("Exclude above Reference Height ", this);
    m_excludeAbove->setObjectName("excludeAbove");
    form->addRow("Mapping File:", fileRow);
    form->addRow("DTM Layer:", m_layer);
    form->addRow("Bounding Box::", m_box);
    form->addRow("", new QLabel("[Bounding box must contain 4 sections, 5 control points]", this));
    form->addRow("Reference Bearing:", m_bearing);
    form->addRow("Reference Height:", m_referenceHeight);
    form->addRow("Fill Percentage:", m_fill);
    form->addRow(m_excludeAbove);
    layout->addLayout(form);
    auto* buttons = DialogButtons(this, "&Import");
    m_import = buttons->button(QDialogButtonBox::Ok);
    m_import->setEnabled(false);
    layout->addWidget(buttons);
    connect(browseButton, &QToolButton::clicked, this, &HeadModelImportDialog::browse);
    connect(m_layer, &QComboBox::activated, this, [this] { layerChanged(); });
    connect(m_box, &QComboBox::activated, this, [this] { boxChanged(); });
}

HeadModelImportDialog::~HeadModelImportDialog() = default;

void HeadModelImportDialog::browse()
{
    const std::string design = Zel::zgf::file_extension(4);
    const std::string filter = "Supported Files (*." + design + " *.pro)|*." + design + ";*.pro|Design File (*." +
                               design + ")|*." + design + "|Vuvuvezuza PRO File (*.pro)|*.pro|";
    const std::string path = ChooseFile(false, filter, m_folder);
    if (!path.empty())
        openFile(path);
}

void HeadModelImportDialog::openFile(const std::string& path)
{
    m_file.reset();
    m_layer->clear();
    m_box->clear();
    m_bearing->clear();
    m_sections.clear();
    m_import->setEnabled(false);
    m_fileName->setText(QString::fromStdString(std::filesystem::path(path).filename().string()));
    std::string why;
    if (OpenerSlot())
        m_file = OpenerSlot()(path, why);
    if (!m_file) {
        m_file.reset();
        Zel::ShowMessage(
            std::string(ProMappingFile::IsProFile(path)
                            ? "An error occurred while opening the PRO File. Please check format of file."
                            : "An error occurred while opening the ZGF File. Please check format of file.") +
                (why.empty() ? std::string() : "\n\n" + why),
            "Tamsora", Zel::MB_OK);
        m_fileName->clear();
        return;
    }
    for (const auto& [name, id] : m_file->Layers())
        if (!name.empty() && name != "0")
            m_layer->addItem(QString::fromStdString(name), id);
    m_layer->setCurrentIndex(0);
    layerChanged();
}

void HeadModelImportDialog::layerChanged()
{
    m_box->clear();
    if (m_file && m_layer->currentIndex() >= 0)
        for (const auto& [name, id] : m_file->Boxes(m_layer->currentData().toInt()))
            m_box->addItem(QString::fromStdString(name), id);
    m_box->setCurrentIndex(m_box->count() > 0 ? 0 : -1);
    boxChanged();
}

void HeadModelImportDialog::boxChanged()
{
    m_bearing->clear();
    m_sections.clear();
    if (m_file && m_box->currentIndex() >= 0)
        m_sections = m_file->Sections(m_box->currentData().toInt());
    int index = 0;
    for (const std::string& text : BearingTexts(m_sections))
        m_bearing->addItem(QString::fromStdString(text), index++);
    if (m_bearing->count() > 0)
        m_bearing->setCurrentIndex(0);
    m_import->setEnabled(!m_sections.empty());
}

void HeadModelImportDialog::accept()
{
    HeadImportOptions options;
    Zel::Controls::Bindings b;
    const double big = std::numeric_limits<double>::max();
    b.real(m_referenceHeight, options.referenceHeight, -big, big, 0, Zel::Controls::RealFieldMessage());
    b.real(m_fill, options.fillPercentage, 0, 100, 0);
    if (!b.toModel(true) || !m_file)
        return;
    options.excludeAbove = m_excludeAbove->isChecked();
    Zel::Dredging::CDredgeHeadModel result = m_model;
    bool ok = false;
    bool cancelled = false;
    {
        ProgressDialog progress(this);
        CancelWatch watch(progress);
        ok = ImportHeadModel(result, *m_file, m_layer->currentData().toInt(), m_sections,
                             m_bearing->currentIndex() >= 0 ? m_bearing->currentData().toInt() : -1, options, &watch);
        cancelled = watch.cancelled;
    }
    if (ok) {
        m_model = result;
        QDialog::accept();
        return;
    }
    // A cancel by the user is not an error.
    if (!cancelled)
        Zel::ShowMessage("An error occurred during importing. Please check DTM layer and bounding box.", "Tamsora",
                         Zel::MB_OK);
}

}  // namespace Zel::ObjectEditors
