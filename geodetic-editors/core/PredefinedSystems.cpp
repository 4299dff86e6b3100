/*
 * Offers a catalogue of predefined coordinate systems with their datum transformations and carries
 * the picked one into the wizard's model. The constructor of PredefinedSystemChoice tries to
 * recognise the set-up it is given among the catalogue's entries; SelectSystem and SelectOption
 * then change the pick, and Accept turns it into fresh items. ApplyPredefinedSystem reads those
 * items, so Accept has to run first, and merges them into the sheet: datums, shift, projection,
 * heights and last the survey unit. ResolvePredefinedName works the other way and finds the name
 * of the system that a sheet already holds. Both paths share the kind, id and code kept in the
 * sheet's height settings.
 */
#include "geodetic-editors/core/PredefinedSystems.h"

#include <algorithm>
#include <iterator>

#include "foundation/text/StringFunctions.h"
#include "foundation/text/TextFormats.h"
#include "database/codesets/HeaderRecordIds.h"
#include "database/records/ItemRecord.h"
#include "database/codecs/GeodeticRecords.h"
#include "database/codecs/HelmertParameters.h"
#include "geodesy/ShiftGrids.h"
#include "geodesy/ShiftMethods.h"
#include "geodetic-editors/core/DatumPageRules.h"
#include "geodetic-editors/core/GeodeticWizardModel.h"
#include "document/BlockRecords.h"

using namespace Zel::geo2::codecs;

namespace Zel::GeodeticEditors {

namespace {

std::span<std::uint8_t> Block(const CItemData& item, std::int32_t id, std::size_t size)
{
    return BlockOf(item, id, size);
}

// Gives the item the record of a newly built one. Accept uses type 0 for an item the pick does not
// bring, and ApplyPredefinedSystem tests the projection item's type before it copies it.
void Reset(CItemData& item, std::int32_t type)
{
    CItemData fresh(type);
    item.AssignRecord(fresh.Record());
}

void Add(CItemData& item, std::int32_t id, const std::vector<std::uint8_t>& data)
{
    // An empty image adds no block, so BlockOf later returns an empty span and the reader treats
    // that part as not brought.
    if (!data.empty())
        item.AddBlock(id, data.data(), static_cast<std::int32_t>(data.size()));
}

std::string HarnCaption(const char* tail) { return GetShiftMethodShortName(ShiftMethod::kHarn) + " Shift " + tail; }

// The parameter record of the projection type for a dialog; empty when it has none there.
bool HasParameterRecord(std::int32_t type, bool statePlane)
{
    // The range test comes first, so ParameterBlockOfType is asked only about types 1 to 23.
    if (!statePlane)
        return type >= 1 && type <= 23 && ParameterBlockOfType(type) != 0;
    // State plane zones are limited to these six types; with another type the constructor looks
    // for no match and Accept adds no blocks.
    switch (type) {
    case 3:
    case 5:
    case 6:
    case 9:
    case 13:
    case 22: return true;
    default: return false;
    }
}

// Why the catalogue leaves systems out.
constexpr const char* kIdsTaken = "its system ids have three digits, as templates store them, and all 999 are taken.";

// The code part of a filter: a code may be typed as "EPSG:32631" or "epsg 32631".
std::string CodeText(const std::string& filter)
{
    // Worked through: "EPSG: 32631" becomes "epsg: 32631", loses the prefix and the colon, and the
    // second trim leaves "32631". Text without the prefix comes back trimmed and in lower case, so
    // the result need not be a number.
    std::string code = ToLowerCopy(TrimWhiteSpace(filter));
    if (code.rfind("epsg", 0) == 0) {
        code.erase(0, 4);
        if (!code.empty() && code.front() == ':')
            code.erase(0, 1);
        code = TrimWhiteSpace(code);
    }
    return code;
}

// The names of a system's two datums; empty when it has no second datum.
std::pair<std::string, std::string> DatumNames(CPreDefCrdSys& catalogue, const CCrdSysInfo& system)
{
    const CDatumInfo* a = catalogue.Datums().FindById(system.datum1);
    const CDatumInfo* b = system.datum2 > 0 ? catalogue.Datums().FindById(system.datum2) : nullptr;
    // One missing datum empties both names. PublishedDirection tests only the first name and
    // relies on this.
    if (!a || !b)
        return {};
    return {a->name, b->name};
}

// +1 when the published entry runs from the system's first datum to its second, -1 the
// other way, 0 when it joins other datums or is not published.
int PublishedDirection(const std::pair<std::string, std::string>& datums, const CShiftInfo& e)
{
    // PublishedShiftDatums fills both names from the entry; when it fails, the entry counts as
    // unpublished and the answer is 0.
    std::string from, to;
    const auto& [first, second] = datums;
    if (first.empty() || !PublishedShiftDatums(e, from, to))
        return 0;
    if (SameDatumName(from, first) && SameDatumName(to, second))
        return 1;
    if (SameDatumName(from, second) && SameDatumName(to, first))
        return -1;
    return 0;
}

// Looks the datum names up for a single test. A loop over many entries should fetch DatumNames
// once and call the other overload, as FillOptions does.
int PublishedDirection(CPreDefCrdSys& catalogue, const CCrdSysInfo& system, const CShiftInfo& e)
{
    return PublishedDirection(DatumNames(catalogue, system), e);
}

// The shift records of a published entry for the system: the entry's own parameters, in its
// own direction and convention (metres, arc-seconds, ppm; lengths in the system's unit), no
// rates, rotation point or epoch.
struct PublishedRecords {
    std::vector<std::uint8_t> parameters, point, rates, epoch;
};
PublishedRecords PublishedShiftRecords(const CCrdSysInfo& system, const CShiftInfo& e, int direction)
{
    // The set-up numbers the system's datums 1 and 2. For direction -1 the record runs from 2 to 1
    // and the parameters keep their published signs, so nothing is inverted here.
    const std::int32_t source = direction > 0 ? 1 : 2, target = direction > 0 ? 2 : 1;
    // The factor is in metres per unit, and one that is not positive counts as metres. With 0.3048
    // a translation of 30.48 m is stored as 100 units; rotations and scale do not depend on the
    // unit and are copied as they are.
    const double unit = system.unitFactor > 0.0 ? system.unitFactor : 1.0;
    DatumShiftRecord r;
    r.source = source;
    r.target = target;
    r.convention = e.coordinateFrame ? 1 : 0;
    // EPSG's position-vector and coordinate-frame methods rotate by the small-angle matrix.
    r.inversion = kMatrixSmallAngle;
    r.rotationUnit = 0;
    // The catalogue id travels in the record. The constructor reads it back to find which
    // transformation an existing set-up holds.
    r.option = e.id;
    r.method = e.method;
    for (std::size_t i = 0; i < 3; ++i) {
        r.translation[i] = e.parameters[i] / unit;
        r.rotation[i] = e.parameters[3 + i];
    }
    r.scalePpm = e.parameters[6];
    // The rates are the image of a default DatumShiftRecord, the same layout as the parameters,
    // while point and epoch are zero-filled images of their own sizes.
    PublishedRecords out{r.ToImage(), std::vector<std::uint8_t>(RotationPointRecord::kSize, 0),
                         DatumShiftRecord{}.ToImage(), std::vector<std::uint8_t>(ShiftEpochRecord::kSize, 0)};
    // The datum ids go into these three images too, because shift records are looked up by block
    // and datum pair.
    for (auto* image : {&out.point, &out.rates, &out.epoch})
        SetShiftDatums(*image, source, target);
    return out;
}

}  // namespace

// Finds the system and transformation that the given items hold and makes them the first
// selection. Without a first datum or a projection header no match is tried, and only the option
// list is built.
PredefinedSystemChoice::PredefinedSystemChoice(CPreDefCrdSys& catalogue, bool statePlane, const CItemData& d1,
                                               const CItemData& d2, const CItemData& sh, const CItemData& pr,
                                               const CItemData& un, std::int32_t heldId)
    : m_catalogue(catalogue), m_statePlane(statePlane)
{
    auto entries = catalogue.ComboEntries(2);
    m_systems.reserve(entries.size() + 1);
    // Index 0 is the "Not Defined" row, whose entry is null. Code that walks m_systems has to
    // allow for that null.
    m_systems.emplace_back("Not Defined", nullptr);
    std::move(entries.begin(), entries.end(), std::back_inserter(m_systems));
    const auto datumA = Block(d1, recDatum, DatumRecord::kSize);
    const auto header = Block(pr, blockProjectionHeader, ProjectionHeader::kSize);
    if (!datumA.empty() && !header.empty()) {
        const std::int32_t type = ProjectionHeader::Read(header).type;
        // A type without a parameter record gives block 0, hence empty parameters and no search
        // for a match.
        const std::int32_t block = HasParameterRecord(type, statePlane) ? ParameterBlockOfType(type) : 0;
        const auto params = block ? Block(pr, block, ParameterBlockSize(block)) : std::span<std::uint8_t>();
        if (!params.empty()) {
            const auto unitRecord = Block(un, blockUnitConvention, UnitConventionRecord::kSize);
            const CCrdSysInfo* match = nullptr;
            if (statePlane) {
                // A missing unit record counts as one metre per unit.
                const double f = unitRecord.empty() ? 1.0 : UnitConventionRecord::Read(unitRecord).metresPerUnit;
                match = catalogue.FindMatchingStatePlane(f, datumA, header, params);
            } else {
                match = catalogue.FindMatchingCrdSys(unitRecord, datumA, Block(d2, recDatum, DatumRecord::kSize),
                                                     Block(sh, blockDatumShift, DatumShiftRecord::kSize),
                                                     Block(sh, blockRotationPoint, RotationPointRecord::kSize), header,
                                                     params, heldId);
            }
            // The match is compared by address with the listed entries. One that is not in the
            // list leaves the selection as it was.
            for (std::size_t i = 0; i < m_systems.size(); ++i)
                if (match && m_systems[i].second == match)
                    m_selected = static_cast<int>(i);
        }
        m_entry = m_systems[static_cast<std::size_t>(m_selected)].second;
        if (m_entry) {
            m_firstSpheroid = m_entry->GetSpheroidId(1);
            m_option = m_entry->shift;
            m_method = m_entry->shiftMethod;
            if (!statePlane) {
                // The shift the set-up holds, when it is one of the system's; none: "Not Used".
                const auto s = Block(sh, blockDatumShift, DatumShiftRecord::kSize);
                // A shift counts as held only when the set-up also has a second datum.
                const CShiftInfo* held = s.empty() || Block(d2, recDatum, DatumRecord::kSize).empty()
                                             ? nullptr
                                             : m_catalogue.Shifts().FindShiftInfo(DatumShiftRecord::Read(s).option);
                // Three cases: a held shift that joins the system's two datums is kept; with no
                // shift record at all the option is 0; a shift record that is not one of the
                // system's leaves the default option of the entry.
                m_option = held && PublishedDirection(m_catalogue, *m_entry, *held) != 0 ? held->id
                           : s.empty()                                                   ? 0
                                                                                         : m_option;
            }
        }
        // Falls back to what the items themselves say. For a state plane zone without a default
        // shift that is the id stored in the datum record, where Accept puts it.
        if (!m_entry || (statePlane && m_option <= 0)) {
            if (statePlane) {
                const DatumRecord datum = DatumRecord::Read(datumA);
                m_option = datum.shiftId;
                m_method = datum.shiftMethod;
            } else if (auto s = Block(sh, blockDatumShift, DatumShiftRecord::kSize); !s.empty()) {
                const DatumShiftRecord shift = DatumShiftRecord::Read(s);
                m_option = shift.option;
                m_method = shift.method;
            }
        }
    }
    // The list has to be filled before SelectOption runs, since that drops an option which is not
    // listed.
    FillOptions();
    SelectOption(m_option);
}

// Rebuilds the transformations on offer for the current m_entry. Row 0 has id 0 and means no
// transformation, so the list is never empty; callers follow up with SelectOption because the old
// option may be gone.
void PredefinedSystemChoice::FillOptions()
{
    m_options.clear();
    m_options.emplace_back(m_statePlane ? HarnCaption("Not Applicable") : "Not Applicable", 0);
    if (m_entry && !m_statePlane) {
        // The published transformations between the system's two datums, either way (a grid
        // where its file is found).
        const auto datums = DatumNames(m_catalogue, *m_entry);
        for (const CShiftInfo& s : m_catalogue.Shifts().Entries())
            if (IsCommonShiftMethod(s.method) && PublishedDirection(datums, s) != 0 && ShiftGridFound(s.method, s.file))
                m_options.emplace_back(ShiftDisplayName(s), s.id);
    } else if (m_entry) {
        // A zone's shifts are found by name: the entry must share the zone's first spheroid on
        // either side and have the state's name in its own. A zone without a known state gets no
        // shifts.
        const std::string state = GetStatePlaneStateName(m_entry->name);
        for (const CShiftInfo& s : m_catalogue.Shifts().Entries()) {
            const bool method = m_statePlane ? IsHarnOrMeridianShiftMethod(s.method) : IsCommonShiftMethod(s.method);
            if (!method || (s.firstSpheroidId != m_firstSpheroid && s.secondSpheroidId != m_firstSpheroid))
                continue;
            if (state.empty() || s.name.find(state) == std::string::npos)
                continue;
            m_options.emplace_back(s.name, s.id);
        }
    }
    // This has to follow the loops: only when a real transformation was added does row 0 change
    // from "Not Applicable" to "Not Used".
    if (m_options.size() > 1)
        m_options[0].first = m_statePlane ? HarnCaption("Not Used") : "Not Used";
}

// Keeps m_option and m_method in step. A negative, unlisted or unknown id ends as option 0 with
// method 0, so the -1 that Accept may store in a datum reads back as no transformation.
void PredefinedSystemChoice::SelectOption(std::int32_t option)
{
    m_option = option < 0 ? 0 : option;
    bool listed = false;
    for (const auto& o : m_options)
        listed = listed || o.second == m_option;
    if (!listed)
        m_option = 0;
    const CShiftInfo* info = m_option > 0 ? m_catalogue.Shifts().FindShiftInfo(m_option) : nullptr;
    m_method = info ? info->method : 0;
    if (!info)
        m_option = 0;
}

// An index out of range changes nothing. Otherwise the system's default shift is proposed, and
// SelectOption sets it to 0 when the new list does not offer it.
void PredefinedSystemChoice::SelectSystem(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_systems.size())
        return;
    m_selected = index;
    m_entry = m_systems[static_cast<std::size_t>(index)].second;
    m_firstSpheroid = m_entry ? m_entry->GetSpheroidId(1) : 0;
    m_option = m_entry ? m_entry->shift : 0;
    FillOptions();
    SelectOption(m_option);
}

std::string PredefinedSystemChoice::SystemText(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_systems.size())
        return {};
    const auto& [text, entry] = m_systems[static_cast<std::size_t>(index)];
    if (!entry || entry->epsgCode <= 0)
        return text;
    return text + "  (EPSG:" + std::to_string(entry->epsgCode) + ")";
}

// Returns indexes into m_systems, in list order. An empty filter is found in any text, so it
// yields the whole list, "Not Defined" included.
std::vector<int> PredefinedSystemChoice::MatchingSystems(const std::string& filter) const
{
    const std::string wanted = ToLowerCopy(TrimWhiteSpace(filter));
    const std::string code = CodeText(filter);
    std::vector<int> out;
    for (std::size_t i = 0; i < m_systems.size(); ++i) {
        const auto& [text, entry] = m_systems[i];
        const bool byName = ToLowerCopy(text).find(wanted) != std::string::npos;
        // Codes match on a part of their digits: "326" finds 32631. The prefix is already gone
        // from code, so "EPSG:32631" matches here although no name contains it.
        const bool byCode = entry && entry->epsgCode > 0 && !code.empty() &&
                            std::to_string(entry->epsgCode).find(code) != std::string::npos;
        if (byName || byCode)
            out.push_back(static_cast<int>(i));
    }
    return out;
}

// Returns an empty text when the list answers the filter. It also speaks up when rows match but
// none is the code asked for: with 23035 in the list and 3035 not, "3035" still gets a message.
std::string PredefinedSystemChoice::NoMatchText(const std::string& filter) const
{
    const std::string typed = TrimWhiteSpace(filter);
    // A whole code ("3035", "EPSG:3035") no system has, though others contain its digits.
    const std::string code = CodeText(filter);
    // Fewer than four digits are taken as part of a code, so they bring no complaint as long as
    // something matches.
    const bool wholeCode =
        code.size() >= 4 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    const bool codeHeld = wholeCode && std::any_of(m_systems.begin(), m_systems.end(), [&](const auto& s) {
                              return s.second && std::to_string(s.second->epsgCode) == code;
                          });
    const bool matches = !MatchingSystems(filter).empty();
    if (matches && (!wholeCode || codeHeld))
        return {};
    // Collects the distinct projection types of the real systems. The "Not Defined" row has no
    // entry and is left out of the count.
    std::vector<std::int32_t> types;
    std::size_t count = 0;
    for (const auto& [text, entry] : m_systems) {
        if (!entry)
            continue;
        ++count;
        if (const CProjectionInfo* p = m_catalogue.FindProjection(entry->projection))
            if (std::find(types.begin(), types.end(), p->type) == types.end())
                types.push_back(p->type);
    }
    std::sort(types.begin(), types.end());
    std::string projections;
    for (std::int32_t type : types)
        projections += (projections.empty() ? "" : ", ") + GetProjectionTypeString(type);
    const std::string what = m_statePlane ? "state plane zone" : "predefined system";
    std::string text = matches ? "No " + what + " has the EPSG code " + code +
                                     " (the list shows those whose code "
                                     "contains it). "
                               : "No " + what + " matches \"" + typed + "\". ";
    // For a whole code among those left out, the reason replaces the sentence built above instead
    // of following it.
    for (const auto& [leftCode, name] : m_catalogue.LeftOut())
        if (wholeCode && std::to_string(leftCode) == code)
            text = "EPSG:" + code + " " + name + " is left out of the catalogue: " + kIdsTaken + " ";
    text += "The catalogue holds " + std::to_string(count) + (m_statePlane ? " zones" : " systems");
    if (!projections.empty())
        text += ", on these projections only: " + projections;
    text += ". For another system choose \"Not Defined\" and define its datums on the Datum page and its "
            "projection, of any type, on the Projection page.";
    return text;
}

std::string PredefinedSystemChoice::LeftOutText() const
{
    const auto& left = m_catalogue.LeftOut();
    if (left.empty())
        return {};
    std::string codes;
    // Names at most 20 codes and counts the rest: with 23 left out, the text ends in "and 3 more".
    constexpr std::size_t kNamed = 20;
    for (std::size_t i = 0; i < left.size() && i < kNamed; ++i)
        codes += (i ? ", EPSG:" : "EPSG:") + std::to_string(left[i].first);
    if (left.size() > kNamed)
        codes += " and " + std::to_string(left.size() - kNamed) + " more";
    return "The catalogue leaves out " + std::to_string(left.size()) + " systems of its projections (" + codes +
           "): " + kIdsTaken;
}

std::pair<std::int32_t, std::int32_t> PredefinedSystemChoice::OptionCodes() const
{
    std::int32_t id = -1, method = -1;
    // A failed lookup gives -1 for both values, whatever the call may have written to one of them.
    if (!m_catalogue.Shifts().GetShiftIdAndMethod(m_option, id, method))
        id = method = -1;
    return {id, method};
}

// Builds the items of the current pick from empty ones, so nothing of an earlier pick remains in
// the items it resets. Returns true for "Not Defined" as well, which leaves those items at type 0.
bool PredefinedSystemChoice::Accept()
{
    if (m_selected < 0)
        return false;
    m_entry = m_systems[static_cast<std::size_t>(m_selected)].second;
    // A state plane pick fills only unit, datum1, height and projection; datum2 and shift are not
    // touched here.
    if (m_statePlane) {
        Reset(unit, 0);
        if (!m_entry) {
            for (CItemData* i : {&datum1, &height, &projection})
                Reset(*i, 0);
            return true;
        }
        Reset(unit, typeUnitConvention);
        Reset(datum1, typeDatum);
        Reset(height, typeHeightDatum);
        Reset(projection, typeProjection);
        // The records are filled from a copy, so the catalogue's own entry stays as it is.
        CCrdSysInfo entry = *m_entry;
        const auto unitRecord = m_catalogue.FillUnitRecord(entry);
        auto datum = m_catalogue.FillDatumRecord(entry, 1);
        const auto header = m_catalogue.FillProjectionTypeRecord(entry);
        const auto [id, method] = OptionCodes();
        // A zone has no shift item, so its transformation is noted in the datum record itself. The
        // size is checked first because the edit needs a complete record.
        if (datum.size() >= DatumRecord::kSize) {
            subblockfields::EditIn<DatumRecord>(datum, [&](DatumRecord& r) {
                r.shiftId = static_cast<std::int16_t>(id);
                r.shiftMethod = static_cast<std::int16_t>(method);
            });
        }
        // A header that is too short gives type 0, which has no parameter record. Then no block is
        // added at all, and ApplyPredefinedSystem, finding no datum, treats the pick as "Not
        // Defined".
        const std::int32_t type = header.size() >= ProjectionHeader::kSize ? ProjectionHeader::Read(header).type : 0;
        if (HasParameterRecord(type, true)) {
            Add(datum1, recDatum, datum);
            Add(projection, blockProjectionHeader, header);
            Add(projection, ParameterBlockOfType(type), m_catalogue.FillProjectionParameterRecord(entry));
            Add(unit, blockUnitConvention, unitRecord);
        }
        return true;
    }
    for (CItemData* i : {&height, &unit, &datum1, &datum2, &shift, &projection})
        Reset(*i, 0);
    if (!m_entry)
        return true;
    Reset(unit, typeUnitConvention);
    Reset(datum1, typeDatum);
    Reset(datum2, typeDatum);
    Reset(shift, typeDatumShift);
    Reset(height, typeHeightDatum);
    Reset(projection, typeProjection);
    CCrdSysInfo entry = *m_entry;
    const auto heightRecord = m_catalogue.FillPredefinedRecord(entry);
    const auto unitRecord = m_catalogue.FillUnitRecord(entry);
    const auto first = m_catalogue.FillDatumRecord(entry, 1);
    const auto second = m_catalogue.FillDatumRecord(entry, 2);
    const auto header = m_catalogue.FillProjectionTypeRecord(entry);
    // A datum record counts only when it is complete and its id is above 0.
    const auto numbered = [](const std::vector<std::uint8_t>& datum) {
        return datum.size() >= DatumRecord::kSize && DatumRecord::Read(datum).id > 0;
    };
    if (numbered(first))
        Add(datum1, recDatum, first);
    // The picked transformation is the one applied, with its published parameters; "Not Used"
    // leaves the system on its own datum.
    const CShiftInfo* picked = m_option > 0 ? m_catalogue.Shifts().FindShiftInfo(m_option) : nullptr;
    // Direction 0 covers both no pick and a pick that does not join the system's datums.
    const int direction = picked ? PublishedDirection(m_catalogue, entry, *picked) : 0;
    // The second datum and the shift come together or not at all. Under "Not Used" both items stay
    // without blocks, and ApplyPredefinedSystem then removes datum 2 and clears the shift between
    // 1 and 2.
    if (numbered(second) && direction != 0) {
        Add(datum2, recDatum, second);
        const PublishedRecords records = PublishedShiftRecords(entry, *picked, direction);
        Add(shift, blockDatumShift, records.parameters);
        Add(shift, blockRotationPoint, records.point);
        Add(shift, blockShiftRates, records.rates);
        Add(shift, blockShiftEpoch, records.epoch);
    }
    Add(unit, blockUnitConvention, unitRecord);
    Add(height, blockHeightSettings, heightRecord);
    const std::int32_t type = header.size() >= ProjectionHeader::kSize ? ProjectionHeader::Read(header).type : 0;
    if (type >= 1 && type <= 23) {
        Add(projection, blockProjectionHeader, header);
        Add(projection, ParameterBlockOfType(type), m_catalogue.FillProjectionParameterRecord(entry));
    }
    return true;
}

void ResolvePredefinedName(GeodeticWizardModel& sheet, CPreDefined& predefined, CStatePlane& statePlane)
{
    // The defaults are set first, so a sheet without height settings or without a match ends as
    // "Not Defined".
    sheet.predefinedChosen = 0;
    sheet.predefinedName = "Not Defined";
    auto h = sheet.GetHeightSettings();
    if (h.empty())
        return;
    HeightSettings s = HeightSettings::Read(h);
    const auto found = [&](CPreDefCrdSys& catalogue) {
        if (const CCrdSysInfo* e = catalogue.FindCrdSys(s.predefinedId)) {
            sheet.predefinedChosen = 1;
            sheet.predefinedName = e->name;
            return true;
        }
        return false;
    };
    // Kind 1 is looked up in the state plane catalogue and kind 2 in the predefined one. Kind 0 is
    // a settled "none" unless the id is -999, which asks for a search by content; so does a stored
    // id that its catalogue no longer has.
    bool done = false;
    if (s.predefinedKind == 1)
        done = found(statePlane);
    else if (s.predefinedKind == 2)
        done = found(predefined);
    else if (s.predefinedKind == 0 && s.predefinedId != -999)
        done = true;
    if (!done) {
        const auto d1 = sheet.FindDatum(1), d2 = sheet.FindDatum(2);
        const auto header = sheet.GetProjectionHeader();
        const auto s206 = sheet.FindShiftRecord(blockDatumShift, 1, 2);
        const auto s188 = sheet.FindShiftRecord(blockRotationPoint, 1, 2);
        // The search needs the complete set: both datums, the projection header and all four shift
        // records. If one is missing, the name stays "Not Defined".
        const bool withShift = !s206.empty() && !s188.empty() &&
                               !sheet.FindShiftRecord(blockShiftRates, 1, 2).empty() &&
                               !sheet.FindShiftRecord(blockShiftEpoch, 1, 2).empty();
        if (!d1.empty() && !d2.empty() && withShift && !header.empty()) {
            const std::int32_t type = ProjectionHeader::Read(header).type;
            const std::int32_t block = type >= 1 && type <= 23 ? ParameterBlockOfType(type) : 0;
            const auto params =
                block ? BlockOf(sheet.projectionItem, block, ParameterBlockSize(block)) : std::span<std::uint8_t>();
            if (!params.empty())
                if (const CCrdSysInfo* e =
                        predefined.FindMatchingCrdSys(sheet.GetUnitConvention(), d1, d2, s206, s188, header, params)) {
                    sheet.predefinedChosen = 1;
                    sheet.predefinedName = e->name;
                    s.predefinedKind = e->kind;
                    s.predefinedId = e->id;
                    s.predefinedCode = e->code;
                }
        }
    }
    // Replacing -999 ends the search for good: with kind 0 and id -1 the next call takes the
    // "none" branch above.
    if (s.predefinedId == -999)
        s.predefinedId = -1;
    subblockfields::Put(h, s);
}

// Merges the accepted pick into the sheet. Kind 2 also brings the second datum, the shift and the
// height references; other kinds replace only the first datum, projection and unit. Returns false
// only when the user declines the change of unit.
bool ApplyPredefinedSystem(GeodeticWizardModel& sheet, PredefinedSystemChoice& choice, int kind, double* pageOffset)
{
    const CCrdSysInfo* e = choice.Entry();
    auto d1 = BlockOf(choice.datum1, recDatum, DatumRecord::kSize);
    auto h = sheet.GetHeightSettings();
    // A system in another survey unit asks as a change of the unit does; no: nothing changes.
    if (auto u = BlockOf(choice.unit, blockUnitConvention, UnitConventionRecord::kSize);
        e && !d1.empty() && !u.empty() && !sheet.GetUnitConvention().empty() &&
        UnitConventionRecord::Read(u).metresPerUnit != sheet.MetresPerUnit() && !ConfirmSurveyUnitChange())
        return false;
    // "Not Defined" clears only the name and the kind. The datums, shifts and projection already
    // in the sheet stay.
    if (!e || d1.empty()) {
        sheet.predefinedChosen = 0;
        sheet.predefinedName = "Not Defined";
        subblockfields::EditIn<HeightSettings>(h, [](HeightSettings& s) { s.predefinedKind = 0; });
        return true;
    }
    sheet.predefinedChosen = 1;
    sheet.predefinedName = e->name;
    subblockfields::EditIn<HeightSettings>(h, [&](HeightSettings& s) {
        // The kind of the entry wins; the caller's kind serves when the entry has none.
        s.predefinedKind = e->kind > 0 ? e->kind : kind;
        s.predefinedId = e->id;
        s.predefinedCode = e->code;
    });
    // The datums the pick put in place of others: every shift from or to them held values for
    // the datum that stood there, except the one the pick brings.
    std::vector<std::int32_t> replaced;
    const auto place = [&](std::span<std::uint8_t> record, std::int32_t id) {
        const std::vector<std::uint8_t> image(record.begin(), record.begin() + DatumRecord::kSize);
        if (auto existing = sheet.FindDatum(id); existing.empty()) {
            sheet.AppendDatum(DatumRecord::Read(image));
        } else {
            sheet.WarnDatumChange();
            // The comparison must come before the copy, which overwrites the old datum. A datum
            // that is the same as before is not listed, so its shifts keep their values.
            if (IsOtherDatum(DatumRecord::Read(existing), DatumRecord::Read(image)))
                replaced.push_back(id);
            std::copy(image.begin(), image.end(), existing.begin());
            sheet.SyncDatumKeys();
        }
    };
    place(d1, 1);
    int brought = -1;  // the index of the shift the pick brings
    if (kind == 2) {
        if (auto d2 = BlockOf(choice.datum2, recDatum, DatumRecord::kSize); !d2.empty())
            place(d2, 2);
        else if (const int i = sheet.FindDatumIndex(2); i >= 0)
            sheet.DeleteDatum(static_cast<std::size_t>(i));
        const auto p = BlockOf(choice.shift, blockDatumShift, DatumShiftRecord::kSize);
        // Looked up after the datums are settled, since placing or deleting one may change the
        // lists.
        const int existing = sheet.FindShiftIndex(1, 2);
        if (!p.empty()) {
            // A new shift is appended at the end, so its index is the size of the list before
            // AppendShift runs.
            brought = existing >= 0 ? existing : static_cast<int>(sheet.shifts.size());
            CItemData& target = existing >= 0 ? *sheet.shifts[static_cast<std::size_t>(existing)]
                                              : sheet.AppendShift(ShiftSource(p), ShiftTarget(p));
            for (std::int32_t id : {blockDatumShift, blockRotationPoint, blockShiftRates, blockShiftEpoch}) {
                // Parameters and rates share one record size, rotation point and epoch the other.
                const std::size_t size = id == blockDatumShift || id == blockShiftRates ? DatumShiftRecord::kSize
                                                                                        : RotationPointRecord::kSize;
                auto from = BlockOf(choice.shift, id, size);
                auto to = BlockOf(target, id, size);
                if (to.empty())
                    to = AddZeroBlock(target, id, size);
                // A block the pick lacks is zeroed, so no values of the former shift stay beside
                // the new parameters.
                if (from.empty())
                    std::fill(to.begin(), to.begin() + static_cast<std::ptrdiff_t>(size), 0);
                else
                    std::copy_n(from.begin(), size, to.begin());
            }
        } else if (existing >= 0) {
            // The system comes without a transformation, so the existing shift may not keep its
            // old parameters.
            sheet.ClearShiftParameters(static_cast<std::size_t>(existing));
        }
    }
    // Runs once the new shift is in place, because brought has to point at it; otherwise its fresh
    // values would be cleared with the others.
    for (std::int32_t id : replaced)
        ClearShiftsOfDatum(sheet, id, brought);
    sheet.UpdateDatumLevels();
    if (choice.projection.Record().type == typeProjection) {
        // The item keeps its own word 1.
        const std::int32_t word1 = sheet.projectionItem.Record().treeItem;
        // The assignment overwrites the whole record, which is why word 1 is read before it and
        // put back after it.
        sheet.projectionItem.AssignRecord(choice.projection.Record());
        sheet.projectionItem.Record().treeItem = word1;
    }
    // The height references the system does not bring stay, in the survey unit.
    bool keptOutput = true, keptInput = true;
    if (kind == 2 && !h.empty())
        if (auto from = BlockOf(choice.height, blockHeightSettings, HeightSettings::kSize); !from.empty()) {
            const HeightSettings theirs = HeightSettings::Read(from);
            // A negative geoid model means that the system brings no reference for that side. The
            // two flags also decide below which offsets still need converting.
            keptOutput = theirs.output.geoidModel < 0;
            keptInput = theirs.input.geoidModel < 0;
            subblockfields::EditIn<HeightSettings>(h, [&](HeightSettings& mine) {
                if (!keptOutput)
                    mine.output = theirs.output;
                if (!keptInput)
                    mine.input = theirs.input;
                if (theirs.dtmMode >= 0)
                    mine.dtmMode = theirs.dtmMode;
                // The page shows the input offset, so it follows when the input reference is
                // replaced.
                if (pageOffset && !keptInput)
                    *pageOffset = mine.input.offset;
            });
        }
    if (auto u = BlockOf(choice.unit, blockUnitConvention, UnitConventionRecord::kSize); !u.empty()) {
        const double f = UnitConventionRecord::Read(u).metresPerUnit;
        // The old factor has to be read before the sheet's unit record is overwritten at the end
        // of this block.
        const double old = sheet.MetresPerUnit();
        if (f != old)
            ConvertSurveyUnit(sheet, old, f, kind, pageOffset);
        // A predefined system leaves the height offsets to the unit change, as a change of the
        // unit itself converts them: those it kept are still in the old unit.
        if (f != old && kind == 2 && old > 0.0 && f > 0.0 && !h.empty()) {
            // Going from metres to a unit of 0.3048 m gives c = 1 / 0.3048, about 3.2808, so a
            // kept offset of 10 becomes about 32.808. Sides taken from the system are skipped.
            const double c = old / f;
            subblockfields::EditIn<HeightSettings>(h, [&](HeightSettings& s) {
                for (auto [part, kept] : {std::pair{&s.output, keptOutput}, std::pair{&s.input, keptInput}})
                    if (kept) {
                        part->offset *= c;
                        part->accuracy *= c;
                    }
            });
            // When the system brought the input reference, the page offset was already set from it
            // and must not be scaled.
            if (pageOffset && keptInput)
                *pageOffset *= c;
        }
        if (auto mine = sheet.GetUnitConvention(); !mine.empty())
            std::copy_n(u.begin(), UnitConventionRecord::kSize, mine.begin());
    }
    return true;
}

}  // namespace Zel::GeodeticEditors
