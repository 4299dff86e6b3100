/*
 * Links layers to the engine's terrain model, takes elevations, contours and profiles from it, and
 * moves drawings between DXF and the project's records. Elevation queries need the slot that
 * LinkDtm hands out, so linking comes first; two sets of layer numbers remember which layers are
 * linked and spare the engine repeated checks. Import runs from file to a tree of groups, one per
 * layer, and from there through a visitor into engine records; export builds such a tree from the
 * selected records. DWG and DGN end in kUnsupported, with the outcome left in status.
 */
#include "terrain/TMProjectFile.h"

#include "terrain/engine/NameText.h"

#include "cad/dxf/Document.h"
#include "cad/dxf/DrawingReader.h"
#include "cad/dxf/DrawingWriter.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Primitives.h"
#include "platform/Prompt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>
#include <stdexcept>

namespace Zel::terrain {

// The message for a DGN drawing, which is not supported.
inline constexpr const char* kDgnNotSupported =
    "DGN drawings are not supported; save the drawing as DXF and read that file";

bool CTMProjectFile::LinkDtm(std::int32_t layer, std::int32_t& slot)
{
    if (layer < 0)
        layer = currentLayer;
    // The engine works on a copy, so the caller's slot changes only when linking succeeds.
    int s = slot;
    if (!Ok(m_engine->DtmLink(layer, s)))
        return false;
    slot = s;
    dtmLinkedLayers.insert(layer);
    // A layer belongs in one of the two sets at most; leaving it here would contradict the entry
    // just made.
    dtmUnlinkedLayers.erase(layer);
    return true;
}

bool CTMProjectFile::IsDtmLinked(std::int32_t layer, std::int32_t* value)
{
    // Set beforehand so that a failed query leaves -1 and not the caller's old value. The result
    // alone can't tell a failed query from an unlinked layer.
    if (value)
        *value = -1;
    if (layer < 0)
        layer = currentLayer;
    int linked = 0, start = 0;
    if (!Ok(m_engine->CheckDtm(layer, linked, start)))
        return false;
    if (value)
        *value = start;
    return linked == 1;
}

bool CTMProjectFile::IsDtmLinkedCached(std::int32_t layer)
{
    if (dtmLinkedLayers.count(layer))
        return true;
    if (dtmUnlinkedLayers.count(layer))
        return false;
    const bool linked = IsDtmLinked(layer);
    (linked ? dtmLinkedLayers : dtmUnlinkedLayers).insert(layer);
    return linked;
}

bool CTMProjectFile::LinkDtmLayer(std::int32_t layer)
{
    if (IsDtmLinked(layer))
        return true;
    double a = 0, b = 0;
    GetLinkSettings(a, b);
    SetLinkSettings(a, b, true);
    std::int32_t slot = 0;
    if (LinkDtm(layer, slot)) {
        // The sets hold real layer numbers, so a negative layer is resolved to the current one
        // before it is stored.
        dtmLinkedLayers.insert(layer < 0 ? currentLayer : layer);
        return true;
    }
    Show("Could not link DTM layer " + GetLayerName(layer), MB_OK);
    return false;
}

bool CTMProjectFile::GetDtmElevation(std::int32_t dtm, double x, double y, double& z, std::int32_t* p1,
                                     std::int32_t* p2, std::int32_t* p3)
{
    std::array<int, 3> corners{};
    int found = 0;
    double value = 0;
    const bool ok = Ok(m_engine->DtmElevation(dtm, x, y, corners, found, value));
    if (p1)
        *p1 = corners[0];
    if (p2)
        *p2 = corners[1];
    if (p3)
        *p3 = corners[2];
    // The engine's no-elevation marker becomes 0, which is also a possible height. Callers must go
    // by the return value, not by z, to know whether the point was found.
    z = value == kNoElevation ? 0 : value;
    return ok && found != 0;
}

bool CTMProjectFile::GetDtmTriangleLines(double x, double y, double& z, std::int32_t layer, std::int32_t* line1,
                                         std::int32_t* line2, std::int32_t* line3)
{
    std::int32_t handle = 0;
    if (!LinkDtm(layer, handle))
        return false;
    std::int32_t corners[3] = {0, 0, 0};
    const bool found = GetDtmElevation(handle, x, y, z, &corners[0], &corners[1], &corners[2]);
    // GetDtmElevation returns false both for an engine error and for a point that was not found;
    // status separates the two.
    if (status != 0)
        return false;
    // A caller that asks for no lines gets true even where nothing was found, with whatever z the
    // query gave.
    if (!line1 && !line2 && !line3)
        return true;
    if (!found)
        return false;
    std::int32_t lines[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        int record = 0;
        TMPointAttributes a;
        // The corners are point numbers, not record numbers, so each is converted before its
        // attributes can be read. setrec then names the line the point belongs to; one corner
        // without a line fails the whole call, and since the results are written after the loop,
        // the caller's variables stay untouched.
        if (!Ok(m_engine->PtNum2PtRec(corners[i], record)) || !ReadPointAttributes(record, a) || a.setrec <= 0)
            return false;
        lines[i] = a.setrec;
    }
    if (line1)
        *line1 = lines[0];
    if (line2)
        *line2 = lines[1];
    if (line3)
        *line3 = lines[2];
    return true;
}

bool CTMProjectFile::GetDtmEdge(std::int32_t layer, std::int32_t argument, std::int32_t* out)
{
    int count = 0;
    const bool ok = Ok(m_engine->DtmEdge(layer < 0 ? currentLayer : layer, argument, count));
    if (out)
        *out = count;
    return ok;
}

bool CTMProjectFile::SetLinkSettings(double value1, double value2, bool keepFlags)
{
    // The settings are read, changed and written back, so values not named here survive.
    // LinkDtmLayer keeps the two flags, GenerateContours resets them.
    LinkSettings s;
    if (!Ok(m_engine->GetLinkSettings(s)))
        return false;
    s.d[0] = value1;
    s.d[1] = value2;
    if (!keepFlags) {
        s.i[0] = 0;
        s.i[8] = 0;
    }
    return Ok(m_engine->SetLinkSettings(s));
}

bool CTMProjectFile::GetLinkSettings(double& value1, double& value2)
{
    LinkSettings s;
    if (!Ok(m_engine->GetLinkSettings(s)))
        return false;
    value1 = s.d[0];
    value2 = s.d[1];
    return true;
}

bool CTMProjectFile::SetContourSettings(double value1, double value3)
{
    ContourSettings s;
    if (!Ok(m_engine->GetContourSettings(s)))
        return false;
    s.d[0] = value1;
    s.d[2] = value3;
    s.i[3] = 0;  // the seventh value: three doubles, then the fourth integer
    return Ok(m_engine->SetContourSettings(s));
}

bool CTMProjectFile::GetContourSettings(double& value1, double& value3)
{
    ContourSettings s;
    if (!Ok(m_engine->GetContourSettings(s)))
        return false;
    value1 = s.d[0];
    value3 = s.d[2];
    return true;
}

bool CTMProjectFile::GenerateContours(std::int32_t layer, double link1, double link2, double contour1, double contour3)
{
    SetLinkSettings(link1, link2, false);
    if (layer < 0)
        layer = currentLayer;
    std::int32_t slot = 0;
    if (!LinkDtm(layer, slot))
        return false;
    const int existing = FindLayer(kContourLayer);
    if (existing >= 0) {
        // Old contours are removed in every view, since the layer may hold objects in each of
        // them.
        for (int v = 0; v < kViewCount; ++v)
            m_engine->DeleteLayerObjects(existing, v);
        // Layer 0 is only emptied, never deleted.
        if (existing > 0) {
            m_engine->DeleteLayer(existing);
            ClearLayerCaches();
            // Deleting a layer moves the later ones down by one: with the contour layer at 3,
            // source layer 5 is layer 4 from here on.
            if (existing < layer)
                --layer;
        }
    }
    const int target = FindOrCreateLayer(kContourLayer);
    if (target < 0)
        return false;
    if (!SetContourSettings(contour1, contour3))
        return false;
    // Asks the engine and not the cached sets, because the link made above may not have outlived
    // the changes to the layers.
    if (IsDtmLinked(layer) == false) {
        slot = 0;
        if (!LinkDtm(layer, slot))
            return false;
    }
    return Ok(m_engine->GenerateContours(0, layer, target));
}

bool CTMProjectFile::GetPolygonArea(std::int32_t line, double& area, double& perimeter)
{
    // The line is first resolved into a polyseg, from which both measures are taken; on failure
    // area and perimeter keep their old values.
    Polyseg p;
    if (!Ok(m_engine->ComputePolyseg(line, p)))
        return false;
    area = Engine::PolysegArea(p);
    perimeter = Engine::PolysegLength(p);
    return true;
}

bool CTMProjectFile::QuickProfile(QuickProfileRequest& request, int variant)
{
    // Variant 1 recognises the new profiles by number: with 120 objects before and 123 after, they
    // are records 121 to 123. The other variants take them from the engine's selection.
    const int before = GetObjectCount();
    if (variant == 3)
        m_engine->RecordStatusChange(3);
    int count = 0;
    if (!Ok(m_engine->QuickProfile("*", request.x1, request.y1, request.x2, request.y2, count)))
        return false;
    std::vector<int> profiles;
    if (variant == 1) {
        for (int r = GetObjectCount(); r > before; --r)
            profiles.insert(profiles.begin(), r);
    } else {
        if (variant == 3)
            m_engine->RecordStatusChange(7);
        else
            m_engine->SelectByType(1 << kPline);
        // The numbers are gathered before any record is deleted, so the deletions below can't
        // disturb the walk through the selection. Starting again at r + 1 keeps it from returning
        // the same record for ever.
        for (int from = 1, r = 0; m_engine->NextSelected(from, r) == kOk; from = r + 1)
            profiles.push_back(r);
    }
    bool first = true;
    for (const int r : profiles) {
        const Record* rec = m_engine->Find(r);
        // Only polylines with flag 0x80 count, the ones whose vertices carry their own heights;
        // ExportCad reads the flag the same way.
        if (!rec || rec->type != kPline || !(rec->flags & 0x80))
            continue;
        // Old vertices are dropped only once a usable profile turns up. If there is none, the
        // request keeps what it held, though the call still returns true.
        if (first) {
            request.vertices.clear();
            first = false;
        }
        // Stations add up plan distance and ignore height: from a start station of 100, the
        // vertices (0,0), (3,4) and (3,10) get 100, 105 and 111. Each profile begins again at its
        // own start station.
        double station = rec->startStation;
        for (std::size_t i = 0; i < rec->vertices.size(); ++i) {
            const Vertex3& v = rec->vertices[i];
            if (i > 0)
                station += std::hypot(v.x - rec->vertices[i - 1].x, v.y - rec->vertices[i - 1].y);
            request.vertices.push_back({v.x, v.y, v.z, station});
        }
        // Deleted last, because rec and its vertices belong to the engine and are read up to this
        // point.
        m_engine->DeleteRecord(r);
    }
    status = 0;
    return true;
}

bool CTMProjectFile::ImportCadFile()
{
    const bool dxf = EndsWithNoCase(path, ".dxf");
    if (!dxf && !EndsWithNoCase(path, ".dwg"))
        return false;
    // Kept aside because path is about to become the project's name: plan.dxf turns into plan.pro.
    const std::string drawing = path;
    // The project beside the drawing keeps the drawing's name and case.
    path = path.substr(0, path.size() - 3) + "pro";
    int lock = 0;
    Ok(m_engine->NewProject(path, lock));
    lockStatus = lock;
    view = 0;
    newLayerColour1 = newLayerColour2 = 14;
    // The result is not passed on: true from this method means only that the extension was
    // accepted, and status tells how the import went.
    ImportDwg(dxf, drawing);
    return true;
}

bool CTMProjectFile::ImportDwg(bool isDxf, const std::string& drawingPath)
{
    if (!isDxf) {
        status = kUnsupported;
        if (m_showMessages)
            Show(cad::dxf::kDwgNotSupported, MB_OK | MB_ICONWARNING);
        return false;
    }
    cad::group root;
    try {
        const cad::dxf::document doc = cad::dxf::read_file(drawingPath.substr(0, 255));
        cad::dxf::convert_document(
            doc, root, {}, [](int) { return true; }, true);
    } catch (const cad::dxf::dwg_not_supported&) {
        status = kUnsupported;
        if (m_showMessages)
            Show(cad::dxf::kDwgNotSupported, MB_OK | MB_ICONWARNING);
        return false;
    } catch (const std::exception& e) {
        status = kFormatError;
        message = e.what();
        return false;
    }
    // Receives the members of one group at a time, with layer set by the loop below beforehand.
    // The using declaration keeps the base's other visit overloads visible, which the overrides
    // would otherwise hide.
    struct Importer : cad::visitor {
        using cad::visitor::visit;
        CTMProjectFile& project;
        int layer = 0;
        explicit Importer(CTMProjectFile& p) : project(p) {}
        void Add(const std::vector<Vertex3>& vertices, const std::string& name)
        {
            // A polyline needs two vertices, so shorter pieces are dropped.
            if (vertices.size() >= 2)
                project.NewPline(vertices, name, layer);
        }
        // A text of the drawing on a point of the same layer names that point.
        std::map<std::tuple<int, double, double, double>, int> placed;
        void visit(const cad::point_3d& p) override
        {
            // The key compares coordinates exactly, so a text names a point only if both lie at
            // the very same position. The point has to come first; a text that finds none becomes
            // a point record itself.
            const auto key = std::make_tuple(layer, p.position.x, p.position.y, p.position.z);
            const std::string text = p.get_string_property(four_cc("text"), "");
            if (!text.empty()) {
                const auto it = placed.find(key);
                if (it != placed.end()) {
                    project.SetRecordName(it->second, text);
                    return;
                }
            }
            int record = 0;
            project.GetEngine().NewPtRec(p.position.x, p.position.y, p.position.z, layer, project.view, record);
            if (record <= 0)
                return;
            project.SetRecordName(record, p.get_string_property(four_cc("name"), ""));
            // emplace keeps an existing entry, so where several points share a position, a later
            // text names the first of them.
            placed.emplace(key, record);
        }
        void visit(const cad::point_cloud& c) override
        {
            // Cloud points get no name and are not entered in placed, so no text can name them.
            for (const auto& p : c.points) {
                int record = 0;
                project.GetEngine().NewPtRec(p.x, p.y, p.z, layer, project.view, record);
            }
        }
        void visit(const cad::text_label& t) override
        {
            if (!t.text.empty())
                project.NewText(t.position.x, t.position.y, t.text, layer);
        }
        void visit(const cad::line& l) override
        {
            const std::string name = l.get_string_property(four_cc("name"), "");
            // One line may consist of several pieces; each becomes a polyline of its own under the
            // same name. Plan geometry gets height 0.
            struct Parts : cad::geom::visitor {
                using cad::geom::visitor::visit;
                std::vector<std::vector<Vertex3>> out;
                void visit(const cad::geom::line& g) override
                {
                    std::vector<Vertex3> v;
                    for (const auto& p : g.vertices)
                        v.push_back({p.x, p.y, 0});
                    out.push_back(std::move(v));
                }
                void visit(const cad::geom::line_3d& g) override
                {
                    std::vector<Vertex3> v;
                    for (const auto& p : g.vertices)
                        v.push_back({p.x, p.y, p.z});
                    out.push_back(std::move(v));
                }
                void visit(const cad::geom::arc& a) override
                {
                    // Only the end points are taken, so an arc arrives as its straight chord.
                    out.push_back({{a.start_point.x, a.start_point.y, 0}, {a.end_point.x, a.end_point.y, 0}});
                }
                void visit(const cad::geom::arc_3d& a) override
                {
                    out.push_back({{a.start_point.x, a.start_point.y, a.start_point.z},
                                   {a.end_point.x, a.end_point.y, a.end_point.z}});
                }
            } parts;
            for (const auto& g : l.geometry)
                g->accept(parts);
            for (const auto& v : parts.out)
                Add(v, name);
        }
    };
    Importer importer(*this);
    for (const auto& child : root.children) {
        // Only groups stand for layers; anything lying directly under the root is passed over.
        const auto* g = dynamic_cast<const cad::group*>(child.get());
        if (!g)
            continue;
        const std::string name = g->get_string_property(four_cc("name"), "0");
        // Name "0", also assumed when a group has no name, maps straight to layer 0. A layer that
        // can't be created falls back to 0 as well, so its contents are still imported.
        importer.layer = name == "0" ? 0 : FindOrCreateLayer(name);
        if (importer.layer < 0)
            importer.layer = 0;
        for (const auto& member : g->children)
            member->accept(importer);
    }
    // Clears whatever the engine calls above left behind; entities the engine refused are not
    // reported.
    status = 0;
    return true;
}

bool CTMProjectFile::ImportDgn(const std::string&, const std::string&, int, int, int, int)
{
    status = kUnsupported;
    if (m_showMessages)
        Show(kDgnNotSupported, MB_OK | MB_ICONWARNING);
    return false;
}

bool CTMProjectFile::ImportDgnFile()
{
    if (!EndsWithNoCase(path, ".dgn"))
        return false;
    const std::string drawing = path;
    path = path.substr(0, path.size() - 3) + "pro";
    int lock = 0;
    Ok(m_engine->NewProject(path, lock));
    lockStatus = lock;
    view = 0;
    newLayerColour1 = newLayerColour2 = 14;
    return ImportDgn(drawing, "", 1, 0, 1, 0);
}

bool CTMProjectFile::ExportCad(bool isDxf, const char* target, bool flag, bool silent)
{
    std::string file = target ? std::string(target) : path;
    const std::string extension = isDxf ? ".dxf" : ".dwg";
    // The extension is appended, not exchanged: site.pro becomes site.pro.dxf, while PLAN.DXF
    // stays as it is.
    if (!EndsWithNoCase(file, extension))
        file += extension;
    if (!isDxf) {
        status = kUnsupported;
        message = cad::dxf::kDwgOutputNotSupported;
        if (!silent)
            Show(message, MB_OK | MB_ICONWARNING);
        return false;
    }
    (void)flag;
    m_engine->SelectByView(view, kAllViewTypes);
    cad::group root;
    std::vector<cad::group*> layers;
    // One group per layer, in layer order and even for empty layers, because the records below
    // find their group by using the layer number as index.
    for (int i = 0; i < GetNumLayers(); ++i) {
        cad::group& g = root.add_group();
        g.strings.get_or_insert(four_cc("name")) = GetLayerName(i);
        layers.push_back(&g);
    }
    for (int from = 1, r = 0; m_engine->NextSelected(from, r) == kOk; from = r + 1) {
        const Record* rec = m_engine->Find(r);
        if (!rec)
            continue;
        cad::group& g = *layers[static_cast<std::size_t>(rec->layer)];
        std::vector<Vertex3> path3;
        if (rec->type == kPoint) {
            auto p = std::make_unique<cad::point_3d>();
            p->position = {rec->x, rec->y, rec->z};
            if (!rec->name.empty()) {
                p->strings.get_or_insert(four_cc("name")) = rec->name;
                p->strings.get_or_insert(four_cc("text")) = rec->name;
            }
            g.children.push_back(std::move(p));
            continue;
        }
        if (rec->type == kPline) {
            // Without flag 0x80 the whole polyline lies at one elevation, with 0 standing in when
            // it has none; with the flag each vertex keeps its own z.
            const double z = rec->elevation == kNoElevation ? 0 : rec->elevation;
            for (const Vertex3& v : rec->vertices)
                path3.push_back({v.x, v.y, rec->flags & 0x80 ? v.z : z});
        } else if (rec->type == kSet) {
            Polyseg p;
            // If the set can't be resolved, path3 stays empty and the length check below skips the
            // record.
            if (m_engine->ComputePolyseg(r, p) == kOk)
                path3 = p.vertices;
        }
        if (path3.size() < 2)
            continue;
        auto line = std::make_unique<cad::line>();
        auto g3 = std::make_unique<cad::geom::line_3d>();
        for (const Vertex3& v : path3)
            g3->vertices.push_back({v.x, v.y, v.z});
        line->geometry.push_back(std::move(g3));
        if (!rec->name.empty())
            line->strings.get_or_insert(four_cc("name")) = rec->name;
        g.children.push_back(std::move(line));
    }
    std::string reason;
    try {
        cad::dxf::write_drawing(file, root, {}, 2, true);
        status = 0;
    } catch (const std::exception& e) {
        status = kFileError;
        reason = e.what();
    }
    char buffer[600];
    if (status == 0)
        std::snprintf(buffer, sizeof buffer, "Successfully exported to DXF File %s", file.c_str());
    else
        std::snprintf(buffer, sizeof buffer, "Could not write DXF file %s\n(Status %d)", file.c_str(), status);
    // Stored even when silent, so a caller that suppresses the box can still read the outcome and
    // the writer's reason.
    message = buffer;
    if (!reason.empty())
        message += "\n" + reason;
    if (!silent)
        Show(message, MB_OK);
    return status == 0;
}

bool CTMProjectFile::ExportDgn(const std::string& dgnPath, const std::string&, const std::string&)
{
    status = kUnsupported;
    char buffer[600];
    // The path is cut to 255 characters so that the text and status after it still fit the buffer.
    std::snprintf(buffer, sizeof buffer, "Could not write DGN file %s\n(Status %d)", dgnPath.substr(0, 255).c_str(),
                  status);
    Show(buffer, MB_OK);
    return false;
}

}  // namespace Zel::terrain
