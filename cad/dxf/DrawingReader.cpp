#include "cad/dxf/DrawingReader.h"

#include "cad/dxf/TextCodec.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Palette.h"
#include "cad/geometry/model/Visitors.h"

#include <array>
#include <iostream>

namespace Zel::cad::dxf {

namespace {

constexpr std::array<const char*, 25> kUnitNames{
    "Undefined (not supported)", "Inches", "Feet", "Miles", "Millimeters", "Centimeters", "", "Kilometers",
    "Microinches", "Mils", "Yards", "Angstroms", "Nanometers", "Microns", "Decimeters", "Dekameters",
    "Hectometers", "Gigameters", "Astronomical", "Light years", "Parsecs", "US Survey Feet", "US Survey Inch",
    "US Survey Yard", "US Survey Mile"};

std::runtime_error wrapped(const dxf_error& e)
{
    return std::runtime_error(std::string("DXF error: ") + e.what());
}

document open(const std::filesystem::path& path)
{
    return read_file(path);
}

}  // namespace

std::string units_name(int code)
{
    if (code < 0 || code >= static_cast<int>(kUnitNames.size()))
        return kUnitNames[0];
    return kUnitNames[static_cast<std::size_t>(code)];
}

double units_scale(int code)
{
    return code == 4 ? 0.001 : code == 5 ? 0.01 : 1.0;
}

group& add_layer_group(group& root, int index, const std::string& name, int aci)
{
    auto& g = root.add_group();
    g.ints.get_or_insert(four_cc("idnr")) = index;
    g.strings.get_or_insert(four_cc("name")) = name;
    color c{0, 0, 0, 1};
    if (aci >= 0 && aci <= 255) {
        c = vga_color(static_cast<std::uint32_t>(aci));
        c.alpha = 1;
    }
    g.colours.get_or_insert(four_cc("lcol")) = c;
    return g;
}

std::unordered_map<std::string, int> read_layer_groups(const document& doc, group& root, const layer_filter& filter)
{
    std::unordered_map<std::string, int> map;
    int index = 0;
    for (const auto& layer : doc.layers) {
        const int i = index++;
        const std::string name = decode_text(doc.text(layer.name));
        map[name] = i;
        if (filter(i))
            add_layer_group(root, i, name, static_cast<std::int16_t>(layer.colour));
    }
    return map;
}

void fill_missing_ids(group& root)
{
    find_highest_id highest;
    root.accept(highest);
    fill_unassigned_ids fill(highest.highest);
    root.accept(fill);
}

void convert_document(const document& doc, group& root, const vertex_transform& transform, const layer_filter& filter,
                      bool ignore_units)
{
    read_primitive state(doc);
    const point base = doc.header.base;
    const double s = ignore_units ? 1.0 : units_scale(doc.header.insertion_units);
    auto map = read_layer_groups(doc, root, filter);
    // Entities may name layers the table does not hold: such layers follow the table.
    int next_layer = static_cast<int>(doc.layers.size());
    chain c;
    c.scale = s;
    c.caller = &transform;
    const point scale{s, s, s};
    const point offset{-base.x, -base.y, -base.z};
    // Layer groups by the layer name as the file holds it.
    std::unordered_map<std::string_view, group*> layers;
    for (std::size_t i = 0; i < doc.entities.size(); ++i) {
        const entity& e = doc.entities[i];
        if (e.integer(67) == 1)
            continue;  // paper space
        const std::string_view layer_name = e.string(8).empty() ? std::string_view("0") : e.string(8);
        auto cached = layers.find(layer_name);
        if (cached == layers.end()) {
            group* layer = nullptr;
            const std::string name = decode_text(doc.text(layer_name));
            auto it = map.find(name);
            if (it == map.end()) {
                it = map.emplace(name, next_layer++).first;
                if (filter(it->second))
                    layer = &add_layer_group(root, it->second, name, 7);
            } else if (filter(it->second)) {
                for (auto& child : root.children) {
                    if (child->ints.get_or_insert(four_cc("idnr")) == it->second) {
                        layer = dynamic_cast<group*>(child.get());
                        break;
                    }
                }
            }
            cached = layers.emplace(layer_name, layer).first;
        }
        group* layer = cached->second;
        if (!layer)
            continue;
        face_list faces;
        const bool followed_by_hatch = e.type == "LWPOLYLINE" && i + 1 < doc.entities.size() &&
                                       doc.entities[i + 1].type == "HATCH";
        state.convert(e, *layer, c, faces, scale, offset, followed_by_hatch);
        if (!faces.empty())
            layer->children.push_back(make_face_mesh(faces));
    }
}

bool drawing_reader::check_units(const std::filesystem::path& path, std::string& message)
{
    m_path = path;
    message.clear();
    int units = 0;
    try {
        units = open(path).header.insertion_units;
    } catch (const dxf_error& e) {
        throw wrapped(e);
    }
    if (units == 6)
        return true;
    message = "Unit scaling is set to ";
    if (units >= 1 && units <= 24) {
        message += units_name(units);
        if (units != 4 && units != 5)
            message += " (not supported)";
    } else {
        message += units_name(0);
    }
    return false;
}

void drawing_reader::read_layers(const std::filesystem::path& path, group& root, bool fill_ids,
                                 const layer_filter& filter)
{
    m_path = path;
    try {
        log("Preparing to read file: " + path.string());
        const document doc = open(path);
        log("Drawing read");
        read_layer_groups(doc, root, filter);
        log("Number of layers read: " + std::to_string(root.children.size()));
        if (fill_ids)
            fill_missing_ids(root);
        log("Finished reading layers");
    } catch (const dxf_error& e) {
        log(std::string("DXF error: ") + e.what());
        throw wrapped(e);
    } catch (const dwg_not_supported&) {
        throw;
    } catch (const std::exception& e) {
        log(std::string("Unknown error reading: ") + e.what());
        throw std::runtime_error(std::string("Error: ") + e.what());
    }
}

void drawing_reader::read_drawing(const std::filesystem::path& path, group& root, const vertex_transform& transform,
                                  bool fill_ids, const layer_filter& filter, bool ignore_units)
{
    m_path = path;
    try {
        const document doc = open(path);
        convert_document(doc, root, transform, filter, ignore_units);
        if (fill_ids)
            fill_missing_ids(root);
    } catch (const dxf_error& e) {
        throw wrapped(e);
    }
}

void drawing_reader::log(const std::string& message)
{
    if (!log_enabled)
        return;
    try {
        std::cout << message << '\n';
        if (!m_log.is_open()) {
            m_log.open(m_path.string() + ".log", std::ios::trunc);
            if (!m_log)
                throw std::runtime_error("log");
        }
        m_log << message << '\n';
    } catch (...) {
        log_enabled = false;
    }
}

}  // namespace Zel::cad::dxf
