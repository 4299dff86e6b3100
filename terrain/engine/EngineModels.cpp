// The engine's attributes, terrain models, views and undo.
#include "terrain/engine/Engine.h"

#include <cmath>

namespace Zel::terrain {

// ---- attributes ----

int Engine::LoadAttributeDefinitions(const std::string& path)
{
    // Cleared first, so that an error text left by an earlier file call is not taken for one of
    // this load.
    m_lastFileError.clear();
    return m_attributes.Load(path, m_lastFileError);
}

int Engine::AttributeSetName(int index, std::string& name) const
{
    if (!m_attributes.Valid(index))
        return kBadArgument;
    name = m_attributes.Set(index).name;
    return kOk;
}

bool Engine::HasAttribute(int set, int record) const
{
    const Record* r = Live(record);
    if (!r || !m_attributes.Valid(set))
        return false;
    const AttributeDefinition& d = m_attributes.Set(set);
    // Raw sets and sets with fields live in separate maps of the record, both keyed by the set's
    // name; a rawSize above 0 decides which one to search.
    return d.rawSize > 0 ? r->rawAttributes.count(d.name) > 0 : r->attributes.count(d.name) > 0;
}

// Separates three cases: kBadRecord for a record that is not live, kNoAttribute when the field is
// not defined with this kind or the record does not carry the set, and kOk with a null value when
// the set is there but this field was never put.
int Engine::FindAttributeValue(int set, int record, const std::string& name, bool text,
                               const AttributeValue*& value) const
{
    value = nullptr;
    const Record* r = Live(record);
    if (!r)
        return kBadRecord;
    if (!m_attributes.ValueField(set, name, text))
        return kNoAttribute;
    const auto s = r->attributes.find(m_attributes.Set(set).name);
    if (s == r->attributes.end())
        return kNoAttribute;
    const auto v = s->second.find(name);
    if (v != s->second.end())
        value = &v->second;
    return kOk;
}

int Engine::GetAttribute(int set, int record, const std::string& name, double& value) const
{
    const AttributeValue* v = nullptr;
    const int result = FindAttributeValue(set, record, name, false, v);
    // A field never put reads as 0 (the text version gives an empty string). On an error the
    // caller's value is left alone.
    if (result == kOk)
        value = v ? v->number : 0.0;
    return result;
}

int Engine::GetAttribute(int set, int record, const std::string& name, std::string& value) const
{
    const AttributeValue* v = nullptr;
    const int result = FindAttributeValue(set, record, name, true, v);
    if (result == kOk)
        value = v ? v->text : std::string();
    return result;
}

int Engine::PutAttribute(int set, int record, const std::string& name, double value)
{
    // Type mask 0 admits records of any type. EditRecord marks the project dirty only when the
    // lambda returns kOk, so an unknown field changes nothing.
    return EditRecord(record, 0, [&](Record& r) {
        const AttributeField* f = m_attributes.ValueField(set, name, false);
        if (!f)
            return kNoAttribute;
        // The first put creates the set and the field on the record. Fields of kind 'i' drop the
        // fraction towards zero: 2.9 is stored as 2 and -2.9 as -2.
        r.attributes[m_attributes.Set(set).name][name].number = f->kind == 'i' ? std::trunc(value) : value;
        return kOk;
    });
}

int Engine::PutAttribute(int set, int record, const std::string& name, const std::string& value)
{
    return EditRecord(record, 0, [&](Record& r) {
        const AttributeField* f = m_attributes.ValueField(set, name, true);
        if (!f)
            return kNoAttribute;
        // Text is cut to one byte less than the field's size: a field of size 8 keeps at most 7
        // bytes.
        r.attributes[m_attributes.Set(set).name][name].text = value.substr(0, static_cast<std::size_t>(f->size - 1));
        return kOk;
    });
}

int Engine::GetRawAttribute(int set, int record, std::string& bytes) const
{
    const Record* r = Live(record);
    if (!r)
        return kBadRecord;
    if (!m_attributes.Valid(set) || !m_attributes.IsRaw(set))
        return kNoAttribute;
    const auto it = r->rawAttributes.find(m_attributes.Set(set).name);
    if (it == r->rawAttributes.end())
        return kNoAttribute;
    bytes = it->second;
    // The caller gets exactly rawSize bytes. With a rawSize of 16, 10 stored bytes are followed by
    // 6 zero bytes, and 20 stored bytes lose their last 4.
    bytes.resize(static_cast<std::size_t>(m_attributes.Set(set).rawSize), '\0');
    return kOk;
}

// ---- terrain models ----

int Engine::GetLinkSettings(LinkSettings& s) const
{
    s = m_models.Link();
    return kOk;
}

int Engine::SetLinkSettings(const LinkSettings& s) { return m_models.SetLink(s); }

int Engine::GetContourSettings(ContourSettings& s) const
{
    s = m_models.Contour();
    return kOk;
}

int Engine::SetContourSettings(const ContourSettings& s) { return m_models.SetContour(s); }

// Collects the input of the triangulation from the records in three passes (points, outline,
// breaklines) and leaves the building to the models table. Nothing is linked again when records
// change later, so the caller must call this anew.
int Engine::DtmLink(int layer, int& slot)
{
    if (!m_layers.Valid(layer))
        return kBadLayer;
    std::vector<DtmPoint> points;
    for (int i = 1; i <= ObjectCount(); ++i) {
        const Record* r = Live(i);
        // Only points with a point mark and a known elevation enter the network; kNoElevation is a
        // marker, and interpolating with it would spoil the triangles around the point.
        if (r && r->type == kPoint && r->layer == layer && r->mark != 0 && r->z != kNoElevation)
            points.push_back({r->x, r->y, r->z, r->pointNumber});
    }
    // The outline: a SET of the layer that starts at the given point.
    std::vector<Vertex3> outline;
    if (slot > 0) {
        // The first SET in record order that yields at least 3 vertices wins; one that fails or is
        // too short is passed over and the search goes on. If none fits, the outline stays empty
        // and the network is not cut.
        for (int i = 1; i <= ObjectCount() && outline.empty(); ++i) {
            const Record* r = Live(i);
            if (r && r->type == kSet && r->layer == layer && !r->entries.empty() && r->entries.front() == slot) {
                Polyseg p;
                if (ComputePolyseg(i, p) == kOk && p.vertices.size() >= 3)
                    outline = p.vertices;
            }
        }
    }
    // Breaklines: the SETs of the layer, from control point to control point (radius points,
    // the centres of arcs, are passed over).
    std::vector<std::pair<int, int>> breaklines;
    for (int i = 1; i <= ObjectCount(); ++i) {
        const Record* r = Live(i);
        if (!r || r->type != kSet || r->layer != layer)
            continue;
        // Starts afresh for each SET, so no breakline joins two SETs. Entries 5, -9, 7, 7, 8 give
        // the pairs (5, 7) and (7, 8): the negative entry is skipped and the repeated 7 makes no
        // edge of zero length.
        int previous = 0;
        for (const int entry : r->entries) {
            if (entry <= 0)
                continue;
            if (previous > 0 && previous != entry)
                breaklines.emplace_back(previous, entry);
            previous = entry;
        }
    }
    const int status = m_models.Build(layer, std::move(points), outline, breaklines, slot);
    // The layer is flagged as linked only after a successful build.
    if (status == kOk)
        m_layers[layer].settings.v[LayerSettings::kDtmLinked] = 1;
    return status;
}

int Engine::CheckDtm(int layer, int& linked, int& start) const
{
    if (!m_layers.Valid(layer))
        return kBadLayer;
    const Dtm* dtm = m_models.Of(layer);
    linked = dtm ? 1 : 0;
    start = dtm ? dtm->StartPoint() : 0;
    return kOk;
}

const Dtm* Engine::LayerDtm(int layer) const { return m_models.Of(layer); }

int Engine::DtmElevation(int start, double x, double y, std::array<int, 3>& corners, int& found, double& z) const
{
    // The results are preset, since a position outside the model is no error: the call then
    // returns kOk with found at 0. kNotLinked means that no model contains the start point.
    found = 0;
    z = kNoElevation;
    corners = {0, 0, 0};
    for (const auto& [layer, dtm] : m_models.All()) {
        // The start point selects the model: the first one that has this point answers, and no
        // later one is tried.
        if (!dtm->HasPoint(start))
            continue;
        if (dtm->Elevation(x, y, z, corners))
            found = 1;
        return kOk;
    }
    return kNotLinked;
}

int Engine::NumLinksAtPnt(int number, int& count) const
{
    count = 0;
    // A point without links in one model is looked for in the next. If no model gives it a link,
    // it counts as kBadPoint, not as a count of 0.
    for (const auto& [layer, dtm] : m_models.All())
        if (const auto* links = dtm->Links(number); links && !links->empty()) {
            count = static_cast<int>(links->size());
            return kOk;
        }
    return kBadPoint;
}

int Engine::LinkPnt(int number, int k, int& other) const
{
    for (const auto& [layer, dtm] : m_models.All())
        if (const auto* links = dtm->Links(number); links && !links->empty()) {
            // k counts from 1: with 3 links, 1 to 3 are valid and k = 3 reads element 2.
            if (k < 1 || k > static_cast<int>(links->size()))
                return kBadArgument;
            other = (*links)[k - 1];
            return kOk;
        }
    return kBadPoint;
}

int Engine::DtmEdge(int layer, int makeRecord, int& count)
{
    const Dtm* dtm = LayerDtm(layer);
    if (!dtm)
        return kNotLinked;
    const auto rings = dtm->Boundary();
    count = 0;
    for (const auto& ring : rings) {
        // Each ring adds its number of points, so two rings of 5 and 4 give 9. With makeRecord 0
        // the call only counts.
        count += static_cast<int>(ring.size());
        if (!makeRecord)
            continue;
        std::vector<Vertex3> vertices;
        for (const int n : ring) {
            if (const int rec = m_records.PointRecord(n); rec != 0) {
                // The position comes from the point's present record, not from the copy in the
                // model. Numbers without a record are left out of the polyline, though still
                // counted.
                const Record& p = m_records.At(rec);
                vertices.push_back({p.x, p.y, p.z});
            }
        }
        int record = 0;
        if (!vertices.empty())
            NewPlineRec(vertices, layer, 0, record);
    }
    return kOk;
}

int Engine::GenerateContours(int /*mode*/, int dtmLayer, int targetLayer)
{
    const Dtm* dtm = LayerDtm(dtmLayer);
    if (!dtm)
        return kNotLinked;
    if (targetLayer < 0 || targetLayer >= LayerCount())
        return kBadLayer;
    const double interval = m_models.Contour().d[0];
    const double base = m_models.Contour().d[2];
    double zmin = 0, zmax = 0;
    dtm->Range(zmin, zmax);
    // The negated test also refuses a NaN interval, which would otherwise reach the divisions
    // below.
    if (!(interval > 0))
        return kBadArgument;
    // Levels are whole steps from the base. With base 1, interval 2 and elevations from 4.5 to
    // 9.2, the steps run from ceil(1.75) = 2 to floor(4.1) = 4, giving levels 5, 7 and 9. A range
    // that holds no level makes no lines and still returns kOk.
    const double firstStep = std::ceil((zmin - base) / interval);
    const double lastStep = std::floor((zmax - base) / interval);
    // Stops a tiny interval on a large elevation range before any record is made.
    if (lastStep - firstStep > 100000)
        return kLimitReached;
    for (double step = firstStep; step <= lastStep; step += 1) {
        // Computed from the step each time rather than by adding intervals up, so rounding errors
        // do not accumulate.
        const double level = base + step * interval;
        for (ContourLine& line : dtm->Contours(level)) {
            int record = 0;
            const int status = NewPlineRec(line.vertices, targetLayer, 0, record);
            // Contours made before the failure stay in the project.
            if (status != kOk)
                return status;
            m_records.At(record).elevation = level;
        }
    }
    return kOk;
}

int Engine::QuickProfile(const std::string& pattern, double x1, double y1, double x2, double y2, int& count)
{
    count = 0;
    for (const auto& [layer, dtm] : m_models.All()) {
        // "*" takes every linked layer; any other pattern is compared with the layer's name.
        if (pattern != "*" && !m_layers.NameIs(layer, pattern))
            continue;
        for (const auto& part : dtm->Profile(x1, y1, x2, y2)) {
            std::vector<Vertex3> vertices;
            for (const ProfileVertex& v : part)
                vertices.push_back({v.x, v.y, v.z});
            int record = 0;
            const int status = NewPlineRec(vertices, layer, 0, record);
            if (status != kOk)
                return status;
            m_records.At(record).flags |= 0x80;
            // Keeps the distance from the start of the whole profile line. If the line leaves the
            // model at 30 and enters it again at 45, the second polyline starts at station 45, not
            // 0.
            m_records.At(record).startStation = part.front().station;
            ++count;
        }
    }
    return kOk;
}

// ---- views and drawing ----

int Engine::GetViewExtents(int view, ViewExtents& extents) const
{
    return ViewState::Extents(m_records, view, extents);
}

int Engine::GetDisplaySettings(DisplaySettings& s) const
{
    s = m_views.Display();
    return kOk;
}

int Engine::SetDisplaySettings(const DisplaySettings& s)
{
    m_views.SetDisplay(s);
    return kOk;
}

int Engine::GetGridSettings(int view, GridSettings& s) const { return m_views.GetGrid(view, s); }

int Engine::SetGridSettings(int view, const GridSettings& s) { return m_views.SetGrid(view, s); }

int Engine::SetViewport(int x0, int y0, int x1, int y1)
{
    m_views.SetViewport(x0, y0, x1, y1);
    return kOk;
}

int Engine::SetWorld(double left, double top, double right, double bottom)
{
    m_views.SetWorld(left, top, right, bottom);
    return kOk;
}

// Accepted for the caller's sake but without effect: the clip rectangle is not kept.
int Engine::SetClip(int, int, int, int) { return kOk; }

int Engine::PlotWindow(double left, double bottom, double right, double top, int view)
{
    return m_views.Plot(m_records, m_layers, left, bottom, right, top, view);
}

// Only the view and the path are passed on; the placement is not used.
int Engine::AddImage(int view, const std::array<double, 4>& /*placement*/, const std::string& path)
{
    return m_views.AddImage(view, path);
}

// ---- undo ----

int Engine::InitUndo(int depth) { return m_undo.Init(depth); }

// Must be called before the change it is to cover, because Undo puts back the records as they were
// at this moment. Layers and settings are not part of a step.
int Engine::RecordUndo(int& command) { return m_undo.Push(m_records.All(), command); }

int Engine::Undo()
{
    std::vector<Record> records;
    if (!m_undo.Pop(records))
        return kNotFound;
    m_records.Restore(std::move(records));
    // The models were triangulated from the records just replaced, so they are dropped; elevations
    // and links are available again only after a new DtmLink.
    m_models.DropModels();
    m_dirty = true;
    return kOk;
}

}  // namespace Zel::terrain
