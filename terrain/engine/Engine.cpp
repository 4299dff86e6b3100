/*
 * Carries one project through its life and moves its state between memory and the project file.
 * Reading clears the engine, fills a Content from the file and hands it to ImportContent; writing
 * goes the other way through ExportContent, under a lock file. The layer calls check their index
 * or the open flag, then pass the work to the layer, record and model tables, which share the
 * layer index as key. The dirty flag ties the two halves together: edits raise it, and a
 * successful write or an import lowers it.
 */
#include "terrain/engine/Engine.h"

#include "terrain/engine/LockFile.h"
#include "terrain/engine/ProjectStore.h"

#include <algorithm>
#include <cmath>

namespace Zel::terrain {

// What is counted depends on the type: point numbers of a SET, vertices of a polyline, bytes (not
// characters) of a text. Any other type has no elements and gives 0.
int Record::ElementCount() const
{
    switch (type) {
    case kSet: return static_cast<int>(entries.size());
    case kPline: return static_cast<int>(vertices.size());
    case kText: return static_cast<int>(text.size());
    default: return 0;
    }
}

Engine::Engine() = default;

Engine::~Engine() = default;

// The object limits, the attribute definitions, the path and the last file error are not reset
// here, so they outlive the project.
void Engine::Clear()
{
    m_layers.Clear();
    m_records.Clear();
    m_dirty = false;
    m_units = {};
    m_appMajor = m_appMinor = 0;
    m_selection.clear();
    m_statusMark = -1;
    m_models.Clear();
    m_views.ClearImages();
    m_undo.Clear();
    m_open = false;
}

int Engine::NewProject(const std::string& path, int& lockStatus)
{
    Clear();
    // The lock is only probed, not taken. Its state goes back to the caller and does not stop the
    // new project.
    lockStatus = ProbeLock(path);
    Layer zero;
    zero.name = "0";
    // The values stand in the order NewLayer uses: both colours 7, and the fifth value, on, set to
    // 1. Layer 0 is the one DeleteLayer refuses to remove.
    zero.settings.v = {7, 7, 0, 0, 1, 0, 0, 0, 0};
    m_layers.Assign({zero}, 0, false, 0);
    m_path = path;
    m_open = true;
    return kOk;
}

int Engine::ReadProject(const std::string& path, int& lockStatus)
{
    // The old project goes before the file is read, so a failed read leaves no project open rather
    // than the previous one.
    Clear();
    m_lastFileError.clear();
    lockStatus = ProbeLock(path);
    Content content;
    int status = kOk;
    // The read takes a lock of its own only when nobody holds one. Otherwise the file is still
    // read, without a lock, and lockStatus tells the caller so.
    if (lockStatus == kNotLocked) {
        const ScopedLock lock(path, "Locked for Read");
        status = ProjectStore::Read(path, content, &m_lastFileError);
    } else {
        status = ProjectStore::Read(path, content, &m_lastFileError);
    }
    if (status != kOk)
        return status;
    ImportContent(std::move(content));
    m_path = path;
    m_open = true;
    return kOk;
}

int Engine::WriteProject(int /*flag*/, const std::string& path, int& lockStatus)
{
    if (!m_open)
        return kNoContext;
    m_lastFileError.clear();
    lockStatus = ProbeLock(path);
    // Someone else's read lock does not stop a write; any other lock state does, and lockStatus
    // then says which it was.
    if (lockStatus != kNotLocked && lockStatus != kLockedForRead)
        return kLocked;
    ScopedLock lock(path, "Locked for Write");
    if (!lock.Held()) {
        lockStatus = kLockCannotOpen;
        m_lastFileError = "\"" + path + "\": the lock file cannot be written";
        return kFileError;
    }
    Content content;
    ExportContent(content);
    const int status = ProjectStore::Write(path, content, &m_lastFileError);
    // After a failed write the project stays dirty under its old path, so the changes still count
    // as unsaved.
    if (status == kOk) {
        m_dirty = false;
        m_path = path;
    }
    lockStatus = kNotLocked;
    return status;
}

int Engine::CloseProject()
{
    Clear();
    return kOk;
}

int Engine::CompressProject()
{
    if (!m_open)
        return kNoContext;
    m_records.Compress();
    m_dirty = true;
    return kOk;
}

int Engine::ReadProjectHeader(const std::string& path, int& version, std::int32_t& value9, std::int32_t& value10)
{
    return ProjectStore::ReadHeader(path, version, value9, value10);
}

int Engine::SetAppVersion(int major, int minor)
{
    m_appMajor = major;
    m_appMinor = minor;
    return kOk;
}

int Engine::GetObjectLimits(std::array<std::int32_t, 3>& limits) const
{
    limits = m_limits;
    return kOk;
}

int Engine::SetObjectLimits(int /*mode*/, const std::array<std::int32_t, 3>& limits)
{
    // All three limits must be positive, and one bad value leaves the old ones in place. The third
    // caps the number of layers in NewLayer.
    if (limits[0] <= 0 || limits[1] <= 0 || limits[2] <= 0)
        return kBadArgument;
    m_limits = limits;
    return kOk;
}

int Engine::GetUnitSettings(UnitSettings& settings) const
{
    if (!m_open)
        return kNoContext;
    settings = m_units;
    return kOk;
}

int Engine::SetUnitSettings(const UnitSettings& settings)
{
    if (!m_open)
        return kNoContext;
    // Written as a negated comparison so that NaN is refused along with zero and negative factors;
    // infinity needs the second test.
    if (!(settings.factor > 0) || !std::isfinite(settings.factor))
        return kBadArgument;
    m_units = settings;
    m_dirty = true;
    return kOk;
}

// The two values are not stored; the call only reports whether a project is open.
int Engine::SetUserSettings(int /*a*/, int /*b*/) { return m_open ? kOk : kNoContext; }

// ---- layers ----

int Engine::GetLayerName(int index, std::string& name) const
{
    if (!m_layers.Valid(index))
        return kBadLayer;
    name = m_layers[index].name;
    return kOk;
}

int Engine::GetLayerSettings(int index, LayerSettings& settings) const
{
    if (!m_layers.Valid(index))
        return kBadLayer;
    settings = m_layers[index].settings;
    return kOk;
}

int Engine::SetLayerSettings(int index, const LayerSettings& settings)
{
    if (!m_layers.Valid(index))
        return kBadLayer;
    m_layers[index].settings = settings;
    m_dirty = true;
    return kOk;
}

int Engine::NewLayer(const std::string& name, int colour1, int colour2, int a, int on, int b, int c, int d, int& index)
{
    if (!m_open)
        return kNoContext;
    Layer layer;
    layer.name = name;
    layer.settings.v = {colour1, colour2, a, 0, on, b, c, d, 0};
    const int status = m_layers.Add(std::move(layer), m_limits[2], index);
    if (status == kOk)
        m_dirty = true;
    return status;
}

int Engine::RenameLayer(int index, const std::string& name)
{
    const int status = m_layers.Rename(index, name);
    if (status == kOk)
        m_dirty = true;
    return status;
}

int Engine::DeleteLayer(int index)
{
    if (index <= 0 || index >= LayerCount())
        return kBadLayer;
    // Records, layers and models all refer to a layer by its index, so the three tables must drop
    // it together.
    m_records.EraseLayer(index);
    m_layers.Erase(index);
    m_models.EraseLayer(index);
    m_dirty = true;
    return kOk;
}

int Engine::DeleteLayerObjects(int index, int view)
{
    if (!m_layers.Valid(index))
        return kBadLayer;
    if (view < 0 || view >= kViewCount)
        return kBadArgument;
    // A deleted record keeps its number, so the loop can delete while it counts upwards.
    for (int i = 1; i <= ObjectCount(); ++i) {
        const Record& r = m_records.At(i);
        if (!r.deleted && r.layer == index && r.view == view)
            DeleteRecord(i);
    }
    // The model goes even when the deleted objects were in another view or none matched; DtmLink
    // has to build it again.
    m_models.Erase(index);
    return kOk;
}

int Engine::SetCurrentLayer(const std::string& name) { return m_layers.SetCurrent(name); }

int Engine::Isolate(int on, int index) { return m_layers.Isolate(on, index); }

void Engine::GetIsolation(bool& active, int& index) const
{
    active = m_layers.Isolated();
    index = m_layers.IsolatedLayer();
}

// ---- content ----

void Engine::ExportContent(Content& c) const
{
    c.layers = m_layers.All();
    c.records = m_records.All();
    c.nextPointNumber = m_records.NextPointNumber();
    c.currentLayer = m_layers.Current();
    c.isolated = m_layers.Isolated();
    c.isolatedLayer = m_layers.IsolatedLayer();
    c.limits = m_limits;
    c.units = m_units;
    c.appMajor = m_appMajor;
    c.appMinor = m_appMinor;
    c.link = m_models.Link();
    c.contour = m_models.Contour();
    c.display = m_views.Display();
    c.images = m_views.Images();
    c.linkedLayers.clear();
    // Of a model only the layer and its outline's start point are kept, which is what
    // ImportContent needs to link it again.
    for (const auto& [layer, dtm] : m_models.All())
        c.linkedLayers.emplace_back(layer, m_models.OutlineStart(layer));
}

// The selection and the undo history are not reset here; ReadProject clears them before it calls
// this.
void Engine::ImportContent(Content&& c)
{
    // Layers and records must be in place before the models are rebuilt below, because DtmLink
    // looks up both.
    m_layers.Assign(std::move(c.layers), c.currentLayer, c.isolated, c.isolatedLayer);
    m_records.Assign(std::move(c.records), c.nextPointNumber);
    m_limits = c.limits;
    m_units = c.units;
    m_appMajor = c.appMajor;
    m_appMinor = c.appMinor;
    m_models.AssignSettings(c.link, c.contour);
    m_views.SetDisplay(c.display);
    m_views.SetImages(std::move(c.images));
    m_open = true;
    // Terrain models are stored as "linked"; their triangles are made again.
    for (const auto& [layer, start] : c.linkedLayers) {
        // DtmLink writes its result into its argument, hence the copy. Its status is not looked
        // at, so a layer that cannot be linked does not stop the import.
        int slot = start;
        if (m_layers.Valid(layer))
            DtmLink(layer, slot);
    }
    m_dirty = false;
}

}  // namespace Zel::terrain
