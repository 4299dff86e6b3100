/*
 * Keeps the library's settings, path macros, base folders and subdirectories in one process-wide
 * state and finds data files through them. The settings file is read on demand: init only records
 * its place, and init_data_paths or the first get_setting loads it. The folder lookups do not
 * start a load, so they see just what has been loaded or set before. Folders are stored with
 * forward slashes and a closing slash, which lets paths be built by plain concatenation. A base
 * folder is combined with a subdirectory, each chosen by an integer kind, and the file searches
 * try these combinations in ascending order of kind.
 */
#include "geodesy-lib/operations/grids/LibrarySettings.h"

#include "foundation/xml/XmlReader.h"
#include "geodesy-lib/definitions/TextHelpers.h"
#include "platform/Error.h"

#include <filesystem>
#include <fstream>

namespace Zel::geo2 {

namespace {

// The macros are keyed by their full name, dollar signs included, and the two folder tables by
// kind. The loaded flag is set only after a complete read, so a failed load is tried again at the
// next request.
struct settings_state {
    std::string file_path = "settings.xml";
    std::string version;
    std::string date;
    bool loaded = false;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> macros;
    std::map<int, std::string> paths;
    std::map<int, std::string> directories;
};

// A function-local static is built at its first use, so the settings can also be called while
// other static objects are being initialised.
settings_state& state()
{
    static settings_state s;
    return s;
}

// Gives folders one form: "C:\data\\" becomes "C:/data/", and "/" stays "/". An empty folder stays
// empty, since adding a slash would turn it into the file system root.
std::string normalized_folder(const std::string& folder)
{
    if (folder.empty())
        return folder;
    std::string out = folder;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    while (!out.empty() && out.back() == '/')
        out.pop_back();
    out += '/';
    return out;
}

bool is_macro_reference(const std::string& value)
{
    // The length test keeps a lone "$" from counting as both the opening and the closing sign.
    return value.size() >= 2 && value.front() == '$' && value.back() == '$';
}

// A bare macro is stored without the closing slash, so that is_macro_reference still recognises it
// while it has no folder. A longer text such as "$DATA$/sub" is normalised like any folder.
std::string stored_folder(const std::string& value)
{
    return is_macro_reference(value) ? value : normalized_folder(value);
}

// The file path and the macros are kept, so a later load reads the same file and expands the same
// macros.
void reset_loaded(settings_state& s)
{
    s.version.clear();
    s.date.clear();
    s.loaded = false;
    s.values.clear();
    s.paths.clear();
}

void expand_table(std::map<int, std::string>& table)
{
    for (auto& [kind, value] : table)
        value = expand_path_macros(value);
}

// The comparison is case-sensitive. Unknown names share path_other, and as the table holds one
// folder for each kind, the last of them in the file wins.
int path_kind_of(const std::string& name)
{
    static const std::pair<const char*, int> names[] = {{"project", path_project}, {"support", path_support},
                                                        {"public", path_public},   {"settings", path_settings},
                                                        {"program", path_program}, {"app_data", path_app_data}};
    for (const auto& [n, k] : names)
        if (name == n)
            return k;
    return path_other;
}

int directory_kind_of(const std::string& name)
{
    static const std::pair<const char*, int> names[] = {{"geoid", directory_geoid},
                                                        {"shift", directory_shift},
                                                        {"nadcon", directory_nadcon},
                                                        {"setup", directory_setup}};
    for (const auto& [n, k] : names)
        if (name == n)
            return k;
    return directory_other;
}

// An empty base gives an empty result; returning the subfolder alone would turn it into a path
// relative to the working directory.
std::string join_folder(const std::string& base, const std::string& sub)
{
    return base.empty() ? std::string() : base + sub;
}

// One child of the root: its text, or its own children when it has none.
struct root_child {
    std::string text;
    std::vector<std::pair<std::string, std::string>> children;
};

// The root's children by name (the first of each name), read with the pull reader.
bool read_root_children(const std::string& path, std::map<std::string, root_child>& out)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
        return false;
    try {
        xml::reader reader(input);
        if (!reader.find_element("geo_settings"))
            return false;
        const int root_depth = reader.depth();
        std::string current;
        // Points into the output map, whose elements do not move when others are inserted. It is
        // null until the first child and while a repeated child is being skipped.
        root_child* child = nullptr;
        std::string sub_name;
        while (reader.read()) {
            const int type = reader.node_type();
            if (type == xml::reader::element) {
                if (reader.depth() == root_depth + 1) {
                    current = reader.local_name();
                    // try_emplace leaves an existing entry alone, so for a repeated name the
                    // pointer becomes null and the texts and children of the repeat are ignored.
                    auto [it, inserted] = out.try_emplace(current);
                    child = inserted ? &it->second : nullptr;
                } else if (reader.depth() == root_depth + 2 && child) {
                    sub_name = reader.local_name();
                    // The entry is added with an empty value at once, and text nodes are appended
                    // to it later, so a value split over several nodes is joined. Here repeated
                    // names are kept, unlike at the level above.
                    child->children.emplace_back(sub_name, std::string());
                }
            } else if (type == xml::reader::text && child) {
                // Text nodes carry the depth of their element.
                if (reader.depth() == root_depth + 1)
                    child->text += reader.value();
                else if (reader.depth() == root_depth + 2 && !child->children.empty())
                    child->children.back().second += reader.value();
            } else if (type == xml::reader::end_element && reader.depth() < root_depth) {
                break;
            }
        }
    } catch (const std::exception& e) {
        // The map may be partly filled at this point; init_data_paths drops it when the answer is
        // false.
        Zel::LogHandledError(Zel::LogLevel::warning, "The library settings " + path + " cannot be read", e);
        return false;
    }
    return true;
}

}  // namespace

// True for folders as well as files, which get_data_folders relies on. The error_code overload
// reports a failed query without throwing, and such a path counts as absent.
bool path_exists(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && status.type() != std::filesystem::file_type::not_found &&
           status.type() != std::filesystem::file_type::none;
}

namespace settings {

// Selects the settings file and drops what was loaded from the previous one, leaving the reading
// to the next request. A missing file raises geo_error.
bool init(const std::string& folder, const std::string& file_name)
{
    settings_state& s = state();
    s.file_path = normalized_folder(folder) + file_name;
    if (path_exists(s.file_path)) {
        reset_loaded(s);
        return true;
    }
    throw geo_error("settings::init - Cannot find geodetic settings file: '" + s.file_path + "'");
}

// These accessors return references into the live state, so a held reference shows the new text
// after a reload or reset. Copy the string to keep the old one.
const std::string& file_path() { return state().file_path; }
const std::string& version() { return state().version; }
const std::string& date() { return state().date; }
bool is_loaded() { return state().loaded; }

}  // namespace settings

// Loads the settings file once; later calls return at the loaded flag until init or
// reset_library_settings clears it. The file is read in two passes, first the root's attributes,
// then its children, each with its own stream because the reader only moves forward.
bool init_data_paths()
{
    settings_state& s = state();
    if (s.loaded)
        return true;
    if (!path_exists(s.file_path))
        return false;
    reset_loaded(s);
    {
        std::ifstream input(s.file_path, std::ios::binary);
        if (!input)
            return false;
        xml::reader reader(input);
        if (!reader.find_element("geo_settings"))
            return false;
        // Both attributes are required. If one is missing, the other is cleared too, so version
        // and date are either both present or both empty.
        if (!reader.try_get_attribute("version", s.version) || !reader.try_get_attribute("date", s.date)) {
            s.version.clear();
            s.date.clear();
            return false;
        }
    }
    std::map<std::string, root_child> children;
    if (!read_root_children(s.file_path, children))
        return false;
    for (const auto& [name, child] : children) {
        const std::string text = text::trim_blanks(child.text);
        // A child with text is a plain setting, and its own children are then ignored. Blank text
        // counts as none, so an empty element adds no setting.
        if (!text.empty()) {
            s.values[name] = text;
            continue;
        }
        std::vector<std::pair<int, std::string>> entries;
        for (const auto& [sub, value] : child.children) {
            // Children of other containers also get a kind here, but their entries are dropped, as
            // only the two names below are stored.
            const int kind = name == "paths" ? path_kind_of(sub) : directory_kind_of(sub);
            entries.emplace_back(kind, text::trim_blanks(value));
        }
        if (name == "paths")
            set_data_paths(entries);
        else if (name == "directories")
            set_data_directories(entries);
    }
    s.loaded = true;
    return true;
}

std::string get_setting(const std::string& name)
{
    // The result can be ignored: a failed load leaves the table empty, and the lookup then gives
    // an empty string.
    init_data_paths();
    const settings_state& s = state();
    const auto it = s.values.find(name);
    return it == s.values.end() ? std::string() : it->second;
}

std::string get_setting(const std::string& name, const std::string& fallback)
{
    std::string value = get_setting(name);
    // A setting that is absent and one that could not be loaded look the same here, so both give
    // the fallback.
    return value.empty() ? fallback : value;
}

int get_setting_int(const std::string& name, int fallback) { return text::to_int(get_setting(name), fallback); }

double get_setting_double(const std::string& name, double fallback)
{
    return text::to_double(get_setting(name), fallback);
}

// Defines or replaces a macro and expands it at once in the stored folders. Expansion overwrites
// the macro's name in them, so giving the macro another folder later does not change entries
// already expanded. Names not in the form "$NAME$" are ignored.
void set_path_macro(const std::string& macro_name, const std::string& folder)
{
    if (!is_macro_reference(macro_name) || macro_name.size() < 2)
        return;
    settings_state& s = state();
    s.macros[macro_name] = normalized_folder(folder);
    expand_table(s.paths);
    expand_table(s.directories);
}

std::string expand_path_macros(const std::string& text)
{
    std::string out = text;
    // Macros are applied in name order, so a folder inserted for one may contain a macro that
    // sorts later and is expanded in turn. Names are never empty, as set_path_macro refuses them;
    // an empty one would match everywhere.
    for (const auto& [name, folder] : state().macros) {
        // The search goes on after the inserted folder, so a folder holding its own macro name
        // cannot loop.
        std::size_t from = 0;
        while ((from = out.find(name, from)) != std::string::npos) {
            // "$MACRO$/sub" would give "folder//sub": the folder already ends with "/".
            std::size_t length = name.size();
            if (!folder.empty() && folder.back() == '/' && from + length < out.size() && out[from + length] == '/')
                ++length;
            out.replace(from, length, folder);
            from += folder.size();
        }
    }
    return out;
}

// Changes one entry and leaves the others, whereas set_data_paths replaces the whole table.
void set_data_path(int kind, const std::string& folder)
{
    if (kind != 0)
        state().paths[kind] = normalized_folder(folder);
}

void set_data_directory(int kind, const std::string& subfolder)
{
    // Kind 0 is kept free because get_data_folder takes it to mean the base folder without a
    // subdirectory.
    if (kind != 0)
        state().directories[kind] = normalized_folder(subfolder);
}

void set_data_paths(const std::vector<std::pair<int, std::string>>& paths)
{
    settings_state& s = state();
    s.paths.clear();
    for (const auto& [kind, value] : paths)
        s.paths[kind] = stored_folder(value);
    // Expansion comes after storing, so macros defined before the load take effect now. Unknown
    // ones stay in the text until set_path_macro supplies their folder.
    expand_table(s.paths);
}

void set_data_directories(const std::vector<std::pair<int, std::string>>& directories)
{
    settings_state& s = state();
    s.directories.clear();
    for (const auto& [kind, value] : directories)
        s.directories[kind] = stored_folder(value);
    expand_table(s.directories);
}

std::string get_data_path(int kind)
{
    const auto& paths = state().paths;
    const auto it = paths.find(kind);
    return it == paths.end() ? std::string() : it->second;
}

std::string get_data_directory(int kind)
{
    if (kind == 0)
        return std::string();
    const auto& directories = state().directories;
    const auto it = directories.find(kind);
    return it == directories.end() ? std::string() : it->second;
}

// Joins the two tables: base "/data/" and subdirectory "geoid/" give "/data/geoid/". An unknown
// kind on either side gives an empty string.
std::string get_data_folder(int path_kind, int directory_kind)
{
    const settings_state& s = state();
    const auto base = s.paths.find(path_kind);
    if (base == s.paths.end())
        return std::string();
    if (directory_kind == 0)
        return base->second;
    const auto sub = s.directories.find(directory_kind);
    if (sub == s.directories.end())
        return std::string();
    return join_folder(base->second, sub->second);
}

// When the folder is unknown the result is the bare file name, which is relative to the working
// directory. Whether the file exists is not checked.
std::string data_file_path(int path_kind, int directory_kind, const std::string& file_name)
{
    return get_data_folder(path_kind, directory_kind) + file_name;
}

std::vector<std::string> get_data_folders(int directory_kind)
{
    std::vector<std::string> folders;
    const settings_state& s = state();
    const auto sub = s.directories.find(directory_kind);
    if (sub == s.directories.end())
        return folders;
    for (const auto& [kind, base] : s.paths) {
        // A macro still without a folder is no real path, so its base is passed over.
        if (base.empty() || is_macro_reference(base))
            continue;
        std::string folder = join_folder(base, sub->second);
        if (path_exists(folder))
            folders.push_back(std::move(folder));
    }
    return folders;
}

// An empty folder means the working directory. A hit there returns true with an empty out_folder,
// so the answer has to be taken from the return value.
bool file_in_folder(const std::string& file_name, const std::string& folder, std::string& out_folder)
{
    out_folder.clear();
    const std::string candidate = folder.empty() ? std::string() : normalized_folder(folder);
    if (!path_exists(candidate + file_name))
        return false;
    out_folder = candidate;
    return true;
}

// Tries the subdirectory by itself first, which serves absolute entries, and then below each base
// in order of kind. For "geoid/" and base "/data/" the file is looked for in "geoid/" and then in
// "/data/geoid/". The first hit wins.
std::string resolve_data_file_path(const std::string& file_name, int directory_kind)
{
    const std::string sub = get_data_directory(directory_kind);
    std::string found;
    if (file_in_folder(file_name, sub, found))
        return found;
    for (const auto& [kind, base] : state().paths) {
        if (base.empty() || is_macro_reference(base))
            continue;
        if (file_in_folder(file_name, base + sub, found))
            return found;
    }
    return std::string();
}

std::string find_data_file(const std::string& file_name, int directory_kind)
{
    // An empty folder leaves just the file name, so the check below also accepts a file in the
    // working directory.
    std::string candidate = resolve_data_file_path(file_name, directory_kind) + file_name;
    return path_exists(candidate) ? candidate : std::string();
}

// Searches the subdirectories in order of kind and returns the first non-empty folder that holds
// the file; an empty answer moves the search on.
std::string find_data_folder(const std::string& file_name)
{
    for (const auto& [kind, sub] : state().directories) {
        std::string folder = resolve_data_file_path(file_name, kind);
        if (!folder.empty())
            return folder;
    }
    return std::string();
}

// Also drops the macros and both folder tables and restores the default file path, so init and
// set_path_macro have to be called again.
void reset_library_settings() { state() = settings_state(); }

}  // namespace Zel::geo2
