#pragma once
// The attribute sets a project's records may carry, as an attribute-definition file names
// them: number, integer and text values by name, or raw buffers of a fixed size.
#include <string>
#include <vector>

namespace Zel::terrain {

// One attribute set of the definition file.
struct AttributeField {
    std::string name;
    char kind = 'd';  // 'd' double, 'i' integer, 's' text
    int size = 0;     // text capacity
};
struct AttributeDefinition {
    std::string name;
    std::vector<AttributeField> fields;
    int rawSize = 0;  // a raw buffer set: its size in bytes
};

// Parses an attribute-definition text; false with a reason for a bad line.
bool ParseAttributeDefinitions(const std::string& text, std::vector<AttributeDefinition>& out, std::string& error);

class AttributeCatalogue {
public:
    // Replaces the sets by those of a definition file. On failure the sets stay as they were
    // and `error` names the file and the cause; the status is the engine's kFileError for a
    // file that cannot be read or is past 1 MiB, kFormatError for a bad line.
    int Load(const std::string& path, std::string& error);

    int Count() const { return static_cast<int>(m_sets.size()); }
    bool Valid(int set) const { return set >= 0 && set < Count(); }
    const AttributeDefinition& Set(int set) const { return m_sets[static_cast<std::size_t>(set)]; }
    bool IsRaw(int set) const { return Valid(set) && Set(set).rawSize > 0; }
    // The index of the set of that name; -1 when none.
    int Index(const std::string& name) const;
    // The field of a named number (or text) value of a set; null when none.
    const AttributeField* ValueField(int set, const std::string& name, bool text) const;

private:
    std::vector<AttributeDefinition> m_sets;
};

}  // namespace Zel::terrain
