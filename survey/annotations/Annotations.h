#pragma once
// Annotations of CAD objects: named notes with a description and linked
// files, read from the JSON file that an object's `info` attribute names.
// Only read here.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Zel::Annotations {

struct sAnnotationInfo {
    virtual ~sAnnotationInfo() = default;
    std::string name;
    std::string description;
    std::vector<std::string> linked_files;
    std::int32_t id = 0;
    bool operator==(const sAnnotationInfo&) const = default;
};

// The attribute tag 'info' (i in the most significant byte).
inline constexpr std::uint32_t kInfoTag = 0x696E666Fu;

// The attributes of a CAD object: string values by 32-bit tag.
using ObjectAttributes = std::map<std::uint32_t, std::string>;

// {"Annotations": [{"ID": 1, "Name": "...", "Description": "...", "LinkedFiles": ["..."]}, ...]}.
// All or nothing: an empty list when the path is empty, the file cannot be
// read or parsed, or any annotation lacks "ID", "Name" or "Description" or has
// an "ID" that is not a 32-bit integer (a string of digits counts).
std::vector<sAnnotationInfo> ReadAnnotations(const std::string& path);
// The same over JSON text held in memory.
std::vector<sAnnotationInfo> ParseAnnotations(const std::string& text);
// ReadAnnotations of the object's `info` attribute; empty, without touching
// the file system, when the object has none or it is empty.
std::vector<sAnnotationInfo> ReadObjectAnnotations(const ObjectAttributes& attributes);

}  // namespace Zel::Annotations
