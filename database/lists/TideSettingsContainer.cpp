/*
 * Writes the tide strategies and sources as a versioned archive and reads them back, trying two
 * layouts that share one version number. Reading from a byte vector takes all remaining bytes,
 * tries the stored form and then the earlier form on separate containers, and accepts a trial only
 * when it uses up the whole block. If neither fits, the stored form is read once more, straight
 * into the container, and its errors reach the caller. SaveTideSettings and LoadTideSettings wrap
 * this and turn archive errors into false.
 */
#include "database/lists/TideSettingsContainer.h"

namespace Zel::Tides {

namespace {
constexpr std::uint32_t kVersion = 1;
constexpr const char* kReader = "Zel::Tides::CTideSettingsContainer::serialize_from";
// Smallest stored sizes of the earlier form, to refuse counts the archive cannot hold.
constexpr std::uint32_t kMinStrategyBytes = 4 * 13;
constexpr std::uint32_t kMinSourceBytes = 4 * 4;

// The product is taken in 64 bits because it could wrap in 32. A count of 100 strategies needs at
// least 100 * 52 = 5200 bytes, so a block with 5000 left is refused before the loop starts. Other
// archive types are not checked.
void CheckCount(IArchive& archive, std::uint32_t count, std::uint32_t minBytes)
{
    if (auto* bytes = dynamic_cast<ByteVectorArchive*>(&archive))
        if (static_cast<std::uint64_t>(count) * minBytes > bytes->Remaining())
            archive.raise_error(kArchiveErrorRead, "Tried to serialize outside block");
}

// An archive that is not a byte vector cannot tell what is left and counts as read to the end.
bool AllRead(IArchive& archive)
{
    auto* bytes = dynamic_cast<ByteVectorArchive*>(&archive);
    return !bytes || bytes->Remaining() == 0;
}
}  // namespace

bool CTideSourcesContainer::contains(std::int32_t nodeId) const
{
    return std::any_of(begin(), end(), [nodeId](const auto& s) { return s->get_node_id() == nodeId; });
}

// Both conditions must hold for the same source; an observation source for the node does not
// count.
bool CTideSourcesContainer::contains_file_source(std::int32_t nodeId) const
{
    return std::any_of(begin(), end(),
                       [nodeId](const auto& s) { return s->kind() == sourceFile && s->get_node_id() == nodeId; });
}

// Returns the first match in list order. The container keeps ownership, so the pointer lasts only
// as long as the element.
CTideStrategyBase* CTideStrategiesContainer::find_by_type(std::int32_t type) const
{
    for (const auto& s : *this)
        if (s->type() == type)
            return s.get();
    return nullptr;
}

void CTideSettingsContainer::serialize_to(IArchive& a) const
{
    a.write_int32(static_cast<std::int32_t>(kVersion));
    a.write_uint32(static_cast<std::uint32_t>(m_strategies.size()));
    for (const auto& s : m_strategies) {
        // The type goes before the record because the reader must create the right object before
        // that object can read itself.
        a.write_int32(s->get_type());
        s->serialize_to(a);
    }
    a.write_uint32(static_cast<std::uint32_t>(m_sources.size()));
    for (const auto& s : m_sources) {
        a.write_int32(s->get_type());
        s->serialize_to(a);
    }
}

void CTideSettingsContainer::serialize_from(IArchive& a)
{
    // Without a byte vector there is no way to tell whether a form used up the block, so only the
    // stored form is read.
    auto* bytes = dynamic_cast<ByteVectorArchive*>(&a);
    if (!bytes) {
        ReadStoredForm(a);
        return;
    }
    // The stored form first; a block it cannot read whole may be the earlier form.
    std::vector<std::uint8_t> data(bytes->Remaining());
    if (!data.empty())
        bytes->read_bytes(data.data(), data.size());
    {
        // Each trial works on its own copy, so `data` stays intact for the next attempt.
        std::vector<std::uint8_t> copy = data;
        ByteVectorArchive trial(copy);
        // A separate container takes the trial, so a fault halfway leaves this one untouched.
        CTideSettingsContainer read;
        try {
            read.ReadStoredForm(trial);
            // Reading without a fault is not enough: bytes left over suggest that the block has
            // the other layout.
            if (AllRead(trial)) {
                *this = std::move(read);
                return;
            }
        } catch (const IArchiveException&) {
        }
    }
    {
        std::vector<std::uint8_t> copy = data;
        ByteVectorArchive trial(copy);
        CTideSettingsContainer read;
        try {
            read.ReadEarlierForm(trial);
            if (AllRead(trial)) {
                *this = std::move(read);
                return;
            }
        } catch (const IArchiveException&) {
        }
    }
    // Neither form reads whole: the stored form's reading decides, keeping
    // what it read before a fault.
    ByteVectorArchive again(data);
    // This also accepts a block with bytes left after the stored form. An archive error is not
    // caught here but passes to the caller.
    ReadStoredForm(again);
}

// An element is appended only after its record has been read completely, so a fault keeps the
// finished ones and drops the one in progress.
void CTideSettingsContainer::ReadStoredForm(IArchive& a)
{
    clear();
    std::int32_t version = 0;
    a.read_int32(version);
    if (version != static_cast<std::int32_t>(kVersion))
        a.raise_error(kArchiveErrorRead, std::string("Unsupported version in ") + kReader);
    std::uint32_t count = 0;
    a.read_uint32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t type = 0;
        a.read_int32(type);
        auto s = CreateTideStrategy(type);
        // Relies on raise_error not returning, since the next step dereferences the pointer.
        if (!s)
            a.raise_error(kArchiveErrorCreate, std::string("Failed to create CTideStrategyBase in ") + kReader);
        s->serialize_from(a);
        // An id of 0 or one already held is replaced: stored ids 1, 2, 2 become 1, 2, 3.
        m_strategies.AddWithFreeId(std::move(s));
    }
    a.read_uint32(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t type = 0;
        a.read_int32(type);
        auto s = CreateTideSource(type);
        if (!s)
            a.raise_error(kArchiveErrorCreate, std::string("Failed to create CTideSourceBase in ") + kReader);
        s->serialize_from(a);
        m_sources.AddWithFreeId(std::move(s));
    }
}

// The form this program's earlier builds wrote: per strategy its type, id,
// name, ten parameter words and its source ids; per source its type, id,
// node and file name.
void CTideSettingsContainer::ReadEarlierForm(IArchive& a)
{
    clear();
    std::uint32_t version = 0;
    a.read_uint32(version);
    // Both forms carry version 1, so this check cannot tell them apart; only the trial reading in
    // serialize_from can.
    if (version != kVersion)
        a.raise_error(kArchiveErrorRead, "Unknown version of the tide settings");
    std::uint32_t count = 0;
    a.read_uint32(count);
    CheckCount(a, count, kMinStrategyBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t type = 0, id = 0;
        std::string name;
        a.read_int32(type).read_int32(id).read_string(name);
        auto s = CreateTideStrategy(type);
        if (!s)
            a.raise_error(kArchiveErrorRead, "Unknown tide strategy type");
        s->set_id(id);
        s->set_name(name);
        std::int32_t sourceId = 0, value = 0, extra = 0, capacity = 0, intValue = 0, further = 0;
        float limit = 0.0f, floatValue = 0.0f, secondFloat = 0.0f;
        bool limitEnabled = false;
        // All ten words are read for every type, so that the position is right for the source ids
        // that follow.
        a.read_int32(sourceId).read_int32(value).read_float(limit).read_bool(limitEnabled);
        a.read_int32(extra).read_int32(capacity).read_float(floatValue).read_int32(intValue);
        a.read_float(secondFloat).read_int32(further);
        s->limit = limit;
        s->limit_enabled = limitEnabled;
        // The type decides which words count. A computed strategy uses words six to ten, so its
        // source id is the one read as `capacity`; the others use words one, two and five. The
        // limit and its switch apply to both.
        if (type == strategyComputed) {
            s->source_id = capacity;
            s->value = floatValue;
            s->computed_mode = intValue;
            s->computed_value = secondFloat;
            s->computed_id = further;
        } else {
            s->source_id = sourceId;
            s->value = static_cast<float>(value);
            s->closest_option = static_cast<std::uint32_t>(extra);
        }
        std::uint32_t refs = 0;
        a.read_uint32(refs);
        CheckCount(a, refs, 4);
        auto* withSources = dynamic_cast<CTideStrategyWithSources*>(s.get());
        for (std::uint32_t r = 0; r < refs; ++r) {
            std::int32_t ref = 0;
            // Read even when the strategy takes no sources, otherwise the next strategy would
            // start at the wrong byte.
            a.read_int32(ref);
            if (withSources)
                withSources->add_source(ref);
        }
        // Unlike the stored form, ids are kept as they are, including 0 and repeated ones.
        m_strategies.push_back(std::move(s));
    }
    a.read_uint32(count);
    CheckCount(a, count, kMinSourceBytes);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t kind = 0, id = 0, node = 0;
        std::string fileName;
        a.read_int32(kind).read_int32(id).read_int32(node).read_string(fileName);
        std::unique_ptr<CTideSourceBase> s;
        if (kind == sourceFile) {
            auto f = std::make_unique<CTideSourceFile>();
            f->set_file_path(fileName);
            s = std::move(f);
        } else {
            // Every kind other than a file becomes an observation source, and the file name read
            // for it is dropped.
            s = std::make_unique<CTideSourceObservation>();
        }
        s->set_id(id);
        s->set_node_id(node);
        m_sources.push_back(std::move(s));
    }
}

bool SaveTideSettings(const CTideSettingsContainer& container, std::vector<std::uint8_t>& bytes)
{
    try {
        ByteVectorArchive archive(bytes);
        container.serialize_to(archive);
        return true;
    } catch (const IArchiveException&) {
        return false;
    }
}

bool LoadTideSettings(const std::vector<std::uint8_t>& bytes, CTideSettingsContainer& container)
{
    // The archive needs a vector it may change, and the caller's is const.
    std::vector<std::uint8_t> copy = bytes;
    try {
        ByteVectorArchive archive(copy);
        container.serialize_from(archive);
        return true;
    } catch (const IArchiveException&) {
        return false;
    }
}

}  // namespace Zel::Tides
