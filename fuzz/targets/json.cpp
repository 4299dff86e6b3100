// The JSON layer: text decoded by its byte-order mark, parsed with comments,
// queried with pointers built from what the document holds, and used as a
// schema whose enumerations are looked up by name.
#include "FuzzTarget.h"

#include "foundation/charset/Charset.h"
#include "foundation/json/Json.h"
#include "foundation/json/TextFile.h"

#include <json/writer.h>

#include <sstream>

namespace {

using Zel::Json::Enumeration;

// A few pointers that address members, indices and selectors found in `value`,
// at most `budget` of them.
void CollectPointers(const ::Json::Value& value, const std::string& prefix, std::vector<std::string>& out,
                     std::size_t budget)
{
    if (out.size() >= budget)
        return;
    out.push_back(prefix.empty() ? "/" : prefix);
    if (value.isObject()) {
        for (const std::string& name : value.getMemberNames()) {
            if (out.size() >= budget)
                return;
            CollectPointers(value[name], prefix + "/" + name, out, budget);
        }
    } else if (value.isArray() && !value.empty()) {
        CollectPointers(value[0], prefix + "/0", out, budget);
        out.push_back(prefix + "/-1");
        const ::Json::Value& first = value[0];
        if (first.isObject() && !first.empty()) {
            const std::string member = first.getMemberNames().front();
            ::Json::StreamWriterBuilder writer;
            writer["indentation"] = "";
            out.push_back(prefix + "/" + member + "=" + ::Json::writeString(writer, first[member]));
        }
    }
}

void Query(const ::Json::Value& root)
{
    std::vector<std::string> pointers;
    CollectPointers(root, "", pointers, 64);
    for (const char* fixed : {"/drivers/0/name", "/list/-1", "name", "/a//b", "/list/x"})
        pointers.emplace_back(fixed);
    for (const std::string& pointer : pointers) {
        try {
            const ::Json::Value& found = Zel::Json::ResolvePointer(root, pointer);
            (void)found.type();
        } catch (const Zel::Json::Not_found&) {
        } catch (const Zel::Json::Pointer_error&) {
        } catch (const Zel::Json::Parse_error&) {
        } catch (const std::invalid_argument&) {
        } catch (const std::out_of_range&) {
        }
    }
}

// The document as a schema: every enumeration that its paths name.
void Enumerations(const ::Json::Value& schema)
{
    std::vector<std::string> paths = {"drivers/parity", "port.kind", "drivers/bad", "drivers/noenum", ""};
    if (schema.isObject()) {
        for (const char* container : {"properties", "definitions"}) {
            const ::Json::Value& members = schema[container];
            if (!members.isObject())
                continue;
            for (const std::string& name : members.getMemberNames()) {
                paths.push_back(name);
                const ::Json::Value& inner = members[name];
                if (inner.isObject() && inner["properties"].isObject())
                    for (const std::string& leaf : inner["properties"].getMemberNames())
                        paths.push_back(name + "/" + leaf);
                if (paths.size() > 64)
                    break;
            }
        }
    }
    for (const std::string& path : paths) {
        try {
            const Enumeration enumeration = Enumeration::FromSchema(schema, path);
            for (const auto& [name, value] : enumeration.Entries())
                if (enumeration.ValueOf(name) != value && name.empty())
                    break;
            try {
                enumeration.ValueOf("\x01no such name");
            } catch (const Zel::Json::Enum_error&) {
            }
        } catch (const std::invalid_argument&) {
        } catch (const std::runtime_error&) {
        }
    }
}

}  // namespace

TAMSORA_FUZZ_TARGET(json)
{
    std::string text;
    try {
        std::istringstream in(std::string(TamsoraFuzz::AsText(data, size)));
        text = Zel::ReadTextStream(in);
    } catch (const Zel::utf_encoding_error&) {
        return 0;
    } catch (const std::runtime_error&) {
        return 0;  // UTF-32
    }
    ::Json::Value root;
    try {
        root = Zel::Json::Parse(text);
    } catch (const Zel::Json::Parse_error&) {
        return 0;
    }
    Query(root);
    Enumerations(root);
    return 0;
}
