/*
 * Stores tide strategies and their sources in an archive, reads them back, and answers lookups by
 * node or strategy type. Both directions use the same order: version, strategy count and
 * strategies, source count and sources. The archive carries no field names, so a change to one
 * direction needs the same change in the other, and a new kVersion if stored data is to be told
 * apart.
 */
#include "database/file/TideSettingsContainer.h"

namespace Zel::Tides {

namespace {
constexpr std::uint32_t kVersion = 1;
// Smallest stored sizes, to refuse counts the archive cannot hold.
constexpr std::uint32_t kMinStrategyBytes = 4 * 13;
constexpr std::uint32_t kMinSourceBytes = 4 * 4;

// Stops a damaged count before the loop starts building objects: 3 strategies need at least 3 * 52
// = 156 bytes, so 100 remaining bytes raise an error. The product is formed in 64 bits so that it
// can't wrap. Only a ByteVectorArchive is checked here; for other archives the function does
// nothing.
void CheckCount(IArchive& archive, std::uint32_t count, std::uint32_t minBytes)
{
    if (auto* bytes = dynamic_cast<ByteVectorArchive*>(&archive))
        if (static_cast<std::uint64_t>(count) * minBytes > bytes->Remaining())
            archive.raise_error(kArchiveErrorRead, "Tried to serialize outside block");
}
}  // namespace

bool CTideSourcesContainer::contains(std::int32_t nodeId) const
{
    return std::any_of(begin(), end(), [nodeId](const auto& s) { return s->get_node_id() == nodeId; });
}

// Unlike contains, this ignores sources of other kinds that refer to the same node.
bool CTideSourcesContainer::contains_file_source(std::int32_t nodeId) const
{
    return std::any_of(begin(), end(),
                       [nodeId](const auto& s) { return s->kind() == sourceFile && s->get_node_id() == nodeId; });
}

// Returns the first match in container order, or null. The container keeps ownership, so the
// pointer is good only while that strategy stays in it.
CTideStrategyBase* CTideStrategiesContainer::find_by_type(std::int32_t type) const
{
    for (const auto& s : *this)
        if (s->type() == type)
            return s.get();
    return nullptr;
}

void CTideSettingsContainer::serialize_to(IArchive& a) const
{
    a.write_uint32(kVersion);
    a.write_uint32(static_cast<std::uint32_t>(m_strategies.size()));
    for (const auto& s : m_strategies) {
        a.write_int32(s->type()).write_int32(s->get_id()).write_string(s->get_name());
        a.write_int32(s->source_id).write_int32(s->value).write_float(s->limit).write_bool(s->limit_enabled);
        a.write_int32(s->extra).write_int32(s->capacity).write_float(s->float_value).write_int32(s->int_value);
        a.write_float(s->second_float_value).write_int32(s->further_value);
        // A strategy without sources still writes a count of 0, which gives all types the same
        // layout.
        const auto* withSources = dynamic_cast<const CTideStrategyWithSources*>(s.get());
        const std::vector<std::int32_t> none;
        const auto& refs = withSources ? withSources->sources() : none;
        a.write_uint32(static_cast<std::uint32_t>(refs.size()));
        for (std::int32_t r : refs)
            a.write_int32(r);
    }
    a.write_uint32(static_cast<std::uint32_t>(m_sources.size()));
    for (const auto& s : m_sources) {
        a.write_int32(s->kind()).write_int32(s->get_id()).write_int32(s->get_node_id());
        // Sources that aren't files write an empty name, so the reader can take four fields for
        // each source whatever its kind.
        const auto* file = dynamic_cast<const CTideSourceFile*>(s.get());
        a.write_string(file ? file->get_file_name() : std::string());
    }
}

void CTideSettingsContainer::serialize_from(IArchive& a)
{
    std::uint32_t version = 0;
    a.read_uint32(version);
    if (version != kVersion)
        a.raise_error(kArchiveErrorRead, "Unknown version of the tide settings");
    // Everything is read into a local container and moved into this one at the end, so an error
    // raised midway leaves the present settings as they were.
    CTideSettingsContainer loaded;
    std::uint32_t count = 0;
    a.read_uint32(count);
    CheckCount(a, count, kMinStrategyBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t type = 0, id = 0;
        std::string name;
        a.read_int32(type).read_int32(id).read_string(name);
        auto s = CreateTideStrategy(type);
        // raise_error must not return here, since `s` is followed right after.
        if (!s)
            a.raise_error(kArchiveErrorRead, "Unknown tide strategy type");
        s->set_id(id);
        s->set_name(name);
        a.read_int32(s->source_id).read_int32(s->value).read_float(s->limit).read_bool(s->limit_enabled);
        a.read_int32(s->extra).read_int32(s->capacity).read_float(s->float_value).read_int32(s->int_value);
        a.read_float(s->second_float_value).read_int32(s->further_value);
        std::uint32_t refs = 0;
        a.read_uint32(refs);
        CheckCount(a, refs, 4);
        auto* withSources = dynamic_cast<CTideStrategyWithSources*>(s.get());
        // References are read even if the strategy type takes none; skipping the reads would leave
        // the archive in the wrong place for the next strategy.
        for (std::uint32_t r = 0; r < refs; ++r) {
            std::int32_t ref = 0;
            a.read_int32(ref);
            if (withSources)
                withSources->add_source(ref);
        }
        loaded.m_strategies.push_back(std::move(s));
    }
    a.read_uint32(count);
    CheckCount(a, count, kMinSourceBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t kind = 0, id = 0, node = 0;
        std::string fileName;
        a.read_int32(kind).read_int32(id).read_int32(node).read_string(fileName);
        std::unique_ptr<CTideSourceBase> s;
        // The kind decides the class to create; any value other than sourceFile becomes an
        // observation source, without an error.
        if (kind == sourceFile) {
            auto f = std::make_unique<CTideSourceFile>();
            f->set_file_name(fileName);
            s = std::move(f);
        } else {
            s = std::make_unique<CTideSourceObservation>();
        }
        s->set_id(id);
        s->set_node_id(node);
        loaded.m_sources.push_back(std::move(s));
    }
    *this = std::move(loaded);
}

}  // namespace Zel::Tides
