/*
 * Parses JSON text and finds values inside it, by pointer in a document or by path in a schema,
 * and turns a schema's enum node into a table of names and numbers. The lookups walk the tree by
 * address and return references into the caller's value, which must outlive them. An enumeration
 * copies its entries and does not need the schema afterwards. Failures are thrown, with separate
 * types for bad text, a malformed pointer, a missing value and an unknown enum name.
 */
#include "foundation/json/Json.h"

#include "foundation/json/TextFile.h"

#include <json/reader.h>
#include <json/value.h>

#include <charconv>
#include <filesystem>
#include <memory>

namespace Zel::Json {

namespace {

std::vector<std::string> SplitPointer(const std::string& pointer)
{
    // One empty piece is dropped at either end, so "/a/b/" and "a/b" both give a, b, and "" or "/"
    // gives no pieces, meaning the whole value. An empty piece in the middle, as in "a//b", is
    // kept for ResolvePointer to reject. There are no escapes: a slash splits even inside a value
    // after '='.
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        auto slash = pointer.find('/', start);
        pieces.push_back(pointer.substr(start, slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    if (!pieces.empty() && pieces.front().empty())
        pieces.erase(pieces.begin());
    if (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

// A whole decimal integer; anything else is a standard conversion error.
int32_t PieceToIndex(const std::string& piece)
{
    // from_chars takes a leading minus but no plus or spaces. For "12x" it succeeds and stops at
    // the x, which is why the end pointer is checked as well.
    int32_t index = 0;
    const char* first = piece.data();
    const char* last = first + piece.size();
    auto [ptr, ec] = std::from_chars(first, last, index);
    if (ec == std::errc::result_out_of_range)
        throw std::out_of_range("JSON pointer index out of range: " + piece);
    if (ec != std::errc() || ptr != last)
        throw std::invalid_argument("JSON pointer index is no number: " + piece);
    return index;
}

}  // namespace

::Json::Value Parse(const std::string& text)
{
    ::Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    // Without this, text after the first complete value would be ignored, so "1 2" would parse as
    // 1.
    builder["failIfExtra"] = true;
    std::unique_ptr<::Json::CharReader> reader(builder.newCharReader());
    ::Json::Value root;
    std::string errors;
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const ::Json::Exception& e) {
        // The reader throws instead of reporting for values nested too deeply.
        throw Parse_error(std::string("could not parse JSON: ") + e.what(), text);
    }
    if (!ok)
        throw Parse_error("could not parse JSON: " + errors, text);
    return root;
}

::Json::Value ParseFile(const std::string& name)
{
    const std::filesystem::path path(name);
    // Outside the try block, so a failure to read the file keeps its own exception type.
    std::string text = ReadTextFile(path);
    try {
        return Parse(text);
    } catch (const Parse_error& e) {
        // Passes the path where Parse passed the text, so the error points to the file.
        throw Parse_error(std::string("could not parse JSON: ") + e.what(), path.string());
    }
}

// Follows the pointer one piece at a time; the kind of the current value decides how a piece is
// read. An empty pointer returns the value itself.
const ::Json::Value& ResolvePointer(const ::Json::Value& value, const std::string& pointer)
{
    const ::Json::Value* current = &value;
    for (const std::string& piece : SplitPointer(pointer)) {
        if (piece.empty())
            throw Pointer_error("Empty element found in JSON pointer " + pointer);
        if (current->isArray()) {
            auto equals = piece.find('=');
            if (equals != std::string::npos) {
                // Selects by member value: id=3 finds the first object in the array whose id
                // equals 3. The right side is parsed as JSON, so a string needs its quotes, as in
                // name="x", and text that is not JSON throws Parse_error instead of Not_found.
                std::string member = piece.substr(0, equals);
                ::Json::Value wanted = Parse(piece.substr(equals + 1));
                const ::Json::Value* found = nullptr;
                for (const auto& element : *current) {
                    if (element.isObject() && element.isMember(member) && element[member] == wanted) {
                        found = &element;
                        break;
                    }
                }
                if (!found)
                    throw Not_found();
                current = found;
            } else {
                // A negative index counts from the end: with 3 elements, -1 becomes 2, while -4
                // becomes -1 and is not found. The 64-bit type keeps the addition and the
                // comparison with the unsigned size from overflowing.
                int64_t index = PieceToIndex(piece);
                auto size = static_cast<int64_t>(current->size());
                if (index < 0)
                    index += size;
                if (index < 0 || index >= size)
                    throw Not_found();
                current = &(*current)[static_cast<::Json::ArrayIndex>(index)];
            }
        } else if (current->isObject()) {
            // find() returns null for an absent member, so a member that holds a JSON null still
            // counts as found.
            const ::Json::Value* member = current->find(piece.data(), piece.data() + piece.size());
            if (!member)
                throw Not_found();
            current = member;
        } else {
            // Pieces are left, but a plain value or null has nothing below it.
            throw Not_found();
        }
    }
    return *current;
}

const ::Json::Value& FindSchemaNode(const ::Json::Value& schema, const std::string& path)
{
    const ::Json::Value* node = &schema;
    std::size_t position = 0;
    for (;;) {
        // Steps through array schemas, nested ones too, so a path names just the members and never
        // "items". This runs before the end check, so a path to an array of enums gives the
        // element's schema.
        while (node->isObject() && node->isMember("items"))
            node = &(*node)["items"];
        if (position >= path.size())
            return *node;
        // Slash and dot both separate and can be mixed, as in "a.b/c".
        auto separator = path.find_first_of("/.", position);
        std::string segment = path.substr(position, separator - position);
        const ::Json::Value* next = nullptr;
        // A property hides a definition of the same name.
        for (const char* container : {"properties", "definitions"}) {
            if (!node->isObject() || !node->isMember(container))
                continue;
            const ::Json::Value& members = (*node)[container];
            if (members.isObject() && members.isMember(segment)) {
                next = &members[segment];
                break;
            }
        }
        if (!next)
            throw std::runtime_error("Unknown enum '" + path + "'");
        node = next;
        position = separator == std::string::npos ? path.size() : separator + 1;
    }
}

std::string Enumeration::NameAt(const ::Json::Value& names, ::Json::ArrayIndex index) const
{
    // Numbers, booleans and null pass as names through their text form; arrays and objects do not.
    // Checking first gives an error that names the enumeration.
    if (!names[index].isConvertibleTo(::Json::stringValue))
        throw std::runtime_error("'enum' entry " + std::to_string(index) + " is no name in " + m_name);
    return names[index].asString();
}

Enumeration::Enumeration(std::string name, const ::Json::Value& node) : m_name(std::move(name))
{
    // The messages use m_name because the parameter has already been moved from.
    if (!node.isObject() || !node.isMember("enum"))
        throw std::invalid_argument("No 'enum' field in enumeration definition " + m_name);
    const ::Json::Value& names = node["enum"];
    if (!names.isArray())
        throw std::runtime_error("'enum' is not an array in " + m_name);
    // With names a, b and values 10, 20 the entries are a = 10 and b = 20. Without "enum_values"
    // the position counts, giving a = 0 and b = 1, so reordering such a list changes its numbers.
    if (node.isMember("enum_values")) {
        const ::Json::Value& values = node["enum_values"];
        if (!values.isArray())
            throw std::runtime_error("'enum_values' is not an array in " + m_name);
        if (values.size() != names.size())
            throw std::runtime_error("'enum' and 'enum_values' should have the same number of elements in " + m_name);
        for (::Json::ArrayIndex i = 0; i < names.size(); ++i) {
            if (!values[i].isConvertibleTo(::Json::intValue))
                throw std::runtime_error("'enum_values' entry " + std::to_string(i) + " is no 32-bit integer in " +
                                         m_name);
            m_entries.emplace_back(NameAt(names, i), values[i].asInt());
        }
    } else {
        for (::Json::ArrayIndex i = 0; i < names.size(); ++i)
            m_entries.emplace_back(NameAt(names, i), static_cast<int32_t>(i));
    }
}

Enumeration Enumeration::FromSchema(const ::Json::Value& schema, const std::string& path)
{
    // The full path becomes the enumeration's name in error messages.
    return Enumeration(path, FindSchemaNode(schema, path));
}

int32_t Enumeration::ValueOf(const std::string& name) const
{
    // Compares exactly, including case; if a name is listed twice, the first entry wins.
    for (const auto& [entry, value] : m_entries)
        if (entry == name)
            return value;
    throw Enum_error("'" + name + "' is not a valid value for " + m_name);
}

}  // namespace Zel::Json
