/*
 * Holds the settings of a drawing import or export as a grid of sections and rows, and turns texts
 * typed there back into values. LoadDxfSettings() and SaveDxfSettings() move the values from and
 * to a settings store. FillRows() builds the texts, and on the way settles the layer index and
 * name of the views it lists, so it changes the model; Edit() takes one changed cell and tells
 * through `rebuild` whether the rows have to be built again. ChangeFile() and ReadLayers() fill
 * three parallel lists of layer texts, names and ids, in which one position means one layer.
 */
#include "object-editors/core/DxfSettingsModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <set>

#include "foundation/settings/SettingsProvider.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Prompt.h"

namespace Zel::ObjectEditors {

using namespace Zel::Objects;

namespace {

// The largest scale factor Edit() accepts. Its refusal text spells the number out as 1000000, so
// the two have to be changed together.
constexpr double kMaxScaleFactor = 1e6;

// The whole text as a number (no blanks, no suffix).
bool Lexical(const std::string& text, double& value)
{
    // strtod() skips leading blanks by itself, so they are refused here. A trailing blank or
    // suffix is caught below, because "12 m" stops after the 2 and not at the end of the text.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())))
        return false;
    char* end = nullptr;
    // strtod() also takes "inf" and "nan" as numbers, which is why the scale factor gets a further
    // isfinite() test in Edit().
    const double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return false;
    value = v;
    return true;
}

std::string Metres(double v) { return FormatString("%0.2f [m]", v); }
std::string Degrees(double v) { return FormatString("%0.4f [deg]", v); }

// One pair for each view in the order top, side, aft, naming what shift1 and shift2 mean there. In
// the side view shift1 is a shift along Y and shift2 one along Z.
const char* const kShiftLabels[3][2] = {{"Shift X", "Shift Y"}, {"Shift Y", "Shift Z"}, {"Shift X", "Shift Z"}};
const char* const kExclusions[3] = {"Exclude points only on X axis ", "Exclude points only on Y axis ",
                                    "Exclude points only on Z axis "};

}  // namespace

// A key that cannot be read gets its default, so no value of an earlier load stays behind in its
// place. Without a store the settings are left exactly as they were.
void LoadDxfSettings(DxfSettings& s, ISettingsProvider* store)
{
    if (!store)
        return;
    std::int32_t version = 0;
    store->Read("Version", version);
    if (!store->Read("Filename", s.fileName))
        s.fileName.clear();
    if (!store->Read("ScaleFactor", s.scaleFactor))
        s.scaleFactor = 1.0;
    if (!store->Read("MidOrdinateDistance", s.midOrdinateDistance))
        s.midOrdinateDistance = 0;
    if (!store->Read("SkipThreshold", s.skipThreshold))
        s.skipThreshold = 0.1;
    bool* flags[3] = {&s.excludeXOnly, &s.excludeYOnly, &s.excludeZOnly};
    const char* keys[3] = {"ExcludeXonlyAx", "ExcludeYonlyAx", "ExcludeZonlyAx"};
    for (int i = 0; i < 3; ++i)
        if (!store->Read(keys[i], *flags[i]))
            *flags[i] = false;
    // FillRows() and Edit() index the views by section without checking the size, so there must be
    // three. The layer name is not among the stored values; FillRows() finds it from the index.
    s.views.resize(3);
    for (int n = 0; n < 3; ++n) {
        DxfViewSettings& v = s.views[static_cast<std::size_t>(n)];
        if (!store->Read(FormatString("%d LayerIndex", n), v.layerIndex))
            v.layerIndex = 0;
        if (!store->Read(FormatString("%d Rotation", n), v.rotation))
            v.rotation = 0;
        // The keys begin with the view number and say X and Y for every view, whatever the axes
        // are: "1 ShiftX" holds the side view's first shift, which is along Y.
        if (!store->Read(FormatString("%d ShiftX", n), v.shift1))
            v.shift1 = 0;
        if (!store->Read(FormatString("%d ShiftY", n), v.shift2))
            v.shift2 = 0;
    }
}

void SaveDxfSettings(const DxfSettings& s, ISettingsProvider* store)
{
    if (!store)
        return;
    store->Write("Filename", s.fileName);
    store->Write("ScaleFactor", s.scaleFactor);
    store->Write("MidOrdinateDistance", s.midOrdinateDistance);
    store->Write("SkipThreshold", s.skipThreshold);
    store->Write("ExcludeXonlyAx", s.excludeXOnly);
    store->Write("ExcludeYonlyAx", s.excludeYOnly);
    store->Write("ExcludeZonlyAx", s.excludeZOnly);
    // Writes at most three views and stops early if there are fewer, so settings without views can
    // be saved too.
    for (int n = 0; n < 3 && n < static_cast<int>(s.views.size()); ++n) {
        const DxfViewSettings& v = s.views[static_cast<std::size_t>(n)];
        store->Write(FormatString("%d LayerIndex", n), v.layerIndex);
        store->Write(FormatString("%d Rotation", n), v.rotation);
        store->Write(FormatString("%d ShiftX", n), v.shift1);
        store->Write(FormatString("%d ShiftY", n), v.shift2);
    }
}

DxfSettingsModel::DxfSettingsModel(int m) : mode(m) {}

const char* DxfSettingsModel::SectionTitle(int section)
{
    static const char* const titles[6] = {"General Settings",         "Top View", "Side View", "Aft View",
                                          "Middle Ordinate Distance", "Advanced"};
    // A section outside 0 to 5 gives an empty text and not null, so the result can go straight
    // into a format string.
    return section >= 0 && section < 6 ? titles[section] : "";
}

// Has to agree with the number of rows FillRows() makes: a header for each section plus the items
// of the expanded ones. An export with the first two sections open has SectionCount() + 2 + 4
// rows. A change of items there needs the same change here.
int DxfSettingsModel::RowCount() const
{
    int rows = SectionCount();
    if (expanded[0])
        rows += 2;
    for (int v = 1; v <= 3; ++v)
        if (expanded[v])
            rows += 4;
    if (mode == Import) {
        if (expanded[4])
            rows += 1;
        if (expanded[5])
            rows += 4;
    }
    return rows;
}

std::vector<DxfSettingsModel::Row> DxfSettingsModel::FillRows()
{
    std::vector<Row> rows;
    for (int section = 0; section < SectionCount(); ++section) {
        // A header has item -1. The item numbers of the other rows are the ones Edit() tells the
        // cells apart by.
        rows.push_back({section,
                        -1,
                        Kind::Header,
                        FormatString("[%s] %s", expanded[section] ? "-" : "+", SectionTitle(section)),
                        {}});
        // A collapsed view is passed over before its layer is looked at, so its index and name
        // stay as they are.
        if (!expanded[section])
            continue;
        if (section == 0) {
            rows.push_back({0, 0, Kind::File, "Filename", settings.fileName});
            rows.push_back({0, 1, Kind::Number, "Scale Factor", FormatString("%0.4f", settings.scaleFactor)});
        } else if (section <= 3) {
            const auto view = static_cast<std::size_t>(section - 1);
            DxfViewSettings& v = settings.views[view];
            std::string layer;
            if (mode == Export && v.layerName.empty() && !layerTexts.empty()) {
                // A view not given a layer takes the entry at its stored position, or its own
                // default name where an earlier view has that entry's layer already.
                if (v.layerIndex < 0 || v.layerIndex >= static_cast<int>(layerTexts.size()))
                    v.layerIndex = 0;
                const std::string& name = layerNames[static_cast<std::size_t>(v.layerIndex)];
                bool taken = false;
                // With "A" as the single layer and three open, unnamed views at index 0, the top
                // view takes "A". The side and aft views find it taken and get their default
                // names, which the next step adds to the lists if they are new.
                for (std::size_t earlier = 0; earlier < view; ++earlier)
                    taken = taken || settings.views[earlier].layerName == name;
                v.layerName = taken ? kDefaultExportLayers[view] : name;
            }
            // In an export the name decides and the index follows from it. A name not in the lists
            // is added to all three, which keeps them equally long; with 3 layers present the new
            // id is 3.
            if (mode == Export && !v.layerName.empty()) {
                auto it = std::find(layerNames.begin(), layerNames.end(), v.layerName);
                if (it == layerNames.end()) {
                    layerTexts.push_back(v.layerName);
                    layerNames.push_back(v.layerName);
                    layerIds.push_back(static_cast<int>(layerIds.size()));
                    // push_back() may have moved the names in memory, so the old iterator must not
                    // be used again.
                    it = layerNames.end() - 1;
                }
                v.layerIndex = static_cast<int>(it - layerNames.begin());
                layer = layerTexts[static_cast<std::size_t>(v.layerIndex)];
            } else if (!layerTexts.empty()) {
                if (v.layerIndex < 0 || v.layerIndex >= static_cast<int>(layerTexts.size()))
                    v.layerIndex = 0;
                const auto at = static_cast<std::size_t>(v.layerIndex);
                layer = layerTexts[at];
                // An import keeps the list text, such as "[007]  Hull", as the layer name, while
                // an export keeps the plain name.
                v.layerName = mode == Export ? layerNames[at] : layer;
            } else if (mode == Import) {
                // This is a text for the cell and nothing more; the view's index and name are not
                // changed.
                layer = "[#] No Layers Found";
            }
            rows.push_back({section, 0, Kind::Layer, "Layer", layer});
            rows.push_back({section, 1, Kind::Number, kShiftLabels[section - 1][0], Metres(v.shift1)});
            rows.push_back({section, 2, Kind::Number, kShiftLabels[section - 1][1], Metres(v.shift2)});
            rows.push_back({section, 3, Kind::Number, "Rotation", Degrees(v.rotation)});
        } else if (section == 4) {
            rows.push_back({4, 0, Kind::Number, "Mid Ordinate distance", Metres(settings.midOrdinateDistance)});
        } else {
            // Points within this distance of the last kept point are dropped, and line ends this close are joined.
            rows.push_back(
                {5, 0, Kind::Number, "Simplification threshold [m]", FormatString("%.2lf", settings.skipThreshold)});
            const bool flags[3] = {settings.excludeXOnly, settings.excludeYOnly, settings.excludeZOnly};
            for (int i = 0; i < 3; ++i)
                rows.push_back({5, i + 1, Kind::YesNo, kExclusions[i], flags[i] ? "Yes" : "No"});
        }
    }
    return rows;
}

bool DxfSettingsModel::SetLayers(const Drawing& drawing)
{
    m_drawing = drawing;
    // A drawing without layers is kept in m_drawing, but the three lists stay as they are.
    // ChangeFile() therefore empties them before it reads another file.
    if (drawing.layers.empty())
        return false;
    layerTexts.clear();
    layerNames.clear();
    layerIds.clear();
    for (const DrawingLayer& l : drawing.layers) {
        layerTexts.push_back(FormatString("[%03d]  %s", l.id, l.name.c_str()));
        layerNames.push_back(l.name);
        layerIds.push_back(l.id);
    }
    return true;
}

bool DxfSettingsModel::ReadLayers(IDrawingExchange& io, bool quiet)
{
    try {
        return SetLayers(io.Read(settings.fileName, nullptr, false));
    } catch (const std::exception& e) {
        // A failed read must not leave the previous drawing in place. The message appears for an
        // import that is not quiet; an export gets false and no message.
        m_drawing = {};
        if (mode == Import && !quiet)
            Zel::ShowMessage(FormatString("Unable to read from file: %s\n%s", settings.fileName.c_str(), e.what()),
                             "Tamsora", Zel::MB_OK | Zel::MB_ICONERROR);
        return false;
    }
}

bool DxfSettingsModel::ChangeFile(const std::string& path, IDrawingExchange& io)
{
    fileTyped = false;
    // The same path with its drawing already loaded keeps the views and lists and is simply read
    // again.
    if (path != settings.fileName || m_drawing.layers.empty()) {
        // An import that returns to the stored file gets its stored views back, shifts and
        // rotations included.
        const bool keep = mode == Import && !path.empty() && path == stored.fileName;
        if (keep) {
            settings.views = stored.views;
        } else {
            for (DxfViewSettings& v : settings.views) {
                // Each view keeps its layer's position (an export its typed layer name); the
                // shift and rotation of another drawing are not this one's.
                v = DxfViewSettings{v.layerIndex, mode == Export ? v.layerName : std::string{}, 0, 0, 0};
            }
        }
        // ReadLayers() leaves the lists alone when it fails or finds no layers, so without this
        // the layers of the previous file would still be offered.
        settings.chosenLayers.clear();
        layerTexts.clear();
        layerNames.clear();
        layerIds.clear();
        m_drawing = {};
    }
    // Has to come before ReadLayers(), which takes the path from the settings.
    settings.fileName = path;
    return ReadLayers(io);
}

// Case does not matter: "hull.DXF" is returned unchanged, while "hull" becomes "hull.dxf" and
// "hull.txt" becomes "hull.txt.dxf". A dot before the last slash belongs to a folder, so
// "a.b/hull" counts as having no extension.
std::string DxfSettingsModel::WithDxfExtension(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    std::string ext =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == "dxf" ? path : path + ".dxf";
}

std::string DxfSettingsModel::ProposeExportFile(const std::string& templatePath, const std::string& objectName,
                                                const std::string& source)
{
    namespace fs = std::filesystem;
    // The template's folder is used, or the source's if there is no template path.
    const fs::path folder = fs::path(templatePath.empty() ? source : templatePath).parent_path();
    std::string name = objectName.empty() ? std::string("Outline") : objectName;
    // A slash in the object's name would otherwise be read as a folder.
    std::replace(name.begin(), name.end(), '/', '_');
    std::error_code ec;
    const fs::path sourcePath = source.empty() ? fs::path() : fs::weakly_canonical(source, ec);
    // Tries "Bow.dxf", "Bow-2.dxf", "Bow-3.dxf" and so on, and takes the first that neither exists
    // nor is the source. Both paths are made canonical, so another spelling of the source is
    // recognised. The calls with an error code do not throw on file system errors.
    for (int n = 1;; ++n) {
        const fs::path candidate = folder / (n == 1 ? name + ".dxf" : FormatString("%s-%d.dxf", name.c_str(), n));
        const bool isSource = !source.empty() && fs::weakly_canonical(candidate, ec) == sourcePath;
        if (!isSource && !fs::exists(candidate, ec))
            return candidate.string();
    }
}

bool DxfSettingsModel::Toggle(const Row& row)
{
    if (row.item == 0 || row.section < 0 || row.section >= SectionCount())
        return false;
    expanded[row.section] = !expanded[row.section];
    return true;
}

// Takes the text of one cell and returns the text the cell is to show. For the scale factor,
// shifts and rotations that is the stored value formatted again, so a refused entry falls back to
// the old number.
std::string DxfSettingsModel::Edit(int section, int item, const std::string& text, bool& rebuild)
{
    rebuild = false;
    refusal.clear();
    double number = 0;
    const bool valid = Lexical(text, number);
    if (section == 0 && item == 0) {
        // The new path is only flagged here. ChangeFile() compares it with settings.fileName, and
        // storing it now would make the other file look like the current one.
        if (text != settings.fileName) {
            fileTyped = true;
            rebuild = true;
        }
        return text;
    }
    // With 1 stored, the texts "0", "-2", "inf" and "2000000" all give a refusal, and the cell
    // shows 1.0000 again.
    if (section == 0 && item == 1) {
        // At most a million: a drawing unit is a micrometre at the least, a kilometre at the most,
        // and a larger factor takes coordinates beyond what a float holds.
        if (valid && std::isfinite(number) && number > 0 && number <= kMaxScaleFactor)
            settings.scaleFactor = number;
        else
            refusal = FormatString("Scale Factor: \"%s\" is not a number greater than 0 and at most 1000000 (a point "
                                   "is the decimal separator); the scale factor stays %0.4f.",
                                   text.c_str(), settings.scaleFactor);
        return FormatString("%0.4f", settings.scaleFactor);
    }
    // Text that is not a number gives the default of LoadDxfSettings(), 0 here and 0.1 for the
    // threshold below, whereas a shift or rotation keeps its value.
    if (section == 4 && item == 0 && mode == Import) {
        settings.midOrdinateDistance = valid ? number : 0.0;
        return text;
    }
    // An exclusion is set by the exact text "Yes", the one FillRows() writes; any other text
    // clears it.
    if (section == 5 && mode == Import) {
        if (item == 0)
            settings.skipThreshold = valid ? number : 0.1;
        else if (item >= 1 && item <= 3)
            *(item == 1   ? &settings.excludeXOnly
              : item == 2 ? &settings.excludeYOnly
                          : &settings.excludeZOnly) = text == "Yes";
        return text;
    }
    // Leaves sections 1 to 3, so that section - 1 is a valid view below.
    if (section < 1 || section > 3)
        return text;
    DxfViewSettings& v = settings.views[static_cast<std::size_t>(section - 1)];
    switch (item) {
    case 0: {
        auto it = std::find(layerTexts.begin(), layerTexts.end(), text);
        int index = it == layerTexts.end() ? -1 : static_cast<int>(it - layerTexts.begin());
        // An export may name a layer that is not there yet, and it joins all three lists. In an
        // import an unknown text leaves the view untouched.
        if (index < 0 && mode == Export && !text.empty()) {
            layerTexts.push_back(text);
            layerNames.push_back(text);
            layerIds.push_back(static_cast<int>(layerIds.size()));
            index = static_cast<int>(layerTexts.size()) - 1;
        }
        if (index >= 0) {
            v.layerIndex = index;
            v.layerName = mode == Export ? layerNames[static_cast<std::size_t>(index)] : text;
            // Records that the user picked this layer, which SharedLayers() needs to tell a wanted
            // sharing from one that came about by default.
            layerChosen[section - 1] = true;
        }
        rebuild = mode == Export;
        return text;
    }
    case 1:
        if (valid)
            v.shift1 = number;
        return Metres(v.shift1);
    case 2:
        if (valid)
            v.shift2 = number;
        return Metres(v.shift2);
    case 3:
        if (valid)
            v.rotation = number;
        return Degrees(v.rotation);
    default: return text;
    }
}

void DxfSettingsModel::CollectChosenLayers()
{
    settings.chosenLayers.clear();
    for (const DxfViewSettings& v : settings.views)
        for (const DrawingLayer& l : m_drawing.layers)
            if (l.id == v.layerIndex)
                settings.chosenLayers.insert(l.id);
}

bool DxfSettingsModel::LayerNamesFilled() const
{
    // True as well when there are no views, as all_of() is for an empty range.
    return std::all_of(settings.views.begin(), settings.views.end(),
                       [](const DxfViewSettings& v) { return !v.layerName.empty(); });
}

// Describes the views that would end up on one layer without being meant to; an empty result means
// there is no such case.
std::string DxfSettingsModel::SharedLayers() const
{
    static const char* const kViews[3] = {"top", "side", "aft"};
    const std::size_t count = std::min<std::size_t>(settings.views.size(), 3);
    std::vector<bool> told(count, false);
    std::string why;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = settings.views[i].layerName;
        // Views without a name cannot share one, and a view already told of with an earlier one is
        // not reported twice.
        if (name.empty() || told[i])
            continue;
        std::vector<std::size_t> sharing{i};
        bool allChosen = layerChosen[i];
        for (std::size_t j = i + 1; j < count; ++j)
            if (settings.views[j].layerName == name) {
                sharing.push_back(j);
                allChosen = allChosen && layerChosen[j];
            }
        // Sharing is accepted if every view on the layer was given it by the user. If top and side
        // are both on "A" and just the top was picked, they are reported.
        if (sharing.size() < 2 || allChosen)
            continue;
        std::string views;
        for (std::size_t k = 0; k < sharing.size(); ++k) {
            told[sharing[k]] = true;
            // Two views read "top and side", three read "top, side and aft".
            views += k == 0 ? "" : k + 1 == sharing.size() ? " and " : ", ";
            views += kViews[sharing[k]];
        }
        why += FormatString("The %s views would share the layer \"%s\".\n", views.c_str(), name.c_str());
    }
    if (!why.empty())
        why += "Please give each view a layer of its own.";
    return why;
}

}  // namespace Zel::ObjectEditors
