/*
 * Writes and reads tide sources, tide strategies and raw settings blocks, with the factories,
 * comparisons and copies that go with them. A source's base class handles version and id, then
 * hands over to the derived class through write_part and read_part. Strategies instead share one
 * base routine that switches on the type code. Neither record holds that code, so the caller must
 * create the matching object, for instance through CreateTideSource or CreateTideStrategy, before
 * reading. Reading starts with a reset, so fields that an older record lacks keep their defaults.
 */
#include "database/lists/SurveyParameters.h"

#include <typeinfo>

namespace Zel {

void CArchivedSettings::serialize_to(IArchive& archive) const
{
    // No length goes in front of the bytes, so the reader has to take everything up to the
    // archive's end.
    if (!m_bytes.empty())
        archive.write_bytes(m_bytes.data(), m_bytes.size());
}

void CArchivedSettings::serialize_from(IArchive& archive)
{
    m_bytes.clear();
    // The remaining length is asked of a ByteVectorArchive; with another archive type the object
    // ends up empty and nothing is consumed.
    if (auto* bytes = dynamic_cast<ByteVectorArchive*>(&archive)) {
        m_bytes.resize(bytes->Remaining());
        if (!m_bytes.empty())
            bytes->read_bytes(m_bytes.data(), m_bytes.size());
    }
}

namespace Tides {

namespace {

void Unsupported(IArchive& a, const std::string& where)
{
    a.raise_error(kArchiveErrorRead, "Unsupported version in " + where);
}

}  // namespace

// --- sources ---

void CTideSourceClipping::serialize_to(IArchive& a) const
{
    // The limits are written even when clipping is off, so the layout is fixed and the unused
    // values survive a round trip.
    a.write_int32(0).write_bool(enabled).write_double(minimum).write_double(maximum);
}

void CTideSourceClipping::serialize_from(IArchive& a)
{
    *this = CTideSourceClipping();
    // The word is read just to move past it; its value changes nothing in how the three fields are
    // read.
    std::int32_t word = 0;
    a.read_int32(word).read_bool(enabled).read_double(minimum).read_double(maximum);
}

void CTideSourceFiltering::serialize_to(IArchive& a) const
{
    a.write_int32(2).write_bool(enabled).write_int32(filter_setting).write_double(filter_value);
}

void CTideSourceFiltering::serialize_from(IArchive& a)
{
    *this = CTideSourceFiltering();
    std::int32_t word = 0;
    a.read_int32(word).read_bool(enabled).read_int32(filter_setting).read_double(filter_value);
}

void CTideSourceBase::serialize_to(IArchive& a) const
{
    // The id passes through uint32 bit for bit: -1 is stored as 4294967295, and the cast in
    // serialize_from turns it back into -1.
    a.write_int32(1).write_uint32(static_cast<std::uint32_t>(m_id));
    write_part(a);
}

void CTideSourceBase::serialize_from(IArchive& a)
{
    m_id = 0;
    // This virtual call clears the derived fields too. It must come before read_part, which leaves
    // some of them untouched for older records.
    reset();
    std::int32_t version = 0;
    a.read_int32(version);
    if (version != 1)
        Unsupported(a, "Zel::Tides::CTideSourceBase::serialize_from");
    std::uint32_t id = 0;
    a.read_uint32(id);
    m_id = static_cast<std::int32_t>(id);
    read_part(a);
}

void CTideSourceBase::dump(std::ostream& out) const
{
    out << "===================\n"
        << "CTideSourceBase\n"
        << "_id: " << static_cast<std::uint32_t>(m_id) << "\n";
}

// Compares the observation alone: two sources with different ids, clipping or filtering still
// match. A source of another kind gives a null cast and so false.
bool CTideSourceObservation::matches(const CTideSourceBase& other) const
{
    const auto* o = dynamic_cast<const CTideSourceObservation*>(&other);
    return o && o->m_observationId == m_observationId;
}

bool CTideSourceObservation::equals(const CTideSourceBase& other) const
{
    const auto* o = dynamic_cast<const CTideSourceObservation*>(&other);
    return o && get_id() == other.get_id() && get_type() == other.get_type() && o->m_observationId == m_observationId &&
           m_clipping.equals(o->m_clipping) && m_filtering.equals(o->m_filtering);
}

void CTideSourceObservation::dump(std::ostream& out) const
{
    CTideSourceBase::dump(out);
    out << "CTideSourceObservation\n"
        << "_observation_id: " << static_cast<std::uint32_t>(m_observationId) << "\n";
}

void CTideSourceObservation::reset()
{
    m_observationId = 0;
    m_clipping = CTideSourceClipping();
    m_filtering = CTideSourceFiltering();
}

void CTideSourceObservation::write_part(IArchive& a) const
{
    // The derived part has its own version word, separate from the base's 1. A full observation
    // record is thus 1, id, 2, observation id, clipping, filtering.
    a.write_int32(2).write_uint32(static_cast<std::uint32_t>(m_observationId));
    m_clipping.serialize_to(a);
    m_filtering.serialize_to(a);
}

void CTideSourceObservation::read_part(IArchive& a)
{
    std::int32_t version = 0;
    a.read_int32(version);
    if (version < 1 || version > 2)
        Unsupported(a, "Zel::Tides::CTideSourceObservation::serialize_from");
    std::uint32_t id = 0;
    a.read_uint32(id);
    m_observationId = static_cast<std::int32_t>(id);
    // A version 1 part ends after the observation id, so clipping and filtering keep the defaults
    // set by reset(); reading them here would eat into the data that follows.
    if (version >= 2) {
        m_clipping.serialize_from(a);
        m_filtering.serialize_from(a);
    }
}

bool CTideSourceFile::matches(const CTideSourceBase& other) const
{
    const auto* o = dynamic_cast<const CTideSourceFile*>(&other);
    return o && o->m_nodeId == m_nodeId && o->m_filePath == m_filePath;
}

bool CTideSourceFile::equals(const CTideSourceBase& other) const
{
    return get_id() == other.get_id() && get_type() == other.get_type() && matches(other);
}

void CTideSourceFile::dump(std::ostream& out) const
{
    CTideSourceBase::dump(out);
    out << "CTideSourceFile\n"
        << "_node_id: " << static_cast<std::uint32_t>(m_nodeId) << "\n"
        << "_file_path: " << m_filePath << "\n";
}

void CTideSourceFile::reset()
{
    m_nodeId = 0;
    m_filePath.clear();
}

void CTideSourceFile::write_part(IArchive& a) const
{
    a.write_int32(1).write_uint32(static_cast<std::uint32_t>(m_nodeId)).write_string(m_filePath);
}

void CTideSourceFile::read_part(IArchive& a)
{
    std::int32_t version = 0;
    a.read_int32(version);
    if (version != 1)
        Unsupported(a, "Zel::Tides::CTideSourceFile::serialize_from");
    std::uint32_t node = 0;
    a.read_uint32(node);
    m_nodeId = static_cast<std::int32_t>(node);
    a.read_string(m_filePath);
}

std::unique_ptr<CTideSourceBase> CreateTideSource(std::int32_t type)
{
    if (type == sourceObservation)
        return std::make_unique<CTideSourceObservation>();
    if (type == sourceFile)
        return std::make_unique<CTideSourceFile>();
    return nullptr;
}

// --- strategies ---

CTideStrategyBase::CTideStrategyBase(std::int32_t type) : m_type(type) { reset(); }

// The constructor calls this too, but virtual dispatch there stops at the base version.
// CTideStrategyFile therefore has to set its limit of 300 both in its constructor and in its
// override. m_type is left alone.
void CTideStrategyBase::reset()
{
    m_id = 0;
    m_name.clear();
    source_id = -1;
    value = 0.0f;
    limit_enabled = false;
    limit = 60.0f;
    closest_option = 0;
    computed_value = 10.0f;
    computed_mode = 1;
    computed_id = -1;
}

void CTideStrategyWithSources::reset()
{
    CTideStrategyBase::reset();
    m_sources.clear();
}

const char* CTideStrategyBase::reader_name() const
{
    switch (m_type) {
    case strategyGauge: return "Zel::Tides::CTideStrategyGauge::serialize_from";
    case strategyClosest: return "Zel::Tides::CTideStrategyClosest::serialize_from";
    case strategyFile: return "Zel::Tides::CTideStrategyFile::serialize_from";
    case strategyComputed: return "Zel::Tides::CTideStrategyComputed::serialize_from";
    case strategyDisabled: return "Zel::Tides::CTideStrategyDisabled::serialize_from";
    default: return "Zel::Tides::CTideStrategyMWLM::serialize_from";
    }
}

// Fields the type doesn't use are ignored: two gauges that differ only in computed_value are
// equal. Floats are compared exactly, without a tolerance.
bool CTideStrategyBase::equals(const CTideStrategyBase& o) const
{
    if (m_id != o.m_id || m_name != o.m_name || m_type != o.m_type || typeid(*this) != typeid(o))
        return false;
    switch (m_type) {
    case strategyGauge:
    case strategyFile:
    case strategyClosest:
        // For gauge and file the bracket is true at once, so closest_option counts only for
        // strategyClosest.
        return source_id == o.source_id && value == o.value && limit_enabled == o.limit_enabled && limit == o.limit &&
               (m_type != strategyClosest || closest_option == o.closest_option);
    case strategyComputed:
        return source_id == o.source_id && value == o.value && computed_value == o.computed_value &&
               computed_mode == o.computed_mode && limit_enabled == o.limit_enabled && limit == o.limit &&
               computed_id == o.computed_id;
    default: return true;
    }
}

bool CTideStrategyWithSources::equals(const CTideStrategyBase& other) const
{
    const auto* o = dynamic_cast<const CTideStrategyWithSources*>(&other);
    // The lists must agree in order as well as content: {3, 5} differs from {5, 3}.
    return o && CTideStrategyBase::equals(other) && m_sources == o->m_sources;
}

// The factory gives the copy the concrete class that belongs to m_type, which must be one of its
// six codes. Every parameter is then copied, used by the type or not, so a new one has to be added
// here as well as to reset().
std::unique_ptr<CTideStrategyBase> CTideStrategyBase::clone() const
{
    auto copy = CreateTideStrategy(m_type);
    copy->m_id = m_id;
    copy->m_name = m_name;
    copy->source_id = source_id;
    copy->value = value;
    copy->limit_enabled = limit_enabled;
    copy->limit = limit;
    copy->closest_option = closest_option;
    copy->computed_value = computed_value;
    copy->computed_mode = computed_mode;
    copy->computed_id = computed_id;
    return copy;
}

std::unique_ptr<CTideStrategyBase> CTideStrategyWithSources::clone() const
{
    auto copy = CTideStrategyBase::clone();
    // The base clone leaves the list empty. The cast holds because the factory builds gauge,
    // closest and file strategies as classes derived from this one.
    static_cast<CTideStrategyWithSources&>(*copy).m_sources = m_sources;
    return copy;
}

void CTideStrategyBase::serialize_to(IArchive& a) const
{
    a.write_int32(1).write_string(m_name).write_uint32(static_cast<std::uint32_t>(m_id));
    switch (m_type) {
    case strategyGauge:
    case strategyClosest:
    case strategyFile: {
        a.write_int32(2).write_int32(source_id).write_float(value).write_bool(limit_enabled).write_float(limit);
        if (m_type == strategyClosest)
            a.write_uint32(closest_option);
        const auto& list = static_cast<const CTideStrategyWithSources&>(*this).sources();
        a.write_uint32(static_cast<std::uint32_t>(list.size()));
        for (std::int32_t id : list)
            a.write_uint32(static_cast<std::uint32_t>(id));
        break;
    }
    case strategyComputed:
        a.write_int32(1).write_int32(source_id).write_float(value).write_float(computed_value);
        a.write_int32(computed_mode).write_bool(limit_enabled).write_float(limit).write_int32(computed_id);
        break;
    default: a.write_int32(1); break;
    }
}

void CTideStrategyBase::serialize_from(IArchive& a)
{
    reset();
    std::int32_t version = 0;
    a.read_int32(version);
    if (version != 1)
        Unsupported(a, "Zel::Tides::CTideStrategyBase::serialize_from");
    std::uint32_t id = 0;
    a.read_string(m_name).read_uint32(id);
    m_id = static_cast<std::int32_t>(id);
    // The variable is reused for a second version word, the one of the type-specific part.
    a.read_int32(version);
    switch (m_type) {
    case strategyGauge:
    case strategyClosest:
    case strategyFile: {
        if (version != 1 && version != 2)
            Unsupported(a, reader_name());
        a.read_int32(source_id).read_float(value);
        // Version 1 has a float and an integer here and three bool and float pairs after the
        // limit. They are read to keep the position right and then dropped, so saving again yields
        // version 2 without them.
        if (version == 1) {
            float droppedFloat = 0.0f;
            std::int32_t droppedInt = 0;
            a.read_float(droppedFloat).read_int32(droppedInt);
        }
        a.read_bool(limit_enabled).read_float(limit);
        if (version == 1) {
            for (int i = 0; i < 3; ++i) {
                bool droppedBool = false;
                float droppedFloat = 0.0f;
                a.read_bool(droppedBool).read_float(droppedFloat);
            }
        }
        if (m_type == strategyClosest)
            a.read_uint32(closest_option);
        std::uint32_t count = 0;
        a.read_uint32(count);
        auto& self = static_cast<CTideStrategyWithSources&>(*this);
        // Ids are appended in archive order and duplicates are kept; the list starts empty thanks
        // to the reset() at the top.
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t source = 0;
            a.read_uint32(source);
            self.add_source(static_cast<std::int32_t>(source));
        }
        break;
    }
    case strategyComputed:
        if (version != 1)
            Unsupported(a, reader_name());
        a.read_int32(source_id).read_float(value).read_float(computed_value).read_int32(computed_mode);
        a.read_bool(limit_enabled).read_float(limit).read_int32(computed_id);
        break;
    default:
        if (version != 1)
            Unsupported(a, reader_name());
        break;
    }
}

std::unique_ptr<CTideStrategyBase> CreateTideStrategy(std::int32_t type)
{
    switch (type) {
    case strategyGauge: return std::make_unique<CTideStrategyGauge>();
    case strategyClosest: return std::make_unique<CTideStrategyClosest>();
    case strategyFile: return std::make_unique<CTideStrategyFile>();
    case strategyComputed: return std::make_unique<CTideStrategyComputed>();
    case strategyDisabled: return std::make_unique<CTideStrategyDisabled>();
    case strategyMwlm: return std::make_unique<CTideStrategyMWLM>();
    default: return nullptr;
    }
}

// Gives the first station with the id, whether or not its valid flag is set. The pointer leads
// into the stations vector, so adding or removing stations can invalidate it.
const TideStation* CTideStationList::Find(std::int32_t id) const
{
    for (const auto& s : stations)
        if (s.id == id)
            return &s;
    return nullptr;
}

}  // namespace Tides
}  // namespace Zel
