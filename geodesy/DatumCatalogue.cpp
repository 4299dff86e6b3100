/*
 * Reads the datum and spheroid text files into lists in memory and looks entries up by id, name or
 * axes. Both lists share one loader, which is handed the parser for its kind of record; a parser
 * answers with a problem text, and an empty one means that the entry is kept. Bad records become
 * messages while the good ones still load. Lookups scan in file order and return pointers into the
 * list, which hold only until the next Load() or RemoveAll().
 */
#include "geodesy/DatumCatalogue.h"

#include <cmath>
#include <filesystem>

#include "geodesy/CatalogueFolder.h"
#include "geodesy/CatalogueText.h"
#include "geodesy/ClassicCatalogueFiles.h"
#include "geodesy/ClassicFormulas.h"

using namespace ClassicCatalogue;

namespace {

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The optional tail ends at a missing or empty field.
bool HasField(const Record& r, std::size_t index) { return index < r.fields.size() && !Trim(r.fields[index]).empty(); }

// The id of a record: its first field in version 1 and later files (then `next`
// moves past it), else its ordinal. False when the field is not a whole number.
bool ReadId(const Record& r, int version, std::int32_t& id, std::size_t& next)
{
    id = r.ordinal;
    if (version <= 0)
        return true;
    const auto value = ParseInt(r.fields.empty() ? std::string() : r.fields[0]);
    if (!value)
        return false;
    id = *value;
    next = 1;
    return true;
}

// Parses the mandatory and optional fields of one record; an empty text on success.
std::string ParseDatum(const Record& r, int version, CDatumInfo& d)
{
    std::size_t i = 0;
    if (!ReadId(r, version, d.id, i))
        return "the datum id is not a whole number";
    if (version < 0)
        return {};
    // i is 1 when the record starts with an id and 0 when not, so version 1 needs three fields and
    // version 0 needs two.
    if (i + 1 >= r.fields.size())
        return "a datum needs a name and a spheroid id";
    d.name = r.fields[i++];
    const auto spheroid = ParseInt(r.fields[i++]);
    if (!spheroid)
        return "the spheroid id is not a whole number";
    d.spheroidId = *spheroid;
    if (HasField(r, i)) {
        const auto alias = ParseInt(r.fields[i++]);
        if (!alias)
            return "the alias id is not a whole number";
        d.aliasId = *alias;
        // Once an alias is given the extra code falls back to 0, so -1 is left to records without
        // an alias field.
        d.extraCode = 0;
        if (HasField(r, i)) {
            const auto extra = ParseInt(r.fields[i]);
            if (!extra)
                return "the extra code is not a whole number";
            d.extraCode = *extra;
        }
    }
    return {};
}

std::string ParseSpheroid(const Record& r, int version, CSpheroidInfo& s)
{
    std::size_t i = 0;
    if (!ReadId(r, version, s.id, i))
        return "the spheroid id is not a whole number";
    if (version < 0)
        return {};
    if (i + 2 >= r.fields.size())
        return "a spheroid needs a name, a semi-major axis and an inverse flattening";
    s.name = r.fields[i++];
    const auto a = ParseReal(r.fields[i++]);
    if (!a || !std::isfinite(*a) || *a <= 0.0)
        return "the semi-major axis is not a positive number";
    const auto invf = ParseReal(r.fields[i++]);
    // An inverse flattening of 1 would make the semi-minor axis 0, and a value between 0 and 1
    // would make it negative, so only 0 for a sphere or more than 1 passes.
    if (!invf || !std::isfinite(*invf) || (*invf != 0.0 && *invf <= 1.0))
        return "the inverse flattening is neither 0 nor a number above 1";
    s.semiMajorAxis = *a;
    s.inverseFlattening = *invf > 1000.0 ? 0.0 : *invf;
    s.semiMinorAxis = SemiMinorAxis(s.semiMajorAxis, s.inverseFlattening);
    if (HasField(r, i)) {
        const auto alias = ParseInt(r.fields[i]);
        if (!alias)
            return "the alias id is not a whole number";
        s.aliasId = *alias;
    }
    return {};
}

template <typename Entry, typename Parse>
bool LoadCatalogue(const std::string& path, std::vector<Entry>& entries, std::vector<std::string>& errors, Parse parse)
{
    // Cleared first, so a failed load leaves an empty list, not the former entries.
    entries.clear();
    errors.clear();
    const Contents contents = ReadFile(path, '*');
    if (!contents.opened) {
        if (!contents.error.empty())
            errors.push_back(contents.error);
        return false;
    }
    for (const Record& r : contents.records) {
        Entry e;
        const std::string problem = parse(r, contents.version, e);
        // A rejected record costs only itself: the loop goes on and the load still returns true,
        // so a caller has to look at the errors to notice it.
        if (problem.empty())
            entries.push_back(std::move(e));
        else
            errors.push_back(LineError(FileNameOf(path), r.lineNumber, problem));
    }
    return true;
}

template <typename Entry>
const Entry* ById(const std::vector<Entry>& entries, std::int32_t id)
{
    // Id and alias are tested together for each entry, so the earlier entry wins: with alias 7 on
    // the first and id 7 on the second, a search for 7 returns the first.
    for (const Entry& e : entries)
        if (e.id == id || (e.aliasId > 0 && e.aliasId == id))
            return &e;
    return nullptr;
}

template <typename Entry>
const Entry* ByName(const std::vector<Entry>& entries, const std::string& name)
{
    for (const Entry& e : entries)
        if (EqualsTrimmedNoCase(e.name, name))
            return &e;
    return nullptr;
}

}  // namespace

std::string CDatumList::DefaultPath() { return ClassicCatalogueFilePath(ClassicCatalogueFiles::kDatums); }

bool CDatumList::Load(const std::string& path) { return LoadCatalogue(path, m_entries, m_errors, ParseDatum); }

const CDatumInfo* CDatumList::FindById(std::int32_t id) const { return ById(m_entries, id); }

const CDatumInfo* CDatumList::FindByName(const std::string& name) const { return ByName(m_entries, name); }

std::string CSpheroidList::DefaultPath() { return ClassicCatalogueFilePath(ClassicCatalogueFiles::kSpheroids); }

bool CSpheroidList::Load(const std::string& path) { return LoadCatalogue(path, m_entries, m_errors, ParseSpheroid); }

const CSpheroidInfo* CSpheroidList::FindById(std::int32_t id) const { return ById(m_entries, id); }

const CSpheroidInfo* CSpheroidList::FindByName(const std::string& name) const { return ByName(m_entries, name); }

const CSpheroidInfo* CSpheroidList::FindByAxes(double semiMajorAxis, double inverseFlattening) const
{
    for (const CSpheroidInfo& s : m_entries) {
        // The given axis is brought to the entry's unit first. For an axis of 6378137 the
        // tolerance is about 0.0006.
        if (std::fabs(semiMajorAxis / s.unitFactor - s.semiMajorAxis) / s.semiMajorAxis > 1e-10)
            continue;
        // Spheres are settled here because the relative test below would divide by 0.
        if (s.inverseFlattening == 0.0) {
            if (inverseFlattening == 0.0)
                return &s;
            continue;
        }
        // Tight enough to part WGS 84 from GRS 80, which share their semi-major axis:
        // 298.257223563 and 298.257222101 differ by about 4.9e-9 relative.
        if (std::fabs(inverseFlattening - s.inverseFlattening) / s.inverseFlattening <= 3e-9)
            return &s;
    }
    return nullptr;
}

std::string GetSpheroidName(std::int32_t spheroidId)
{
    // Reads the shipped file on each call. A failed load ends in an empty name, and the name is
    // returned as a copy because s points into this local list.
    CSpheroidList list;
    list.Load();
    const CSpheroidInfo* s = list.FindById(spheroidId);
    return s ? s->name : std::string();
}
