/*
 * Turns catalogue files into lists of driver entries. The text reader goes line by line and leaves
 * out a bad line, noting the reason in m_refusals, while the JSON reader gives up the whole load
 * with a CatalogueError. Parsed schemas and JSON catalogues are kept for the process by path,
 * under one lock, and are used again while the file's stamp is unchanged. A catalogue also needs
 * the very same schema objects as before, so a reloaded schema makes it parse again.
 */
#include "systems/drivers/DriversIOReaders.h"
#include "platform/PathStatus.h"

#include "foundation/json/Json.h"
#include "foundation/json/TextFile.h"
#include "foundation/settings/FileUtils.h"
#include "foundation/settings/ProductFolders.h"
#include "foundation/text/StringFunctions.h"
#include "platform/Error.h"

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

namespace DriversIO {

CatalogueError::CatalogueError(const std::string& path, const std::string& cause, const char* kind)
    : std::runtime_error(std::string(kind) + " \"" + path + "\": " + cause), m_path(path)
{
}

namespace {

bool HasFileName(const std::string& path, const char* name)
{
    // Only the file name is lowered, so `name` must be given in lower case: "Drivers.IO" matches
    // "drivers.io".
    return ToLowerCopy(ExtractFileName(path, false)) == name;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

// What tells a file from the one read before under the same path.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;  // nanoseconds

    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    // Nanoseconds tell apart two writes within one second: 2 s and 5 ns become 2000000005. The
    // cast comes first so that the product is formed in 64 bits.
    return FileStamp{st.st_dev, st.st_ino, st.st_size,
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The parsed catalogue and schema files of the process, by path. One lock
// serves both, as entries resolve their names through the shared schemas.
std::mutex g_parsedMutex;

struct ParsedSchema {
    FileStamp stamp;
    std::shared_ptr<Zel::Json::schema_wrapper> schema;
};
std::map<std::string, ParsedSchema> g_schemas;

struct ParsedCatalogue {
    FileStamp stamp;
    // Holding them also keeps their addresses from being reused, so equal pointers in Read really
    // mean the same schemas.
    Zel::Json::SchemaList schemas;  // those the entries were built with
    EntryList entries;
};
std::map<std::string, ParsedCatalogue> g_catalogues;

// LoadSchemas with g_parsedMutex held.
Zel::Json::SchemaList SchemasLocked()
{
    Zel::Json::SchemaList schemas;
    std::vector<std::string> files;
    CollectDataFiles(files, kDriverSchemas, true);
    for (const auto& file : files) {
        const auto stamp = StampOf(file);
        const auto known = g_schemas.find(file);
        if (stamp && known != g_schemas.end() && known->second.stamp == *stamp) {
            // Handing out the same object, not an equal one, is what lets Read recognise an
            // unchanged schema list.
            schemas.push_back(known->second.schema);
            continue;
        }
        try {
            schemas.push_back(std::make_shared<Zel::Json::schema_wrapper>(Zel::Json::ParseFile(file), file));
        } catch (const std::exception& e) {
            throw CatalogueError(file, std::string("it cannot be read: ") + e.what(), "Driver schema document");
        }
        if (stamp)
            g_schemas[file] = {*stamp, schemas.back()};
        else
            g_schemas.erase(file);
    }
    return schemas;
}

}  // namespace

EntryList FileReaderLegacy::Read(const std::string& path)
{
    // Cleared before the early returns, so refusals of an earlier file never outlive a new call.
    m_refusals.clear();
    EntryList entries;
    if (!PathExists(path) || PathIsDirectory(path) || !HasFileName(path, "drivers.io") ||
        !Zel::IsRegularFileToRead(path))
        return entries;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return entries;
    std::string line;
    bool first = true;
    int number = 0;
    while (std::getline(file, line)) {
        // Counted before anything is skipped, so comments and blank lines are included and the
        // number in a refusal matches the file.
        ++number;
        if (first && line.rfind("\xEF\xBB\xBF", 0) == 0)
            line.erase(0, 3);
        first = false;
        // The file is opened as binary, so a line ending in CR LF still carries its CR here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 1 && line.compare(0, 2, "//") == 0)
            continue;
        if (IsBlank(line))
            continue;
        if (const std::string why = EntryLegacy::Refusal(line); !why.empty()) {
            m_refusals.push_back(path + " line " + std::to_string(number) + ": left out: " + why);
            continue;
        }
        entries.push_back(std::make_shared<EntryLegacy>(line));
    }
    return entries;
}

Zel::Json::SchemaList FileReaderJSON::LoadSchemas()
{
    // std::mutex is not recursive, so Read, which already holds the lock, calls SchemasLocked and
    // not this method.
    std::lock_guard lock(g_parsedMutex);
    return SchemasLocked();
}

EntryList FileReaderJSON::ReadText(const std::string& text, const Zel::Json::SchemaList& schemas,
                                   const std::string& source)
{
    ::Json::Value root;
    try {
        root = Zel::Json::Parse(text);
    } catch (const std::exception& e) {
        throw CatalogueError(source, e.what());
    }
    if (!root.isObject())
        throw CatalogueError(source, "the root is not a JSON object");
    EntryList entries;
    if (!root.isMember("drivers"))
        return entries;
    const ::Json::Value& drivers = root["drivers"];
    if (!drivers.isArray())
        throw CatalogueError(source, "\"drivers\" is not an array");
    for (::Json::ArrayIndex i = 0; i < drivers.size(); ++i) {
        const ::Json::Value& driver = drivers[i];
        if (!driver.isObject())
            throw CatalogueError(source, FormatString("driver %u is not a JSON object", i + 1));
        // Settled before the entry is built, so a driver marked this way may hold values that
        // would otherwise fail the load.
        bool doNotUse = false;
        if (driver.isMember("do_not_use")) {
            try {
                doNotUse = driver["do_not_use"].asBool();
            } catch (const std::exception& e) {
                // A value that is no bool counts as false.
                Zel::LogHandledError(Zel::LogLevel::warning,
                                     source + FormatString(": \"do_not_use\" of driver %u is read as false", i + 1), e);
                doNotUse = false;
            }
        }
        if (doNotUse)
            continue;
        try {
            entries.push_back(std::make_shared<EntryJson>(driver, schemas));
        } catch (const std::exception& e) {
            throw CatalogueError(source, FormatString("driver %u: %s", i + 1, e.what()));
        }
    }
    return entries;
}

EntryList FileReaderJSON::Read(const std::string& path)
{
    if (!PathExists(path) || PathIsDirectory(path) || !HasFileName(path, "drivers.io.json"))
        return {};
    std::lock_guard lock(g_parsedMutex);
    const Zel::Json::SchemaList schemas = SchemasLocked();
    // Taken before the read: a change while reading makes the next load read again.
    const auto stamp = StampOf(path);
    const auto known = g_catalogues.find(path);
    // Comparing the lists compares pointers in order; one schema reloaded, added or removed is
    // enough to miss.
    if (stamp && known != g_catalogues.end() && known->second.stamp == *stamp && known->second.schemas == schemas)
        return known->second.entries;
    // Dropped before reading, so a failed load leaves no outdated catalogue behind.
    g_catalogues.erase(path);
    std::string text;
    try {
        text = Zel::ReadTextFile(path);
    } catch (const std::exception& e) {
        throw CatalogueError(path, e.what());
    }
    EntryList entries = ReadText(text, schemas, path);
    // Without a stamp a later change could not be noticed, so the result is returned but not kept.
    if (stamp)
        g_catalogues[path] = {*stamp, schemas, entries};
    return entries;
}

}  // namespace DriversIO
