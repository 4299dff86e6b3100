/*
 * Turns the old height definitions of objects into tide strategies and reads and writes the object
 * part of block 34. ReadObjectAdjustmentPart checks the version and the count, decodes the entries
 * into the object list and, for versions 1 to 4, hands each height definition to Convert, whose
 * result becomes the object's tideStrategy. Convert adds the sources and then the strategy to the
 * shared tide settings and links them by id. It also remembers earlier definitions, so one
 * converter has to see the entries of a part in their stored order.
 */
#include "database/lists/HeightDefConverter.h"

#include <array>
#include <vector>

#include "database/lists/TideSettingsContainer.h"
#include "database/codecs/ZelFile.h"
#include "database/lists/AdjDefList.h"
#include "database/lists/NodeDefList.h"
#include "foundation/charset/Charset.h"
#include "resources/strings/StringTable.h"

using namespace Zel::Tides;

namespace {
std::int32_t StrategyType(const OldHeightDefinition& h) { return h.type == 0 ? strategyDisabled : h.type; }
}  // namespace

// Both types are normalised first, so a definition of type 0 equals one of type strategyDisabled
// when the other fields agree.
bool CHeightDefConverter::SameAsLast(const OldHeightDefinition& h) const
{
    OldHeightDefinition a = h, b = m_last;
    a.type = StrategyType(h);
    b.type = StrategyType(m_last);
    return a == b;
}

void CHeightDefConverter::ApplyLimit(CTideStrategyBase& s) const
{
    // A limit of zero or below leaves the strategy's own limit and its enabled state untouched.
    const float limit = m_adjustments->GetObservationLimit(59, false, false);
    if (limit > 0.0f) {
        s.limit = limit;
        s.limit_enabled = true;
    }
}

std::int32_t CHeightDefConverter::Convert(const OldHeightDefinition& h)
{
    // This test comes before the history is touched, so a call with a missing link does not count
    // as the first definition.
    if (!m_nodes || !m_stations || !m_adjustments || !m_tides)
        return 0;
    if (m_first) {
        m_first = false;
        m_last = h;
    } else if (!SameAsLast(h)) {
        // The flag never returns to true. With definitions A, A, B, B the third call clears it,
        // and the fourth no longer reuses a strategy by type although it equals the third.
        m_sameAsBefore = false;
    }
    m_last = h;
    const std::int32_t type = StrategyType(h);
    // While the definitions have all been equal, one strategy of the type serves them all.
    // Disabled and MWLM strategies are shared by type even after a difference.
    if (m_sameAsBefore || type == strategyDisabled || type == strategyMwlm)
        if (CTideStrategyBase* existing = m_tides->strategies().find_by_type(type))
            return existing->get_id();

    auto strategy = CreateTideStrategy(type);
    if (!strategy)
        return 0;
    strategy->set_name(Zel::Strings::GetString(type));
    // Null for a strategy without sources. The gauge, closest and file cases use the pointer
    // unchecked, so their classes must derive from CTideStrategyWithSources.
    auto* withSources = dynamic_cast<CTideStrategyWithSources*>(strategy.get());
    auto addObservationSource = [&](std::int32_t node) {
        auto source = std::make_unique<CTideSourceObservation>();
        source->set_node_id(node);
        withSources->add_source(m_tides->AddTideSourceWithFreeId(std::move(source))->get_id());
    };
    switch (type) {
    case strategyGauge:
    case strategyClosest:
        strategy->source_id = h.sourceId;
        strategy->value = static_cast<float>(h.value);
        ApplyLimit(*strategy);
        if (type == strategyGauge) {
            for (std::size_t i = 0; i < 4; ++i) {
                const TideStation* st = m_stations->Find(h.stationIds[i]);
                if (st && st->node >= 0 && !m_tides->sources().contains(st->node))
                    addObservationSource(st->node);
            }
        } else {
            for (const auto& st : m_stations->All())
                if (st.valid && st.node >= 0 && !m_tides->sources().contains(st.node))
                    addObservationSource(st.node);
            strategy->closest_option = static_cast<std::uint32_t>(h.closestOption);
        }
        break;
    case strategyFile:
        strategy->source_id = h.sourceId;
        strategy->value = static_cast<float>(h.value);
        ApplyLimit(*strategy);
        // Here stationIds holds node ids directly, while the gauge case looks its ids up as
        // stations first.
        for (std::size_t i = 0; i < 4; ++i) {
            const std::int32_t node = h.stationIds[i];
            if (!m_nodes->FindById(node) || m_tides->sources().contains_file_source(node))
                continue;
            auto source = std::make_unique<CTideSourceFile>();
            source->set_node_id(node);
            // For a file strategy the station name field carries the path of the tide file, in the
            // legacy code page.
            source->set_file_path(AnsiToUtf8(h.StationName(i)));
            withSources->add_source(m_tides->AddTideSourceWithFreeId(std::move(source))->get_id());
        }
        break;
    case strategyComputed:
        strategy->source_id = h.sourceId;
        strategy->value = h.ValueAsSingle();
        strategy->computed_mode = h.computedMode;
        strategy->computed_value = h.computedValue;
        strategy->computed_id = h.computedId;
        ApplyLimit(*strategy);
        break;
    default: break;
    }
    // A strategy that needs sources but got none is dropped here, before it reaches the tide
    // settings.
    if (withSources && withSources->source_count() == 0)
        return 0;
    return m_tides->AddTideStrategyWithFreeId(std::move(strategy))->get_id();
}

// ---- Object part ---------------------------------------------------------------------

bool ReadObjectAdjustmentPart(CObjDefList& objects, CZELFile& file, CHeightDefConverter& converter, bool hasVersion)
{
    using Zel::Codecs::ObjectAdjustmentEntry;
    std::uint8_t version = 0;
    if (hasVersion && file.Read(&version, 1) != 1)
        return false;
    if (version > kObjectPartVersion)
        return false;
    const std::size_t entrySize = ObjectAdjustmentEntry::SizeOfVersion(version);
    std::int32_t count = 0;
    // Every entry takes 4 bytes for the id plus entrySize. The product is formed in 64 bits, so a
    // large damaged count cannot wrap and pass: 10 entries of 100 bytes need 1040 remaining bytes.
    if (!file.ReadInt32(count) || count < 0 ||
        static_cast<std::uint64_t>(count) * (4 + entrySize) > file.RemainingBytes())
        return false;
    std::vector<std::uint8_t> entry(entrySize);
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t id = 0;
        if (!file.ReadInt32(id) || file.Read(entry.data(), entry.size()) != entry.size())
            return false;
        // Entries of version 0 are read but not applied, which leaves the file position behind the
        // part.
        if (version == 0)
            continue;
        ObjRecord scratch{};
        ObjRecord* target = objects.FindById(id);
        // An unknown object is decoded into the scratch record, so its definition still passes
        // through the converter and counts in its history.
        ObjRecord& o = target ? *target : scratch;
        EditFields(o, [&](ObjDefFields& f) { ObjectAdjustmentEntry::ReadInto(entry, version, f); });
        if (version != kObjectPartVersion) {
            const std::int32_t strategy = converter.Convert(ObjectAdjustmentEntry::ReadHeight(entry, version));
            EditFields(o, [strategy](ObjDefFields& f) { f.tideStrategy = strategy; });
        }
    }
    return true;
}

void WriteObjectAdjustmentPart(const CObjDefList& objects, CZELFile& file)
{
    using Zel::Codecs::ObjectAdjustmentEntry;
    const std::uint8_t version = kObjectPartVersion;
    file.Write(&version, 1);
    file.WriteInt32(static_cast<std::int32_t>(objects.GetCount()));
    std::array<std::uint8_t, ObjectAdjustmentEntry::kSize> entry{};
    for (const auto& r : objects) {
        // Clearing per object keeps bytes that Write does not set from carrying over from the
        // previous object.
        entry.fill(0);
        ObjectAdjustmentEntry::Write(ReadFields(*r), entry);
        file.WriteInt32(ObjIdOf(*r));
        file.Write(entry.data(), entry.size());
    }
}
