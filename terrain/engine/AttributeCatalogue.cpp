#include "terrain/engine/AttributeCatalogue.h"

#include "terrain/engine/EngineTypes.h"

#include "foundation/text/WholeFile.h"

#include <sstream>

namespace Zel::terrain {

bool ParseAttributeDefinitions(const std::string& text, std::vector<AttributeDefinition>& out, std::string& error)
{
    out.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first))
            continue;
        if (first == "set") {
            AttributeDefinition d;
            std::string raw;
            if (!(words >> d.name)) {
                error = "line " + std::to_string(number) + ": a set without a name";
                return false;
            }
            if (words >> raw) {
                if (raw != "raw" || !(words >> d.rawSize) || d.rawSize <= 0 || d.rawSize > 4096) {
                    error = "line " + std::to_string(number) + ": bad raw size";
                    return false;
                }
            }
            out.push_back(std::move(d));
            continue;
        }
        if (out.empty() || out.back().rawSize > 0) {
            error = "line " + std::to_string(number) + ": a value outside a set";
            return false;
        }
        AttributeField f;
        f.name = first;
        std::string kind;
        if (!(words >> kind)) {
            error = "line " + std::to_string(number) + ": a value without a kind";
            return false;
        }
        if (kind == "double")
            f.kind = 'd';
        else if (kind == "int")
            f.kind = 'i';
        else if (kind == "text") {
            f.kind = 's';
            if (!(words >> f.size) || f.size <= 0 || f.size > 65536) {
                error = "line " + std::to_string(number) + ": bad text size";
                return false;
            }
        } else {
            error = "line " + std::to_string(number) + ": unknown kind " + kind;
            return false;
        }
        out.back().fields.push_back(std::move(f));
    }
    return true;
}

int AttributeCatalogue::Load(const std::string& path, std::string& error)
{
    std::string text;
    try {
        // A few dozen lines of set and field names.
        text = ReadLimitedFile(path, 1u << 20, "an attribute definition file");
    } catch (const whole_file_error& e) {
        error = e.what();
        return kFileError;
    }
    std::vector<AttributeDefinition> sets;
    std::string reason;
    if (!ParseAttributeDefinitions(text, sets, reason)) {
        error = path + ": " + reason;
        return kFormatError;
    }
    m_sets = std::move(sets);
    return kOk;
}

int AttributeCatalogue::Index(const std::string& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Set(i).name == name)
            return i;
    return -1;
}

const AttributeField* AttributeCatalogue::ValueField(int set, const std::string& name, bool text) const
{
    if (!Valid(set))
        return nullptr;
    for (const AttributeField& f : Set(set).fields)
        if (f.name == name)
            return (f.kind == 's') == text ? &f : nullptr;
    return nullptr;
}

}  // namespace Zel::terrain
