/*
 * Reads records of ready-made set-ups, indexes them and composes the complete WKT of a record on
 * request. build_index has to run before a lookup by code or name can find anything, and again
 * after clear. The lock covers the records and both maps; composition runs after the lookup has
 * released it and draws its parts from the sources.
 */
#include "geodesy-lib/definitions/wkt/PredefinedSystems.h"

#include "foundation/text/WholeFile.h"
#include "geodesy-lib/definitions/TextHelpers.h"

#include "geodesy-lib/definitions/wkt/WktObject.h"
#include "geodesy-lib/definitions/wkt/WktUtilities.h"

#include <ctime>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace Zel::geo2::wkt {

namespace {

// The EPSG code of an AUTHORITY["EPSG", code] child, or -1.
int epsg_code_of(const wkt_object& node)
{
    // Looks at direct children only, so the code of a nested datum or unit is not mistaken for
    // that of the node. Value 0 is the authority's name, value 1 the code.
    for (const wkt_object& c : node.children)
        if (c.keyword == "AUTHORITY" && c.name() == "EPSG")
            return c.get_int(1);
    return -1;
}

// Searches depth first, the node itself included, and so finds a GEOGCS inside a projected system.
// The result points into the given tree and is valid only while that tree lives unchanged.
const wkt_object* find_first(const wkt_object& node, const std::string& keyword)
{
    if (node.keyword == keyword)
        return &node;
    for (const wkt_object& c : node.children)
        if (const wkt_object* f = find_first(c, keyword))
            return f;
    return nullptr;
}

}  // namespace

bool predefined_info::parse_line(const std::string& line)
{
    // Starts with one field so that back() is valid from the first character. Empty fields are
    // kept: "7||0" gives "7", "" and "0". Fields after the eighth are ignored.
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == '|' || c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    if (fields.size() < 8)
        return false;
    code = to_int(fields[0]);
    horizontal_code = to_int(fields[1]);
    second_code = to_int(fields[2]);
    transformation_code = to_int(fields[3]);
    name = text::trim_blanks(fields[4]);
    wkt = fields[5];
    shift_model_code = to_int(fields[6]);
    geoid_model_code = to_int(fields[7]);
    return true;
}

predefined_list read_predefined_file(const std::string& path)
{
    predefined_list list;
    std::error_code ec;
    // With the error code this call does not throw; a path whose status cannot be found out counts
    // as missing.
    if (!std::filesystem::exists(path, ec))
        return list;
    std::istringstream in(ReadLimitedFile(path, max_predefined_file_bytes, "a predefined-system file"));
    std::string line;
    while (std::getline(in, line)) {
        // getline cuts at the line feed only. A carriage return left over would make a blank line
        // look filled and would stay in the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line.front() == '#')
            continue;
        auto record = std::make_shared<predefined_info>();
        if (record->parse_line(line))
            list.push_back(std::move(record));
    }
    return list;
}

std::string predefined_sources::metadata_wkt(const std::string& name)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    wkt_object meta;
    meta.keyword = "METADATA";
    meta.values.push_back(wkt_value{wkt_quoted, name});
    for (const auto& [keyword, text] :
         {std::pair<const char*, std::string>{"VERSION", "2.0"}, std::pair<const char*, std::string>{"SOURCE", "ZEL"},
          std::pair<const char*, std::string>{"TIMESTAMP", stamp}}) {
        wkt_object child;
        child.keyword = keyword;
        child.values.push_back(wkt_value{wkt_quoted, text});
        meta.children.push_back(child);
    }
    return meta.to_text(false);
}

predefined_catalogue::predefined_catalogue(predefined_sources& sources, loader_function loader)
    : sources(sources), loader(std::move(loader))
{
}

void predefined_catalogue::build_index()
{
    // The loader runs under this exclusive lock, so it must not call back into the same catalogue.
    // If it throws, loaded stays false and the next call tries again.
    std::unique_lock guard(lock);
    if (!loaded) {
        records = loader ? loader() : predefined_list();
        loaded = true;
    }
    // The maps are written here, so the lock stays exclusive.
    by_code.clear();
    by_name.clear();
    // The maps hold positions in records, so they must change together with the list. With one
    // code at positions 3 and 9, the lookup gives 9, while at() and all() still reach 3. Null
    // records are not indexed but keep their position.
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i])
            continue;
        by_code[records[i]->code] = i;
        by_name[records[i]->name] = i;
    }
}

void predefined_catalogue::clear()
{
    std::unique_lock guard(lock);
    records.clear();
    loaded = false;
    by_code.clear();
    by_name.clear();
}

std::size_t predefined_catalogue::size() const
{
    std::shared_lock guard(lock);
    return records.size();
}

bool predefined_catalogue::empty() const
{
    std::shared_lock guard(lock);
    return records.empty();
}

predefined_list predefined_catalogue::all() const
{
    std::shared_lock guard(lock);
    return records;
}

std::shared_ptr<predefined_info> predefined_catalogue::at(std::size_t index) const
{
    std::shared_lock guard(lock);
    if (index >= records.size())
        throw std::out_of_range("predefined_catalogue::at - index out of range");
    return records[index];
}

std::shared_ptr<predefined_info> predefined_catalogue::find_by_code(int code) const
{
    std::shared_lock guard(lock);
    const auto it = by_code.find(code);
    return it != by_code.end() && it->second < records.size() ? records[it->second] : nullptr;
}

std::shared_ptr<predefined_info> predefined_catalogue::find_by_name(const std::string& name) const
{
    std::shared_lock guard(lock);
    const auto it = by_name.find(name);
    return it != by_name.end() && it->second < records.size() ? records[it->second] : nullptr;
}

std::string predefined_catalogue::wkt_by_code(int code) const
{
    // The shared pointer keeps the record alive during composition, even if the catalogue is
    // cleared meanwhile.
    const std::shared_ptr<predefined_info> r = find_by_code(code);
    return r ? predefined_wkt(*r) : std::string();
}

std::string predefined_catalogue::wkt_by_name(const std::string& name) const
{
    const std::shared_ptr<predefined_info> r = find_by_name(name);
    return r ? predefined_wkt(*r) : std::string();
}

std::string predefined_catalogue::predefined_wkt(const predefined_info& record) const
{
    if (record.code == 0)
        return std::string();
    // The mode belongs to the whole dataset, so the earlier one is put back by a destructor, which
    // also runs when one of the sources throws.
    const int earlier_mode = sources.set_mode(0);
    struct restore {
        predefined_sources& s;
        int mode;
        ~restore() { s.set_mode(mode); }
    } restore_mode{sources, earlier_mode};

    std::string transformation_text;
    // A transformation code takes precedence over a shift model. The comma put in front here is
    // skipped again before parsing.
    if (record.transformation_code != 0)
        transformation_text = "," + sources.transformation_wkt(record.transformation_code);
    else if (record.shift_model_code != 0)
        transformation_text = sources.shift_model_wkt(record.shift_model_code);

    std::string h = record.horizontal_code != 0 ? sources.crs_wkt(record.horizontal_code) : record.wkt;

    // Stays -1 when the horizontal text has no GEOGCS or the first one found carries no EPSG code.
    int horizontal_code = -1;
    {
        wkt_object horizontal;
        horizontal.parse(minify_wkt(h));
        if (const wkt_object* g = find_first(horizontal, "GEOGCS"))
            horizontal_code = epsg_code_of(*g);
    }

    std::size_t start = 0;
    while (start < transformation_text.size() && transformation_text[start] == ',')
        ++start;
    wkt_object shift;
    if (start < transformation_text.size() && shift.parse(minify_wkt(transformation_text.substr(start))) &&
        !shift.children.empty()) {
        const wkt_object& f = shift.keyword.empty() ? shift.children.front() : shift;
        // The first and the last GEOGCS count as source and target. With fewer than two, no
        // transformation is added to the text.
        std::vector<std::size_t> systems;
        for (std::size_t i = 0; i < f.children.size(); ++i)
            if (f.children[i].keyword == "GEOGCS")
                systems.push_back(i);
        if (systems.size() >= 2) {
            const wkt_object& s = f.children[systems.front()];
            const wkt_object& d = f.children[systems.back()];
            // Rebuilt with both systems in front and the rest in their old order: METHOD, A, B,
            // AUTHORITY becomes A, B, METHOD, AUTHORITY. Of the values, only the name is carried
            // over.
            wkt_object n;
            n.keyword = f.keyword;
            n.values.push_back(wkt_value{wkt_quoted, f.name()});
            n.children.push_back(s);
            n.children.push_back(d);
            for (std::size_t i = 0; i < f.children.size(); ++i)
                if (i != systems.front() && i != systems.back())
                    n.children.push_back(f.children[i]);
            // Appends the system that the horizontal one does not already use. With horizontal
            // 4258, a transformation from 4326 to 4258 adds 4326 (the source), and one from 4258
            // to 4326 also adds 4326 (the target). The test for >= 0 keeps two missing codes, both
            // -1, from counting as a match.
            const wkt_object& x = horizontal_code >= 0 && epsg_code_of(d) == horizontal_code ? s : d;
            h += "," + x.to_text(false) + "," + n.to_text(false);
        }
    }

    if (record.geoid_model_code != 0) {
        const std::string geoid = sources.geoid_model_wkt(record.geoid_model_code);
        // An unknown model code yields an empty text, which would otherwise leave a stray comma.
        if (!geoid.empty())
            h += "," + geoid;
    }

    wkt_object container;
    // The joined text holds several objects side by side; parsing them into one container lets the
    // names be changed in one pass. The metadata is appended afterwards, so the record's name is
    // passed on with its underscores.
    container.parse(minify_wkt(h));
    names_underscores_to_spaces(container);
    return container.to_text(false) + "," + sources.metadata_wkt(record.name);
}

}  // namespace Zel::geo2::wkt
