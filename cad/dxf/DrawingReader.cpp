#include "cad/dxf/DrawingReader.h"

#include "cad/dxf/GroupCodes.h"
#include "cad/dxf/Parallel.h"
#include "cad/dxf/TextCodec.h"
#include "cad/geometry/FourCC.h"
#include "cad/geometry/model/Palette.h"
#include "cad/geometry/model/Visitors.h"

#include <array>
#include <charconv>
#include <iostream>

namespace Zel::cad::dxf {

namespace {

// Indexed by the $INSUNITS code, so the order is fixed: entry 4 is the name of code 4,
// "Millimeters". Entry 0 also serves for codes outside the table.
constexpr std::array<const char*, 25> kUnitNames{"Undefined (not supported)",
                                                 "Inches",
                                                 "Feet",
                                                 "Miles",
                                                 "Millimeters",
                                                 "Centimeters",
                                                 "",
                                                 "Kilometers",
                                                 "Microinches",
                                                 "Mils",
                                                 "Yards",
                                                 "Angstroms",
                                                 "Nanometers",
                                                 "Microns",
                                                 "Decimeters",
                                                 "Dekameters",
                                                 "Hectometers",
                                                 "Gigameters",
                                                 "Astronomical",
                                                 "Light years",
                                                 "Parsecs",
                                                 "US Survey Feet",
                                                 "US Survey Inch",
                                                 "US Survey Yard",
                                                 "US Survey Mile"};

// The result is no longer a dxf_error, so a handler for that type does not catch it; the original
// message is kept behind the prefix.
std::runtime_error wrapped(const dxf_error& e) { return std::runtime_error(std::string("DXF error: ") + e.what()); }

}  // namespace

// Codes 0 to 24 are in the table; a file can hold other numbers, and -1 or 25 gives the name of
// code 0.
std::string units_name(int code)
{
    if (code < 0 || code >= static_cast<int>(kUnitNames.size()))
        return kUnitNames[0];
    return kUnitNames[static_cast<std::size_t>(code)];
}

// The factor to metres for millimetres (4) and centimetres (5): 2500 in a millimetre drawing
// becomes 2.5. Coordinates in every other unit keep their numbers, inches (1) included.
double units_scale(int code) { return code == 4 ? 0.001 : code == 5 ? 0.01 : 1.0; }

// `index` becomes the group's "idnr", by which convert_into finds the group again, so it has to be
// the number that was given to the layer filter.
group& add_layer_group(group& root, int index, const std::string& name, int aci)
{
    auto& g = root.add_group();
    g.ints.get_or_insert(four_cc("idnr")) = index;
    g.strings.get_or_insert(four_cc("name")) = name;
    // An index outside 0 to 255 keeps this opaque black. A layer that is switched off comes here
    // with a negative index, for example -3.
    color c{0, 0, 0, 1};
    if (aci >= 0 && aci <= 255) {
        c = vga_color(static_cast<std::uint32_t>(aci));
        c.alpha = 1;
    }
    g.colours.get_or_insert(four_cc("lcol")) = c;
    return g;
}

// Adds a group for each table layer the filter accepts, and returns the numbers of all table
// layers by decoded name. Rejected layers are in the map too: convert_into thereby tells a layer
// that was left out from one the table does not hold.
std::unordered_map<std::string, int> read_layer_groups(const document& doc, group& root, const layer_filter& filter)
{
    std::unordered_map<std::string, int> map;
    int index = 0;
    for (const auto& layer : doc.layers) {
        // The number advances for rejected layers as well, so it is the position in the table
        // whatever the filter says: with layer 1 rejected out of three, the groups carry 0 and 2.
        const int i = index++;
        const std::string name = decode_text(doc.text(layer.name));
        // Where two records decode to the same name, the later number replaces the earlier one in
        // the map.
        map[name] = i;
        if (filter(i))
            add_layer_group(root, i, name, static_cast<std::int16_t>(layer.colour));
    }
    return map;
}

// Two walks over the tree are needed: the highest id in use must be known before new ones are
// given out, or a new id could equal one found further on.
void fill_missing_ids(group& root)
{
    find_highest_id highest;
    root.accept(highest);
    fill_unassigned_ids fill(highest.highest);
    root.accept(fill);
}

namespace {

// Drawings of this many entities are converted in parts on several threads.
constexpr std::size_t kParallelEntities = 4096;
constexpr std::size_t kEntitiesPerPart = 1024;
// Each converting thread gets at least this many entities (from some 30000 entities two threads
// are faster than one).
constexpr std::size_t kEntitiesPerThread = 15000;

// The handles (low 32 bits) of the boundary objects that the associative hatches among
// `entities` name, each with its entity; `take(i)` says whether the hatch i is read.
template <typename Take>
void collect_hatch_boundaries(const std::vector<entity>& entities, const Take& take,
                              std::unordered_map<std::uint32_t, const entity*>& out)
{
    // The first pass gathers the handles the hatches name, the second finds their entities, since
    // a boundary may stand before or after its hatch in the file.
    std::unordered_map<std::uint32_t, const entity*> wanted;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        const entity& e = entities[i];
        if (e.type != "HATCH" || e.integer(71) != 1 || !take(i))
            continue;
        // The boundary's references (330) lie between the loop count (91) and the style (75).
        bool in_paths = false;
        // A 330 before the loop count names something else, such as the entity's owner. In the
        // tags 330 1F, 91 1, 330 2A, 75 0 only 2A is taken.
        for (const auto& t : e.tags) {
            if (t.code == 91)
                in_paths = true;
            else if (t.code == 75 && in_paths)
                break;
            else if (t.code == 330 && in_paths) {
                // Handles are hexadecimal text. A value that does not parse leaves 0 and is
                // dropped.
                std::uint64_t h = 0;
                const std::string_view v = t.value;
                std::from_chars(v.data(), v.data() + v.size(), h, 16);
                if (h != 0)
                    wanted.emplace(static_cast<std::uint32_t>(h), nullptr);
            }
        }
    }
    if (wanted.empty())
        return;
    // The search covers the whole list and does not ask `take`, so a boundary on a layer that is
    // left out is still found. The pointers stored here lead into `entities`, which must stay
    // unchanged while the map is used.
    for (const auto& e : entities) {
        const auto it = wanted.find(static_cast<std::uint32_t>(e.handle()));
        if (it != wanted.end() && e.type != "HATCH")
            out[it->first] = &e;
    }
}

}  // namespace

// One line per type, in the order of the type names: a count of 1 for "ABC" starts "1 ABC entity",
// a count of 3 "3 ABC entities".
std::vector<std::string> skipped_messages(const std::map<std::string, std::size_t>& skipped)
{
    std::vector<std::string> out;
    for (const auto& [type, count] : skipped)
        out.push_back(std::to_string(count) + " " + type + (count == 1 ? " entity" : " entities") +
                      " not read: the drawing model holds no such kind");
    return out;
}

// For callers that do not want the counts of skipped entities; they are gathered and dropped.
void convert_document(const document& doc, group& root, const vertex_transform& transform, const layer_filter& filter,
                      bool ignore_units)
{
    std::map<std::string, std::size_t> skipped;
    convert_document(doc, root, transform, filter, ignore_units, skipped);
}

void convert_document(const document& doc, group& root, const vertex_transform& transform, const layer_filter& filter,
                      bool ignore_units, std::map<std::string, std::size_t>& skipped)
{
    detail::convert_document(doc, root, transform, filter, ignore_units, skipped, nullptr);
}

namespace {

// Does the work in four steps that build on each other: layer groups, a target group for each
// entity, hatch boundaries, conversion. On an exception `root` keeps what was added so far;
// detail::convert_document clears that up after a cancel.
void convert_into(const document& doc, group& root, const vertex_transform& transform, const layer_filter& filter,
                  bool ignore_units, std::map<std::string, std::size_t>& skipped, detail::progress_monitor* monitor)
{
    const point base = doc.header.base;
    const double s = ignore_units ? 1.0 : units_scale(doc.header.insertion_units);
    auto map = read_layer_groups(doc, root, filter);
    // Entities may name layers the table does not hold: such layers follow the table.
    int next_layer = static_cast<int>(doc.layers.size());
    chain c;
    // The placement joins the shift by minus $INSBASE with the unit scale. `ignore_units` makes
    // the scale 1 but leaves the shift in force.
    c.placement = affine_3d::scaling(s, s, s) * affine_3d::translation({-base.x, -base.y, -base.z});
    c.caller = &transform;

    // The layer group of every entity (null: paper space or a layer left out).
    const std::size_t n = doc.entities.size();
    // All targets are settled before any entity is converted, so `root` gets no new layer groups
    // while threads run. The pointers stay valid as more groups are added because `root` holds its
    // children through pointers.
    std::vector<group*> target(n);
    // Layer groups by the layer name as the file holds it.
    std::unordered_map<std::string_view, group*> layers;
    for (std::size_t i = 0; i < n; ++i) {
        const entity& e = doc.entities[i];
        if (e.integer(67) == 1)
            continue;  // paper space
        // An entity without a layer name belongs to layer "0".
        const std::string_view layer_name = e.string(8).empty() ? std::string_view("0") : e.string(8);
        // Each distinct raw name is decoded and looked up once. A null is cached as well, so the
        // entities of a rejected layer are passed over without asking the filter again.
        auto cached = layers.find(layer_name);
        if (cached == layers.end()) {
            group* layer = nullptr;
            const std::string name = decode_text(doc.text(layer_name));
            auto it = map.find(name);
            if (it == map.end()) {
                // With five table layers, numbered 0 to 4, the first unknown name gets 5. The
                // number is used up even if the filter then rejects it.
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
        target[i] = cached->second;
    }

    // The boundary objects of associative hatches lend their line colour to their hatch.
    auto found = std::make_shared<read_primitive::boundary_map>();
    // This needs the finished `target` list: hatches that will not be converted look for no
    // boundary.
    collect_hatch_boundaries(
        doc.entities, [&](std::size_t i) { return target[i] != nullptr; }, *found);
    // Blocks have no target groups of their own, so all their associative hatches count. A hatch's
    // boundary is looked for in the same block.
    for (const auto& [name, block] : doc.blocks)
        collect_hatch_boundaries(
            block.entities, [](std::size_t) { return true; }, *found);
    const std::shared_ptr<const read_primitive::boundary_map> boundaries = std::move(found);

    if (monitor)
        monitor->set_total(n);
    const auto convert_range = [&](read_primitive& state, std::size_t from, std::size_t to,
                                   const std::function<group&(group&)>& into) {
        state.progress = monitor;
        for (std::size_t i = from; i < to; ++i) {
            // Progress goes by index in steps of 64, before the test for a target, so entities
            // that are passed over count too. A remainder is not reported: of 100 entities 64 are.
            if (monitor && (i & 63) == 63) {
                monitor->add_done(64);
                monitor->check();
            }
            if (!target[i])
                continue;
            const entity& e = doc.entities[i];
            group& layer = into(*target[i]);
            // The faces gathered from one entity become one mesh, added after whatever else the
            // entity put into the layer.
            face_list faces;
            state.convert(e, layer, c, faces);
            if (!faces.empty())
                layer.children.push_back(make_face_mesh(faces));
        }
    };
    const auto same = [](group& g) -> group& { return g; };
    const auto count = [&skipped](const read_primitive& state) {
        for (const auto& [type, k] : state.skipped)
            skipped[type] += k;
    };

    // In parts on several threads: only without a caller's transform (it need not be safe
    // to call from other threads).
    const std::size_t threads = detail::workers_for(n, kEntitiesPerThread);
    const bool parallel = n >= kParallelEntities && !transform && threads > 1;
    if (!parallel) {
        read_primitive state(doc);
        state.hatch_boundaries = boundaries;
        convert_range(state, 0, n, same);
        count(state);
        return;
    }
    // Rounded up, so that the last part takes the rest: 30000 entities give 30 parts, the last
    // from 29696 to 29999.
    const std::size_t parts = (n + kEntitiesPerPart - 1) / kEntitiesPerPart;

    // Each part converts into stand-ins of the layer groups (their colours copied), whose
    // primitives are then appended to the layers in the order of the parts.
    struct part_result {
        std::vector<std::pair<group*, std::unique_ptr<group>>> layers;
        std::map<std::string, std::size_t> skipped;
    };
    // Sized before the jobs start: each job writes only to its own element, which needs no lock.
    std::vector<part_result> results(parts);
    const auto failures = detail::run_jobs(
        parts,
        [&](std::size_t k) {
            read_primitive local(doc);
            local.hatch_boundaries = boundaries;
            auto& own = results[k].layers;
            const auto into = [&own](group& layer) -> group& {
                for (auto& [real, stand_in] : own)
                    if (real == &layer)
                        return *stand_in;
                auto stand_in = std::make_unique<group>();
                stand_in->colours = layer.colours;
                own.emplace_back(&layer, std::move(stand_in));
                return *own.back().second;
            };
            convert_range(local, k * kEntitiesPerPart, std::min(n, (k + 1) * kEntitiesPerPart), into);
            results[k].skipped = local.skipped;
        },
        threads, detail::caller::works, monitor);
    // Joining in part order on the calling thread gives every layer the same order of children as
    // a single run.
    for (std::size_t k = 0; k < parts; ++k) {
        // Joining the parts takes a while for large drawings: the hook is asked on the way.
        if (monitor && !failures[k])
            monitor->check();
        if (failures[k]) {
            // The failing part again in one go, so that the layers hold what they would
            // have held at the failure, and the failure is the same.
            read_primitive again(doc);
            again.hatch_boundaries = boundaries;
            convert_range(again, k * kEntitiesPerPart, n, same);
            // Reached only when the second run gets through without throwing; the stored failure
            // still ends the conversion.
            std::rethrow_exception(failures[k]);
        }
        for (auto& [layer, stand_in] : results[k].layers) {
            auto& children = layer->children;
            children.reserve(children.size() + stand_in->children.size());
            std::move(stand_in->children.begin(), stand_in->children.end(), std::back_inserter(children));
        }
        for (const auto& [type, c2] : results[k].skipped)
            skipped[type] += c2;
    }
}

}  // namespace

// True only for metres (6). For the rest `message` names the unit: code 4 gives "Unit scaling is
// set to Millimeters", code 1 "Unit scaling is set to Inches (not supported)". Millimetres and
// centimetres lack that ending because units_scale converts them. Only the file's header is read.
bool drawing_reader::check_units(const std::filesystem::path& path, std::string& message)
{
    m_path = path;
    message.clear();
    int units = 0;
    try {
        units = read_header(path).insertion_units;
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

namespace detail {

void convert_document(const document& doc, group& root, const vertex_transform& transform, const layer_filter& filter,
                      bool ignore_units, std::map<std::string, std::size_t>& skipped, progress_monitor* monitor)
{
    // An inactive monitor is dropped here, so the loops have just a null pointer to test.
    if (monitor && !monitor->active())
        monitor = nullptr;
    const std::size_t before = root.children.size();
    // Counted apart and added at the end, so that `skipped` is unchanged when the conversion
    // throws.
    std::map<std::string, std::size_t> counted;
    try {
        convert_into(doc, root, transform, filter, ignore_units, counted, monitor);
    } catch (const read_cancelled&) {
        // A cancelled conversion takes back its layer groups with all they hold, leaving the
        // children that were there before. This relies on new groups being added at the end of
        // `root`. Other exceptions pass through and leave the partial result.
        root.children.erase(root.children.begin() + static_cast<std::ptrdiff_t>(before), root.children.end());
        throw;
    }
    for (const auto& [type, k] : counted)
        skipped[type] += k;
}

}  // namespace detail

namespace {

// The parse takes this part of a read's progress, the conversion the rest.
constexpr double kParseShare = 0.6;

}  // namespace

// Parses the whole file but makes only the layer groups. The monitor is given to the parse alone,
// so a cancel from it comes before `root` has been touched.
read_outcome drawing_reader::read_layers(const std::filesystem::path& path, group& root, bool fill_ids,
                                         const layer_filter& filter)
{
    // Must precede the first log call, which derives the log file's name from it.
    m_path = path;
    try {
        log("Preparing to read file: " + path.string());
        detail::progress_monitor monitor(&progress);
        monitor.span(0, 1, 1);
        const document doc = detail::read_file(path, &monitor);
        log("Drawing read");
        read_layer_groups(doc, root, filter);
        log("Number of layers read: " + std::to_string(root.children.size()));
        if (fill_ids)
            fill_missing_ids(root);
        log("Finished reading layers");
    } catch (const read_cancelled&) {
        log("The read was cancelled");
        return read_outcome::cancelled;
    } catch (const dxf_error& e) {
        log(std::string("DXF error: ") + e.what());
        throw wrapped(e);
    } catch (const dwg_not_supported&) {
        // Has to stand before the handler for std::exception, its base, which would put "Error: "
        // in front of the DWG message.
        throw;
    } catch (const std::exception& e) {
        log(std::string("Unknown error reading: ") + e.what());
        throw std::runtime_error(std::string("Error: ") + e.what());
    }
    return read_outcome::complete;
}

// Unlike read_layers, this converts only a dxf_error; a DWG refusal and other exceptions reach the
// caller as they are. After a cancel `root` has its former children, after another failure it may
// hold part of the drawing.
read_outcome drawing_reader::read_drawing(const std::filesystem::path& path, group& root,
                                          const vertex_transform& transform, bool fill_ids, const layer_filter& filter,
                                          bool ignore_units)
{
    m_path = path;
    try {
        detail::progress_monitor monitor(&progress);
        monitor.span(0, kParseShare, 1);
        const document doc = detail::read_file(path, &monitor);
        // The conversion starts where the parse's share ends, so the reported value does not fall
        // back; convert_into then sets the number of entities as the total.
        monitor.span(kParseShare, 1, 1);
        std::map<std::string, std::size_t> skipped;
        detail::convert_document(doc, root, transform, filter, ignore_units, skipped, &monitor);
        m_messages = skipped_messages(skipped);
        for (const auto& m : m_messages)
            log(m);
        if (fill_ids)
            fill_missing_ids(root);
        // The end is told here because the conversion reports only full steps of 64 entities.
        if (progress)
            progress(1.0);
    } catch (const read_cancelled&) {
        log("The read was cancelled");
        return read_outcome::cancelled;
    } catch (const dxf_error& e) {
        throw wrapped(e);
    }
    return read_outcome::complete;
}

// Writes to standard output and to a file beside the drawing: "plan.dxf" gets "plan.dxf.log". The
// file is opened, and emptied, at the first message; while it is open, later messages go to it
// even if `m_path` has changed.
void drawing_reader::log(const std::string& message)
{
    if (!log_enabled)
        return;
    std::cout << message << '\n';
    if (!m_log.is_open()) {
        m_log.open(m_path.string() + ".log", std::ios::trunc);
        if (!m_log) {
            // A log that cannot be written must not end the read: the messages still go to
            // standard output, and logging to the file stops.
            std::cout << "The log " << m_path.string() << ".log cannot be written; its messages stop here\n";
            // This also silences standard output, for later reads with this reader too, until the
            // flag is set again.
            log_enabled = false;
            return;
        }
    }
    m_log << message << '\n';
}

}  // namespace Zel::cad::dxf
