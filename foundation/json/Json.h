#pragma once
// A thin layer over JsonCpp: parsing text and files, slash-separated
// pointers into values, and the enumerations declared in a JSON schema.
#include <json/value.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Zel::Json {

class Parse_error : public std::runtime_error {
public:
    // `source` is the JSON text or the path of the file that failed.
    Parse_error(const std::string& message, std::string source)
        : std::runtime_error(message), m_source(std::move(source))
    {
    }
    const std::string& source() const { return m_source; }

private:
    std::string m_source;
};

class Not_found : public std::runtime_error {
public:
    Not_found() : std::runtime_error("element could not be found") {}
};

class Pointer_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Enum_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses with comments allowed (nothing but comments may follow the value);
// throws Parse_error carrying the text, also for values nested deeper than
// 1000 levels.
::Json::Value Parse(const std::string& text);
// ReadTextFile, then Parse; a parse failure throws Parse_error carrying the
// path, a file that cannot be opened Zel::file_open_error.
::Json::Value ParseFile(const std::string& path);

// The value that `pointer` addresses inside `value`. Pieces are separated by
// '/', taken literally (no escapes); a leading and a trailing '/' are
// ignored. On arrays a piece is an index (negative counts from the end) or
// "member=json", selecting the first object whose member equals the JSON
// value. Throws Not_found, Pointer_error for an empty piece, and
// std::invalid_argument / std::out_of_range for an index that is no number.
const ::Json::Value& ResolvePointer(const ::Json::Value& value, const std::string& pointer);

// The schema node that `path` ('/' or '.' separated) names, stepping through
// "items", then "properties" or "definitions" at each segment. Throws
// std::runtime_error("Unknown enum '<path>'") when a segment is missing.
const ::Json::Value& FindSchemaNode(const ::Json::Value& schema, const std::string& path);

class Enumeration {
public:
    using Entry = std::pair<std::string, int32_t>;

    Enumeration() = default;
    // Built from the schema node's "enum" and optional "enum_values".
    // Throws std::invalid_argument without "enum" and std::runtime_error when
    // either is no array, the two differ in size, a name is an array or object
    // or a value no 32-bit integer.
    Enumeration(std::string name, const ::Json::Value& node);

    // Throws std::runtime_error("Unknown enum '<path>'") when the path names no node.
    static Enumeration FromSchema(const ::Json::Value& schema, const std::string& path);

    // The value of the first entry of that name; throws Enum_error otherwise.
    int32_t ValueOf(const std::string& name) const;

    const std::string& Name() const { return m_name; }
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    // Entry `index` of "enum" as a name; throws std::runtime_error for an array or object.
    std::string NameAt(const ::Json::Value& names, ::Json::ArrayIndex index) const;

    std::string m_name;
    std::vector<Entry> m_entries;
};

}  // namespace Zel::Json
