#include "geodesy-lib/operations/pro/ProReader.h"

#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Palette.h"
#include "cad/geometry/model/Visitors.h"
#include "platform/Error.h"
#include "terrain/TMProjectFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <stdexcept>

namespace Zel::cad::geom {

arc_3d make_arc_3d(const vertex3d<double, double>& p1, const vertex3d<double, double>& p2, double r)
{
    arc_3d a;
    const double R = std::fabs(r);
    a.radius = R;
    a.reversed = r <= 0 ? 1 : 0;
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double c = std::sqrt(dx * dx + dy * dy);
    const double beta = M_PI / 2 - std::atan2(dy, dx);
    const double s = R > 0 ? std::clamp((c / 2) / R, -1.0, 1.0) : 1.0;
    const double gamma = std::acos(s);
    const double d = r > 0 ? beta + gamma : beta - gamma;
    a.centre = {p1.x + R * std::sin(d), p1.y + R * std::cos(d), (p1.z + p2.z) / 2};
    a.start_angle = M_PI / 2 - std::atan2(p1.y - a.centre.y, p1.x - a.centre.x);
    a.end_angle = M_PI / 2 - std::atan2(p2.y - a.centre.y, p2.x - a.centre.x);
    a.start_point = p1;
    a.end_point = p2;
    return a;
}

}  // namespace Zel::cad::geom

namespace Zel::cad::pro {

namespace {

using vertex = vertex3d<double, double>;

// Names are UTF-8 in our projects; bytes that are not UTF-8 are taken as ISO 8859-1.
std::string ToUtf8(const std::string& text)
{
    bool valid = true;
    for (std::size_t i = 0; i < text.size() && valid;) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int follow = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (follow < 0 || i + static_cast<std::size_t>(follow) >= text.size()) {
            valid = false;
            break;
        }
        for (int k = 1; k <= follow; ++k)
            valid = valid && (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) == 0x80;
        i += static_cast<std::size_t>(follow) + 1;
    }
    if (valid)
        return text;
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else if (c < 0xC0) {
            out += static_cast<char>(0xC2);
            out += ch;
        } else {
            out += static_cast<char>(0xC3);
            out += static_cast<char>(c - 0x40);
        }
    }
    return out;
}

color LayerColour(std::int32_t colour)
{
    // the remainder keeps the colour's sign: a negative one is refused by the palette
    return ega_color(static_cast<std::uint32_t>(colour % 16));
}

vertex Through(const geo2::transform& t, double x, double y, double z)
{
    const geo2::point3d p = t.forward({x, y, z});
    return {p.x, p.y, p.z};
}

void SetRecordProperties(primitive& p, std::int32_t record, const terrain::TMRecordInfo& info)
{
    p.ints.get_or_insert(four_cc("idnr")) = record;
    const std::string name = ToUtf8(info.name);
    if (!name.empty()) {
        p.strings.get_or_insert(four_cc("name")) = name;
        p.strings.get_or_insert(four_cc("text")) = name;
    }
    if (!info.comment.empty())
        p.strings.get_or_insert(four_cc("info")) = ToUtf8(info.comment);
    if (!info.hyperlink.empty())
        p.strings.get_or_insert(four_cc("hlnk")) = ToUtf8(info.hyperlink);
    if (info.colour >= 1 && info.colour <= 15) {
        const color c = ega_color(static_cast<std::uint32_t>(info.colour));
        p.colours.get_or_insert(four_cc("lcol")) = c;
        p.colours.get_or_insert(four_cc("fncl")) = c;
    }
}

using Neighbours = std::map<int, std::vector<std::pair<int, double>>>;

// The link network from its start point, breadth first: each point's linked points by their
// bearing from it.
Neighbours LinkNeighbours(terrain::Engine& engine, terrain::CTMProjectFile& file, int start)
{
    Neighbours neighbours;
    std::deque<int> queue{start};
    while (!queue.empty()) {
        const int p = queue.front();
        queue.pop_front();
        if (neighbours.count(p))
            continue;
        int count = 0;
        if (engine.NumLinksAtPnt(p, count) != terrain::kOk || count <= 0)
            continue;
        int pr = 0;
        terrain::TMSetPoint pp;
        if (engine.PtNum2PtRec(p, pr) != terrain::kOk || !file.GetRecordPoint(pr, pp))
            continue;
        std::vector<std::pair<int, double>> list;
        for (int k = 1; k <= count; ++k) {
            int q = 0, qr = 0;
            terrain::TMSetPoint qp;
            if (engine.LinkPnt(p, k, q) != terrain::kOk)
                continue;
            if (std::any_of(list.begin(), list.end(), [&](const auto& e) { return e.first == q; }))
                continue;
            if (engine.PtNum2PtRec(q, qr) != terrain::kOk || !file.GetRecordPoint(qr, qp))
                continue;
            list.emplace_back(q, std::atan2(qp.y - pp.y, qp.x - pp.x));
            if (!neighbours.count(q))
                queue.push_back(q);
        }
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        neighbours[p] = std::move(list);
    }
    return neighbours;
}

// The triangles of the link network: each pair of neighbours in turn around a point that are
// linked themselves. Points without a named record go to `excluded`.
std::unique_ptr<triangle_mesh> LinkMesh(const Neighbours& neighbours, terrain::CTMProjectFile& file,
                                        terrain::Engine& engine, const geo2::transform& transform,
                                        std::vector<std::int32_t>& excluded)
{
    auto mesh = std::make_unique<triangle_mesh>();
    std::map<int, std::uint32_t> index;
    for (const auto& [p, list] : neighbours) {
        index[p] = static_cast<std::uint32_t>(mesh->vertices.size());
        int pr = 0;
        terrain::TMSetPoint pp;
        terrain::TMRecordInfo ri;
        engine.PtNum2PtRec(p, pr);
        if (!file.GetRecordInfo(pr, ri) || ri.name.empty())
            excluded.push_back(pr);
        file.GetRecordPoint(pr, pp);
        mesh->vertices.push_back(Through(transform, pp.x, pp.y, pp.z));
    }
    for (const auto& [p, list] : neighbours) {
        for (std::size_t k = 0; k < list.size(); ++k) {
            const int a = list[k].first;
            const int b = list[(k + 1) % list.size()].first;
            const auto na = neighbours.find(a);
            if (na == neighbours.end() || !neighbours.count(b))
                continue;
            if (std::none_of(na->second.begin(), na->second.end(), [&](const auto& e) { return e.first == b; }))
                continue;
            mesh->triangles.push_back({index[p], index[a], index[b]});
        }
    }
    return mesh;
}

// A free point record; null for a point of a set.
std::unique_ptr<point_3d> RecordPoint(terrain::CTMProjectFile& file, std::int32_t r, const terrain::TMRecordInfo& info,
                                      const geo2::transform& transform)
{
    terrain::TMSetPoint p;
    if (!file.GetRecordPoint(r, p) || p.attributes.setrec != 0)
        return nullptr;
    auto point = std::make_unique<point_3d>();
    point->position = Through(transform, p.x, p.y, p.z);
    if (p.attributes.radius1 > 0)
        point->doubles.get_or_insert(four_cc("rad1")) = p.attributes.radius1;
    if (p.attributes.radius2 > 0)
        point->doubles.get_or_insert(four_cc("rad2")) = p.attributes.radius2;
    if (p.attributes.attr1 != 0)
        point->doubles.get_or_insert(four_cc("zga1")) = p.attributes.attr1;
    if (p.attributes.attr2 != 0)
        point->doubles.get_or_insert(four_cc("zga2")) = p.attributes.attr2;
    point->ints.get_or_insert(four_cc("icid")) = 1;
    point->doubles.get_or_insert(four_cc("lpox")) = 0.0015;
    SetRecordProperties(*point, r, info);
    return point;
}

// A polyline or point set record, straight runs and arcs; null when it has no segment.
std::unique_ptr<line> RecordLine(terrain::CTMProjectFile& file, std::int32_t r, const terrain::TMRecordInfo& info,
                                 const geo2::transform& transform)
{
    auto owned = std::make_unique<line>();
    line& l = *owned;
    SetRecordProperties(l, r, info);
    std::vector<terrain::TMSetPoint> setPoints;
    if (info.type == terrain::kSet)
        for (int k = 1; k <= info.elementCount; ++k) {
            terrain::TMSetPoint sp;
            if (file.GetSetPoint(r, k, sp) && !sp.isRadiusPoint)
                setPoints.push_back(sp);
        }
    std::vector<std::array<double, 12>> segments;
    file.GetSegmentRecords(r, segments);
    geom::line_3d part;
    const auto addVertex = [&](const vertex& v, double w, double a, double b) {
        part.vertices.push_back(v);
        part.double_attributes[four_cc("vxmp")].push_back(w);
        part.double_attributes[four_cc("zga1")].push_back(a);
        part.double_attributes[four_cc("zga2")].push_back(b);
    };
    const auto flush = [&]() {
        if (!part.vertices.empty())
            l.geometry.push_back(std::make_unique<geom::line_3d>(part));
        part = geom::line_3d();
    };
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const auto& seg = segments[s];
        if (seg[1] == 0 && seg[2] == 0 && seg[4] == 0 && seg[5] == 0)
            continue;
        const vertex S = Through(transform, seg[1], seg[2], seg[3]);
        const vertex E = Through(transform, seg[4], seg[5], seg[6]);
        const double w1 = seg[7] * 1000, w2 = seg[8] * 1000;
        double a1 = seg[10], a2 = seg[10], b1 = seg[11], b2 = seg[11];
        if (setPoints.size() == segments.size() + 1) {
            a1 = setPoints[s].attributes.attr1;
            b1 = setPoints[s].attributes.attr2;
            a2 = setPoints[s + 1].attributes.attr1;
            b2 = setPoints[s + 1].attributes.attr2;
        }
        if (seg[9] == 0) {
            bool skip = false;
            if (!part.vertices.empty())
                skip = part.vertices.back() == S;
            else if (!l.geometry.empty())
                if (const auto* arc = dynamic_cast<const geom::arc_3d*>(l.geometry.back().get()))
                    skip = arc->end_point == S;
            if (!skip)
                addVertex(S, w1, a1, b1);
            addVertex(E, w2, a2, b2);
        } else if (!(S == E)) {
            if (!part.vertices.empty()) {
                if (part.vertices.back() == S) {
                    part.vertices.pop_back();
                    for (auto& [tag, values] : part.double_attributes)
                        values.pop_back();
                }
                flush();
            }
            auto arc = std::make_unique<geom::arc_3d>(geom::make_arc_3d(S, E, seg[9]));
            arc->double_attributes[four_cc("vxmp")] = {w1, w2};
            arc->double_attributes[four_cc("zga1")] = {a1, a2};
            arc->double_attributes[four_cc("zga2")] = {b1, b2};
            l.geometry.push_back(std::move(arc));
        }
    }
    if (part.vertices.empty() && l.geometry.empty())
        return nullptr;
    flush();
    return owned;
}

}  // namespace

void reader::log(const std::string& message)
{
    std::cout << message << '\n';
    log_stream << message << '\n';
}

void reader::read(const std::filesystem::path& project, group& root, const geo2::transform& transform)
{
    path = project;
    log("Converting PRO file to cad::group " + path.string());
    try {
        convert(project, root, transform);
    } catch (const std::exception& e) {
        log("Error reading file " + path.string() + " error " + e.what());
        LogHandledError(LogLevel::error, "Error reading file " + path.string(), e);
    }
    log("Conversion finished");
    log_text = log_stream.str();
}

void reader::convert(const std::filesystem::path& project, group& root, const geo2::transform& transform)
{
    const std::string name = project.string();
    log("CTMProjectFile " + name);
    terrain::CTMProjectFile file(name.c_str(), true, false, true);
    if (file.status != 0) {
        log("CTMProjectFile " + name + " cannot be read");
        const std::string& cause = file.GetEngine().LastFileError();
        throw std::runtime_error(name + " cannot be read" + (cause.empty() ? "" : ": " + cause));
    }
    terrain::Engine& engine = file.GetEngine();
    const int layers = file.GetLayerCount();
    log("Number of layers " + std::to_string(layers));
    std::vector<std::int32_t> excluded;
    const std::size_t first = root.children.size();

    for (int i = 0; i < layers; ++i) {
        terrain::TMLayerInfo info;
        info.index = i;
        file.GetLayerInfo(info);
        const std::string layerName = ToUtf8(info.name.substr(0, 16));
        log("Layer " + std::to_string(i) + " name " + layerName);
        group& g = root.add_group();
        g.ints.get_or_insert(four_cc("idnr")) = i;
        g.strings.get_or_insert(four_cc("name")) = layerName;
        const color layerColour = LayerColour(info.colour1);
        g.colours.get_or_insert(four_cc("lcol")) = layerColour;

        int linked = 0, start = 0;
        engine.CheckDtm(i, linked, start);
        log("Reading layer (" + std::to_string(i + 1) + "/" + std::to_string(file.GetLayerCount()) + ")");
        log(" name: '" + layerName + "', color: " + std::to_string(info.colour1) +
            (linked ? " [linked]" : " [not linked]"));
        if (!linked && link_distance > 0) {
            char buffer[160];
            std::snprintf(buffer, sizeof buffer, "Linking layer using distance %f angle %f", link_distance, link_angle);
            log(buffer);
            terrain::LinkSettings settings;
            engine.GetLinkSettings(settings);
            if (link_angle > 0)
                settings.d[0] = link_angle;
            settings.d[1] = link_distance;
            engine.SetLinkSettings(settings);
            int slot = 0;
            linked = engine.DtmLink(i, slot) == terrain::kOk ? 1 : 0;
            start = slot;
        }
        if (!linked)
            continue;

        const Neighbours neighbours = LinkNeighbours(engine, file, start);
        if (neighbours.empty())
            continue;
        auto mesh = LinkMesh(neighbours, file, engine, transform, excluded);
        mesh->colours.get_or_insert(four_cc("lcol")) = layerColour;
        mesh->strings.get_or_insert(four_cc("name")) = layerName;
        mesh->strings.get_or_insert(four_cc("text")) = layerName;
        log("Read trianglemesh. Triangles: " + std::to_string(mesh->triangles.size()));
        g.children.push_back(std::move(mesh));
    }

    std::sort(excluded.begin(), excluded.end());
    excluded.erase(std::unique(excluded.begin(), excluded.end()), excluded.end());
    for (std::int32_t r = 1; r <= file.GetRecordCount(); ++r) {
        if (std::binary_search(excluded.begin(), excluded.end(), r))
            continue;
        terrain::TMRecordInfo info;
        if (!file.GetRecordInfo(r, info) || info.value3 != 0)
            continue;
        if (info.layer < 0 || first + static_cast<std::size_t>(info.layer) >= root.children.size())
            continue;
        auto* layerGroup = dynamic_cast<group*>(root.children[first + static_cast<std::size_t>(info.layer)].get());
        if (!layerGroup)
            continue;
        if (info.type == terrain::kPoint) {
            if (auto point = RecordPoint(file, r, info, transform))
                layerGroup->children.push_back(std::move(point));
            continue;
        }
        if (info.type != terrain::kPline && info.type != terrain::kSet)
            continue;
        if (auto owned = RecordLine(file, r, info, transform))
            layerGroup->children.push_back(std::move(owned));
    }
    if (assign_identifiers) {
        fill_unassigned_ids ids(0);
        root.accept(ids);
    }
}

}  // namespace Zel::cad::pro
