/*
 * Turns annotation JSON into a list, giving either the whole list or nothing. Text and file input
 * differ just in how they are parsed; both pass the root to FromDocument, whose helpers throw at
 * the first unusable value. The public readers catch that, log a warning and return an empty list,
 * so a caller cannot tell a faulty file from one without annotations.
 */
#include "survey/annotations/Annotations.h"

#include <charconv>
#include <json/value.h>
#include <stdexcept>
#include <string_view>

#include "foundation/json/Json.h"
#include "platform/Error.h"

namespace Zel::Annotations {

namespace {

// Derives from std::runtime_error so that the readers' catch of std::exception takes it together
// with parse errors.
struct Invalid : std::runtime_error {
    Invalid() : std::runtime_error("invalid annotation") {}
};

// Every scalar counts as its text; objects and arrays have none.
std::string ScalarText(const ::Json::Value& v)
{
    switch (v.type()) {
    case ::Json::stringValue: return v.asString();
    case ::Json::intValue: return std::to_string(v.asLargestInt());
    case ::Json::uintValue: return std::to_string(v.asLargestUInt());
    case ::Json::realValue:
    case ::Json::booleanValue: return v.asString();
    // Spelled out because jsoncpp's asString gives an empty text for null.
    case ::Json::nullValue: return "null";
    default: return {};
    }
}

std::int32_t ToId(const ::Json::Value& v)
{
    // jsoncpp's isInt also accepts a real with a whole value in range, so 5.0 gives 5, while 1.5
    // and 4294967296 fall through to the throw below.
    if (v.isInt())
        return v.asInt();
    if (!v.isString())
        throw Invalid();
    const std::string text = v.asString();
    std::string_view s = text;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus sign, so one plus is dropped first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    std::int32_t id = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    // The number has to use up the whole text: "12x" stops at the x and is refused, as is a value
    // beyond 32 bits.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw Invalid();
    return id;
}

const ::Json::Value& Required(const ::Json::Value& object, const char* name)
{
    // The type is checked first because jsoncpp raises its own error when isMember is asked of an
    // array or a scalar. The reference returned points into `object` and must not outlive it.
    if (!object.isObject() || !object.isMember(name))
        throw Invalid();
    return object[name];
}

std::vector<sAnnotationInfo> FromDocument(const ::Json::Value& root)
{
    std::vector<sAnnotationInfo> result;
    const ::Json::Value& list = Required(root, "Annotations");
    // A scalar here is no fault: it gives an empty list and no warning.
    if (!list.isArray() && !list.isObject())
        return result;
    for (const ::Json::Value& element : list) {
        sAnnotationInfo info;
        info.id = ToId(Required(element, "ID"));
        info.name = ScalarText(Required(element, "Name"));
        info.description = ScalarText(Required(element, "Description"));
        if (element.isMember("LinkedFiles")) {
            const ::Json::Value& files = element["LinkedFiles"];
            // LinkedFiles is optional, and a scalar in its place is passed over without rejecting
            // the annotation.
            if (files.isArray() || files.isObject())
                for (const ::Json::Value& file : files)
                    info.linked_files.push_back(ScalarText(file));
        }
        result.push_back(std::move(info));
    }
    return result;
}

}  // namespace

std::vector<sAnnotationInfo> ParseAnnotations(const std::string& text)
{
    try {
        return FromDocument(Zel::Json::Parse(text));
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The annotations cannot be read", e);
        return {};
    }
}

std::vector<sAnnotationInfo> ReadAnnotations(const std::string& path)
{
    if (path.empty())
        return {};
    try {
        return FromDocument(Zel::Json::ParseFile(path));
    } catch (const std::exception& e) {
        Zel::LogHandledError(Zel::LogLevel::warning, "The annotations of " + path + " cannot be read", e);
        return {};
    }
}

std::vector<sAnnotationInfo> ReadObjectAnnotations(const ObjectAttributes& attributes)
{
    const auto it = attributes.find(kInfoTag);
    if (it == attributes.end())
        return {};
    return ReadAnnotations(it->second);
}

}  // namespace Zel::Annotations
