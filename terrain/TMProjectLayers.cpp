/*
 * Manages the layers of a project through m_engine, addressing them by zero-based index or by
 * name. Edits follow one path: GetLayerInfo fills a TMLayerInfo from the engine, a setter changes
 * a few fields, and SetLayerInfo writes the whole back. The member currentLayer is kept beside the
 * engine's own current layer, so code that selects or deletes layers has to keep both in step.
 * Counting and listing objects work through the engine's selection and replace whatever was
 * selected before.
 */
#include "terrain/TMProjectFile.h"

#include "platform/Prompt.h"
#include "terrain/engine/NameText.h"

#include <algorithm>
#include <cctype>

namespace Zel::terrain {

std::int32_t CTMProjectFile::GetNumLayers() const { return m_engine->LayerCount(); }

// A negative index stands for currentLayer, so -1 yields the current layer's name.
std::string CTMProjectFile::GetLayerName(std::int32_t index) const
{
    std::string name;
    m_engine->GetLayerName(index < 0 ? currentLayer : index, name);
    return name;
}

std::int32_t CTMProjectFile::FindLayer(const std::string& name) const
{
    // Both sides are lowered, so "Roads" finds "ROADS". The lowest matching index wins, and -1
    // means no match.
    const std::string wanted = LowerAscii(name);
    for (int i = 0; i < GetNumLayers(); ++i)
        if (LowerAscii(GetLayerName(i)) == wanted)
            return i;
    return -1;
}

std::int32_t CTMProjectFile::FindOrCreateLayer(const std::string& name)
{
    // The cut comes before the search because new layers are created under the cut name; looking
    // for the full text would miss a layer made earlier from the same long name.
    const std::string cut = name.substr(0, kLayerNameLength);
    int index = FindLayer(cut);
    if (index < 0 && !Ok(m_engine->NewLayer(cut, newLayerColour1, newLayerColour2, 0, 1, 0, 1, 0, index)))
        return -1;
    // Moves the member without calling the engine's SetCurrentLayer; a caller that needs both
    // follows up as SelectSurveyLinesLayer does.
    currentLayer = index;
    return index;
}

std::int32_t CTMProjectFile::SetCurrentLayer(const std::string& name)
{
    if (!Ok(m_engine->SetCurrentLayer(name)))
        return -1;
    currentLayer = FindLayer(name);
    return currentLayer;
}

bool CTMProjectFile::SetCurrentLayerByIndex(std::int32_t index)
{
    std::string name;
    // The engine selects by name, so the index is first turned into one; if that lookup fails, the
    // selection is not attempted.
    if (!Ok(m_engine->GetLayerName(index, name)) || !Ok(m_engine->SetCurrentLayer(name)))
        return false;
    ClampCurrentLayer(index);
    return true;
}

void CTMProjectFile::SelectSurveyLinesLayer()
{
    FindOrCreateLayer(kSurveyLinesLayer);
    SetCurrentLayer(kSurveyLinesLayer);
}

void CTMProjectFile::ClampCurrentLayer(std::int32_t index)
{
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    // With 5 layers, 7 becomes 4 and -1 becomes 0; with no layers the result is 0.
    currentLayer = std::clamp(index, 0, std::max(0, GetNumLayers() - 1));
}

void CTMProjectFile::ResetCurrentLayer(std::int32_t index)
{
    ClampCurrentLayer(index);
    ClearLayerCaches();
}

// The caller sets info.index beforehand; the other fields are filled from the engine and from this
// object's state.
bool CTMProjectFile::GetLayerInfo(TMLayerInfo& info)
{
    LayerSettings s;
    if (!Ok(m_engine->GetLayerSettings(info.index, s)))
        return false;
    info.colour1 = s.v[LayerSettings::kColour1];
    info.colour2 = s.v[LayerSettings::kColour2];
    info.on = s.v[LayerSettings::kOn] == 1;
    info.locked = s.v[LayerSettings::kLocked] == 1;
    bool active = false;
    int isolatedLayer = 0;
    m_engine->GetIsolation(active, isolatedLayer);
    info.isolated = active && isolatedLayer == info.index;
    info.current = info.index == currentLayer;
    info.dtmLinked = IsDtmLinked(info.index);
    info.name = GetLayerName(info.index);
    // The object count comes from a selection, so a loop that walks selected records must not call
    // this, directly or through one of the setters, before it has finished.
    m_engine->SelectByLayer(info.name, kAllLayerTypes);
    info.objectCount = m_engine->SelectedCount();
    // Drops any code left by the calls above, as SetLayerInfo ends by testing status.
    status = 0;
    return true;
}

// The settings are read again before writing, so slots that TMLayerInfo does not cover keep the
// engine's values.
bool CTMProjectFile::SetLayerInfo(const TMLayerInfo& info)
{
    if (!Ok(m_engine->RenameLayer(info.index, info.name.substr(0, kLayerNameLength))))
        return false;
    LayerSettings s;
    if (!Ok(m_engine->GetLayerSettings(info.index, s)))
        return false;
    s.v[LayerSettings::kColour1] = info.colour1;
    s.v[LayerSettings::kColour2] = info.colour2;
    s.v[LayerSettings::kOn] = info.on ? 1 : 0;
    s.v[LayerSettings::kLocked] = info.locked ? 1 : 0;
    s.v[LayerSettings::kDtmLinked] = 0;
    Ok(m_engine->SetLayerSettings(info.index, s));
    // Isolation and current layer work one way: true applies them, false leaves the present state
    // alone. Ending an isolation is the job of ClearIsolation.
    if (info.isolated)
        Ok(m_engine->Isolate(1, info.index));
    if (info.current && Ok(m_engine->SetCurrentLayer(GetLayerName(info.index))))
        currentLayer = info.index;
    return status == 0;
}

bool CTMProjectFile::GetLayerProperties(std::int32_t index, std::int32_t& colour1, std::int32_t& colour2, bool& on,
                                        bool& locked, bool& isolated, bool& current, bool* dtmLinked)
{
    TMLayerInfo info;
    info.index = index;
    if (!GetLayerInfo(info))
        return false;
    colour1 = info.colour1;
    colour2 = info.colour2;
    on = info.on;
    locked = info.locked;
    isolated = info.isolated;
    current = info.current;
    // The last output is optional and may be null.
    if (dtmLinked)
        *dtmLinked = info.dtmLinked;
    return true;
}

bool CTMProjectFile::SetLayerProperties(std::int32_t index, std::int32_t colour1, std::int32_t colour2, bool on,
                                        bool locked, bool isolate, bool makeCurrent)
{
    TMLayerInfo info;
    info.index = index;
    if (!GetLayerInfo(info))
        return false;
    info.colour1 = colour1;
    info.colour2 = colour2;
    info.on = on;
    info.locked = locked;
    info.isolated = isolate;
    info.current = makeCurrent;
    return SetLayerInfo(info);
}

bool CTMProjectFile::SetLayerColours(std::int32_t index, std::int32_t colour1, std::int32_t colour2)
{
    TMLayerInfo info;
    info.index = index;
    if (!GetLayerInfo(info))
        return false;
    info.colour1 = colour1;
    // A second colour of -1 means the same as the first: 3 and -1 are stored as 3 and 3.
    info.colour2 = colour2 == -1 ? colour1 : colour2;
    // GetLayerInfo may have set these two; clearing them keeps SetLayerInfo from isolating or
    // selecting the layer again. The state itself does not change.
    info.isolated = false;
    info.current = false;
    return SetLayerInfo(info);
}

bool CTMProjectFile::SetLayerLocked(std::int32_t index, bool flag)
{
    TMLayerInfo info;
    info.index = index;
    if (!GetLayerInfo(info))
        return false;
    info.locked = flag;
    info.isolated = false;
    info.current = false;
    return SetLayerInfo(info);
}

bool CTMProjectFile::SetLayerOn(std::int32_t index, bool flag)
{
    TMLayerInfo info;
    info.index = index;
    if (!GetLayerInfo(info))
        return false;
    info.on = flag;
    info.isolated = false;
    info.current = false;
    return SetLayerInfo(info);
}

bool CTMProjectFile::IsLayerLocked(std::int32_t index)
{
    LayerSettings s;
    return Ok(m_engine->GetLayerSettings(index, s)) && s.v[LayerSettings::kLocked] == 1;
}

bool CTMProjectFile::IsDtmLayer(std::int32_t index)
{
    LayerSettings s;
    return Ok(m_engine->GetLayerSettings(index, s)) && s.v[LayerSettings::kDtmFlag] == 1;
}

// A layer counts as visible when it is on and not hidden by the isolation of another. With layer 2
// isolated, layer 1 reports false even though it is switched on.
bool CTMProjectFile::IsLayerVisible(std::int32_t index)
{
    LayerSettings s;
    if (!Ok(m_engine->GetLayerSettings(index, s)) || s.v[LayerSettings::kOn] != 1)
        return false;
    bool active = false;
    int isolatedLayer = 0;
    m_engine->GetIsolation(active, isolatedLayer);
    // An isolated index outside the present layers is ignored; otherwise it would make each
    // existing layer look hidden.
    if (active && isolatedLayer >= 0 && isolatedLayer < GetNumLayers())
        return isolatedLayer == index;
    return true;
}

std::int32_t CTMProjectFile::GetIsolatedLayer() const
{
    bool active = false;
    int isolatedLayer = 0;
    m_engine->GetIsolation(active, isolatedLayer);
    return active ? isolatedLayer : -1;
}

void CTMProjectFile::ClearIsolation() { Ok(m_engine->Isolate(0, currentLayer)); }

// Sets the flag that IsDtmLayer reads. Switching it on also turns on an entry in the link
// settings, while switching it off leaves that entry as it is, so other layers are not affected.
void CTMProjectFile::SetLayerDtmLinking(std::int32_t index, bool flag)
{
    LayerSettings s;
    if (!Ok(m_engine->GetLayerSettings(index, s)))
        return;
    s.v[LayerSettings::kDtmFlag] = flag ? 1 : 0;
    if (!Ok(m_engine->SetLayerSettings(index, s)) || !flag)
        return;
    LinkSettings link;
    if (Ok(m_engine->GetLinkSettings(link))) {
        link.i[3] = 1;
        Ok(m_engine->SetLinkSettings(link));
    }
}

// Used by FindOrCreateLayer for layers it creates later; existing layers keep their colours.
void CTMProjectFile::SetNewLayerColours(std::int32_t colour1, std::int32_t colour2)
{
    newLayerColour1 = colour1;
    newLayerColour2 = colour2;
}

void CTMProjectFile::GetNewLayerColours(std::int32_t& colour1, std::int32_t& colour2) const
{
    colour1 = newLayerColour1;
    colour2 = newLayerColour2;
}

bool CTMProjectFile::DeleteLayer(const std::string& name, bool ask)
{
    const int index = FindLayer(name);
    if (index < 0)
        return false;
    return DeleteLayerByIndex(index, ask);
}

// Layer 0 is emptied but stays in place; a higher layer is emptied and then deleted.
bool CTMProjectFile::DeleteLayerByIndex(std::int32_t index, bool ask)
{
    if (index < 0 || index >= GetNumLayers())
        return false;
    const std::string name = GetLayerName(index);
    if (ask) {
        const std::string text = index == 0
                                     ? "All objects on Layer 0 will be deleted\n(The layer itself can not be deleted)"
                                     : "Layer " + name + " will be deleted, inclusive all objects";
        // Cancelling returns true with nothing deleted, so true does not by itself tell the caller
        // that the layer is gone.
        if (Show(text, MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL)
            return true;
    }
    // The engine deletes objects for one view at a time, hence the pass over the views.
    for (int v = 0; v < kViewCount; ++v)
        Ok(m_engine->DeleteLayerObjects(index, v));
    if (index > 0) {
        const bool deleted = Ok(m_engine->DeleteLayer(index));
        if (deleted) {
            ClearLayerCaches();
            // There is now one layer fewer: with 5 layers and currentLayer 4, four remain and the
            // clamp moves it to 3.
            if (currentLayer >= GetNumLayers())
                ClampCurrentLayer(currentLayer);
        } else if (ask) {
            Show("Could not delete layer " + name, MB_OK | MB_ICONWARNING);
        }
    } else {
        dtmLinkedLayers.erase(0);
    }
    return status == 0;
}

// The layer index goes in with each name because, with skipLayer0, an item's place in the box is
// one less than its layer index. The result is the number of items added.
std::int32_t CTMProjectFile::FillLayerComboBox(ITMItemList& box, bool skipLayer0)
{
    box.Clear();
    std::int32_t count = 0;
    for (int i = skipLayer0 ? 1 : 0; i < GetNumLayers(); ++i, ++count)
        box.Add(GetLayerName(i), i);
    return count;
}

std::int32_t CTMProjectFile::FillLayerListBox(ITMItemList& box, bool skipLayer0)
{
    // Redrawing stays off during the fill and must be switched on again before returning.
    box.SetRedraw(false);
    box.Clear();
    std::int32_t count = 0;
    for (int i = skipLayer0 ? 1 : 0; i < GetNumLayers(); ++i, ++count)
        box.Add(GetLayerName(i) + (IsDtmLinked(i) ? " (linked)" : ""), i);
    box.SetRedraw(true);
    return count;
}

// The two vectors run in parallel: names[k] belongs to layer indices[k]. The returned reference is
// the caller's own names vector.
std::vector<std::string>& CTMProjectFile::GetLayerNames(std::vector<std::string>& names,
                                                        std::vector<std::uint32_t>& indices, bool skipLayer0)
{
    names.clear();
    indices.clear();
    for (int i = skipLayer0 ? 1 : 0; i < GetNumLayers(); ++i) {
        names.push_back(GetLayerName(i));
        indices.push_back(static_cast<std::uint32_t>(i));
    }
    return names;
}

// Kinds 1 and 2 share the polyline mask, and a kind outside 0 to 5 selects all layer types.
std::int32_t CTMProjectFile::KindMask(std::int32_t kind)
{
    switch (kind) {
    case 0: return 1 << kPoint;
    case 1:
    case 2: return 1 << kPline;
    case 3: return 1 << kSet;
    case 4: return 1 << kText;
    case 5: return 1 << kAttribute;
    default: return kAllLayerTypes;
    }
}

// Applies no view filter of its own, unlike GetRecordsOnLayer, so the two numbers can differ.
std::int32_t CTMProjectFile::CountObjectsOnLayer(const std::string& name, std::int32_t kind)
{
    if (!Ok(m_engine->SelectByLayer(name, KindMask(kind))))
        return 0;
    return m_engine->SelectedCount();
}

std::int32_t CTMProjectFile::GetRecordsOnLayer(const std::string& name, std::int32_t kind,
                                               std::vector<std::int32_t>& records)
{
    records.clear();
    // Kinds 0 to 3 narrow the selection; others, 4 and 5 included, take all layer types.
    const int mask = kind >= 0 && kind <= 3 ? KindMask(kind) : kAllLayerTypes;
    if (!Ok(m_engine->SelectByLayer(name, mask)))
        return 0;
    std::vector<int> onLayer;
    // Each search resumes one past the last hit. With records 4 and 9 selected, from runs 1, 5,
    // 10, and the third search ends the loop.
    for (int from = 1, r = 0; m_engine->NextSelected(from, r) == kOk; from = r + 1)
        onLayer.push_back(r);
    for (const int r : onLayer)
        if (const Record* rec = m_engine->Find(r); rec && rec->view == view)
            records.push_back(r);
    return static_cast<std::int32_t>(records.size());
}

}  // namespace Zel::terrain
