// Database version (record 151) and the load-time normalisation of old record generations.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/codecs/DredgeRecords.h"
#include "database/codecs/DredgeSystemRecords.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/LegacyRecords.h"
#include "database/codecs/MultiTransducerRecords.h"
#include "database/codecs/ObservationRecords.h"
#include "database/codecs/SystemBlockRecords.h"
#include "database/codecs/TemplateRecords.h"
#include "database/codecs/HeaderRecords.h"
#include "database/codesets/ObservationTypes.h"
#include "database/codesets/TypeCodes.h"
#include "database/codesets/Conversions.h"
#include "database/records/HdrList.h"
#include "foundation/text/StringFunctions.h"
#include "platform/units/SurveyUnits.h"

namespace {

// A missing record and one too short to decode give the same result, false, and leave both outputs
// as they were.
bool ReadVersion(const CHdrList& list, std::uint32_t& first, std::uint32_t& second)
{
    using Zel::Codecs::VersionRecord;
    const sHdrEntry* e = list.FirstEntry(recVersion);
    if (!e || e->data.size() < VersionRecord::kSize)
        return false;
    const VersionRecord v = VersionRecord::Read(e->data);
    first = v.first;
    second = v.second;
    return true;
}

// The older forms of records, each group converted into one current record.
constexpr std::initializer_list<HeaderRecordId> kOldChartDatums = {
    recChartDatumZ1466, recChartDatumZ1470, recChartDatumZ1471, recChartDatumZ1472, recChartDatumZ1474};
constexpr std::initializer_list<HeaderRecordId> kOldReferencePoints = {recReferencePointH10xx, recReferencePointH10x0};
constexpr std::initializer_list<HeaderRecordId> kOldSoundVelocities = {recSoundVelocityH15x0, recSoundVelocityH15x1};
constexpr std::initializer_list<HeaderRecordId> kOldFixedNodes = {recFixedNodeH5066, recFixedNodeZ5066,
                                                                  recFixedNodeH5070};
constexpr std::initializer_list<HeaderRecordId> kOldGnssPositions = {recGnssPositionH6266, recGnssPositionH6270,
                                                                     recGnssPositionH6272};
// recPositioningOld is a source here, but also the target of two earlier steps in ConvertSystems.
// Those steps therefore have to run first, or their results would stay in the old form.
constexpr std::initializer_list<HeaderRecordId> kOldPositionings = {recPositioningOldest, recPositioningOld};
constexpr std::initializer_list<HeaderRecordId> kOldSingleBeams = {recSingleBeamH14xx, recSingleBeamH14nn,
                                                                   recSingleBeamH14nx};
constexpr std::initializer_list<HeaderRecordId> kOldMotionSensors = {
    recMotionSensorH17xx, recMotionSensorH17x1, recMotionSensorH17x2, recMotionSensorH17x0, recMotionSensorH17n0};
constexpr std::initializer_list<HeaderRecordId> kOldMultibeams = {recMultibeamH85x0, recMultibeamH8500};
constexpr std::initializer_list<HeaderRecordId> kOldMultiTransducers = {recMultiTransducerH91x1,
                                                                        recMultiTransducerH9101};

// A field-to-field copy rule of a record conversion.
struct Move {
    // Byte offsets in the old and the new record and a byte count. The count may be larger than
    // what is there, because Convert clips it on both sides.
    std::size_t from;
    std::size_t to;
    std::size_t count;
};

}  // namespace

// ---- Version ------------------------------------------------------------------

int CHdrList::GetFormatVersion() const
{
    std::uint32_t first = 0, second = 0;
    // An empty list has nothing old in it and counts as current. A list with entries but no
    // readable version record counts as 0, which is below any version that carries a build number.
    if (!ReadVersion(*this, first, second))
        return IsEmpty() ? static_cast<int>(kCurrentFormatBuild) : 0;
    // A first number below 100 belongs to the older numbering, where the two words are the major
    // and minor version. It has no build word, so 2 is reported, the same build that
    // GetVersionText shows for it.
    return first < 100 ? 2 : static_cast<int>(second);
}

bool CHdrList::SetCurrentVersion(bool force)
{
    // Without force only a list that has no version record is stamped. The result tells whether
    // something changed, so a forced call on a list that is already current returns false.
    if (!FirstEntry(recVersion)) {
        SetVersion(kCurrentVersionNumber, kCurrentFormatBuild);
        return true;
    }
    return force && SetVersion(kCurrentVersionNumber, kCurrentFormatBuild);
}

bool CHdrList::SetVersion(std::uint32_t first, std::uint32_t second)
{
    using Zel::Codecs::VersionRecord;
    sHdrEntry* e = FirstEntry(recVersion);
    if (!e) {
        AddEntry(recVersion, VersionRecord::kSize);
        // AddEntry gives access to the bytes only, so the entry is fetched again. There was none
        // of this type before, so the count names the one just added.
        e = FindEntry(recVersion, CountEntries(recVersion));
    } else if (e->data.size() >= VersionRecord::kSize) {
        const VersionRecord v = VersionRecord::Read(e->data);
        // Equal numbers leave the record untouched and report no change, which lets a caller tell
        // whether the database needs saving.
        if (v.first == first && v.second == second)
            return false;
    }
    // The record is cut or extended to exactly the codec's size, so a record that was too short to
    // compare above is put right as well.
    e->data.assign(VersionRecord::kSize, 0);
    VersionRecord{first, second}.WriteTo(e->data);
    return true;
}

std::string CHdrList::GetVersionText() const
{
    std::uint32_t first = 0, second = 0;
    if (!ReadVersion(*this, first, second)) {
        // Entries without a version record are shown as older than a fixed version. An empty list,
        // in contrast, is shown with the current version.
        if (!IsEmpty())
            return "< 6.20.0000";
        first = kCurrentVersionNumber;
        second = kCurrentFormatBuild;
    }
    std::uint32_t number = first, build = second;
    // The older numbering is brought to the newer one: major 6 and minor 20 give 6 * 100 + 20 =
    // 620 with build 2, printed as 6.20.0002.
    if (first < 100) {
        number = first * 100 + second;
        build = 2;
    }
    return FormatString("%.2f.%04d", static_cast<double>(static_cast<float>(number) / 100.0f), static_cast<int>(build));
}

// ---- Normalisation ----------------------------------------------------------------

void CHdrList::Normalise(int mode, bool hasRecordedData, Zel::SurveyUnits* units)
{
    // Records that may belong to recorded data are converted only when there is no such data or
    // the mode asks for everything. The steps that don't take this flag run in either case.
    const bool convertRecorded = !hasRecordedData || mode == hdrReadNormaliseAll;
    // The units have to be set before the old generations are converted, because the default
    // standard deviations of variable nodes are expressed in them.
    if (units)
        ApplyUnits(*units);
    NormaliseLineNames();
    // The steps after this one look for current record types only, so the old types have to be
    // converted first. For example, NormaliseOldSystems follows node ids through variable nodes
    // that may have been created here.
    NormaliseOldGenerations(convertRecorded, units);
    NormaliseOldSystems();
    NormaliseGnssHeights();
    // This runs after the GNSS heights because it copies the observation type into the partner
    // record, and the height step changes that type.
    NormaliseObservationPairs();
    for (sHdrEntry* e : EntriesOf(recDatum))
        if (e->data.size() == Zel::geo2::codecs::DatumRecord::kSize)
            RepairDatumAxisFactor(e->data);
    // Old datum shifts have been converted by now. Run earlier, this step would see a list without
    // shifts and add an empty pair next to the real one.
    CreateDatumPairRecords();
    NormaliseProjectionAngles();
    for (sHdrEntry* e : EntriesOf(recHeightLevel))
        if (e->data.size() == Zel::geo2::codecs::HeightSettings::kSize)
            RepairHeightLevelRecord(e->data);
    // This has to follow the creation of the pair records, since it deletes the partner records of
    // a list that has no datum shift.
    NormalisePairConsistency();
    NormaliseQuality();
}

// Each old line name becomes a new record at the end of its type, in the same order. The old
// entries are read in the loop and removed together afterwards.
void CHdrList::NormaliseLineNames()
{
    using Zel::Codecs::LineName;
    using Zel::Codecs::LineNameOld;
    for (sHdrEntry* old : EntriesOf(recLineNameOld)) {
        if (old->data.size() < LineNameOld::kSize)
            continue;
        const LineNameOld o = LineNameOld::Read(old->data);
        LineName{o.name, o.number, o.text}.WriteTo({AddEntry(recLineName, LineName::kSize), LineName::kSize});
    }
    DeleteEntries(recLineNameOld);
}

namespace {

// Builds the new record of `size` bytes from `old` by moves; without moves the
// common prefix is copied.
std::vector<std::uint8_t> Convert(std::span<const std::uint8_t> old, std::size_t size,
                                  std::initializer_list<Move> moves = {})
{
    // Starting from zeros means that each field the old record lacks reads as 0, and builds that
    // need another default set it afterwards.
    std::vector<std::uint8_t> r(size, 0);
    if (moves.size() == 0) {
        std::copy_n(old.begin(), std::min(old.size(), size), r.begin());
        return r;
    }
    for (const Move& m : moves) {
        // A move that starts beyond either record is skipped. This also keeps the two subtractions
        // below from wrapping around, as the sizes are unsigned.
        if (m.from >= old.size() || m.to >= size)
            continue;
        // The count is limited by what the old record still holds and what the new one still
        // takes. Moving {8, 16, 100} from a 100-byte record into one of 200 bytes copies min(100,
        // 92, 184) = 92 bytes, so a caller can pass the whole old size to mean the rest.
        const std::size_t n = std::min({m.count, old.size() - m.from, size - m.to});
        std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(m.from), n,
                    r.begin() + static_cast<std::ptrdiff_t>(m.to));
    }
    return r;
}

}  // namespace

// The old generations of records converted into the current ones, step by step.
// It tracks the ids the list may hold (entries removed since are not struck off):
// a conversion none of whose sources is there has nothing to do. Ids outside the
// table always count as there.
class CHdrList::COldGenerations {
public:
    // The table of present types is filled at once, so MayHold can be used from the first
    // conversion on.
    explicit COldGenerations(CHdrList& list) : m_list(list) { NotePresent(); }

    // Object shapes, streamers, gun arrays and towed buoys of 100 points.
    void ConvertShapes(bool convertRecorded);
    // Datum shifts, chart datums and the fix.
    void ConvertDatumsAndFix();
    // Reference points, squat models, sound velocities, fixed and variable nodes.
    void ConvertObjectSettings(const Zel::SurveyUnits* units);
    // GNSS, USBL, positioning, echo sounder, motion sensor and multibeam systems.
    void ConvertSystems(bool convertRecorded);
    // Raw data, eventing and sub-bottom profiling.
    void ConvertRecording();

private:
    // The table covers the ids 0 to 1023. It only saves needless passes over the list, so an id
    // outside it costs time but does not change a result.
    static constexpr HeaderRecordId kTracked = 1024;

    void NotePresent()
    {
        // The table is rebuilt from nothing, so a second call also drops types that have been
        // deleted in the meantime.
        m_present.assign(kTracked, false);
        for (const auto& e : m_list.m_entries)
            if (e->recordId >= 0 && e->recordId < kTracked)
                m_present[static_cast<std::size_t>(e->recordId)] = true;
    }
    bool MayHold(HeaderRecordId id) const
    {
        return id < 0 || id >= kTracked || m_present[static_cast<std::size_t>(id)];
    }
    // Has to be called for each type that a conversion adds. Otherwise a later step with that type
    // as its source would find it absent and skip it.
    void Mark(HeaderRecordId id)
    {
        if (id >= 0 && id < kTracked)
            m_present[static_cast<std::size_t>(id)] = true;
    }
    // Appends the converted records of `sources` as `target` and drops the sources.
    template <typename Build>
    bool Replace(std::initializer_list<HeaderRecordId> sources, HeaderRecordId target, bool keepLink, Build build);
    // The old record's one code becomes the system of a new `Record`.
    template <typename Record>
    void ConvertCode(HeaderRecordId source);

    // A reference to the list being converted: the object owns nothing and must not outlive the
    // list.
    CHdrList& m_list;
    std::vector<bool> m_present;
};

namespace {

// The common prefix of the old record, as a conversion's build.
struct CopyPrefix {
    // Serves the old forms whose fields lie at the same offsets in the new record. Whatever the
    // new record has beyond them becomes 0.
    std::vector<std::uint8_t> operator()(const sHdrEntry& e, std::size_t size) const { return Convert(e.data, size); }
};

}  // namespace

template <typename Build>
bool CHdrList::COldGenerations::Replace(std::initializer_list<HeaderRecordId> sources, HeaderRecordId target,
                                        bool keepLink, Build build)
{
    // Stops before any pass over the list when no source type can be there. A type noted earlier
    // and deleted since may still pass; the loop then finds nothing and the result is false as
    // well.
    if (std::none_of(sources.begin(), sources.end(), [this](HeaderRecordId id) { return MayHold(id); }))
        return false;
    const std::int32_t size = GetHeaderRecordSize(target);
    bool any = false;
    // The sources are gathered before anything is added, because AddEntry extends m_entries and
    // would disturb a loop over it. The pointers stay good, as they point to the entries and not
    // to places in the vector.
    std::vector<const sHdrEntry*> old;
    // Only records with exactly the size of their type are taken. One of another length is neither
    // converted nor deleted, because the deletion below works on the same selection.
    for (const auto& e : m_list.m_entries)
        if (std::find(sources.begin(), sources.end(), e->recordId) != sources.end() &&
            e->data.size() == static_cast<std::size_t>(GetHeaderRecordSize(e->recordId)))
            old.push_back(e.get());
    for (const sHdrEntry* e : old) {
        std::vector<std::uint8_t> r = build(*e, static_cast<std::size_t>(size));
        // With keepLink the new record stays tied to what the old one was tied to; without it the
        // link is -1, meaning not tied to recorded data.
        m_list.AddEntry(target, size, r.data(), keepLink ? e->link : -1);
        any = true;
    }
    if (any)
        Mark(target);
    // Deletion comes last because build reads the old bytes and the link is taken from the old
    // entry.
    m_list.DeleteEntries(std::vector<const sHdrEntry*>(old.begin(), old.end()));
    return any;
}

void CHdrList::COldGenerations::ConvertShapes(bool convertRecorded)
{
    // Object shapes of 100 points grow to room for 1000.
    Replace({recObject100Old}, recObjectOld, false, CopyPrefix{});
    // This runs after the 100-point shapes have become recObjectOld, so that they take the second
    // step as well. Replace marked the new type, which is why MayHold sees it.
    if (convertRecorded && MayHold(recObjectOld)) {
        // Shape headers stay in record 267; their points move into shape blobs.
        using Zel::Codecs::OutlineHeader;
        // The points are copied out in advance. The next Replace keeps only the common prefix of
        // each old record and then deletes it, after which the points could not be read any more.
        std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> shapes;
        for (const sHdrEntry* e : m_list.EntriesOf(recObjectOld)) {
            if (e->data.size() != OutlineHeader::kOldBlockSize)
                continue;
            const auto points = e->data.begin() + OutlineHeader::kOldPointsOffset;
            const std::size_t count = static_cast<std::size_t>(OutlineHeader::ReadOldPointCount(e->data));
            shapes.emplace_back(
                OutlineHeader::Read(e->data).objectId2,
                std::vector<std::uint8_t>(
                    points, points + static_cast<std::ptrdiff_t>(count * Zel::Codecs::OutlinePoint::kSize)));
        }
        // The headers have to be record 267 before the points are written: WriteObjectShapePoints
        // chooses the blob form by that record. In the opposite order it would put the points back
        // into the old record.
        Replace({recObjectOld}, recObject, false, CopyPrefix{});
        for (const auto& [objectId, points] : shapes)
            m_list.WriteObjectShapePoints(objectId, points);
        // Writing the outlines added descriptors and blobs without going through Mark, so the
        // table is built again.
        NotePresent();
    }
    // These three types change within their own kind and get no blobs, so they are converted
    // whatever convertRecorded says.
    Replace({recStreamer100Old}, recStreamer, false, CopyPrefix{});
    Replace({recGunArray100Old}, recGunArray, false, CopyPrefix{});
    Replace({recTowedBuoy100Old}, recTowedBuoy, false, CopyPrefix{});
}

void CHdrList::COldGenerations::ConvertDatumsAndFix()
{
    // Datum shifts: the packed flags split into three fields.
    Replace({recDatumShiftOld}, recDatumShift, false, [](const sHdrEntry& e, std::size_t size) {
        using Zel::Codecs::DatumShiftOldRecord;
        using Zel::Codecs::DatumShiftSplitFlags;
        // Only the part that both forms share is copied. The flags word is read from the old
        // record and written as separate fields into the new one.
        std::vector<std::uint8_t> r = Convert(e.data, size, {{0, 0, DatumShiftOldRecord::kCarriedSize}});
        DatumShiftSplitFlags::Split(DatumShiftOldRecord::Read(e.data).flags).WriteTo(r);
        return r;
    });

    // Chart datums: the 8-byte head stays, the rest moves behind the 16-byte head.
    Replace(kOldChartDatums, recHeightLevel, false, [](const sHdrEntry& e, std::size_t size) {
        using Zel::geo2::codecs::HeightSettings;
        // Byte 4 stays at 4 while byte 20 goes to 28. Bytes 8 to 15 of the new record are not
        // covered by a move and stay 0 until the settings are written.
        std::vector<std::uint8_t> r = Convert(e.data, size, {{0, 0, 8}, {8, 16, e.data.size()}});
        // The settings are read back from the converted bytes, so the write changes predefinedId
        // and returns the other fields as they were moved.
        HeightSettings settings = HeightSettings::Read(r);
        settings.predefinedId = -999;
        settings.WriteTo(r);
        return r;
    });

    // Fix: only when the first old fix record is not tied to recorded data.
    if (const sHdrEntry* fix = m_list.FirstEntry(recFixOld); fix && fix->link == -1) {
        // The new fix record is added before the old ones go. The link test looks at the first old
        // record only, while the deletion takes all of that type.
        m_list.AddEntry(recFix, 4);
        Mark(recFix);
        m_list.DeleteEntries(recFixOld);
    }
}

void CHdrList::COldGenerations::ConvertObjectSettings(const Zel::SurveyUnits* units)
{
    Replace(kOldReferencePoints, recObjectParameters, false, CopyPrefix{});
    Replace({recSquatModelZ10x1}, recSquatParameters, false, CopyPrefix{});
    Replace({recSquatModelZ10x2}, recSquatTable, false, CopyPrefix{});
    Replace(kOldSoundVelocities, recSoundVelocity, false, CopyPrefix{});
    Replace(kOldFixedNodes, recFixedNode, false, CopyPrefix{});

    // Variable nodes get default standard deviations.
    using Zel::Codecs::SummaryRecord;
    // The summary record decides how the second offset of a node is to be understood. Without a
    // complete record the convention counts as 0, the case that is not angular.
    const sHdrEntry* r24 = m_list.FirstEntry(SummaryRecord::kId);
    const bool angular =
        r24 && r24->data.size() >= SummaryRecord::kSize && SummaryRecord::Read(r24->data).offsetConvention != 0;
    // When the caller passes no units, a default-constructed set takes their place. It lives until
    // the end of the method, which covers the lambda below, as Replace runs it at once.
    const Zel::SurveyUnits metres;
    const Zel::SurveyUnits& u = units ? *units : metres;
    Replace({recVariableNodeH5166}, recVariableNode, false, [angular, &u](const sHdrEntry& e, std::size_t size) {
        using Zel::Codecs::VariableNode;
        // Bytes 0 to 23 and 28 to 43 keep their places, and bytes 24 to 27 are left at 0 instead
        // of being carried over. The deviations are then filled in on the decoded record.
        std::vector<std::uint8_t> r = Convert(e.data, size, {{0, 0, 8}, {8, 8, 16}, {28, 28, 16}});
        VariableNode n = VariableNode::Read(r);
        n.sd[0] = static_cast<float>(GetDefaultObservationSdInUnits(37, 25, 0.0, u));
        // The second deviation is asked for with another observation type and unit when the
        // offsets are angular; the first and third don't depend on the convention.
        n.sd[1] = static_cast<float>(angular ? GetDefaultObservationSdInUnits(8, 3, 0.0, u)
                                             : GetDefaultObservationSdInUnits(38, 25, 0.0, u));
        n.sd[2] = static_cast<float>(GetDefaultObservationSdInUnits(39, 25, 0.0, u));
        n.WriteTo(r);
        return r;
    });
}

void CHdrList::COldGenerations::ConvertSystems(bool convertRecorded)
{
    // System records keep their links, unlike the shapes and settings above, so a system tied to
    // recorded data stays tied to it after the conversion.
    Replace({recGnssDataH65nx}, recReferenceStation, true, CopyPrefix{});
    Replace({recUsblSystemH16x0}, recUsblSystem, true, CopyPrefix{});
    Replace({recUsblSystemH16x1}, recUsblPositioning, true, CopyPrefix{});
    // USBL records gain a leading field.
    if (convertRecorded)
        Replace({recUsblOld}, recUsbl, true, [](const sHdrEntry& e, std::size_t size) {
            // The old bytes 0 to 35 move to 4 to 39, and the new leading word is 0.
            return Convert(e.data, size, {{0, 4, 36}});
        });
    // Positioning is converted in two stages, with recPositioningOld in the middle. When
    // convertRecorded is false, the records stop at that middle form.
    Replace({recPositioningOldest}, recPositioningOld, true, CopyPrefix{});
    Replace(kOldGnssPositions, recPositioningOld, true, CopyPrefix{});
    // GNSS positions: keys move behind a new 8-byte head, the datum block behind 16 more bytes.
    if (convertRecorded)
        Replace(kOldPositionings, recPositioning, true, [](const sHdrEntry& e, std::size_t size) {
            // A 72-byte record is first widened with zeros to 664 bytes, so both lengths go
            // through the same moves. Bytes 0 to 15 go to 8 to 23 and bytes 16 to 663 to 32 to
            // 679; bytes 0 to 7 and 24 to 31 of the result stay 0.
            if (e.data.size() == 72) {
                std::vector<std::uint8_t> as205 = Convert(e.data, 664);
                return Convert(as205, size, {{0, 8, 16}, {16, 32, 648}});
            }
            return Convert(e.data, size, {{0, 8, 16}, {16, 32, 648}});
        });
    Replace(kOldSingleBeams, recSingleBeam, true, CopyPrefix{});
    Replace(kOldMotionSensors, recMotionSensor, true, CopyPrefix{});
    Replace(kOldMultibeams, recMultibeam, true, CopyPrefix{});
    // The current multi-transducer records are touched only when no old one was converted. Those
    // without a link are then marked as created, and linked ones keep their value.
    if (!Replace(kOldMultiTransducers, recMultiTransducer, true, CopyPrefix{}) &&
        MayHold(Zel::Codecs::MultiTransducerRecord::kId))
        for (sHdrEntry* e : m_list.EntriesOf(Zel::Codecs::MultiTransducerRecord::kId))
            if (e->link == -1 && e->data.size() >= Zel::Codecs::MultiTransducerRecord::kSize) {
                auto t = Zel::Codecs::MultiTransducerRecord::Read(e->data);
                t.created = 1;
                t.WriteTo(e->data);
            }
}

// Works in two passes: first the existing records of the new type get their created flag, then
// each old code becomes a new record. Record has to begin with created and the code, which is what
// the initialiser and the search at byte 4 below depend on.
template <typename Record>
void CHdrList::COldGenerations::ConvertCode(HeaderRecordId source)
{
    constexpr std::int32_t size = static_cast<std::int32_t>(Record::kSize);
    if (MayHold(Record::kId))
        for (sHdrEntry* e : m_list.EntriesOf(Record::kId)) {
            // A linked record belongs to recorded data and keeps its flag; only unlinked ones with
            // created at 0 are changed.
            if (e->link != -1 || e->data.size() < Record::kSize)
                continue;
            Record r = Record::Read(e->data);
            if (r.created == 0) {
                r.created = 1;
                r.WriteTo(e->data);
            }
        }
    if (!MayHold(source))
        return;
    using Zel::Codecs::SystemPresenceRecord;
    const auto old = m_list.EntriesOf(source);
    for (const sHdrEntry* e : old) {
        if (e->data.size() < SystemPresenceRecord::kSize)
            continue;
        const std::int32_t code = SystemPresenceRecord::Read(e->data).systemId;
        // A code that already has a new record gets no second one. Since records added by this
        // loop are found too, two old records with code 7 give a single new one; both old ones are
        // deleted afterwards.
        if (m_list.FindRecordByInt(Record::kId, 4, code))
            continue;
        std::vector<std::uint8_t> r(Record::kSize, 0);
        // The created flag follows from the link: 1 for a record that is not tied to recorded
        // data, 0 for one that is. The link itself is carried over.
        Record{e->link == -1 ? 1 : 0, code}.WriteTo(r);
        m_list.AddEntry(Record::kId, size, r.data(), e->link);
        Mark(Record::kId);
    }
    m_list.DeleteEntries(std::vector<const sHdrEntry*>(old.begin(), old.end()));
}

void CHdrList::COldGenerations::ConvertRecording()
{
    ConvertCode<Zel::Codecs::RawDataRecord>(recRawDataZ9000);
    ConvertCode<Zel::Codecs::EventingRecord>(recEventingZ8601);

    // Sub-bottom profiling splits into its settings and a small key record.
    if (!MayHold(recSubBottomOld))
        return;
    const auto old = m_list.EntriesOf(recSubBottomOld);
    for (const sHdrEntry* e : old) {
        // One old record gives two new ones with the same link: its first 96 bytes as the
        // settings, and its first 8 bytes at the head of a 24-byte record whose remainder is 0.
        m_list.AddEntry(recSubBottom, 96, Convert(e->data, 96).data(), e->link);
        m_list.AddEntry(recSubBottomChannel, 24, Convert(e->data, 24, {{0, 0, 8}}).data(), e->link);
        Mark(recSubBottom);
        Mark(recSubBottomChannel);
    }
    m_list.DeleteEntries(std::vector<const sHdrEntry*>(old.begin(), old.end()));
}

void CHdrList::NormaliseOldGenerations(bool convertRecorded, const Zel::SurveyUnits* units)
{
    // One object serves all the steps, so a type marked by one step is known to the next. The
    // steps share no other state than the list and this table.
    COldGenerations generations(*this);
    generations.ConvertShapes(convertRecorded);
    generations.ConvertDatumsAndFix();
    generations.ConvertObjectSettings(units);
    generations.ConvertSystems(convertRecorded);
    generations.ConvertRecording();
}

void CHdrList::NormaliseOldSystems()
{
    using Zel::Codecs::DredgeMainRecord;
    for (sHdrEntry* sys : EntriesOf(DredgeMainRecord::kId)) {
        if (sys->data.size() != DredgeMainRecord::kSize)
            continue;
        DredgeMainRecord main = DredgeMainRecord::Read(sys->data);
        // A created value of 0 marks a system that has not been upgraded. The flag is set and
        // written before the items are looked for, so the system is passed over on the next load
        // even if no item is found.
        if (main.created != 0)
            continue;
        main.created = 1;
        main.WriteTo(sys->data);
        const std::int32_t systemId = main.systemId;

        // The two items named through the variable nodes of the old system.
        std::int32_t items[2] = {-1, -1};
        const std::int32_t heads[2] = {main.headNode, main.head2Node};
        // Each head leads from a node id to a variable node, from there to an object id and on to
        // its record 197. A break in this chain leaves the item at -1.
        for (int k = 0; k < 2; ++k) {
            const std::uint8_t* node = FindRecord201ById(heads[k]);
            if (!node)
                continue;
            using Zel::Codecs::VariableNode;
            const std::int32_t objectId = VariableNode::Read({node, VariableNode::kSize}).objectId;
            if (std::uint8_t* item = FindRecord197ById(objectId)) {
                using Zel::Codecs::ObjectRecord;
                const std::span<std::uint8_t> r(item, ObjectRecord::kSize);
                ObjectRecord o = ObjectRecord::Read(r);
                // The object becomes a dredging tool whatever it was before; the record is written
                // only when that changes something.
                if (o.type != otDredgingTool) {
                    o.type = otDredgingTool;
                    o.WriteTo(r);
                }
                items[k] = objectId;
            }
        }
        // The first item is needed to take over the head model. Without it the model stays with
        // the old system, even if the second item was found.
        if (items[0] == -1)
            continue;

        // Head model headers and cells: the owner moves from the old system to the items.
        using Zel::Codecs::HeadModelCell;
        using Zel::Codecs::HeadModelHeader;
        // The entry only tells which codec applies, and the bytes come separately. The same
        // function can thus change an entry in place or fill a detached copy.
        auto setOwner = [](sHdrEntry& e, std::span<std::uint8_t> data, std::int32_t owner, const std::string& name) {
            if (e.recordId == recHeadModelHeader) {
                HeadModelHeader h = HeadModelHeader::Read(data);
                h.objectId = owner;
                h.description = name;
                h.WriteTo(data);
            } else {
                HeadModelCell c = HeadModelCell::Read(data);
                c.objectId = owner;
                c.WriteTo(data);
            }
        };
        std::vector<sHdrEntry*> refs;
        // The references are collected before any copy is added, because adding entries extends
        // the vector being walked. The owner of headers and cells alike is read through the cell
        // codec, so both must keep objectId in the same place.
        for (const auto& e : m_entries)
            if ((e->recordId == recHeadModelHeader || e->recordId == recHeadModelCell) &&
                e->data.size() >= HeadModelCell::kSize && HeadModelCell::Read(e->data).objectId == systemId)
                refs.push_back(e.get());
        const std::string name = FormatString("Upgraded System %d", systemId);
        for (sHdrEntry* e : refs)
            setOwner(*e, e->data, items[0], name);
        if (items[1] == -1)
            continue;
        // The second item gets copies of everything the first one took over. For system 4 with
        // items 11 and 12, the original records go to 11 as "Upgraded System 4" and the copies to
        // 12 as "Upgraded System 4(2)".
        for (sHdrEntry* e : refs) {
            std::vector<std::uint8_t> copy(e->data.begin(), e->data.end());
            setOwner(*e, copy, items[1], name + "(2)");
            AddEntry(e->recordId, static_cast<std::int32_t>(copy.size()), copy.data());
        }
    }
}

void CHdrList::NormaliseGnssHeights()
{
    using Zel::Codecs::GnssHeightRecord;
    using Zel::Codecs::ObservationDefinitionRecord;
    using Zel::Codecs::ObservationParametersRecord;
    using Zel::Codecs::VariableNode;
    // The second code marks an observation as converted. Only the first code is selected, so
    // running this again does not create the height records twice.
    constexpr std::int32_t kGnssHeight = 60, kGnssHeightDone = 97;
    constexpr std::size_t kConvertedNameLength = 16;  // the old node names' length
    // The GNSS height observations, read once.
    std::vector<sHdrEntry*> observations;
    for (sHdrEntry* e : EntriesOf(ObservationDefinitionRecord::kId))
        if (e->data.size() >= ObservationDefinitionRecord::kSize &&
            ObservationDefinitionRecord::ReadNumbers(e->data).type == kGnssHeight) {
            // One height observation tied to recorded data stops the whole step. Nothing has been
            // changed yet, because the loop only collects, so either all the observations are
            // converted or none.
            if (e->link != -1)
                return;
            observations.push_back(e);
        }
    for (sHdrEntry* e : observations) {
        ObservationDefinitionRecord o = ObservationDefinitionRecord::Read(e->data);
        // The height record needs the object and name of the node the observation points to.
        // Without that node no height record is made, but the observation still gets the new type.
        if (const std::uint8_t* node = FindRecord201ById(o.toNode)) {
            const VariableNode n = VariableNode::Read({node, VariableNode::kSize});
            GnssHeightRecord h;
            h.objectId = n.objectId;
            h.nodeId = n.nodeId;
            h.systemId = o.systemId;
            h.nodeName = n.name.substr(0, kConvertedNameLength);
            h.WriteTo({AddEntry(GnssHeightRecord::kId, GnssHeightRecord::kSize), GnssHeightRecord::kSize});
        }
        o.type = kGnssHeightDone;
        o.WriteTo(e->data);
        // The partner record 68 repeats the type, so it has to change together with the
        // observation. It is found by the observation id at its byte 4.
        if (std::uint8_t* partner = FindRecordByInt(ObservationParametersRecord::kId, 4, o.id)) {
            const std::span<std::uint8_t> r(partner, ObservationParametersRecord::kSize);
            ObservationParametersRecord p = ObservationParametersRecord::Read(r);
            p.type = kGnssHeightDone;
            p.WriteTo(r);
        }
    }
}

void CHdrList::NormaliseObservationPairs()
{
    using Zel::Codecs::ObservationDefinitionRecord;
    using Zel::Codecs::ObservationParametersRecord;
    // The first record 68 of every key, found in one pass: sorted by key in list order, the
    // first of each key kept.
    using Partner = std::pair<std::int32_t, sHdrEntry*>;
    // A sorted index replaces a search through the list for each observation. The entry pointers
    // are kept with the keys, so the changes go straight into the list.
    std::vector<Partner> partners;
    for (sHdrEntry* e : EntriesOf(ObservationParametersRecord::kId))
        if (e->data.size() == ObservationParametersRecord::kSize)
            partners.emplace_back(ObservationParametersRecord::Read(e->data).id, e);
    const auto byKey = [](const Partner& a, const Partner& b) { return a.first < b.first; };
    // The sort has to be stable: std::unique keeps the first of equal keys, and only a stable sort
    // makes that the first in list order. Keys 5, 3, 5 become 3, 5, 5, and the earlier of the two
    // fives remains.
    std::stable_sort(partners.begin(), partners.end(), byKey);
    partners.erase(std::unique(partners.begin(), partners.end(),
                               [](const Partner& a, const Partner& b) { return a.first == b.first; }),
                   partners.end());
    for (const sHdrEntry* e : EntriesOf(ObservationDefinitionRecord::kId)) {
        if (e->data.size() < ObservationDefinitionRecord::kSize)
            continue;
        const ObservationDefinitionRecord o = ObservationDefinitionRecord::ReadNumbers(e->data);
        // Only the key takes part in the comparison, so the null entry in the search value is not
        // used. lower_bound may stop at a larger key, hence the equality test that follows.
        const auto it = std::lower_bound(partners.begin(), partners.end(), Partner{o.id, nullptr}, byKey);
        if (it == partners.end() || it->first != o.id)
            continue;
        ObservationParametersRecord p = ObservationParametersRecord::Read(it->second->data);
        // The observation definition is the authority for the type, and the partner takes it over.
        p.type = o.type;
        if (p.speedUnit == -1)
            p.speedUnit = 25;
        // The order of these two tests matters: an observation of type 51 with level 255 first
        // becomes 0 and then 1. Other types stop at 0.
        if (p.referenceLevel == 255)
            p.referenceLevel = 0;
        if (o.type == 51 && p.referenceLevel == 0)
            p.referenceLevel = 1;
        p.WriteTo(it->second->data);
    }
}

void CHdrList::NormaliseProjectionAngles()
{
    const sHdrEntry* projection = FirstEntry(recProjection);
    if (!projection)
        return;
    using Zel::geo2::codecs::ProjectionHeader;
    if (projection->data.size() < ProjectionHeader::kSize)
        return;
    const std::int32_t kind = ProjectionHeader::Read(projection->data).type;
    // Only two projection types take over the old angles, each into a record type of its own. For
    // any other type the old records stay in the list unchanged.
    const HeaderRecordId target = kind == 13 ? 20 : kind == 12 ? 21 : 0;
    if (target == 0)
        return;
    const std::int32_t size = GetHeaderRecordSize(target);
    using Zel::Codecs::ConvertedProjectionAngles;
    using Zel::Codecs::ProjectionAnglesOldRecord;
    const auto old = EntriesOf(ProjectionAnglesOldRecord::kId);
    for (const sHdrEntry* e : old) {
        const ProjectionAnglesOldRecord o = ProjectionAnglesOldRecord::Read(e->data);
        // The data block is moved as a whole to its place in the new record. The two angles are
        // written separately because their form changes.
        std::vector<std::uint8_t> r =
            Convert(e->data, static_cast<std::size_t>(size),
                    {{ProjectionAnglesOldRecord::kDataAt, ConvertedProjectionAngles::kDataAt,
                      ProjectionAnglesOldRecord::kSize - ProjectionAnglesOldRecord::kDataAt}});
        const double first = o.first.Degrees();
        // For target 21 the first value is stored multiplied by 1000, so 0.5 degrees becomes
        // 500.0; for target 20 it stays in degrees. The second value is in degrees for both.
        ConvertedProjectionAngles{target == 21 ? first * 1000.0 : first, o.second.Degrees()}.WriteTo(r);
        AddEntry(target, size, r.data());
    }
    DeleteEntries(std::vector<const sHdrEntry*>(old.begin(), old.end()));
}

void CHdrList::NormalisePairConsistency()
{
    // Partner records describe a shift and have no meaning without one, so all three types are
    // removed when there is no shift at all.
    if (!FirstEntry(recDatumShift)) {
        DeleteEntries(recDatumShiftParameters);
        DeleteEntries(recDatumEpoch);
        DeleteEntries(recDatumEpochPair);
        return;
    }
    for (const sHdrEntry* e : EntriesOf(recDatumShift)) {
        using Zel::geo2::codecs::DatumShiftRecord;
        using Zel::geo2::codecs::SetShiftDatums;
        using Zel::geo2::codecs::ShiftSource;
        using Zel::geo2::codecs::ShiftTarget;
        const std::int32_t a = ShiftSource(e->data), b = ShiftTarget(e->data);
        for (HeaderRecordId id : {recDatumShiftParameters, recDatumEpoch, recDatumEpochPair}) {
            // The pair may be stored in either direction, so a partner with source and target
            // exchanged counts as present and no second one is added.
            if (FindRecordByPair(id, a, b))
                continue;
            const std::int32_t size = GetHeaderRecordSize(id);
            std::vector<std::uint8_t> r(static_cast<std::size_t>(size), 0);
            if (id == recDatumEpoch) {
                // The rates take the shift's words before its parameters.
                std::copy_n(e->data.begin(), DatumShiftRecord::kTranslationAt, r.begin());
            }
            // The pair is set after the copy above, so each new record names the source and target
            // of its shift, whichever type it is. The parameters that were not copied stay 0.
            SetShiftDatums(r, a, b);
            AddEntry(id, size, r.data());
        }
    }
}

void CHdrList::NormaliseQuality()
{
    using Zel::Codecs::ObservationChannelRecord;
    // Takes the first complete record with channel 33. At most one is handled per call; any
    // further one stays as it is.
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [](const auto& e) {
        return e->recordId == ObservationChannelRecord::kId && e->data.size() >= ObservationChannelRecord::kSize &&
               ObservationChannelRecord::Read(e->data).channel == 33;
    });
    if (it == m_entries.end())
        return;
    // The entry is moved out before its place is erased, so it survives the erasure and can be put
    // back elsewhere. The iterator must not be used after the erase.
    HdrEntryPtr quality = std::move(*it);
    m_entries.erase(it);
    ObservationChannelRecord channel = ObservationChannelRecord::Read(quality->data);
    channel.channel = 1;
    channel.WriteTo(quality->data);
    // Behind the last other channel record.
    auto last = std::find_if(m_entries.rbegin(), m_entries.rend(),
                             [](const auto& e) { return e->recordId == ObservationChannelRecord::kId; });
    // base() of a reverse iterator points just behind the element found, so the entry lands after
    // the last channel record. The channels 33, 2, 5 become 2, 5, 1. When no other channel record
    // is left, it goes to the end of the list.
    m_entries.insert(last == m_entries.rend() ? m_entries.end() : last.base(), std::move(quality));
}
