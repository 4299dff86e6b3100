#include "database/lists/HeightDefConverter.h"

#include <cstring>

#include "database/file/TideSettingsContainer.h"
#include "database/file/ZelFile.h"
#include "database/lists/AdjDefList.h"
#include "database/lists/NodeDefList.h"
#include "foundation/charset/Charset.h"
#include "resources/strings/StringTable.h"

namespace le = Zel::le;
using namespace Zel::Tides;

namespace {
// The old 1088-byte height definition.
constexpr std::size_t kType = 0, kSourceId = 4, kValue = 8, kClosestOption = 12, kComputedValue = 1076,
                      kComputedMode = 1080, kComputedId = 1084;
constexpr std::size_t kStationIds = 16;
constexpr std::size_t kStationNames = 32;
constexpr std::size_t kStationNameSize = 261;

std::int32_t HI(const OldHeightDefinition& h, std::size_t o) { return le::I32(h, o); }
std::int32_t StrategyType(const OldHeightDefinition& h)
{
    const std::int32_t t = HI(h, kType);
    return t == 0 ? strategyDisabled : t;
}
}  // namespace

bool CHeightDefConverter::SameAsLast(const OldHeightDefinition& h) const
{
    if (StrategyType(h) != StrategyType(m_last))
        return false;
    for (std::size_t o : {kSourceId, kValue, kClosestOption, kComputedValue, kComputedMode, kComputedId})
        if (HI(h, o) != HI(m_last, o))
            return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (HI(h, kStationIds + 4 * i) != HI(m_last, kStationIds + 4 * i))
            return false;
        const std::size_t n = kStationNames + kStationNameSize * i;
        if (le::RawText(h, n, kStationNameSize) != le::RawText(m_last, n, kStationNameSize))
            return false;
    }
    return true;
}

void CHeightDefConverter::ApplyLimit(CTideStrategyBase& s) const
{
    const float limit = m_adjustments->GetObservationLimit(59, false, false);
    if (limit > 0.0f) {
        s.limit = limit;
        s.limit_enabled = true;
    }
}

std::int32_t CHeightDefConverter::Convert(const OldHeightDefinition& h)
{
    if (!m_nodes || !m_stations || !m_adjustments || !m_tides)
        return 0;
    if (m_first) {
        m_first = false;
        m_last = h;
    } else if (!SameAsLast(h)) {
        m_sameAsBefore = false;
    }
    m_last = h;
    const std::int32_t type = StrategyType(h);
    if (m_sameAsBefore || type == strategyDisabled || type == strategyMwlm)
        if (CTideStrategyBase* existing = m_tides->strategies().find_by_type(type))
            return existing->get_id();

    auto strategy = CreateTideStrategy(type);
    if (!strategy)
        return 0;
    strategy->set_name(Zel::Strings::GetString(type));
    auto* withSources = dynamic_cast<CTideStrategyWithSources*>(strategy.get());
    auto addObservationSource = [&](std::int32_t node) {
        auto source = std::make_unique<CTideSourceObservation>();
        source->set_node_id(node);
        withSources->add_source(m_tides->AddTideSourceWithFreeId(std::move(source))->get_id());
    };
    switch (type) {
    case strategyGauge:
    case strategyClosest:
        strategy->source_id = HI(h, kSourceId);
        strategy->value = static_cast<float>(HI(h, kValue));
        ApplyLimit(*strategy);
        if (type == strategyGauge) {
            for (std::size_t i = 0; i < 4; ++i) {
                const TideStation* st = m_stations->Find(HI(h, kStationIds + 4 * i));
                if (st && st->node >= 0 && !m_tides->sources().contains(st->node))
                    addObservationSource(st->node);
            }
        } else {
            for (const auto& st : m_stations->All())
                if (st.valid && st.node >= 0 && !m_tides->sources().contains(st.node))
                    addObservationSource(st.node);
            strategy->closest_option = static_cast<std::uint32_t>(HI(h, kClosestOption));
        }
        break;
    case strategyFile:
        strategy->source_id = HI(h, kSourceId);
        strategy->value = static_cast<float>(HI(h, kValue));
        ApplyLimit(*strategy);
        for (std::size_t i = 0; i < 4; ++i) {
            const std::int32_t node = HI(h, kStationIds + 4 * i);
            if (!m_nodes->FindById(node) || m_tides->sources().contains_file_source(node))
                continue;
            auto source = std::make_unique<CTideSourceFile>();
            source->set_node_id(node);
            source->set_file_path(AnsiToUtf8(le::RawText(h, kStationNames + kStationNameSize * i, kStationNameSize)));
            withSources->add_source(m_tides->AddTideSourceWithFreeId(std::move(source))->get_id());
        }
        break;
    case strategyComputed:
        strategy->source_id = HI(h, kSourceId);
        strategy->value = le::F32(h, kValue);
        strategy->computed_mode = HI(h, kComputedMode);
        strategy->computed_value = le::F32(h, kComputedValue);
        strategy->computed_id = HI(h, kComputedId);
        ApplyLimit(*strategy);
        break;
    default: break;
    }
    if (withSources && withSources->source_count() == 0)
        return 0;
    return m_tides->AddTideStrategyWithFreeId(std::move(strategy))->get_id();
}

// ---- Object part ---------------------------------------------------------------------

namespace {

class PartReader {
public:
    explicit PartReader(CZELFile& file) : m_file(file) {}
    bool Bytes(std::uint8_t* target, std::size_t n) { return m_file.Read(target, n) == n; }
    bool Skip(std::size_t n)
    {
        if (m_file.RemainingBytes() < n)
            return false;
        m_file.Seek(static_cast<std::int64_t>(n), Zel::File::current);
        return true;
    }
    bool Into(ObjRecord& o, std::size_t offset, std::size_t n)
    {
        le::CheckRange(o.bytes.size(), offset, n);
        return Bytes(o.bytes.data() + offset, n);
    }
    bool IntsInto(ObjRecord& o, std::initializer_list<std::size_t> offsets)
    {
        for (std::size_t off : offsets)
            if (!Into(o, off, 4))
                return false;
        return true;
    }

private:
    CZELFile& m_file;
};

bool ReadVersion5(PartReader& r, ObjRecord& o)
{
    return r.Into(o, 52, 40) && r.Into(o, 92, 40) && r.Into(o, 132, 40) && r.Into(o, 172, 40) &&
           r.IntsInto(o, {212, 216, 220}) && r.Skip(4) && r.Skip(8) && r.Into(o, 240, 8) &&
           r.IntsInto(o, {248, 252, 256, 260, 264}) && r.Into(o, 268, 40) && r.Skip(8) &&
           r.IntsInto(o, {316, 320, 324, 328}) && r.Skip(20) && r.Into(o, 352, 32);
}

bool ReadOldVersion(PartReader& r, ObjRecord& o, int version, CHeightDefConverter& converter)
{
    OldHeightDefinition h{};
    le::SetI32(h, kType, -1);
    le::SetI32(h, kSourceId, -1);
    if (!(r.Into(o, 52, 40) && r.Into(o, 92, 40) && r.Into(o, 132, 40) && r.Bytes(h.data(), 16) &&
          r.Bytes(h.data() + 16, 16) && r.Bytes(h.data() + 32, 1044) && r.IntsInto(o, {212, 216, 220}) &&
          r.Skip(4) && r.Skip(8) && r.Into(o, 240, 8)))
        return false;
    if (version >= 2 && !r.IntsInto(o, {248, 252}))
        return false;
    if (version >= 3) {
        std::uint8_t byte = 0;
        if (!(r.IntsInto(o, {256, 260, 264}) && r.Into(o, 268, 40) && r.Skip(8) && r.IntsInto(o, {316, 320}) &&
              r.Bytes(&byte, 1)))
            return false;
        EditFields(o, [byte](ObjDefFields& f) { f.value324 = byte; });
        if (!(r.IntsInto(o, {328}) && r.Skip(20)))
            return false;
        if (version == 3 && !r.Skip(3 + 36))
            return false;
        if (version == 4 && !(r.Bytes(h.data() + 1076, 12) && r.Skip(3 + 24)))
            return false;
    }
    const std::int32_t strategy = converter.Convert(h);
    EditFields(o, [strategy](ObjDefFields& f) { f.tideStrategy = strategy; });
    return true;
}

}  // namespace

bool ReadObjectAdjustmentPart(CObjDefList& objects, CZELFile& file, CHeightDefConverter& converter, bool hasVersion)
{
    std::uint8_t version = 0;
    if (hasVersion && file.Read(&version, 1) != 1)
        return false;
    if (version > kObjectPartVersion)
        return false;
    static constexpr std::size_t kEntrySizes[] = {12, 1228, 1236, 1368, 1368, kObjectPartEntrySize};
    std::int32_t count = 0;
    if (!file.ReadInt32(count) || count < 0 ||
        static_cast<std::uint64_t>(count) * (4 + kEntrySizes[version]) > file.RemainingBytes())
        return false;
    PartReader reader(file);
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t id = 0;
        if (!file.ReadInt32(id))
            return false;
        ObjRecord scratch{};
        ObjRecord* target = objects.FindById(id);
        ObjRecord& o = target ? *target : scratch;
        bool ok = false;
        if (version == 0)
            ok = reader.Skip(12);
        else if (version == 5)
            ok = ReadVersion5(reader, o);
        else
            ok = ReadOldVersion(reader, o, version, converter);
        if (!ok)
            return false;
    }
    return true;
}

void WriteObjectAdjustmentPart(const CObjDefList& objects, CZELFile& file)
{
    const std::uint8_t version = kObjectPartVersion;
    file.Write(&version, 1);
    file.WriteInt32(static_cast<std::int32_t>(objects.GetCount()));
    const std::uint8_t zeros[20] = {};
    for (const auto& r : objects) {
        const std::uint8_t* o = r->bytes.data();
        file.WriteInt32(ObjIdOf(*r));
        file.Write(o + 52, 160);
        file.Write(o + 212, 12);
        file.Write(zeros, 12);
        file.Write(o + 240, 8);
        file.Write(o + 248, 20);
        file.Write(o + 268, 40);
        file.Write(zeros, 8);
        file.Write(o + 316, 16);
        file.Write(zeros, 20);
        file.Write(o + 352, 32);
    }
}
