/*
 * Moves datum shifts between the blocks of a sheet's items and the state of two pages: the shift
 * page and, with epochPage set, the page of the shift's rates. A key names the pair: key / 10 is
 * the position in sheet.shifts, and a last digit of 1 means reversed. Loading fills the state from
 * copies of the blocks; resolving the option must follow it, because it compares the loaded values
 * with the published ones. Storing writes the state to the item the key names. The ten values keep
 * one order throughout: translations 0 to 2, rotations 3 to 5, scale 6, rotation point 7 to 9.
 */
#include "geodetic-editors/core/ShiftPageRules.h"
#include "database/codecs/HelmertParameters.h"

#include <algorithm>
#include <cmath>

#include "geodesy/ClassicRecordFixes.h"
#include "geodesy/CrdSysCatalogue.h"
#include "geodesy/DatumCatalogue.h"
#include "geodesy/ShiftCatalogue.h"
#include "geodesy/ShiftGrids.h"
#include "geodesy/ShiftMethods.h"
#include "document/BlockRecords.h"

using namespace Zel::geo2::codecs;

namespace Zel::GeodeticEditors {

namespace {

std::string TrimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// Gives an empty name when the sheet has no datum with this id, so callers can build captions and
// compare names without a check of their own.
std::string DatumName(const GeodeticWizardModel& sheet, std::int32_t id)
{
    auto d = sheet.FindDatum(id);
    return d.empty() ? std::string() : TrimRight(DatumRecord::Read(d).name);
}

// Views into the item's own memory, not copies: writing through them changes the item, and they
// must not outlive it. A span is empty when the item lacks that block.
struct ShiftBlocks {
    std::span<std::uint8_t> parameters, rotationPoint, rates, epoch;
};

ShiftBlocks BlocksOf(const CItemData& item)
{
    // Filled by position, so this order has to match the member order of ShiftBlocks; all four
    // members have the same type and a swap would still compile.
    return {BlockOf(item, blockDatumShift, DatumShiftRecord::kSize),
            BlockOf(item, blockRotationPoint, RotationPointRecord::kSize),
            BlockOf(item, blockShiftRates, DatumShiftRecord::kSize),
            BlockOf(item, blockShiftEpoch, ShiftEpochRecord::kSize)};
}

}  // namespace

// True when the sheet's chosen predefined system supplies a shift between the same two datums as
// the pair. The direction digit of the key is ignored, as either direction counts as a match.
bool PredefinedShiftInForce(const GeodeticWizardModel& sheet, const CPreDefCrdSys& predefined, std::int32_t key)
{
    const auto h = sheet.GetHeightSettings();
    // The sign has to be tested by itself: -1 / 10 is 0 in integer division, so a key of -1 would
    // otherwise pick the first shift.
    if (sheet.predefinedChosen == 0 || h.empty() || key < 0 ||
        static_cast<std::size_t>(key / 10) >= sheet.shifts.size())
        return false;
    const HeightSettings settings = HeightSettings::Read(h);
    if (settings.predefinedKind != 2)
        return false;
    const CCrdSysInfo* system = predefined.FindCrdSys(settings.predefinedId);
    const auto item =
        BlockOf(*sheet.shifts[static_cast<std::size_t>(key / 10)], blockDatumShift, DatumShiftRecord::kSize);
    if (!system || item.empty())
        return false;
    const auto supplied = predefined.FillDatumShiftRecord(*system);
    // The size is checked first because the source id is read out of these bytes; a source id of 0
    // or less means no shift is supplied.
    if (supplied.size() < DatumShiftRecord::kSize || ShiftSource(supplied) <= 0)
        return false;
    const std::int32_t a = ShiftSource(supplied), b = ShiftTarget(supplied);
    const std::int32_t s = ShiftSource(item), t = ShiftTarget(item);
    return (s == a && t == b) || (s == b && t == a);
}

double RotationFactor(std::int32_t unit) { return Zel::geo2::codecs::ArcSecondsPerRotationUnit(unit); }

// Builds the pair list and its keys. The shift at position 2 gives key 20 for "A to B" and 21 for
// "B to A"; the epoch page lists the forward direction alone.
std::vector<DatumPairEntry> DatumPairEntries(const GeodeticWizardModel& sheet, bool epochPage)
{
    std::vector<DatumPairEntry> entries;
    for (std::size_t i = 0; i < sheet.shifts.size(); ++i) {
        auto r = BlockOf(*sheet.shifts[i], epochPage ? blockShiftRates : blockDatumShift, DatumShiftRecord::kSize);
        // A skipped item still uses up its position, so keys follow sheet.shifts and not the rows
        // of the list. A key must therefore not be used as a row number.
        if (r.empty())
            continue;
        const std::string a = DatumName(sheet, ShiftSource(r));
        const std::string b = DatumName(sheet, ShiftTarget(r));
        const auto key = static_cast<std::int32_t>(i * 10);
        entries.push_back({TrimRight(a + " to " + b), key});
        if (!epochPage)
            entries.push_back({TrimRight(b + " to " + a), key + 1});
    }
    return entries;
}

// Picks the epoch to show; a value below 1900 counts as not set. On the shift page a reference
// epoch of 0 gives way to the datum epoch of the settings, say 2010.0, and if that is unset too,
// to settings.now.
void ApplyEpochDefault(ShiftPageState& s, const ShiftSettings& settings)
{
    if (!s.epochPage) {
        s.epochChecked = true;
        s.epoch = s.epochRecord.referenceEpoch;
        if (s.epoch < 1900.0)
            s.epoch = settings.datumEpoch;
    } else if (s.epochChecked) {
        s.epoch = s.epochRecord.transformationEpoch;
        if (s.epoch < 1900.0)
            s.epoch = settings.datumEpoch;
    } else {
        // With the box unchecked the datum epoch of the settings is passed over: an unset shown
        // epoch goes straight to settings.now at the end.
        s.epoch = s.epochRecord.shownEpoch;
        if (s.epoch < 1900.0)
            s.epoch = 0.0;
    }
    if (s.epoch < 1900.0)
        s.epoch = settings.now;
}

// Resets the records and choices, then fills them from the item the key names. A key out of range
// leaves the defaults, and the epoch is still worked out.
void LoadDatumPair(const GeodeticWizardModel& sheet, ShiftPageState& s, std::int32_t key, const ShiftSettings& settings)
{
    s.parameters = DatumShiftRecord{};
    s.rates = DatumShiftRecord{};
    s.rotationPoint = RotationPointRecord{};
    s.epochRecord = ShiftEpochRecord{};
    s.rotationUnit = settings.rotationUnit;
    // The rotation type comes from the settings and stays so: the record's own inversion is not
    // taken over below.
    s.inversion = settings.rotationType;
    s.convention = s.option = s.method = 0;
    s.pairKey = key;
    if (key >= 0 && static_cast<std::size_t>(key / 10) < sheet.shifts.size()) {
        const ShiftBlocks b = BlocksOf(*sheet.shifts[static_cast<std::size_t>(key / 10)]);
        // Working copies: reversal happens on them, never on the item.
        std::vector<std::uint8_t> p, rp, r, e;
        auto copy = [](std::span<std::uint8_t> from, std::vector<std::uint8_t>& to) {
            to.assign(from.begin(), from.end());
        };
        copy(b.parameters, p);
        copy(b.rotationPoint, rp);
        copy(b.rates, r);
        copy(b.epoch, e);
        // Key 21 means the item at position 2 reversed. All four blocks are turned together, and
        // before any record is read from them, so that the records below agree in direction. The
        // epoch page has no reversed keys.
        if (!s.epochPage && !p.empty() && key % 10 == 1)
            CombineDatumShiftParameters(p, rp, r, e);
        if (!e.empty())
            s.epochRecord = ShiftEpochRecord::Read(e);
        if (!r.empty())
            s.rates = DatumShiftRecord::Read(r);
        // The record whose choices and values the page shows: the parameters or, on the epoch
        // page, the rates. It stays null when that block is missing, and the defaults set above
        // then remain.
        const DatumShiftRecord* source = nullptr;
        if (!s.epochPage) {
            if (!rp.empty())
                s.rotationPoint = RotationPointRecord::Read(rp);
            if (!p.empty()) {
                s.parameters = DatumShiftRecord::Read(p);
                source = &s.parameters;
            }
        } else if (!r.empty()) {
            source = &s.rates;
        }
        // Rotations are taken as stored, without conversion, so the record's rotation unit has to
        // be taken over along with them.
        if (source) {
            s.convention = source->convention;
            s.rotationUnit = source->rotationUnit;
            s.option = source->option;
            s.method = source->method;
            for (std::size_t i = 0; i < 3; ++i) {
                s.values[i] = source->translation[i];
                s.values[3 + i] = source->rotation[i];
            }
            s.values[6] = source->scalePpm;
        }
        if (!s.epochPage && !rp.empty()) {
            s.values[7] = s.rotationPoint.x;
            s.values[8] = s.rotationPoint.y;
            s.values[9] = s.rotationPoint.z;
        }
        // Kind 1 is the checked state, matching what StoreShiftPage writes. It has to be set
        // before ApplyEpochDefault, which chooses the epoch field by it.
        if (s.epochPage)
            s.epochChecked = s.epochRecord.kind == 1;
    }
    ApplyEpochDefault(s, settings);
}

namespace {

// +1 when the published entry runs from the pair's source to its target, -1 the other way, 0 other datums.
int PublishedDirection(const GeodeticWizardModel& sheet, const ShiftPageState& s, const CShiftInfo& e)
{
    std::string from, to;
    if (!PublishedShiftDatums(e, from, to))
        return 0;
    // Datums are matched by name, since the published entry gives names while the pair holds the
    // sheet's ids.
    const std::string source = DatumName(sheet, s.parameters.source);
    const std::string target = DatumName(sheet, s.parameters.target);
    if (SameDatumName(from, source) && SameDatumName(to, target))
        return 1;
    if (SameDatumName(from, target) && SameDatumName(to, source))
        return -1;
    return 0;
}

// Published values agree with shown ones to the last decimal the page shows of them.
bool SameValues(const std::array<double, 10>& a, const std::array<double, 10>& b)
{
    constexpr double kTolerance[10] = {1e-4, 1e-4, 1e-4, 1e-7, 1e-7, 1e-7, 1e-7, 1e-4, 1e-4, 1e-4};
    // Written as a negated "within tolerance" so that a NaN on either side counts as different. A
    // translation off by 0.00005 still agrees, one off by 0.0002 does not.
    for (std::size_t i = 0; i < 10; ++i)
        if (!(std::fabs(a[i] - b[i]) <= kTolerance[i]))
            return false;
    return true;
}

}  // namespace

// Gives an entry's values in the pair's direction and the page's units. When the entry is for
// other datums it returns false and leaves values and convention untouched.
bool PublishedShiftValues(const GeodeticWizardModel& sheet, const ShiftPageState& s, const CShiftInfo& e,
                          std::array<double, 10>& values, std::int32_t& convention)
{
    const int direction = PublishedDirection(sheet, s, e);
    if (direction == 0)
        return false;
    // The published record (metres, arc-seconds, ppm) in the entry's own direction.
    DatumShiftRecord r;
    // For an entry that runs against the pair, the pair's target is the entry's source. The record
    // starts out this way round so that the reversal below brings it into the pair's direction.
    r.source = direction > 0 ? s.parameters.source : s.parameters.target;
    r.target = direction > 0 ? s.parameters.target : s.parameters.source;
    r.convention = e.coordinateFrame ? 1 : 0;
    r.rotationUnit = 0;
    r.option = e.id;
    r.method = e.method;
    r.inversion = kMatrixSmallAngle;
    const double metresPerUnit = sheet.MetresPerUnit();
    for (std::size_t i = 0; i < 3; ++i) {
        r.translation[i] = e.parameters[i];
        r.rotation[i] = e.parameters[3 + i];
    }
    r.scalePpm = e.parameters[6];
    if (direction < 0) {
        // Reversed as the page reverses a stored transformation.
        auto image = r.ToImage();
        CombineDatumShiftParameters(image, {}, {}, {});
        r = DatumShiftRecord::Read(image);
    }
    // Units are converted after the reversal, which works on metres and arc-seconds. With 0.3048
    // metres per unit, 30.48 m becomes 100. The rotation point values 7 to 9 stay zero.
    values = {};
    for (std::size_t i = 0; i < 3; ++i) {
        values[i] = r.translation[i] / metresPerUnit;
        values[3 + i] = r.rotation[i] / RotationFactor(s.rotationUnit);
    }
    values[6] = r.scalePpm;
    convention = r.convention;
    return true;
}

// Takes over the option the user picked. A null entry clears option and method but keeps the
// values; so does an entry without usable published values, though its option and method are set.
void PickShiftOption(const GeodeticWizardModel& sheet, ShiftPageState& s, const CShiftInfo* entry)
{
    s.published = false;
    if (!entry) {
        s.option = s.method = 0;
        return;
    }
    s.option = entry->id;
    s.method = entry->method;
    std::array<double, 10> values{};
    std::int32_t convention = 0;
    if (PublishedShiftValues(sheet, s, *entry, values, convention)) {
        s.values = values;
        s.convention = convention;
        s.published = true;
    }
}

// Decides whether the loaded option still holds. It needs the values, convention and rotation unit
// already loaded, since the published values are expressed in that unit before they are compared.
void ResolveShiftOption(const GeodeticWizardModel& sheet, ShiftPageState& s, CShiftList& shifts,
                        const std::vector<ShiftOption>& offered)
{
    s.published = false;
    const bool listed =
        std::any_of(offered.begin(), offered.end(), [&](const ShiftOption& o) { return o.id == s.option; });
    const CShiftInfo* entry = listed && s.option != 0 ? shifts.FindShiftInfo(s.option) : nullptr;
    // Reached for option 0, for an id not among those offered and for one the list cannot find.
    if (!entry) {
        s.option = s.method = 0;
        return;
    }
    s.method = entry->method;
    // An entry without parameters has nothing to compare, so its option is kept, with published
    // left false.
    if (!entry->hasParameters)
        return;
    std::array<double, 10> values{};
    std::int32_t convention = 0;
    if (PublishedShiftValues(sheet, s, *entry, values, convention) && convention == s.convention &&
        SameValues(values, s.values))
        s.published = true;
    else
        s.option = s.method = 0;  // the values are the user's own
}

std::vector<ShiftOption> ShiftOptions(const GeodeticWizardModel& sheet, const ShiftPageState& s, CShiftList& shifts,
                                      const CSpheroidList& spheroids)
{
    std::vector<ShiftOption> options;
    // The epoch page offers no choice: it lists the current option alone, or nothing if the list
    // does not know it.
    if (s.epochPage) {
        if (const CShiftInfo* info = shifts.FindShiftInfo(s.option))
            options.push_back({info->id, ShiftDisplayName(*info), info->method});
        return options;
    }
    // The user's own values; asked before the walk, since asking may append to the list.
    if (const CShiftInfo* own = shifts.FindShiftInfo(0))
        options.push_back({own->id, own->name, own->method});
    // -1 stands for a datum that is not in the sheet.
    std::int32_t ellipsoids[2] = {-1, -1};
    const std::int32_t ids[2] = {s.parameters.source, s.parameters.target};
    for (int k = 0; k < 2; ++k)
        if (auto d = sheet.FindDatum(ids[k]); !d.empty())
            ellipsoids[k] = FindDatumSpheroidId(spheroids, d);
    // An entry's ellipsoid id of 0 fits every pair. Otherwise it must be one of the pair's two, in
    // either order, so entries published in the opposite direction are offered too.
    const auto fits = [&](std::int32_t e) { return e == 0 || e == ellipsoids[0] || e == ellipsoids[1]; };
    for (const CShiftInfo& e : shifts.Entries()) {
        if (e.id == 0 || !IsCommonShiftMethod(e.method) || !fits(e.firstSpheroidId) || !fits(e.secondSpheroidId))
            continue;
        // A published transformation belongs to its two datums, not to every datum on their ellipsoids.
        if (e.hasParameters && PublishedDirection(sheet, s, e) == 0)
            continue;
        if (!ShiftGridFound(e.method, e.file))
            continue;
        options.push_back({e.id, ShiftDisplayName(e), e.method});
    }
    return options;
}

// Zeroes and disables the values the method does not use, so that no leftover from an earlier
// method is stored. With 3 parameters the translations remain; with 7 just the rotation point is
// cleared.
ShiftEnabling ApplyParameterCount(ShiftPageState& s)
{
    const std::int32_t n = GetShiftMethodParameterCount(s.method);
    ShiftEnabling on;
    auto zero = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            s.values[i] = 0.0;
    };
    if (n < 3) {
        zero(0, 3);
        on.translations = false;
    }
    // The fourth parameter is the scale, although it sits at index 6 behind the rotations: a
    // method with 4 parameters keeps the scale and loses the rotations.
    if (n < 4) {
        s.values[6] = 0.0;
        on.scale = false;
    }
    if (n < 7) {
        zero(3, 6);
        on.rotations = false;
    }
    if (n < 10) {
        zero(7, 10);
        on.rotationPoint = false;
    }
    return on;
}

// Keeps the angles and changes the numbers: going from a unit of 60 arc-seconds to one of 1, a
// rotation of 1.5 becomes 90. The translations, scale and rotation point do not depend on the
// unit.
void ChangeRotationUnit(ShiftPageState& s, std::int32_t newUnit)
{
    const double before = RotationFactor(s.rotationUnit);
    const double after = RotationFactor(newUnit);
    for (std::size_t i = 3; i < 6; ++i)
        s.values[i] = s.values[i] * before / after;
    s.rotationUnit = newUnit;
}

bool StoreShiftPage(GeodeticWizardModel& sheet, ShiftPageState& s, ShiftSettings& settings)
{
    // The settings remember the unit and rotation type even when the store below fails.
    settings.rotationUnit = s.rotationUnit;
    settings.rotationType = s.inversion;
    if (s.pairKey < 0 || static_cast<std::size_t>(s.pairKey / 10) >= sheet.shifts.size())
        return false;
    const ShiftBlocks b = BlocksOf(*sheet.shifts[static_cast<std::size_t>(s.pairKey / 10)]);
    const bool timeDependent = IsTimeDependentShiftMethod(s.method);
    if (s.epochPage) {
        // Edits the rates in place, so fields not set here, such as the source and target datums,
        // keep what the item holds.
        const bool stored = subblockfields::EditIn<DatumShiftRecord>(b.rates, [&](DatumShiftRecord& r) {
            r.convention = s.convention;
            r.rotationUnit = s.rotationUnit;
            r.option = s.option;
            r.method = s.method;
            for (std::size_t i = 0; i < 3; ++i) {
                r.translation[i] = s.values[i];
                r.rotation[i] = s.values[3 + i];
            }
            r.scalePpm = s.values[6];
        });
        // Without a rates block the epoch block, the datum epoch setting and the page sequence
        // stay as they were.
        if (!stored)
            return false;
        subblockfields::EditIn<ShiftEpochRecord>(b.epoch, [&](ShiftEpochRecord& e) {
            if (timeDependent) {
                // A method that is not time dependent resets a positive kind to 0 but leaves the
                // stored epochs in the block.
                e.kind = s.epochChecked ? 1 : 2;
                e.transformationEpoch = s.epoch;
                settings.datumEpoch = s.epoch;
            } else if (e.kind > 0) {
                e.kind = 0;
            }
        });
        sheet.UpdatePageSequence(pageEpoch, s.method);
        return true;
    }
    // Tested before the state's records are changed, so a failed store leaves them as loaded.
    if (b.parameters.empty())
        return false;
    if (!b.epoch.empty()) {
        if (timeDependent) {
            // A record without a kind becomes kind 2, the unchecked state of the epoch page. A
            // kind already set to 1 survives, so storing here does not undo that page's check box.
            if (s.epochRecord.kind <= 0)
                s.epochRecord.kind = 2;
            if (s.epochRecord.kind == 1 || s.epochRecord.kind == 2)
                s.epochRecord.referenceEpoch = s.epoch;
            settings.datumEpoch = s.epoch;
        } else if (s.epochRecord.kind > 0) {
            s.epochRecord.kind = 0;
        }
    }
    if (!b.rotationPoint.empty()) {
        if (GetShiftMethodParameterCount(s.method) >= 10) {
            s.rotationPoint.x = s.values[7];
            s.rotationPoint.y = s.values[8];
            s.rotationPoint.z = s.values[9];
            // The point counts as used when at least one coordinate is not zero; a ten-parameter
            // method with the point 0, 0, 0 is stored as unused.
            s.rotationPoint.used = (s.values[7] != 0.0 || s.values[8] != 0.0 || s.values[9] != 0.0) ? 1 : 0;
        } else {
            s.rotationPoint.used = 0;
            s.rotationPoint.x = s.rotationPoint.y = s.rotationPoint.z = 0.0;
        }
    }
    // Parameters and rates get the same convention, unit, option and method, so that both pages
    // describe one transformation.
    for (DatumShiftRecord* r : {&s.parameters, &s.rates}) {
        r->convention = s.convention;
        r->rotationUnit = s.rotationUnit;
        r->option = s.option;
        r->method = s.method;
        // A published transformation rotates as EPSG's methods do, whatever the page's setting.
        r->inversion = s.published ? kMatrixSmallAngle : s.inversion;
        r->reserved = 0;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        s.parameters.translation[i] = s.values[i];
        s.parameters.rotation[i] = s.values[3 + i];
    }
    s.parameters.scalePpm = s.values[6];
    // The records go back in the direction they were loaded: a pair shown reversed is written
    // reversed, with nothing turning it round again. All four have to be written together, or the
    // item would mix directions.
    subblockfields::StoreIn(b.parameters, s.parameters);
    subblockfields::StoreIn(b.rotationPoint, s.rotationPoint);
    subblockfields::StoreIn(b.rates, s.rates);
    subblockfields::StoreIn(b.epoch, s.epochRecord);
    sheet.UpdatePageSequence(pageShift, s.method);
    return true;
}

}  // namespace Zel::GeodeticEditors
