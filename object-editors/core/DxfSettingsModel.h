#pragma once
// The rules of the DXF settings dialog, free of Qt: the stored settings, the
// layer list of the chosen drawing, the rows of the settings grid with its
// collapsible sections, the edits of its cells and the checks of OK.
#include <string>
#include <vector>

#include "objects/outline/DxfOutline.h"

class ISettingsProvider;

namespace Zel::ObjectEditors {

// The keys of the dialog's settings section; a null provider does nothing.
void LoadDxfSettings(Zel::Objects::DxfSettings& settings, ISettingsProvider* store);
void SaveDxfSettings(const Zel::Objects::DxfSettings& settings, ISettingsProvider* store);

class DxfSettingsModel {
public:
    enum Mode { Import = -1, Export = 1 };
    explicit DxfSettingsModel(int mode);

    enum class Kind { Header, Text, File, Number, Layer, YesNo };
    struct Row {
        int section = 0;
        int item = -1;  // -1 for the section's header row
        Kind kind = Kind::Header;
        std::string label;
        std::string value;
    };

    int mode;
    Zel::Objects::DxfSettings settings;
    // The settings as last stored, with the file they were made for: a file chosen
    // again takes its views back; any other file starts afresh.
    Zel::Objects::DxfSettings stored;
    // The export's layer names of views whose stored position gives the layer of an earlier view.
    static constexpr const char* kDefaultExportLayers[3] = {"TOP", "SIDE", "AFT"};
    std::vector<std::string> layerTexts;  // "[%03d]  %s"
    std::vector<std::string> layerNames;  // the layers' own names, as the export writes them
    std::vector<int> layerIds;
    bool expanded[6] = {true, true, true, true, true, true};
    // Export: the views whose layer the user typed or chose (the others took their stored
    // position's entry).
    bool layerChosen[3] = {false, false, false};

    static const char* SectionTitle(int section);
    // The sections the mode shows: 6 for import, 4 for export.
    int SectionCount() const { return mode == Import ? 6 : 4; }
    // The rows of the expanded sections; a view's layer index outside the
    // list becomes 0 and its layer name the text of its entry. An export view
    // keeps a layer name it has (through a change of file): the name's entry,
    // appended as a typed one when the list lacks it; one without a name whose
    // entry's layer an earlier view has takes its kDefaultExportLayers name.
    std::vector<Row> FillRows();
    int RowCount() const;

    // The layers of a drawing read for the list; false (lists kept) without layers.
    // The views keep their layers' positions.
    bool SetLayers(const Zel::Objects::Drawing& drawing);
    // Reads the layers of the file name; a read error is reported in import mode
    // unless `quiet`.
    bool ReadLayers(Zel::Objects::IDrawingExchange& io, bool quiet = false);
    // Another file: the layer lists, the shifts and rotations of the previous
    // file are dropped (the views keep their layers' positions), then the new
    // file's layers are read; the stored file takes its stored views back as
    // they were.
    bool ChangeFile(const std::string& path, Zel::Objects::IDrawingExchange& io);
    // Set by a typed file name (Edit of section 0, item 0); the caller reads its
    // layers with ChangeFile.
    bool fileTyped = false;
    // A chosen file: ".dxf" appended unless its extension is dxf in any case.
    static std::string WithDxfExtension(const std::string& path);
    // The file an export proposes: "<object name>.dxf" beside the template (else
    // beside `source`), numbered "-2", "-3" ... so that it is a new file and never `source`.
    static std::string ProposeExportFile(const std::string& templatePath, const std::string& objectName,
                                         const std::string& source);

    // Double click on the label of `row`: headers and setting rows after the
    // first of their section toggle the section. True when it did.
    bool Toggle(const Row& row);
    // End of a cell edit: stores the value and gives the cell's text after it.
    // `rebuild` is set when the whole grid is to be filled again.
    std::string Edit(int section, int item, const std::string& text, bool& rebuild);
    // Set by Edit when it refused the text, naming the field; empty otherwise.
    std::string refusal;

    bool OkEnabled() const { return !layerTexts.empty(); }
    // Import: the layers the views chose.
    void CollectChosenLayers();
    // Every view has a layer name.
    bool LayerNamesFilled() const;
    // Export: why views share a layer that was not chosen for each of them; empty when none do.
    std::string SharedLayers() const;

private:
    Zel::Objects::Drawing m_drawing;
};

}  // namespace Zel::ObjectEditors
